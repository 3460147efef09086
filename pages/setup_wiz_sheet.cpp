/*
 * Assembles the settings pages into one property sheet. All ten get the session in the
 * constructor, so the Add methods only have to append tabs.
 */
#include "pages/setup_wiz_sheet.h"

#include <initializer_list>

#include "res/program_texts.h"

CSetupWizSheet::CSetupWizSheet(const std::string& caption, ISettingsSession* session,
                               CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {
    // Includes the five pages not added below, which are then ready whenever they are appended.
    for (CPropertyPageCommon* page :
         std::initializer_list<CPropertyPageCommon*>{&m_qrCord, &m_webAccess, &m_childName,
                                                     &m_sendAdd, &m_rcvSvr, &m_netIp,
                                                     &m_routerSetup, &m_dynamicDns, &m_netNtp,
                                                     &m_maintenance}) {
        page->SetSession(session);
    }
    AddPage(&m_qrCord);
    AddPage(&m_webAccess);
    AddPage(&m_childName);
    AddPage(&m_sendAdd);
    AddPage(&m_rcvSvr);
    // Or-ed in to keep the flags the base constructor set; they must be in place before the sheet
    // is created.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
}

CSetupWizSheet::~CSetupWizSheet() = default;

BOOL CSetupWizSheet::OnInitDialog() {
    // The base goes first, because the buttons must exist before they can be relabelled.
    const BOOL result = CPropertySheet::OnInitDialog();
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->SetWindowText(SendAllButtonText());
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->SetWindowText(QuitButtonText());
    }
    return result;
}

void CSetupWizSheet::AddDetailedPages() {
    AddPage(&m_netIp);
    AddPage(&m_routerSetup);
}

void CSetupWizSheet::AddAdvancedPages() {
    AddPage(&m_dynamicDns);
    AddPage(&m_netNtp);
    AddPage(&m_maintenance);
}

// Tabs follow call order, so the network pages come before the dynamic DNS, time and maintenance
// pages.
void CSetupWizSheet::AddAllExtraPages() {
    AddDetailedPages();
    AddAdvancedPages();
}
