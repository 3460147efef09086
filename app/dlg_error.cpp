/*
 * Ties the stored error text to the dialog's edit box through data exchange.
 */
#include "app/dlg_error.h"

#include "res/dlg_error_template.h"

CDlgError::CDlgError() : CDialog(IDD_DLG_ERROR) {}

void CDlgError::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ERROR_TEXT, m_errorText);
}
