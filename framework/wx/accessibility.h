#pragma once
// What screen readers learn about our widgets: names, roles and label links on the desktop's
// accessibility interface (ATK under GTK, read over AT-SPI). Native widgets describe
// themselves; these calls fill in what they cannot know: the text of a static we draw
// ourselves, the label a field stands beside, the words for a painted picture.

#include <wx/string.h>
#include <wx/window.h>

#include <functional>
#include <vector>

namespace n640 {

enum class AccessibleRole { Label, Image, Filler, RadioButton };

// Sets the name of `window` and of every part of it that can take the focus (the entry of a
// combo box, the text view of a multi-line edit, the fields of an address control), so the
// name is read whichever part the focus is on. Nothing changes when the name is already set.
void SetAccessibleName(wxWindow& window, const wxString& name);
// The name `window` shows on the accessibility interface (empty when none).
wxString GetAccessibleName(const wxWindow& window);
void SetAccessibleRole(wxWindow& window, AccessibleRole role);
// Links `field` (and its focusable parts) to the `label` that names it: labelled-by one way,
// label-for the other. Linking the same pair again adds nothing.
void LinkAccessibleLabel(wxWindow& field, wxWindow& label);

// Makes `members` one option group: each is member-of every member (itself included), as the
// toolkit's own radio buttons are. Linking the same group again adds nothing.
void LinkAccessibleGroup(const std::vector<wxWindow*>& members);

// Gives each tab of `tabs` (a notebook) its text as its accessible name, so that a screen
// reader's questions about a tab are answered from the name and never from the toolkit's tab
// lookup (which reports a critical error for a page on its way in or out). Call again after
// a tab is added or renamed.
void NameAccessibleTabs(wxWindow& tabs, const std::vector<wxString>& texts);

// Choosing item `index` of `tabs` (a notebook) through the accessibility interface calls
// `choose(index)` instead of changing the tabs directly; the call comes while the request is
// being answered, so it should only queue the choice. Undo with UnrouteAccessibleSelection
// before `tabs` goes away.
void RouteAccessibleSelection(wxWindow& tabs, std::function<void(int index)> choose);
void UnrouteAccessibleSelection(wxWindow& tabs);

}  // namespace n640
