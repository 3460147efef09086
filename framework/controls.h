#pragma once
// The control classes. Each is a CWnd bound to one control model (GetDlgItem(id) hands out
// the matching class for the control's kind, so a cast of its result to the class of that
// kind is valid; DDX_Control binds a member object). All calls on an unbound object are
// no-ops returning 0 / -1 / empty.
//
// Positions and lengths in texts count bytes of the CP932 text.
//
// Notifications raised by program calls (as classic controls raise them):
// - CEdit: SetWindowText / SetDlgItemText / data exchange with a text that differs from the
//   one held raises EN_CHANGE once; the same text raises nothing.
// - Buttons, combo boxes, lists, progress bars and address controls raise nothing when the
//   program changes them; only user input does (framework/user_input.h).

#include <cstdint>
#include <string>

#include "framework/wnd.h"

class CStatic : public CWnd {};

// Push button, check box, radio button or group box.
class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
};

class CEdit : public CWnd {
public:
    // Selection [start, end) in bytes.
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;  // start in the low word, end in the high word
    // Sets the selection; start = end puts the caret there. -1 as end means the end of the text.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    // Replaces the selection with `text` (a user-like edit: raises EN_CHANGE when the text
    // changes; the limit is not applied).
    void ReplaceSel(const std::string& text, BOOL canUndo = FALSE);
    // Limit in bytes for typing; 0 = none.
    void LimitText(int bytes = 0);
    void SetLimitText(UINT bytes);
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetPasswordChar(char mask);
};

// Editable drop-down combo or drop-down list.
class CComboBox : public CWnd {
public:
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // Selects item `index` and shows its text; -1 clears the selection (and the edit text).
    // Returns the index, or CB_ERR for -1 and for an index out of range.
    int SetCurSel(int index);
    // Selects the first item after `startAfter` (-1: from the first) whose text begins with
    // `text`, ASCII letters compared without case; shows its full text. Returns its index, or
    // CB_ERR (selection unchanged) when none begins with it or `text` is empty.
    int SelectString(int startAfter, const std::string& text);
    int FindString(int startAfter, const std::string& text) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    int GetLBText(int index, std::string& text) const;  // length, or CB_ERR
    std::string GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    // Limit of the edit part in bytes; 0 = none.
    BOOL LimitText(int bytes);
    // Caret/selection of the edit part: start in the low word, end in the high word.
    DWORD GetEditSel() const;
    BOOL SetEditSel(int start, int end);
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL show = TRUE);
};

class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int offset);
    int SetStep(int step);
    int StepIt();
};

// IPv4 address: one value with the first field in the most significant byte.
class CIPAddressCtrl : public CWnd {
public:
    void SetAddress(DWORD address);
    void SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3);
    // Number of non-blank fields (4, or 0 when blank; a blank control gives 0).
    int GetAddress(DWORD& address) const;
    void ClearAddress();
    BOOL IsBlank() const;
};

// List whose items carry a check box and can be enabled one by one.
class CCheckListBox : public CWnd {
public:
    // Returns the index, or LB_ERRSPACE when the list is full.
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetText(int index, std::string& text) const;  // length, or LB_ERR
    int GetTextLen(int index) const;
    void SetCheck(int index, int check);
    int GetCheck(int index) const;
    void Enable(int index, BOOL enabled = TRUE);
    BOOL IsEnabled(int index) const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void SetHorizontalExtent(int pixels);
    int GetHorizontalExtent() const;
};
