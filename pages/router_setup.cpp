/*
 * Edits m_web, a copy of the web settings whose globalAddressSource changes meaning on the way:
 * Load turns the stored value into one of the page values 0, 1 and 2, the radio buttons work on
 * those, and Store turns them back. The ping interval is edited as text and becomes a number only
 * in Store. The port comes from a list, with m_loadedPort kept as the fallback. ReadInput and
 * Check come before Store, so Check still sees the page values.
 */
#include "pages/router_setup.h"

#include <charconv>

#include "app/settings_rules.h"
#include "pages/input_filters.h"
#include "res/resource.h"
#include "res/router_setup_template.h"

#ifndef N640_MAKER_SERVICE_URL
#error "N640_MAKER_SERVICE_URL is set by pages/CMakeLists.txt"
#endif

namespace {

constexpr const char* kPortEntries[] = {"80", "8060", "8080"};
// The same number as kBySite, which is why Store needs no conversion for the external site.
constexpr int kStoredSourceUrl = 1;

// An empty or unreadable text counts as 0; the filter keeps the field to digits.
int PingMinutes(const std::string& text) {
    unsigned value = 0;
    // The whole text has to be a number: "30" gives 30, while "30x", an empty text and a value too
    // large for unsigned give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value > 0xFFFFu ? 0xFFFF : static_cast<int>(value);
}

}  // namespace

// Store writes this string and Load compares with it; that is how the service choice is recognised
// again.
const std::string& CRouterSetup::MakerServiceUrl() {
    static const std::string url = N640_MAKER_SERVICE_URL;
    return url;
}

CRouterSetup::CRouterSetup() : CPropertyPageCommon(IDD_ROUTER_SETUP, IDS_ERRORCODE_ROUTER_PAGE) {
    BindCommand(IDC_GLOBAL_BY_UPNP, BN_CLICKED, [this] { OnClickedMethod(kByUpnp); });
    BindCommand(IDC_GLOBAL_BY_SITE, BN_CLICKED, [this] { OnClickedMethod(kBySite); });
    BindCommand(IDC_GLOBAL_BY_SERVICE, BN_CLICKED, [this] { OnClickedMethod(kByService); });
    BindCommand(IDC_PING_INTERVAL, EN_CHANGE, [this] { OnChangePingInterval(); });
    BindCommand(IDC_GLOBAL_URL, EN_CHANGE, [this] { OnChangeUrl(); });
}

CRouterSetup::~CRouterSetup() = default;

void CRouterSetup::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PING_INTERVAL, m_pingText);
    DDV_MaxChars(pDX, m_pingText, kPingMaxChars);
    DDX_CBStringExact(pDX, IDC_WEB_PORT, m_web.webPort);
    DDX_Radio(pDX, IDC_GLOBAL_BY_UPNP, m_web.globalAddressSource);
    DDX_Text(pDX, IDC_GLOBAL_URL, m_web.globalAddressUrl);
    DDV_MaxChars(pDX, m_web.globalAddressUrl, kUrlMaxChars);
}

// ---- Initialisation and activation.

BOOL CRouterSetup::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    AddToolTip(IDC_PING_INTERVAL, IDS_TIP_PING_INTERVAL);
    AddToolTip(IDC_WEB_PORT, IDS_TIP_WEB_PORT);
    AddToolTip(IDC_GLOBAL_BY_UPNP, IDS_TIP_GLOBAL_ADDRESS_AUTO);
    AddToolTip(IDC_GLOBAL_BY_SITE, IDS_TIP_GLOBAL_ADDRESS_EXTERNAL_SITE);
    AddToolTip(IDC_GLOBAL_BY_SERVICE, IDS_TIP_GLOBAL_ADDRESS_MAKER_SITE);
    AddToolTip(IDC_GLOBAL_URL, IDS_TIP_GLOBAL_ADDRESS_URL);
    m_web.pingInterval = 0;
    m_pingText.assign(1, '0');  // not = "0": gcc 12 -O2 warns falsely (-Wrestrict)
    m_web.webPort.clear();
    m_web.globalAddressSource = kByUpnp;
    m_web.globalAddressUrl.clear();
    UpdateData(FALSE);
    return TRUE;
}

void CRouterSetup::Load(const SettingsModel& model) {
    m_web = model.web;
    m_pingText = std::to_string(static_cast<unsigned>(m_web.pingInterval));
    // Kept apart because UpdateData(TRUE) overwrites m_web.webPort with the list's choice.
    m_loadedPort = m_web.webPort;
    // Before UpdateData(FALSE): the port can be selected only once its text is in the list.
    PreparePortList();
    // Stored values are not page values: a stored 2 reaches the last branch and is shown as
    // kBySite, not as kByService.
    if (m_web.globalAddressSource == 0) {
        ChooseMethod(kByUpnp);
    } else if (m_web.globalAddressSource == kStoredSourceUrl &&
               m_web.globalAddressUrl == MakerServiceUrl()) {
        ChooseMethod(kByService);
    } else {
        ChooseMethod(kBySite);
    }
    UpdateData(FALSE);
}

// The three entries, and the loaded port text when it is none of them exactly (a stored 8 is
// not 80, nor 806 8060).
void CRouterSetup::PreparePortList() {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_WEB_PORT));
    if (list == nullptr) {
        return;
    }
    // Activation can happen many times; without the reset the entries would pile up.
    list->ResetContent();
    for (const char* entry : kPortEntries) {
        list->AddString(entry);
    }
    if (!m_loadedPort.empty() && list->FindStringExact(-1, m_loadedPort) == CB_ERR) {
        list->AddString(m_loadedPort);
    }
}

// ---- Radio buttons.

void CRouterSetup::ChooseMethod(int method) {
    m_web.globalAddressSource = method;
    EnableControls({IDC_GLOBAL_URL_NOTE, IDC_GLOBAL_URL}, method == kBySite);
    // For the maker's service this drops the loaded URL from the copy too; Store puts it back.
    if (method != kBySite) {
        m_web.globalAddressUrl.clear();
    }
}

void CRouterSetup::OnClickedMethod(int method) {
    UpdateData(TRUE);  // what was typed or chosen elsewhere stays
    // Follows the read, or UpdateData(TRUE) would bring back the URL text that is cleared here.
    ChooseMethod(method);
    UpdateData(FALSE);
}

// ---- Typing.

void CRouterSetup::OnChangePingInterval() {
    FilterNumberEdit(*this, 0, kPingMaximum, IDC_PING_INTERVAL, m_pingText);
}

void CRouterSetup::OnChangeUrl() {
    FilterSingleByteEdit(*this, IDC_GLOBAL_URL, m_web.globalAddressUrl);
}

// ---- Leaving.

void CRouterSetup::ReadInput() {
    UpdateData(TRUE);
    FilterSingleByteEdit(*this, IDC_GLOBAL_URL, m_web.globalAddressUrl);
    UpdateData(TRUE);
}

// The page numbers the site method 1, as the model does; the maker's service (2) has its URL.
std::vector<int> CRouterSetup::Check() {
    return CheckGlobalAddress(m_web);
}

void CRouterSetup::Store(SettingsModel& model) {
    m_web.pingInterval = PingMinutes(m_pingText);
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(IDC_WEB_PORT));
    if (list != nullptr && list->GetCurSel() == CB_ERR) {
        m_web.webPort = m_loadedPort;  // never an empty port for a text the list lacks
    }
    // Turns page value 2 into source 1 with the fixed URL; 0 and 1 stay as they are. m_web holds
    // the stored form afterwards, so Load has to run before the page is used again.
    if (m_web.globalAddressSource == kByService) {
        m_web.globalAddressSource = kStoredSourceUrl;
        m_web.globalAddressUrl = MakerServiceUrl();
    }
    StoreWebSettings(model.web, m_web);
}
