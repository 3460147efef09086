#include "pages/net_ntp.h"

#include "app/error_report.h"
#include "app/krm_setup_wiz_app.h"
#include "pages/input_filters.h"
#include "res/net_ntp_template.h"
#include "res/page_dialogs.h"
#include "res/resource.h"
#include "ui/wiz_app.h"

CNetNtp::CNetNtp() : CPropertyPageCommon(IDD_NET_NTP) {
    BindCommand(IDC_NTP_SERVER, EN_CHANGE, [this] { OnChangedServer(); });
}

CNetNtp::~CNetNtp() = default;

void CNetNtp::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NTP_SERVER, m_server);
    DDV_MaxChars(pDX, m_server, kServerMax);
}

BOOL CNetNtp::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    AddToolTip(IDC_NTP_SERVER, IDS_TIP_NTP_SERVER);
    m_server.clear();
    return TRUE;
}

BOOL CNetNtp::OnSetActive() {
    RunReportingExceptions(IDS_ERRORCODE_TIME_PAGE, [this] { LoadSettings(); });
    return CPropertyPageCommon::OnSetActive();
}

void CNetNtp::LoadSettings() {
    if (CKrmSetupWizApp* app = GetWizApp()) {
        m_network = app->GetNetworkSettings();
    }
    m_server = m_network.ntpServer;
    UpdateData(FALSE);
}

BOOL CNetNtp::OnKillActive() {
    bool stay = false;
    RunReportingExceptions(IDS_ERRORCODE_TIME_PAGE, [&] { stay = !StoreSettings(); });
    if (stay) {
        return FALSE;
    }
    return CPropertyPageCommon::OnKillActive();
}

bool CNetNtp::StoreSettings() {
    UpdateData(TRUE);
    FilterServer();
    if (m_server.empty()) {
        std::string errors;
        AppendErrorMessage(errors, IDS_ERR_NTP_SERVER_EMPTY);
        ShowErrorList(errors);
        return false;
    }
    UpdateData(TRUE);
    m_network.ntpServer = m_server;
    if (CKrmSetupWizApp* app = GetWizApp()) {
        app->SetNetworkSettings(m_network);
    }
    return true;
}

void CNetNtp::OnChangedServer() {
    FilterServer();
}

void CNetNtp::FilterServer() {
    FilterSingleByteEdit(*this, IDC_NTP_SERVER, m_server);
}
