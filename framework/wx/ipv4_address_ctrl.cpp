#include "framework/wx/ipv4_address_ctrl.h"

#include <gtk/gtk.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace n640 {
namespace {

constexpr int kFieldDigits = 3;
constexpr int kFieldMax = 255;

}  // namespace

Ipv4AddressCtrl::Ipv4AddressCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : wxPanel(parent, id, pos, size, wxBORDER_THEME | wxTAB_TRAVERSAL) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 4; ++i) {
        auto* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxBORDER_NONE | wxTE_CENTRE);
        field->SetMaxLength(kFieldDigits);
        gtk_entry_set_width_chars(GTK_ENTRY(field->GetHandle()), kFieldDigits);
        field->SetMinSize(wxSize(8, -1));
        field->Bind(wxEVT_CHAR, [this, i](wxKeyEvent& event) { OnChar(i, event); });
        field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (onChange_) {
                onChange_();
            }
        });
        field->Bind(wxEVT_KILL_FOCUS, [this, i](wxFocusEvent& event) {
            ClampField(i);
            event.Skip();
        });
        fields_[static_cast<std::size_t>(i)] = field;
        row->Add(field, 1, wxALIGN_CENTER_VERTICAL);
        if (i < 3) {
            auto* dot = new wxStaticText(this, wxID_ANY, ".");
            row->Add(dot, 0, wxALIGN_CENTER_VERTICAL);
        }
    }
    SetSizer(row);
    Layout();
}

std::uint32_t Ipv4AddressCtrl::GetValue() const {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<std::uint32_t>(FieldNumber(i));
    }
    return value;
}

void Ipv4AddressCtrl::SetValue(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        const unsigned octet = (value >> (8 * (3 - i))) & 0xFFu;
        Field(i)->ChangeValue(wxString::Format("%u", octet));
    }
}

void Ipv4AddressCtrl::Clear() {
    for (wxTextCtrl* field : fields_) {
        field->ChangeValue(wxEmptyString);
    }
}

bool Ipv4AddressCtrl::IsBlank() const {
    for (wxTextCtrl* field : fields_) {
        if (!field->GetValue().empty()) {
            return false;
        }
    }
    return true;
}

bool Ipv4AddressCtrl::Enable(bool enable) {
    for (wxTextCtrl* field : fields_) {
        field->Enable(enable);
    }
    SetBackgroundColour(
        wxSystemSettings::GetColour(enable ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE));
    Refresh();
    return wxPanel::Enable(enable);
}

void Ipv4AddressCtrl::OnChar(int index, wxKeyEvent& event) {
    wxTextCtrl* field = Field(index);
    const int key = event.GetKeyCode();
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    const bool atStart = from == 0 && to == 0;
    const bool atEnd = from == to && from == field->GetLastPosition();
    // Keys with modifiers (copy, paste shortcuts) and navigation keys keep their defaults.
    if (event.HasModifiers()) {
        event.Skip();
    } else if (key >= '0' && key <= '9') {
        InsertDigit(index, static_cast<wxChar>(key));
    } else if (key == '.' || key == ' ') {
        if (!field->GetValue().empty() && index < 3) {
            FocusField(index + 1, false);
        }
    } else if ((key == WXK_BACK || key == WXK_LEFT) && atStart && index > 0) {
        FocusField(index - 1, true);
    } else if (key == WXK_RIGHT && atEnd && index < 3) {
        FocusField(index + 1, false);
    } else if (key < WXK_SPACE || key == WXK_DELETE || key >= WXK_START) {
        event.Skip();
    }
    // Any other printable character is swallowed.
}

void Ipv4AddressCtrl::InsertDigit(int index, wxChar digit) {
    wxTextCtrl* field = Field(index);
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    const long kept = field->GetLastPosition() - (to - from);
    if (kept >= kFieldDigits) {
        if (index < 3 && from == to && from == field->GetLastPosition()) {
            FocusField(index + 1, false);
            InsertDigit(index + 1, digit);
        }
        return;
    }
    // Inserted here and now: a deferred insert loses keys typed quickly.
    field->Replace(from, to, wxString(digit));
    if (field->GetLastPosition() >= kFieldDigits && field->GetInsertionPoint() >= kFieldDigits &&
        index < 3) {
        ClampField(index);
        FocusField(index + 1, false);
    }
}

void Ipv4AddressCtrl::FocusField(int index, bool atEnd) {
    wxTextCtrl* field = Field(index);
    field->SetFocus();
    if (atEnd) {
        field->SetInsertionPointEnd();
    } else {
        field->SelectAll();
    }
}

void Ipv4AddressCtrl::ClampField(int index) {
    long number = 0;
    if (Field(index)->GetValue().ToLong(&number) && number > kFieldMax) {
        Field(index)->SetValue(wxString::Format("%d", kFieldMax));
    }
}

int Ipv4AddressCtrl::FieldNumber(int index) const {
    long number = 0;
    if (!Field(index)->GetValue().ToLong(&number) || number < 0) {
        return 0;
    }
    return number > kFieldMax ? kFieldMax : static_cast<int>(number);
}

}  // namespace n640
