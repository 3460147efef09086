/*
 * Picks the virtual key from the key code, the modifiers and, for Enter alone, the focused widget.
 */
#include "framework/wx/key_input.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include "framework/constants.h"

namespace n640 {

UINT DialogKeyOf(const wxKeyEvent& event, const wxWindow* focus) {
    // HasModifiers does not count Shift, so Shift+Enter still reaches the switch.
    if (event.HasModifiers()) {
        return 0;
    }
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE:
            return VK_ESCAPE;
        case WXK_F1:
            return VK_F1;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: {
            // With a null focus both casts give null and Enter yields VK_RETURN.
            if (dynamic_cast<const wxButton*>(focus) != nullptr) {
                return 0;
            }
            const auto* edit = dynamic_cast<const wxTextCtrl*>(focus);
            if (edit != nullptr && edit->IsMultiLine() && edit->IsEditable()) {
                return 0;
            }
            return VK_RETURN;
        }
        default:
            return 0;
    }
}

}  // namespace n640
