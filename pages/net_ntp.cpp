/*
 * Edits the time server name: each change of the field runs the single-byte filter at once, and
 * leaving runs it again before the name enters the page's copy, which Check judges and Store
 * returns.
 */
#include "pages/net_ntp.h"

#include "app/settings_rules.h"
#include "pages/input_filters.h"
#include "res/net_ntp_template.h"
#include "res/resource.h"

CNetNtp::CNetNtp() : CPropertyPageCommon(IDD_NET_NTP, IDS_ERRORCODE_TIME_PAGE) {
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

void CNetNtp::Load(const SettingsModel& model) {
    m_network = model.network;
    m_server = m_network.ntpServer;
    UpdateData(FALSE);
}

void CNetNtp::ReadInput() {
    UpdateData(TRUE);
    FilterServer();
    UpdateData(TRUE);
    m_network.ntpServer = m_server;
}

std::vector<int> CNetNtp::Check() {
    return CheckTimeServer(m_network);
}

void CNetNtp::Store(SettingsModel& model) {
    // Replaces the whole record, including the addresses CNetIp edits, so the copy taken in Load
    // must be current or changes made there would be lost.
    model.network = m_network;
}

void CNetNtp::OnChangedServer() {
    FilterServer();
}

void CNetNtp::FilterServer() {
    FilterSingleByteEdit(*this, IDC_NTP_SERVER, m_server);
}
