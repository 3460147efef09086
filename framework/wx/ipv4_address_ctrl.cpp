#include "framework/wx/ipv4_address_ctrl.h"

#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "framework/wx/next_turn.h"

namespace n640 {
namespace {

constexpr std::size_t kFieldDigits = 3;
constexpr long kFieldMax = 255;

bool IsDigits(const wxString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](const wxUniChar c) { return c >= '0' && c <= '9'; });
}

// A part's digits as they stand, or "255" for a number above that.
wxString Clamped(const wxString& digits) {
    long number = 0;
    return digits.ToLong(&number) && number > kFieldMax ? wxString::Format("%ld", kFieldMax)
                                                        : digits;
}

wxUniChar ToAsciiChar(wxUniChar c) {
    const auto code = c.GetValue();
    if (code >= 0xFF10 && code <= 0xFF19) {  // full-width digits
        return static_cast<wxChar>('0' + (code - 0xFF10));
    }
    switch (code) {
        case 0xFF0E:  // full-width full stop
        case 0x3002:  // ideographic full stop, what an input method gives for "."
        case 0xFF61:  // half-width ideographic full stop
            return '.';
        case 0x3000:  // ideographic space
            return ' ';
        default:
            return c;
    }
}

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
        // A printable key is the control's own from its press on: the entry never sees it, so
        // it neither removes its selection first nor starts a change while another is under
        // way (keys that queued up while the window was busy would then be lost). Characters
        // that come without a key press of their own (an input method's commit) arrive as
        // characters.
        field->Bind(wxEVT_KEY_DOWN, [this, i](wxKeyEvent& event) {
            const wxChar typed = event.GetUnicodeKey();
            if (!event.HasModifiers() && typed != WXK_NONE && typed >= WXK_SPACE &&
                typed != WXK_DELETE) {
                OnChar(i, event);
            } else {
                event.Skip();
            }
        });
        field->Bind(wxEVT_CHAR, [this, i](wxKeyEvent& event) { OnChar(i, event); });
        field->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnFieldText(i); });
        field->Bind(wxEVT_TEXT_PASTE, [this, i](wxClipboardTextEvent&) { OnPaste(i); });
        field->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            advanced_ = false;
            event.Skip();
        });
        field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { OnFieldLeft(event); });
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

Ipv4AddressCtrl::~Ipv4AddressCtrl() {
    *alive_ = false;
}

std::uint32_t Ipv4AddressCtrl::GetValue() const {
    std::uint32_t value = 0;
    for (const wxString& part : shown_) {
        long number = 0;
        if (part.empty() || !part.ToLong(&number)) {
            number = 0;
        }
        value = (value << 8) | static_cast<std::uint32_t>(number);
    }
    return value;
}

void Ipv4AddressCtrl::SetValue(std::uint32_t value) {
    // The framework shows its model again after every change the user makes: parts that
    // already hold the value stay as the user left them (a part just emptied stays blank, the
    // caret where it is) rather than filling with "0" under the keys still to come.
    if (!IsBlank() && value == GetValue()) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const unsigned octet = (value >> (8 * (3 - i))) & 0xFFu;
        ShowField(i, wxString::Format("%u", octet), -1);
    }
}

void Ipv4AddressCtrl::Clear() {
    for (int i = 0; i < 4; ++i) {
        ShowField(i, wxEmptyString, -1);
    }
}

bool Ipv4AddressCtrl::IsBlank() const {
    return std::all_of(shown_.begin(), shown_.end(),
                       [](const wxString& part) { return part.empty(); });
}

std::optional<std::uint32_t> Ipv4AddressCtrl::ParseDotted(const wxString& text) {
    wxString ascii = ToAsciiDigits(text);
    ascii.Trim(true).Trim(false);
    std::uint32_t value = 0;
    int parts = 0;
    wxString part;
    for (std::size_t i = 0; i <= ascii.length(); ++i) {
        if (i < ascii.length() && ascii[i] != '.') {
            part += ascii[i];
            continue;
        }
        long number = 0;
        if (++parts > 4 || part.empty() || part.length() > kFieldDigits || !IsDigits(part) ||
            !part.ToLong(&number) || number > kFieldMax) {
            return std::nullopt;
        }
        value = (value << 8) | static_cast<std::uint32_t>(number);
        part.clear();
    }
    if (parts != 4) {
        return std::nullopt;
    }
    return value;
}

wxString Ipv4AddressCtrl::ToAsciiDigits(const wxString& text) {
    wxString ascii;
    for (const wxUniChar c : text) {
        ascii += ToAsciiChar(c);
    }
    return ascii;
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
    // Keys with modifiers keep their defaults: the paste shortcuts arrive as a paste.
    if (event.HasModifiers()) {
        event.Skip();
        return;
    }
    wxTextCtrl* field = Field(index);
    const int key = event.GetKeyCode();
    const wxChar typed = event.GetUnicodeKey();
    const wxUniChar c = typed == WXK_NONE ? wxUniChar(0) : ToAsciiChar(typed);
    const bool digit = c >= '0' && c <= '9';
    // The entry removes its selection before it reports the character that replaces it: a
    // digit goes where the selection was; any other character gives the part back.
    const wxString now = field->GetValue();
    if (now != shown_[index] && typed != WXK_NONE && typed >= WXK_SPACE) {
        long caret = 0;
        long unused = 0;
        field->GetSelection(&caret, &unused);
        if (digit && now.length() <= kFieldDigits && IsDigits(now)) {
            ShowField(index, now, caret);
        } else {
            const long removed = std::max(
                static_cast<long>(shown_[index].length()) - static_cast<long>(now.length()), 0L);
            const wxString kept = shown_[index];
            ShowField(index, kept, -1);
            // Selected again once the entry has finished with the key; a digit typed before
            // that replaces the selection all the same.
            heldSelection_ = HeldSelection{index, caret, caret + removed};
            BeforeNextEvent([this, alive = alive_, field, kept, index] {
                if (!*alive) {
                    return;
                }
                if (heldSelection_ && heldSelection_->index == index && field->GetValue() == kept) {
                    field->SetSelection(heldSelection_->from, heldSelection_->to);
                }
                heldSelection_.reset();
            });
        }
    }
    if (digit) {
        InsertDigits(index, wxString(c));
        return;
    }
    const bool justAdvanced = advanced_;
    advanced_ = false;
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    const bool atStart = from == 0 && to == 0;
    const bool atEnd = from == to && from == static_cast<long>(shown_[index].length());
    if (c == '.' || c == ' ') {
        // After an automatic move the "." is the move the control has already made.
        if (!justAdvanced && !shown_[index].empty() && index < 3) {
            FocusField(index + 1, false);
        }
    } else if ((key == WXK_BACK || key == WXK_LEFT) && atStart && index > 0) {
        FocusField(index - 1, true);
    } else if (key == WXK_RIGHT && atEnd && index < 3) {
        FocusField(index + 1, false);
    } else if (typed == WXK_NONE || typed < WXK_SPACE || typed == WXK_DELETE) {
        event.Skip();  // editing and moving keys, Tab, Enter, Escape
    }
    // Any other character is refused.
}

void Ipv4AddressCtrl::InsertDigits(int index, const wxString& digits) {
    for (const wxUniChar digit : digits) {
        wxTextCtrl* field = Field(index);
        long from = 0;
        long to = 0;
        field->GetSelection(&from, &to);
        if (heldSelection_ && heldSelection_->index == index) {
            from = heldSelection_->from;
            to = heldSelection_->to;
        }
        heldSelection_.reset();
        const wxString& text = shown_[index];
        from = std::clamp(from, 0L, static_cast<long>(text.length()));
        to = std::clamp(to, from, static_cast<long>(text.length()));
        if (from == to && text.length() >= kFieldDigits) {
            // A full part: a digit typed at its end starts the next part.
            if (index < 3 && from == static_cast<long>(text.length())) {
                FocusField(++index, false);
                field = Field(index);
                field->GetSelection(&from, &to);
                from = 0;
                to = static_cast<long>(shown_[index].length());
            } else {
                break;
            }
        }
        const wxString& current = shown_[index];
        const wxString next = Clamped(current.Left(static_cast<std::size_t>(from)) + digit +
                                      current.Mid(static_cast<std::size_t>(to)));
        const long caret = std::min(from + 1, static_cast<long>(next.length()));
        ShowField(index, next, caret);
        advanced_ = false;
        if (next.length() >= kFieldDigits && caret == static_cast<long>(next.length()) &&
            index < 3) {
            FocusField(index + 1, false);
            advanced_ = true;
        }
    }
    Changed();
}

void Ipv4AddressCtrl::OnFieldText(int index) {
    if (rewriting_ != 0) {
        return;
    }
    // Text that came another way than our key handling: an input method's commit, a paste
    // from the primary selection, a drop, or an edit key the entry handled itself.
    wxTextCtrl* field = Field(index);
    const wxString now = field->GetValue();
    if (now == shown_[index]) {
        return;
    }
    if (const std::optional<std::uint32_t> address = ParseDotted(now)) {
        SetValue(*address);
        Changed();
        return;
    }
    const wxString ascii = ToAsciiDigits(now);
    const long caret = field->GetInsertionPoint();
    if (ascii.length() <= kFieldDigits && IsDigits(ascii)) {
        const wxString next = Clamped(ascii);
        ShowField(index, next, std::min(caret, static_cast<long>(next.length())));
        Changed();
        return;
    }
    // Refused: the part shows again what it holds.
    ShowField(index, shown_[index], std::min(caret, static_cast<long>(shown_[index].length())));
}

void Ipv4AddressCtrl::OnPaste(int index) {
    wxString text;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) {
                text = data.GetText();
            }
        }
        wxTheClipboard->Close();
    }
    if (const std::optional<std::uint32_t> address = ParseDotted(text)) {
        SetValue(*address);
        FocusField(3, true);
        Changed();
        return;
    }
    wxString digits = ToAsciiDigits(text);
    digits.Trim(true).Trim(false);
    if (digits.empty() || !IsDigits(digits)) {
        return;  // no address and no number: nothing changes
    }
    long from = 0;
    long to = 0;
    Field(index)->GetSelection(&from, &to);
    const wxString& current = shown_[index];
    from = std::clamp(from, 0L, static_cast<long>(current.length()));
    to = std::clamp(to, from, static_cast<long>(current.length()));
    const wxString next = current.Left(static_cast<std::size_t>(from)) + digits +
                          current.Mid(static_cast<std::size_t>(to));
    if (next.length() > kFieldDigits) {
        return;
    }
    const wxString clamped = Clamped(next);
    ShowField(
        index, clamped,
        std::min(from + static_cast<long>(digits.length()), static_cast<long>(clamped.length())));
    Changed();
}

void Ipv4AddressCtrl::FocusField(int index, bool atEnd) {
    SettleParts(index);
    wxTextCtrl* field = Field(index);
    field->SetFocus();
    if (atEnd) {
        field->SetInsertionPointEnd();
    } else {
        field->SelectAll();
    }
}

void Ipv4AddressCtrl::OnFieldLeft(wxFocusEvent& event) {
    event.Skip();
    advanced_ = false;
    // Where the focus went is known once the change is over (the event often does not say).
    CallAfter([this] {
        const wxWindow* focus = wxWindow::FindFocus();
        if (std::find(fields_.begin(), fields_.end(), focus) != fields_.end() || IsBlank()) {
            return;
        }
        // Leaving the control: a blank part counts as 0, so it shows 0.
        for (int i = 0; i < 4; ++i) {
            if (shown_[static_cast<std::size_t>(i)].empty()) {
                ShowField(i, "0", -1);
            }
        }
        SettleParts(-1);
    });
}

void Ipv4AddressCtrl::SettleParts(int except) {
    for (int i = 0; i < 4; ++i) {
        const wxString& part = shown_[static_cast<std::size_t>(i)];
        long number = 0;
        if (i != except && part.length() > 1 && part[0] == '0' && part.ToLong(&number)) {
            ShowField(i, wxString::Format("%ld", number), -1);  // 016 is 16
        }
    }
}

void Ipv4AddressCtrl::ShowField(int index, const wxString& text, long caret) {
    wxTextCtrl* field = Field(index);
    shown_[static_cast<std::size_t>(index)] = text;
    ++rewriting_;
    if (field->GetValue() != text) {
        field->ChangeValue(text);
    }
    if (caret >= 0) {
        field->SetInsertionPoint(caret);
        // Inside the entry's own change signal GTK moves the caret after us: once more after.
        BeforeNextEvent([alive = alive_, field, caret, text] {
            if (*alive && field->GetValue() == text && field->GetInsertionPoint() != caret) {
                field->SetInsertionPoint(caret);
            }
        });
    }
    --rewriting_;
}

void Ipv4AddressCtrl::Changed() {
    if (onChange_) {
        onChange_();
    }
}

}  // namespace n640
