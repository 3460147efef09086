#pragma once
// A static text that acts as a link: it takes clicks, and can show the pointing hand over
// itself only (a native static text on GTK would put the cursor on its whole parent). Font
// and colour are set by the caller like any control's; MakeLinkStyle gives the usual look.

// The native static text first: the generic header alone leaves wxStaticText undeclared for
// every header included after it.
#include <wx/stattext.h>
// (kept apart so that sorting the includes keeps the order)
#include <wx/generic/stattextg.h>

#include <functional>

namespace n640 {

class LinkText : public wxGenericStaticText {
public:
    // `style` takes the static text alignments (wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL...).
    LinkText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
             const wxSize& size, long style);

    // Called on a left click (button down) on the text.
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // The pointing hand while the mouse is over this control; the default cursor otherwise.
    void SetHandCursor(bool hand);
    // Blue (0, 0, 255) and underlined, keeping the current face and size.
    void MakeLinkStyle();

private:
    std::function<void()> onClick_;
};

}  // namespace n640
