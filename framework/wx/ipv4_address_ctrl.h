#pragma once
// An IPv4 address control: four narrow fields of up to three digits, separated by "."
// labels, in one bordered panel. It holds one 32-bit value with the first field in the most
// significant byte; a blank field counts as 0.
//
// What a field shows is always what the value holds: a field only ever holds up to three
// ASCII digits with a number of at most 255, whatever way text reaches it (keys, an input
// method's commit, a paste, a drop).
//
// Typing, as in the classic four-part address control:
// - Digits only; full-width digits (typed or committed by an input method) become ASCII
//   digits; anything else is refused. Typing over a selected part replaces it. A number above
//   255 becomes 255 at once.
// - The third digit of a part moves to the next part and selects it; "." (or a blank, also
//   full-width) moves there after fewer digits. A "." typed right after such an automatic move
//   is not taken a second time.
// - Backspace or Left at the start of a part goes to the end of the previous part; Right at
//   the end of a part goes to the start of the next.
// - A pasted dotted address (ASCII or full-width) fills all four parts; pasted digits that fit
//   go into the part like typed ones; any other pasted text changes nothing.
// - When the focus leaves the control with some parts filled, blank parts show "0", which is
//   what they count as; a part left for another shows its number without leading zeros.
// Programmatic changes (SetValue, Clear) send nothing.

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace n640 {

class Ipv4AddressCtrl : public wxPanel {
public:
    Ipv4AddressCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~Ipv4AddressCtrl() override;
    Ipv4AddressCtrl(const Ipv4AddressCtrl&) = delete;
    Ipv4AddressCtrl& operator=(const Ipv4AddressCtrl&) = delete;

    // The four fields as one value (first field = most significant byte), blanks as 0.
    std::uint32_t GetValue() const;
    // Shows every field, "0" included, unless the fields already hold `value` (blank parts
    // counting as 0, not all blank): then nothing changes, so that a part the user has emptied
    // stays blank while they type on (it shows "0" once the focus leaves the control). Sends
    // no change notification.
    void SetValue(std::uint32_t value);
    // Blanks every field. Sends no change notification.
    void Clear();
    // True when every field is blank.
    bool IsBlank() const;

    // Field i (0..3), for tests and focus handling.
    wxTextCtrl* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

    // Called after each change the user makes in any field.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // Reads `text` as a dotted address a.b.c.d (each part 1 to 3 digits, at most 255; ASCII or
    // full-width digits and dots; blanks around it ignored).
    static std::optional<std::uint32_t> ParseDotted(const wxString& text);
    // `text` with full-width digits, dots and blanks as their ASCII characters.
    static wxString ToAsciiDigits(const wxString& text);

    bool Enable(bool enable = true) override;

private:
    void OnChar(int index, wxKeyEvent& event);
    void OnFieldText(int index);
    void OnPaste(int index);
    void InsertDigits(int index, const wxString& digits);
    void FocusField(int index, bool atEnd);
    void OnFieldLeft(wxFocusEvent& event);
    // Parts other than `except` (-1: all) shown without leading zeros, as the number they hold.
    void SettleParts(int except);
    void ShowField(int index, const wxString& text, long caret);
    void Changed();

    std::array<wxTextCtrl*, 4> fields_{};
    std::array<wxString, 4> shown_{};  // what each field holds, as accepted
    std::function<void()> onChange_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
    bool advanced_ = false;  // the last key filled a part and moved on by itself
    struct HeldSelection {
        int index;
        long from;
        long to;
    };
    // A selection given back to a part after a refused key, until the entry shows it again.
    std::optional<HeldSelection> heldSelection_;
    int rewriting_ = 0;  // changes made by the control itself
};

}  // namespace n640
