#pragma once
// An IPv4 address control: four narrow fields of up to three digits, separated by "."
// labels, in one bordered panel. It holds one 32-bit value with the first field in the most
// significant byte; a blank field counts as 0.
//
// Typing: digits only; a field advances to the next after its third digit or on "." (or a
// blank) once it holds a digit; Backspace at the start of a field and Left at its start go
// back to the end of the previous field; Right at its end goes forward. A field above 255 is
// set to 255 when focus leaves it. Programmatic changes (SetValue, Clear) send nothing.

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <array>
#include <cstdint>
#include <functional>

namespace n640 {

class Ipv4AddressCtrl : public wxPanel {
public:
    Ipv4AddressCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The four fields as one value (first field = most significant byte), blanks as 0 and
    // fields above 255 as 255.
    std::uint32_t GetValue() const;
    // Shows every field, "0" included. Sends no change notification.
    void SetValue(std::uint32_t value);
    // Blanks every field. Sends no change notification.
    void Clear();
    // True when every field is blank.
    bool IsBlank() const;

    // Field i (0..3), for tests and focus handling.
    wxTextCtrl* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

    // Called after each change the user makes in any field.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    bool Enable(bool enable = true) override;

private:
    void OnChar(int index, wxKeyEvent& event);
    void InsertDigit(int index, wxChar digit);
    void FocusField(int index, bool atEnd);
    void ClampField(int index);
    int FieldNumber(int index) const;

    std::array<wxTextCtrl*, 4> fields_{};
    std::function<void()> onChange_;
};

}  // namespace n640
