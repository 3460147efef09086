#include "app/dlg_prog.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/constants.h"
#include "framework/data_exchange.h"
#include "platform/ipv4_address.h"
#include "res/dlg_prog_template.h"
#include "res/program_texts.h"
#include "res/string_table.h"

namespace {

constexpr UINT kSearchTickMs = 250;
constexpr std::int16_t kTicksPerInterface = 28;  // 7 s per interface at 250 ms
constexpr std::uint32_t kHostMask = 0xFFFFFFFF;

}  // namespace

CDlgProg::CDlgProg(n640::Ipv4InterfaceSource interfaceSource, const ReplyOptions& discovery,
                   AddressRule addressAllowed)
    : CDlgWait(IDD_DLG_PROG,
               {IDC_PROG_BAR, IDC_PROG_BUTTON, IDC_PROG_LINE1, IDC_PROG_LINE2, IDC_PROG_LINE3},
               IDS_ERRORCODE_SEARCH, LoadString(IDS_SEARCHING_HOME_SERVER),
               LoadString(IDS_PLEASE_WAIT)),
      m_discovery(discovery),
      m_addressAllowed(std::move(addressAllowed)),
      m_ipTable(std::make_unique<CLocalIpTable>(std::move(interfaceSource))),
      m_reply(std::make_unique<CReply>(discovery)) {
    BindCommand(IDC_PROG_SEARCH_ADDRESS, BN_CLICKED, [this] { OnSearchAddress(); });
    BindCommand(IDC_PROG_ADDRESS, EN_CHANGE, [this] { UpdateDefaultButton(); });
}

CDlgProg::~CDlgProg() {
    m_reply.reset();  // waits for the worker, which reads the interface pairs
    m_ipTable.reset();
}

void CDlgProg::DoDataExchange(CDataExchange* pDX) {
    CDlgWait::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROG_ADDRESS, m_address);
    DDX_Control(pDX, IDC_PROG_SEARCH_ADDRESS, m_searchButton);
}

BOOL CDlgProg::OnInitDialog() {
    CDlgWait::OnInitDialog();
    m_caption = GetWindowText();
    m_buttonText = m_button.GetWindowText();
    m_ipTable->GetTable(m_ipCount, m_ipPairs);
    if (m_ipCount > 0) {
        // Capped so that a table of more than 1170 rows cannot wrap the 16-bit maximum.
        m_progressMax = static_cast<std::int16_t>(
            std::min<std::int32_t>(std::int32_t{kTicksPerInterface} * m_ipCount, INT16_MAX));
    }
    StartSearching();
    return TRUE;
}

void CDlgProg::StartSearching() {
    m_tickCount = 0;
    m_progress.SetRange(0, m_progressMax);
    m_progress.SetStep(1);
    m_progress.SetPos(0);
    StartTimer(kSearchTickMs);
    m_reply->StartSearch(kReplyAcceptKind80, 0, m_ipCount, m_ipPairs);
}

void CDlgProg::Tick() {
    const ReplyResult result = m_reply->GetResult();
    if (result.address != 0) {
        m_foundAddress = result.address;
        StopTimer();
        PostMessage(WM_KEYDOWN, VK_ESCAPE);  // closes through OnCancel
        return;
    }
    m_progress.StepIt();
    ++m_tickCount;
    if (m_tickCount == m_progressMax) {
        StopTimer();
        ShowFailure(IDS_HOME_SERVER_NOT_FOUND, IDS_CHECK_FIREWALL, IDS_RUN_AGAIN_AFTER_CHECK);
        ShowAddressRow(true);
    }
}

// The typed-address row takes the place of the full bar while the failure texts show.
void CDlgProg::ShowAddressRow(bool show) {
    m_progress.ShowWindow(show ? SW_HIDE : SW_SHOW);
    for (const int id : {IDC_PROG_ADDRESS_LABEL, IDC_PROG_ADDRESS, IDC_PROG_SEARCH_ADDRESS}) {
        GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    UpdateDefaultButton();
}

// Enter searches the typed address once there is one; otherwise it quits, as before.
void CDlgProg::UpdateDefaultButton() {
    const bool search = m_searchButton.IsWindowVisible() && !m_address.IsBlank();
    m_searchButton.ModifyStyle(search ? 0 : BS_DEFPUSHBUTTON, search ? BS_DEFPUSHBUTTON : 0);
    m_button.ModifyStyle(search ? BS_DEFPUSHBUTTON : 0, search ? 0 : BS_DEFPUSHBUTTON);
}

void CDlgProg::OnSearchAddress() {
    DWORD typed = 0;
    if (m_address.GetAddress(typed) != 4 || !n640::IsUnicastHostAddress(typed)) {
        MessageBox(TypedAddressInvalidText(), AppTitleText(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_addressAllowed && !m_addressAllowed(typed)) {
        MessageBox(TypedAddressNotAllowedText(), AppTitleText(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_lock.acquire();
    // A new socket, whose worker takes only the typed address's answer (the old one's last
    // pass may still be running; it is stopped first)
    m_reply.reset();
    ReplyOptions options = m_discovery;
    options.noInterfaceDestination = typed;
    options.acceptSender = [typed](std::uint32_t sender) { return sender == typed; };
    m_reply = std::make_unique<CReply>(options);
    m_typedAddress = typed;
    m_typedPair = {typed, kHostMask};
    m_ipCount = 1;
    m_ipPairs = &m_typedPair;
    m_progressMax = kTicksPerInterface;
    // The dialog as it was at its start
    m_line1.clear();
    m_line2 = LoadString(IDS_SEARCHING_HOME_SERVER);
    m_line3 = LoadString(IDS_PLEASE_WAIT);
    m_button.SetWindowText(m_buttonText);
    SetWindowText(m_caption);
    UpdateData(FALSE);
    ShowAddressRow(false);
    StartSearching();
    m_lock.release();
}

void CDlgProg::OnCancel() {
    m_lock.acquire();
    StopTimer();
    m_reply->StopSearch();
    m_lock.release();
    EndDialog(IDCANCEL);
}
