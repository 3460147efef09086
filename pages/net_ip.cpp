/*
 * Edits the addressing part of the network settings through two linked choices, IP mode and DNS
 * mode. Load fills the controls from a copy of the model's record; the radio handlers switch the
 * modes and the enabling; ReadInput brings controls and modes back into the copy, which Check
 * judges and Store returns. The mode flags hold the decision, while the button members only mirror
 * the radio buttons and can disagree until RepairModes settles them.
 */
#include "pages/net_ip.h"

#include "app/settings_rules.h"
#include "res/net_ip_template.h"
#include "res/resource.h"

namespace {

constexpr int kAddressControls[] = {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY};
constexpr int kDnsControls[] = {IDC_DNS_PRIMARY, IDC_DNS_SECONDARY};

}  // namespace

CNetIp::CNetIp() : CPropertyPageCommon(IDD_NET_IP, IDS_ERRORCODE_IP_PAGE) {
    m_maxTipWidth = kTooltipWidth;
    BindCommand(IDC_IP_AUTOMATIC, BN_CLICKED, [this] { SetIpAutomatic(); });
    BindCommand(IDC_IP_MANUAL, BN_CLICKED, [this] { SetIpManual(); });
    BindCommand(IDC_DNS_AUTOMATIC, BN_CLICKED, [this] { SetDnsAutomatic(); });
    BindCommand(IDC_DNS_MANUAL, BN_CLICKED, [this] { SetDnsManual(); });
}

CNetIp::~CNetIp() = default;

void CNetIp::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_IP_AUTOMATIC, m_ipAutomaticButton);
    DDX_Radio(pDX, IDC_IP_MANUAL, m_ipManualButton);
    DDX_Radio(pDX, IDC_DNS_AUTOMATIC, m_dnsAutomaticButton);
    DDX_Radio(pDX, IDC_DNS_MANUAL, m_dnsManualButton);
}

// ---- Initialisation and activation.

BOOL CNetIp::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    AddToolTip(IDC_IP_AUTOMATIC, IDS_TIP_IP_DHCP);
    AddToolTip(IDC_IP_MANUAL, IDS_TIP_IP_MANUAL);
    AddToolTip(IDC_IP_ADDRESS, IDS_TIP_IP_ADDRESS);
    AddToolTip(IDC_SUBNET_MASK, IDS_TIP_SUBNET_MASK);
    AddToolTip(IDC_GATEWAY, IDS_TIP_GATEWAY);
    AddToolTip(IDC_DNS_AUTOMATIC, IDS_TIP_DNS_AUTO);
    AddToolTip(IDC_DNS_MANUAL, IDS_TIP_DNS_MANUAL);
    AddToolTip(IDC_DNS_PRIMARY, IDS_TIP_DNS_PRIMARY);
    AddToolTip(IDC_DNS_SECONDARY, IDS_TIP_DNS_SECONDARY);
    // A consistent automatic state for the time before Load supplies the stored settings.
    EnableIpControls(false);
    EnableDnsControls(false);
    m_ipAutomaticButton = kChecked;
    m_ipManualButton = kUnchecked;
    m_ipAutomatic = 1;
    m_dnsAutomaticButton = kChecked;
    m_dnsManualButton = kUnchecked;
    m_dnsAutomatic = 1;
    m_ipAddress = m_subnetMask = m_gateway = m_dnsPrimary = m_dnsSecondary = 0;
    UpdateData(FALSE);
    return TRUE;
}

void CNetIp::Load(const SettingsModel& model) {
    m_network = model.network;
    LoadAddressControls();
}

void CNetIp::LoadAddressControls() {
    m_ipAddress = m_network.ipAddress;
    m_subnetMask = m_network.subnetMask;
    m_gateway = m_network.gateway;
    m_dnsPrimary = m_network.dnsPrimary;
    m_dnsSecondary = m_network.dnsSecondary;
    const bool dhcp = m_network.dhcp == 1;
    // Only the display is blanked: the members keep the stored addresses until ReadAddressControls
    // replaces them with what the controls hold.
    ShowAddress(IDC_IP_ADDRESS, dhcp ? 0 : m_ipAddress);
    ShowAddress(IDC_SUBNET_MASK, dhcp ? 0 : m_subnetMask);
    ShowAddress(IDC_GATEWAY, dhcp ? 0 : m_gateway);
    // A stored automatic DNS with a fixed address is shown as manual DNS.
    const bool dnsAutomatic = m_network.dnsAuto == 1 && dhcp;
    ShowAddress(IDC_DNS_PRIMARY, dnsAutomatic ? 0 : m_dnsPrimary);
    ShowAddress(IDC_DNS_SECONDARY, dnsAutomatic ? 0 : m_dnsSecondary);

    m_ipAutomatic = dhcp ? 1 : 0;
    m_ipAutomaticButton = dhcp ? kChecked : kUnchecked;
    m_ipManualButton = dhcp ? kUnchecked : kChecked;
    m_dnsAutomatic = dnsAutomatic ? 1 : 0;
    m_dnsAutomaticButton = dnsAutomatic ? kChecked : kUnchecked;
    m_dnsManualButton = dnsAutomatic ? kUnchecked : kChecked;
    EnableControls({IDC_DNS_AUTOMATIC}, dhcp);
    EnableIpControls(!dhcp);
    EnableDnsControls(!dnsAutomatic);
    // Shows the radio buttons only; the addresses take no part in DoDataExchange, which is why
    // ShowAddress has set them directly.
    UpdateData(FALSE);
}

// ---- Radio buttons.

void CNetIp::SetIpAutomatic() {
    // The DNS mode is left alone: after a switch to manual IP and back, DNS stays manual until the
    // user chooses automatic again.
    m_ipAutomatic = 1;
    m_ipAutomaticButton = kChecked;
    m_ipManualButton = kUnchecked;
    EnableIpControls(false);  // their addresses stay as they are
    EnableControls({IDC_DNS_AUTOMATIC}, true);
    UpdateData(FALSE);
}

void CNetIp::SetIpManual() {
    m_ipAutomatic = 0;
    m_ipAutomaticButton = kUnchecked;
    m_ipManualButton = kChecked;
    EnableIpControls(true);
    EnableControls({IDC_DNS_AUTOMATIC}, false);
    if (m_dnsAutomatic == 1) {
        // Its closing UpdateData(FALSE) shows the IP buttons set above as well, so no second
        // update is needed here.
        SetDnsManual();
        return;
    }
    UpdateData(FALSE);
}

void CNetIp::SetDnsAutomatic() {
    m_dnsAutomatic = 1;
    m_dnsAutomaticButton = kChecked;
    m_dnsManualButton = kUnchecked;
    EnableDnsControls(false);
    UpdateData(FALSE);
}

void CNetIp::SetDnsManual() {
    m_dnsAutomatic = 0;
    m_dnsAutomaticButton = kUnchecked;
    m_dnsManualButton = kChecked;
    EnableDnsControls(true);
    UpdateData(FALSE);
}

// A pair whose buttons are both checked or both clear falls back to automatic; a manual IP
// address always goes with manual DNS.
void CNetIp::RepairModes() {
    UpdateData(TRUE);
    // Compares with kChecked because an unchecked button reads back as -1, not kUnchecked. A sound
    // pair reads 0 and -1, so the two tests differ; both clear (-1, -1) or both checked (0, 0)
    // make them equal and trigger the fallback.
    if ((m_ipAutomaticButton == kChecked) == (m_ipManualButton == kChecked)) {
        SetIpAutomatic();
    }
    if ((m_dnsAutomaticButton == kChecked) == (m_dnsManualButton == kChecked)) {
        SetDnsAutomatic();
    }
    // Has to come last, since the steps above may themselves choose automatic DNS: with manual IP
    // and both DNS buttons clear, DNS first falls back to automatic and is then turned to manual
    // here.
    if (m_ipAutomatic == 0 && m_dnsAutomatic == 1) {
        SetDnsManual();
    }
}

// ---- Leaving.

void CNetIp::ReadInput() {
    UpdateData(TRUE);
    ReadAddressControls();
    RepairModes();
    UpdateData(TRUE);
    // The modes come from the flags, not the buttons, so the repaired choice is what gets stored.
    // Addresses are copied in either mode.
    m_network.dhcp = m_ipAutomatic;
    m_network.ipAddress = m_ipAddress;
    m_network.subnetMask = m_subnetMask;
    m_network.gateway = m_gateway;
    m_network.dnsAuto = m_dnsAutomatic;
    m_network.dnsPrimary = m_dnsPrimary;
    m_network.dnsSecondary = m_dnsSecondary;
}

void CNetIp::ReadAddressControls() {
    const auto read = [this](int id) -> DWORD {
        DWORD address = 0;
        if (auto* control = dynamic_cast<CIPAddressCtrl*>(GetDlgItem(id))) {
            control->GetAddress(address);
        }
        return address;
    };
    m_ipAddress = read(IDC_IP_ADDRESS);
    m_subnetMask = read(IDC_SUBNET_MASK);
    m_gateway = read(IDC_GATEWAY);
    m_dnsPrimary = read(IDC_DNS_PRIMARY);
    m_dnsSecondary = read(IDC_DNS_SECONDARY);
}

std::vector<int> CNetIp::Check() {
    // Judges the copy and not the controls, so ReadInput must have run before.
    return CheckNetwork(m_network);
}

void CNetIp::Store(SettingsModel& model) {
    model.network = m_network;
}

// ---- Controls.

void CNetIp::ShowAddress(int id, DWORD address) {
    if (auto* control = dynamic_cast<CIPAddressCtrl*>(GetDlgItem(id))) {
        control->SetAddress(address);
    }
}

void CNetIp::EnableIpControls(bool enable) {
    EnableControls(kAddressControls, enable);
}

void CNetIp::EnableDnsControls(bool enable) {
    EnableControls(kDnsControls, enable);
}
