#pragma once
// Data exchange between controls and members (DoDataExchange). In the saving direction
// (m_bSaveAndValidate TRUE) each DDX_ function reads its control into the member; otherwise
// it shows the member in the control. A control id the window does not have throws
// CNotSupportedException (a programming error, reported by the caller's exception handling).
// Fail() throws CUserException, which UpdateData turns into FALSE.
//
// Showing a text writes it only where it differs from what the control holds. The EN_CHANGE
// that this raises is not dispatched while UpdateData runs (CWnd::UpdateData).

#include <string>

#include "framework/wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    // The model of control `id`; throws CNotSupportedException when there is none.
    n640::ControlModel& PrepareCtrl(int id);
    n640::ControlModel& PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    // Stops the exchange: throws CUserException.
    [[noreturn]] void Fail();
    // Shows `text` in the control the way a program call does (an edit raises EN_CHANGE when
    // the text changes).
    void SetControlText(n640::ControlModel& model, const std::string& text);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
};

// Text of an edit, a static, or the edit part of a combo.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// A number in decimal. Saving a text that is not a number (after trimming blanks) shows a
// message box and fails.
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
// Showing: sets the control's text limit to `maxChars` bytes. Saving: checks nothing (the
// limit already stops typing; text the program put in beyond it is kept).
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
// Check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Radio group starting at `firstId` and running in template order up to the next control
// with the group style; controls of other kinds inside are skipped. The value is the index of
// the checked button among the group's radio buttons; -1 = none. Showing checks that one and
// clears the others.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
// Combo box by text. Showing: selects the first item that begins with the text (ASCII letters
// without case); when none does, an editable combo shows the text as it is (a drop-down list
// keeps its selection). Saving: the edit text, or the selected item's text of a drop-down
// list (empty without selection).
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
// As DDX_CBString, but showing selects only an item equal to the text.
void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value);
// Combo box by index (-1 = none).
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// IPv4 address control: one value, first field most significant; a blank control reads 0.
void DDX_IPAddress(CDataExchange* pDX, int id, DWORD& value);
// Binds a control member (CProgressCtrl, CButton, ...) to control `id` of the dialog.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
