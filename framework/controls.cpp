/*
 * Gives dialog code the familiar control classes as a thin layer over ControlModel. Each method
 * fetches the model through Model() and, when there is none, does nothing or returns a neutral or
 * error value, so calls on an unattached control are harmless to the caller. Range checks,
 * clamping and change marks are mostly left to the model; this layer converts between its results
 * and the Windows conventions, such as packed selections, BOOL values and CB_ERR or LB_ERR. The
 * classes keep no state of their own here, so what one call stores in the model the next one reads
 * back.
 */
#include "framework/controls.h"

#include <algorithm>

using n640::ControlModel;

namespace {

// Start goes in the low word and end in the high word: 2 and 5 pack to 0x00050002. Only 16 bits of
// each position survive, so 65536 packs as 0.
DWORD PackRange(int start, int end) {
    return static_cast<DWORD>((static_cast<DWORD>(end) << 16) |
                              (static_cast<DWORD>(start) & 0xFFFF));
}

int ListIndexResult(int index) {
    return index < 0 ? CB_ERR : index;
}

}  // namespace

// ---- CButton.

int CButton::GetCheck() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->Check() : 0;
}

// Changes this control alone; other radio buttons of its group keep their state.
void CButton::SetCheck(int check) {
    if (ControlModel* model = Model()) {
        model->SetCheck(check);
    }
}

// ---- CEdit.

void CEdit::GetSel(int& start, int& end) const {
    const ControlModel* model = Model();
    start = model != nullptr ? model->SelStart() : 0;
    end = model != nullptr ? model->SelEnd() : 0;
}

DWORD CEdit::GetSel() const {
    int start = 0;
    int end = 0;
    GetSel(start, end);
    return PackRange(start, end);
}

void CEdit::SetSel(int start, int end, BOOL /*noScroll*/) {
    if (ControlModel* model = Model()) {
        // A start of -1 removes the selection, leaving the caret where the selection began.
        if (start < 0) {
            model->SetSelectionRange(model->SelStart(), model->SelStart());
            return;
        }
        model->SetSelectionRange(start, end);
    }
}

void CEdit::SetSel(DWORD selection, BOOL noScroll) {
    // The casts through short restore the sign, so a word of 0xFFFF arrives as -1: 0xFFFF0000
    // becomes (0, -1) and selects the whole text.
    SetSel(static_cast<int>(static_cast<short>(selection & 0xFFFF)),
           static_cast<int>(static_cast<short>(selection >> 16)), noScroll);
}

void CEdit::ReplaceSel(const std::string& text, BOOL /*canUndo*/) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return;
    }
    // The model keeps start <= end within the text, so end - start cannot wrap and replace stays
    // in range. Replacing 1 to 3 of "abcdef" with "XY" gives "aXYdef" and the caret at 3. The text
    // limit is not applied here.
    const auto start = static_cast<std::size_t>(model->SelStart());
    const auto end = static_cast<std::size_t>(model->SelEnd());
    std::string next = model->Text();
    next.replace(start, end - start, text);
    SetWindowText(next);
    const int caret = static_cast<int>(start + text.size());
    // Must follow the text change: storing a different text in the model puts the caret at 0, and
    // the range is clamped to the text then held.
    model->SetSelectionRange(caret, caret);
}

void CEdit::LimitText(int bytes) {
    // A negative value would turn into a huge unsigned limit; raised to 0 it means no limit.
    SetLimitText(static_cast<UINT>(std::max(bytes, 0)));
}

void CEdit::SetLimitText(UINT bytes) {
    if (ControlModel* model = Model()) {
        model->SetTextLimit(bytes);
    }
}

UINT CEdit::GetLimitText() const {
    const ControlModel* model = Model();
    return model != nullptr ? static_cast<UINT>(model->TextLimit()) : 0;
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return FALSE;
    }
    if (readOnly != FALSE) {
        model->ModifyStyles(0, n640::style::ReadOnly);
    } else {
        model->ModifyStyles(n640::style::ReadOnly, 0);
    }
    return TRUE;
}

void CEdit::SetPasswordChar(char mask) {
    if (ControlModel* model = Model()) {
        // The model keeps only a style bit, so zero or non-zero is what counts and the mask
        // character itself is not stored.
        if (mask != 0) {
            model->ModifyStyles(0, n640::style::Password);
        } else {
            model->ModifyStyles(n640::style::Password, 0);
        }
    }
}

// ---- CComboBox.

int CComboBox::AddString(const std::string& text) {
    ControlModel* model = Model();
    // With style::Sort the returned index need not be the last one. A full list gives the model's
    // -2, distinct from CB_ERR.
    return model != nullptr ? model->AddItem(text) : CB_ERR;
}

int CComboBox::InsertString(int index, const std::string& text) {
    ControlModel* model = Model();
    return model != nullptr ? model->InsertItem(index, text) : CB_ERR;
}

int CComboBox::DeleteString(UINT index) {
    ControlModel* model = Model();
    return model != nullptr ? model->DeleteItem(static_cast<int>(index)) : CB_ERR;
}

void CComboBox::ResetContent() {
    if (ControlModel* model = Model()) {
        model->ClearItems();
        // ClearItems leaves the edit part of a drop-down combo alone, so its text is emptied here.
        if (model->Kind() == n640::ControlKind::DropDownCombo) {
            model->SetText({});
        }
    }
}

int CComboBox::GetCount() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->ItemCount() : 0;
}

int CComboBox::GetCurSel() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->CurSel() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    ControlModel* model = Model();
    if (model == nullptr || !model->SetCurSel(index)) {
        return CB_ERR;
    }
    // An index of -1 does clear the selection, yet returns CB_ERR just as a bad index does, so the
    // result cannot tell the two apart.
    return ListIndexResult(index);
}

int CComboBox::SelectString(int startAfter, const std::string& text) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return CB_ERR;
    }
    const int index = model->FindPrefix(startAfter, text);
    if (index < 0) {
        return CB_ERR;
    }
    // The combo takes the whole item text, not just the prefix searched for. When nothing matched,
    // the selection and text stay as they were.
    model->SetCurSel(index);
    return index;
}

int CComboBox::FindString(int startAfter, const std::string& text) const {
    const ControlModel* model = Model();
    return model != nullptr ? ListIndexResult(model->FindPrefix(startAfter, text)) : CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, const std::string& text) const {
    const ControlModel* model = Model();
    return model != nullptr ? ListIndexResult(model->FindExact(startAfter, text)) : CB_ERR;
}

// Returns the length in bytes, so 0 is an empty item and CB_ERR a bad index; on failure `text` is
// left untouched.
int CComboBox::GetLBText(int index, std::string& text) const {
    const ControlModel* model = Model();
    if (model == nullptr || index < 0 || index >= model->ItemCount()) {
        return CB_ERR;
    }
    text = model->Items()[static_cast<std::size_t>(index)].text;
    return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int index) const {
    std::string text;
    GetLBText(index, text);
    return text;
}

int CComboBox::GetLBTextLen(int index) const {
    std::string text;
    return GetLBText(index, text);
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    ControlModel* model = Model();
    return model != nullptr && model->SetItemData(index, data) ? 0 : CB_ERR;
}

// Zero is also the data of an item that was never given any, so it does not prove the index bad.
DWORD_PTR CComboBox::GetItemData(int index) const {
    const ControlModel* model = Model();
    if (model == nullptr || index < 0 || index >= model->ItemCount()) {
        return 0;
    }
    return model->Items()[static_cast<std::size_t>(index)].data;
}

BOOL CComboBox::LimitText(int bytes) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return FALSE;
    }
    model->SetTextLimit(static_cast<std::size_t>(std::max(bytes, 0)));
    return TRUE;
}

DWORD CComboBox::GetEditSel() const {
    const ControlModel* model = Model();
    return model != nullptr ? PackRange(model->SelStart(), model->SelEnd()) : 0;
}

BOOL CComboBox::SetEditSel(int start, int end) {
    ControlModel* model = Model();
    if (model == nullptr || model->Kind() == n640::ControlKind::DropDownList) {
        return FALSE;
    }
    // A negative start counts as 0 here, whereas CEdit::SetSel takes it as a request to drop the
    // selection. A negative end still means the end of the text.
    model->SetSelectionRange(std::max(start, 0), end);
    return TRUE;
}

BOOL CComboBox::GetDroppedState() const {
    const ControlModel* model = Model();
    return model != nullptr && model->DroppedDown() ? TRUE : FALSE;
}

void CComboBox::ShowDropDown(BOOL show) {
    if (ControlModel* model = Model()) {
        model->SetDroppedDown(show != FALSE);
    }
}

// ---- CProgressCtrl.

void CProgressCtrl::SetRange(short lower, short upper) {
    SetRange32(lower, upper);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (ControlModel* model = Model()) {
        model->SetRange(lower, upper);
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    const ControlModel* model = Model();
    lower = model != nullptr ? model->RangeLow() : 0;
    upper = model != nullptr ? model->RangeHigh() : 0;
}

int CProgressCtrl::SetPos(int pos) {
    ControlModel* model = Model();
    return model != nullptr ? model->SetPos(pos) : 0;
}

int CProgressCtrl::GetPos() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->Pos() : 0;
}

int CProgressCtrl::OffsetPos(int offset) {
    ControlModel* model = Model();
    // Stops at the ends where StepIt starts again: in 0..100, position 95 offset by 10 gives 100,
    // and the call returns 95.
    return model != nullptr ? model->SetPos(model->Pos() + offset) : 0;
}

int CProgressCtrl::SetStep(int step) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return 0;
    }
    const int previous = model->Step();
    model->SetStep(step);
    return previous;
}

int CProgressCtrl::StepIt() {
    ControlModel* model = Model();
    return model != nullptr ? model->StepIt() : 0;
}

// ---- CIPAddressCtrl.

void CIPAddressCtrl::SetAddress(DWORD address) {
    if (ControlModel* model = Model()) {
        model->SetAddress(address);
    }
}

void CIPAddressCtrl::SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3) {
    // Each byte is widened before the shift, because a plain BYTE would be promoted to signed int
    // and 192 << 24 does not fit there. 192, 168, 0, 1 gives 0xC0A80001.
    SetAddress((static_cast<DWORD>(field0) << 24) | (static_cast<DWORD>(field1) << 16) |
               (static_cast<DWORD>(field2) << 8) | static_cast<DWORD>(field3));
}

int CIPAddressCtrl::GetAddress(DWORD& address) const {
    const ControlModel* model = Model();
    if (model == nullptr || model->AddressBlank()) {
        address = 0;
        return 0;
    }
    address = model->Address();
    return 4;
}

void CIPAddressCtrl::ClearAddress() {
    if (ControlModel* model = Model()) {
        model->ClearAddress();
    }
}

BOOL CIPAddressCtrl::IsBlank() const {
    const ControlModel* model = Model();
    return model == nullptr || model->AddressBlank() ? TRUE : FALSE;
}

// ---- CCheckListBox.

int CCheckListBox::AddString(const std::string& text) {
    ControlModel* model = Model();
    // A new item starts unchecked and enabled, with item data 0.
    return model != nullptr ? model->AddItem(text) : LB_ERR;
}

int CCheckListBox::InsertString(int index, const std::string& text) {
    ControlModel* model = Model();
    return model != nullptr ? model->InsertItem(index, text) : LB_ERR;
}

int CCheckListBox::DeleteString(UINT index) {
    ControlModel* model = Model();
    return model != nullptr ? model->DeleteItem(static_cast<int>(index)) : LB_ERR;
}

void CCheckListBox::ResetContent() {
    if (ControlModel* model = Model()) {
        model->ClearItems();
    }
}

int CCheckListBox::GetCount() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->ItemCount() : 0;
}

int CCheckListBox::GetText(int index, std::string& text) const {
    const ControlModel* model = Model();
    if (model == nullptr || index < 0 || index >= model->ItemCount()) {
        return LB_ERR;
    }
    text = model->Items()[static_cast<std::size_t>(index)].text;
    return static_cast<int>(text.size());
}

int CCheckListBox::GetTextLen(int index) const {
    std::string text;
    return GetText(index, text);
}

void CCheckListBox::SetCheck(int index, int check) {
    if (ControlModel* model = Model()) {
        // Items have two states, so 2 is stored as plain checked, unlike in CButton. The enabled
        // flag is not consulted, so a disabled item can be checked too.
        model->SetItemChecked(index, check != 0);
    }
}

int CCheckListBox::GetCheck(int index) const {
    const ControlModel* model = Model();
    if (model == nullptr || index < 0 || index >= model->ItemCount()) {
        return 0;
    }
    return model->Items()[static_cast<std::size_t>(index)].checked ? 1 : 0;
}

void CCheckListBox::Enable(int index, BOOL enabled) {
    if (ControlModel* model = Model()) {
        model->SetItemEnabled(index, enabled != FALSE);
    }
}

BOOL CCheckListBox::IsEnabled(int index) const {
    const ControlModel* model = Model();
    if (model == nullptr || index < 0 || index >= model->ItemCount()) {
        return FALSE;
    }
    return model->Items()[static_cast<std::size_t>(index)].enabled ? TRUE : FALSE;
}

int CCheckListBox::GetCurSel() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->CurSel() : LB_ERR;
}

int CCheckListBox::SetCurSel(int index) {
    ControlModel* model = Model();
    // The model is called before the sign test so that -1 still clears the selection; the result
    // is then LB_ERR, as for a bad index.
    return model != nullptr && model->SetCurSel(index) && index >= 0 ? index : LB_ERR;
}

void CCheckListBox::SetHorizontalExtent(int pixels) {
    if (ControlModel* model = Model()) {
        model->SetHorizontalExtent(pixels);
    }
}

int CCheckListBox::GetHorizontalExtent() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->HorizontalExtent() : 0;
}
