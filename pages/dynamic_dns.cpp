/*
 * Edits the dynamic DNS settings and the internal address class on copies of the model's data.
 * Activation fills the copies and runs the handler of the stored mode, so loading and clicking
 * share one path that enables fields and empties those the mode does not use. On leaving, the
 * texts are read, filtered and checked, and the copies then go back into the model. The members
 * are the state that UpdateData moves to and from the controls.
 */
#include "pages/dynamic_dns.h"

#include "app/settings_rules.h"
#include "pages/input_filters.h"
#include "res/dynamic_dns_template.h"
#include "res/resource.h"

namespace {

// The values double as button indexes for DDX_Radio, so they must follow the order of the buttons
// in the group.
constexpr int kModeNone = 0;
constexpr int kModeDynDns = 1;
constexpr int kModeOther = 2;

// Drives both the filtering while typing and the filtering on leaving; a new text field also needs
// its own case in TextOf.
constexpr int kTextIds[] = {IDC_DDNS_HOST, IDC_DDNS_USER, IDC_DDNS_PASSWORD, IDC_DDNS_UPDATE_URL};

}  // namespace

CDynamicDNS::CDynamicDNS() : CPropertyPageCommon(IDD_DYNAMIC_DNS, IDS_ERRORCODE_ADVANCED_IP_PAGE) {
    BindCommand(IDC_DDNS_NONE, BN_CLICKED, [this] { OnClickedNoDdns(); });
    BindCommand(IDC_DDNS_DYNDNS, BN_CLICKED, [this] { OnClickedDynDns(); });
    BindCommand(IDC_DDNS_OTHER, BN_CLICKED, [this] { OnClickedOtherDdns(); });
    BindCommand(IDC_INTERNAL_CLASS_A, BN_CLICKED, [this] { OnClickedClass(0); });
    BindCommand(IDC_INTERNAL_CLASS_B, BN_CLICKED, [this] { OnClickedClass(1); });
    for (int id : kTextIds) {
        BindCommand(id, EN_CHANGE, [this, id] { OnChangedText(id); });
    }
}

CDynamicDNS::~CDynamicDNS() = default;

void CDynamicDNS::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_DDNS_NONE, m_ddns.mode);
    DDX_Text(pDX, IDC_DDNS_HOST, m_ddns.hostName);
    // Each length check directly follows the exchange of its own field, because DDV routines refer
    // to the control exchanged last.
    DDV_MaxChars(pDX, m_ddns.hostName, kHostNameMax);
    DDX_Text(pDX, IDC_DDNS_USER, m_ddns.userName);
    DDV_MaxChars(pDX, m_ddns.userName, kUserNameMax);
    DDX_Text(pDX, IDC_DDNS_PASSWORD, m_ddns.password);
    DDV_MaxChars(pDX, m_ddns.password, kPasswordMax);
    DDX_Text(pDX, IDC_DDNS_UPDATE_URL, m_ddns.updateUrl);
    DDV_MaxChars(pDX, m_ddns.updateUrl, kUpdateUrlMax);
    DDX_Radio(pDX, IDC_INTERNAL_CLASS_A, m_class);
}

// ---- Initialisation, activation, leaving.

BOOL CDynamicDNS::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    AddToolTip(IDC_DDNS_NONE, IDS_TIP_DDNS_NONE);
    AddToolTip(IDC_DDNS_DYNDNS, IDS_TIP_DDNS_DYNDNS);
    AddToolTip(IDC_DDNS_HOST, IDS_TIP_DDNS_HOST);
    AddToolTip(IDC_DDNS_USER, IDS_TIP_DDNS_USER);
    AddToolTip(IDC_DDNS_PASSWORD, IDS_TIP_DDNS_PASSWORD);
    AddToolTip(IDC_DDNS_OTHER, IDS_TIP_DDNS_OTHER);
    AddToolTip(IDC_DDNS_UPDATE_URL, IDS_TIP_DDNS_UPDATE_URL);
    AddToolTip(IDC_INTERNAL_CLASS_A, IDS_TIP_INTERNAL_CLASS_A);
    AddToolTip(IDC_INTERNAL_CLASS_B, IDS_TIP_INTERNAL_CLASS_B);
    // Set before the handler call, whose UpdateData(FALSE) also shows the class button.
    m_class = 0;
    OnClickedNoDdns();
    return TRUE;
}

void CDynamicDNS::Load(const SettingsModel& model) {
    m_ddns = model.ddns;
    m_network = model.network;
    // The copy must be filled first, as the handlers empty parts of it. A stored mode of 7 falls
    // to the default and becomes 0 with all four texts empty; the model itself changes only in
    // Store.
    switch (m_ddns.mode) {
        case kModeDynDns:
            OnClickedDynDns();
            break;
        case kModeOther:
            OnClickedOtherDdns();
            break;
        default:
            OnClickedNoDdns();
            break;
    }
    m_class = m_network.internalClassB != 0 ? 1 : 0;
    // Needed although the handler has already refreshed the controls: it did so before m_class was
    // set.
    UpdateData(FALSE);
}

void CDynamicDNS::ReadInput() {
    // The first pass brings the typed texts into the members for filtering; the second reads the
    // controls again, so Check and Store see what they hold afterwards.
    UpdateData(TRUE);
    FilterAllTexts();
    UpdateData(TRUE);
}

// Writes the whole network copy back, so changes made to model.network since Load are overwritten.
// A loaded class value of 2 returns as 1.
void CDynamicDNS::Store(SettingsModel& model) {
    m_network.internalClassB = m_class;
    model.ddns = m_ddns;
    model.network = m_network;
}

std::vector<int> CDynamicDNS::Check() {
    return CheckDynamicDns(m_ddns);
}

// ---- Radio buttons.

void CDynamicDNS::OnClickedNoDdns() {
    // Touches the controls, so the window must exist; OnInitDialog and Load call this as well as
    // the button.
    EnableFields(false, false);
    m_ddns.mode = kModeNone;
    m_ddns.hostName.clear();
    m_ddns.userName.clear();
    m_ddns.password.clear();
    m_ddns.updateUrl.clear();
    UpdateData(FALSE);
}

void CDynamicDNS::OnClickedDynDns() {
    EnableFields(true, false);
    m_ddns.mode = kModeDynDns;
    m_ddns.updateUrl.clear();
    UpdateData(FALSE);
}

void CDynamicDNS::OnClickedOtherDdns() {
    EnableFields(false, true);
    m_ddns.mode = kModeOther;
    m_ddns.hostName.clear();
    m_ddns.userName.clear();
    m_ddns.password.clear();
    UpdateData(FALSE);
}

void CDynamicDNS::OnClickedClass(int internalClass) {
    m_class = internalClass;
    // Refreshes all bound controls, the text fields included, from the members.
    UpdateData(FALSE);
}

void CDynamicDNS::EnableFields(bool dynDns, bool updateUrl) {
    EnableControls({IDC_DDNS_HOST_LABEL, IDC_DDNS_HOST, IDC_DDNS_USER_LABEL, IDC_DDNS_USER,
                    IDC_DDNS_PASSWORD_LABEL, IDC_DDNS_PASSWORD},
                   dynDns);
    EnableControls({IDC_DDNS_URL_LABEL, IDC_DDNS_UPDATE_URL}, updateUrl);
}

// ---- Texts.

void CDynamicDNS::OnChangedText(int id) {
    FilterSingleByteEdit(*this, id, TextOf(id));
}

void CDynamicDNS::FilterAllTexts() {
    for (int id : kTextIds) {
        FilterSingleByteEdit(*this, id, TextOf(id));
    }
}

// Returns the member itself, not a copy. Any id other than the three named ones yields the update
// URL, so an id missing here would silently share that text.
std::string& CDynamicDNS::TextOf(int id) {
    switch (id) {
        case IDC_DDNS_HOST:
            return m_ddns.hostName;
        case IDC_DDNS_USER:
            return m_ddns.userName;
        case IDC_DDNS_PASSWORD:
            return m_ddns.password;
        default:
            return m_ddns.updateUrl;
    }
}
