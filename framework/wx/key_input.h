#pragma once
// The keys a dialog handles itself (Escape, Enter, F1) as the framework's virtual keys.

#include <wx/event.h>
#include <wx/window.h>

#include "framework/win_types.h"

namespace n640 {

// VK_ESCAPE, VK_RETURN or VK_F1 for `event`, or 0 when the key belongs to the focused widget:
// other keys, keys with modifiers, Enter on a push button (the button presses itself) and
// Enter in an editable multi-line edit.
UINT DialogKeyOf(const wxKeyEvent& event, const wxWindow* focus);

}  // namespace n640
