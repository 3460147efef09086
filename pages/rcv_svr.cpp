/*
 * Edits the mail route and its accounts on two page copies, m_pop and m_mailSend, which Load takes
 * from the model and Store gives back whole. Ports and SMTP-AUTH are also held in the form the
 * controls need: UpdateMailControls derives m_popPortText, m_smtpPortText and m_smtpAuth, and
 * ReadInput turns the port texts back into numbers before Check and Store. The click handlers
 * share one pattern: read the controls, change enabling and members, then write the members back.
 */
#include "pages/rcv_svr.h"

#include <charconv>

#include "app/settings_rules.h"
#include "pages/input_filters.h"
#include "res/rcv_svr_template.h"
#include "res/resource.h"

namespace {

constexpr int kServerLimit = 100;
constexpr int kPortLimit = 5;
constexpr int kAccountLimit = 50;

// Every control of the provider route, in the order they are switched.
constexpr int kProviderControls[] = {IDC_POP_HEADING,        IDC_POP_SERVER_LABEL,
                                     IDC_POP_PORT_LABEL,     IDC_POP_USER_LABEL,
                                     IDC_POP_PASSWORD_LABEL, IDC_SMTP_HEADING,
                                     IDC_SMTP_SERVER_LABEL,  IDC_SMTP_PORT_LABEL,
                                     IDC_POP_NOTE,           IDC_SENDER_ADDRESS_LABEL,
                                     IDC_POP_SERVER,         IDC_POP_PORT,
                                     IDC_POP_USER,           IDC_POP_PASSWORD,
                                     IDC_SMTP_SERVER,        IDC_SMTP_PORT,
                                     IDC_SENDER_ADDRESS,     IDC_SMTP_AUTH,
                                     IDC_SMTP_USER_LABEL,    IDC_SMTP_PASSWORD_LABEL,
                                     IDC_SMTP_USER,          IDC_SMTP_PASSWORD};

// These four are also in kProviderControls, so switching the whole route on enables them too;
// EnableAuthControls has to follow to set them by the check box.
constexpr int kAuthControls[] = {IDC_SMTP_USER_LABEL, IDC_SMTP_PASSWORD_LABEL, IDC_SMTP_USER,
                                 IDC_SMTP_PASSWORD};

std::string PortText(int port) {
    return port == 0 ? std::string() : std::to_string(port);
}

// The reverse of PortText: "587" gives 587. from_chars leaves value untouched when the text does
// not start with a number or the number does not fit an int, so an empty text gives 0. It stops at
// the first other character: "25x" gives 25.
int PortNumber(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

CRcvSvr::CRcvSvr() : CPropertyPageCommon(IDD_RCV_SVR, IDS_ERRORCODE_MAIL_SERVER_PAGE) {
    m_mailSend.useProviderSmtp = 1;
    BindCommand(IDC_PROVIDER_ROUTE, BN_CLICKED, [this] { OnClickedProviderRoute(); });
    BindCommand(IDC_RELAY_ROUTE, BN_CLICKED, [this] { OnClickedRelayRoute(); });
    BindCommand(IDC_SMTP_AUTH, BN_CLICKED, [this] { OnClickedSmtpAuth(); });
    const auto singleByte = [this](int id, std::string& text) {
        // text refers to a string inside the page, not to a local; Load assigns to the copies in
        // place, so the reference holds for the life of the page.
        BindCommand(id, EN_CHANGE, [this, id, &text] { FilterSingleByteEdit(*this, id, text); });
    };
    singleByte(IDC_SENDER_ADDRESS, m_mailSend.senderAddress);
    singleByte(IDC_SMTP_SERVER, m_mailSend.smtpServer);
    singleByte(IDC_SMTP_USER, m_mailSend.smtpUser);
    singleByte(IDC_SMTP_PASSWORD, m_mailSend.smtpPassword);
    singleByte(IDC_POP_SERVER, m_pop.popServer);
    singleByte(IDC_POP_USER, m_pop.popUser);
    singleByte(IDC_POP_PASSWORD, m_pop.popPassword);
    const auto port = [this](int id, std::string& text) {
        BindCommand(id, EN_CHANGE, [this, id, &text] {
            FilterNumberEdit(*this, kPortMinimum, kPortMaximum, id, text);
        });
    };
    port(IDC_SMTP_PORT, m_smtpPortText);
    port(IDC_POP_PORT, m_popPortText);
}

CRcvSvr::~CRcvSvr() = default;

void CRcvSvr::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_POP_SERVER, m_pop.popServer);
    DDV_MaxChars(pDX, m_pop.popServer, kServerLimit);
    DDX_Text(pDX, IDC_POP_PORT, m_popPortText);
    DDV_MaxChars(pDX, m_popPortText, kPortLimit);
    DDX_Text(pDX, IDC_POP_USER, m_pop.popUser);
    DDV_MaxChars(pDX, m_pop.popUser, kAccountLimit);
    DDX_Text(pDX, IDC_POP_PASSWORD, m_pop.popPassword);
    DDV_MaxChars(pDX, m_pop.popPassword, kAccountLimit);
    DDX_Text(pDX, IDC_SMTP_SERVER, m_mailSend.smtpServer);
    DDV_MaxChars(pDX, m_mailSend.smtpServer, kServerLimit);
    DDX_Text(pDX, IDC_SMTP_PORT, m_smtpPortText);
    DDV_MaxChars(pDX, m_smtpPortText, kPortLimit);
    DDX_Text(pDX, IDC_SMTP_USER, m_mailSend.smtpUser);
    DDV_MaxChars(pDX, m_mailSend.smtpUser, kAccountLimit);
    DDX_Text(pDX, IDC_SMTP_PASSWORD, m_mailSend.smtpPassword);
    DDV_MaxChars(pDX, m_mailSend.smtpPassword, kAccountLimit);
    DDX_Text(pDX, IDC_SENDER_ADDRESS, m_mailSend.senderAddress);
    DDV_MaxChars(pDX, m_mailSend.senderAddress, kServerLimit);
    // The radio index counts from the relay button, so relay is 0 and provider 1, the values
    // useProviderSmtp holds as they are.
    DDX_Radio(pDX, IDC_RELAY_ROUTE, m_mailSend.useProviderSmtp);
    DDX_Check(pDX, IDC_SMTP_AUTH, m_smtpAuth);
}

BOOL CRcvSvr::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    AddToolTip(IDC_PROVIDER_ROUTE, IDS_TIP_PROVIDER_SMTP);
    AddToolTip(IDC_RELAY_ROUTE, IDS_TIP_RELAY_SMTP);
    AddToolTip(IDC_SENDER_ADDRESS, IDS_TIP_SENDER_ADDRESS);
    AddToolTip(IDC_POP_SERVER, IDS_TIP_POP_SERVER);
    AddToolTip(IDC_POP_PORT, IDS_TIP_POP_PORT);
    AddToolTip(IDC_POP_USER, IDS_TIP_POP_USER);
    AddToolTip(IDC_POP_PASSWORD, IDS_TIP_POP_PASSWORD);
    AddToolTip(IDC_SMTP_SERVER, IDS_TIP_SMTP_SERVER);
    AddToolTip(IDC_SMTP_PORT, IDS_TIP_SMTP_PORT);
    AddToolTip(IDC_SMTP_AUTH, IDS_TIP_SMTP_AUTH);
    AddToolTip(IDC_SMTP_USER, IDS_TIP_SMTP_USER);
    AddToolTip(IDC_SMTP_PASSWORD, IDS_TIP_SMTP_PASSWORD);
    // Start values only: Load replaces both copies whole on activation, and no UpdateData follows
    // here to show these.
    m_pop.commandAddress.clear();
    m_pop.popServer.clear();
    m_pop.popUser.clear();
    m_pop.popPassword.clear();
    m_mailSend.smtpServer.clear();
    m_mailSend.smtpUser.clear();
    m_mailSend.smtpPassword.clear();
    m_mailSend.senderAddress.clear();
    m_popPortText.clear();
    m_smtpPortText.clear();
    m_pop.popPort = 0;
    m_mailSend.smtpPort = 0;
    m_pop.checkInterval = 1;
    return TRUE;
}

void CRcvSvr::Load(const SettingsModel& model) {
    m_pop = model.pop;
    m_mailSend = model.mailSend;
    // Runs after both copies are in place, since it derives the port texts and the SMTP-AUTH state
    // from them, and before the last UpdateData, which shows the result.
    UpdateMailControls();
    UpdateData(FALSE);
}

// Needs ReadInput first: typing and the relay button change only the port texts, and popPort and
// smtpPort follow in ReadPortNumbers.
void CRcvSvr::Store(SettingsModel& model) {
    model.pop = m_pop;
    model.mailSend = m_mailSend;
}

// ---- Route and SMTP-AUTH.

void CRcvSvr::OnClickedProviderRoute() {
    // Must come first: EnableProviderControls writes the members to the controls, which would undo
    // the radio click and overwrite any text the members do not hold yet.
    UpdateData(TRUE);
    EnableProviderControls(true);
    // The account fields follow the check box (it is off when the relay was chosen before).
    EnableAuthControls(m_smtpAuth == 1);
    UpdateData(FALSE);
}

void CRcvSvr::OnClickedRelayRoute() {
    UpdateData(TRUE);
    EnableProviderControls(false);
    EnableAuthControls(false);
    // Cleared so that a return to the provider route starts with SMTP-AUTH off and its fields
    // disabled.
    m_smtpAuth = 0;
    m_pop.popServer.clear();
    m_popPortText.clear();
    m_pop.popUser.clear();
    m_pop.popPassword.clear();
    m_mailSend.smtpServer.clear();
    m_smtpPortText.clear();
    m_mailSend.smtpUser.clear();
    m_mailSend.smtpPassword.clear();
    m_mailSend.senderAddress.clear();
    UpdateData(FALSE);
}

void CRcvSvr::OnClickedSmtpAuth() {
    UpdateData(TRUE);
    if (m_smtpAuth == 1) {
        EnableAuthControls(true);
    } else {
        EnableAuthControls(false);
        // This page stores no SMTP-AUTH flag: UpdateMailControls infers it from a stored user name
        // and password, so leaving both filled would switch it on again at the next activation.
        m_mailSend.smtpUser.clear();
        m_mailSend.smtpPassword.clear();
    }
    UpdateData(FALSE);
}

void CRcvSvr::EnableProviderControls(bool on) {
    EnableControls(kProviderControls, on);
    UpdateData(FALSE);
}

void CRcvSvr::EnableAuthControls(bool on) {
    EnableControls(kAuthControls, on);
}

void CRcvSvr::UpdateMailControls() {
    const bool provider = m_mailSend.useProviderSmtp == 1;
    EnableProviderControls(provider);
    if (provider) {
        m_popPortText = PortText(m_pop.popPort);
        m_smtpPortText = PortText(m_mailSend.smtpPort);
    }
    // With the provider chosen, user name "abc" and an empty password give false, so the box is
    // off and the account fields are disabled although a name is stored.
    const bool account =
        provider && !m_mailSend.smtpUser.empty() && !m_mailSend.smtpPassword.empty();
    EnableAuthControls(account);
    m_smtpAuth = account ? 1 : 0;
}

void CRcvSvr::ReadPortNumbers() {
    UpdateData(TRUE);
    m_pop.popPort = PortNumber(m_popPortText);
    m_mailSend.smtpPort = PortNumber(m_smtpPortText);
}

// ---- Leaving: the ports as they were typed, then every field filtered once more.

void CRcvSvr::ReadInput() {
    UpdateData(TRUE);
    ReadPortNumbers();
    FilterSingleByteEdit(*this, IDC_SMTP_SERVER, m_mailSend.smtpServer);
    FilterNumberEdit(*this, kPortMinimum, kPortMaximum, IDC_SMTP_PORT, m_smtpPortText);
    FilterSingleByteEdit(*this, IDC_SMTP_USER, m_mailSend.smtpUser);
    FilterSingleByteEdit(*this, IDC_SMTP_PASSWORD, m_mailSend.smtpPassword);
    FilterSingleByteEdit(*this, IDC_POP_SERVER, m_pop.popServer);
    FilterNumberEdit(*this, kPortMinimum, kPortMaximum, IDC_POP_PORT, m_popPortText);
    FilterSingleByteEdit(*this, IDC_POP_USER, m_pop.popUser);
    FilterSingleByteEdit(*this, IDC_POP_PASSWORD, m_pop.popPassword);
    FilterSingleByteEdit(*this, IDC_SENDER_ADDRESS, m_mailSend.senderAddress);
    // The filters may have rewritten the fields, so the members are read again for Check and
    // Store.
    UpdateData(TRUE);
}

std::vector<int> CRcvSvr::Check() {
    // The check box and the port texts live outside the two copies and are passed along; a
    // non-empty result keeps the page.
    return CheckMailServer(m_mailSend, m_pop, {m_smtpAuth == 1, m_smtpPortText, m_popPortText});
}
