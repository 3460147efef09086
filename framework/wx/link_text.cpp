/*
 * A generic static text that runs a stored callback on left button down and restyles its own
 * cursor, colour and font on request.
 */
#include "framework/wx/link_text.h"

namespace n640 {

// wxST_NO_AUTORESIZE keeps the given size when the label or font changes later.
LinkText::LinkText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxGenericStaticText(parent, id, label, pos, size, style | wxST_NO_AUTORESIZE) {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (onClick_ && IsEnabled()) {
            onClick_();
        }
        event.Skip();
    });
}

void LinkText::SetHandCursor(bool hand) {
    SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void LinkText::MakeLinkStyle() {
    SetForegroundColour(wxColour(0, 0, 255));
    wxFont font = GetFont();
    font.SetUnderlined(true);
    SetFont(font);
    Refresh();
}

}  // namespace n640
