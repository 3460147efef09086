#include "app/dlg_prog.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/error_report.h"
#include "framework/constants.h"
#include "framework/data_exchange.h"
#include "framework/exception.h"
#include "res/startup_dialogs.h"
#include "res/string_table.h"

namespace {

constexpr UINT_PTR kSearchTimer = 1;
constexpr UINT kSearchTickMs = 250;
constexpr std::int16_t kTicksPerInterface = 28;  // 7 s per interface at 250 ms

}  // namespace

CDlgProg::CDlgProg(n640::Ipv4InterfaceSource interfaceSource, const ReplyOptions& discovery)
    : CDialog(IDD_DLG_PROG),
      m_line2(LoadString(IDS_SEARCHING_HOME_SERVER)),
      m_line3(LoadString(IDS_PLEASE_WAIT)),
      m_ipTable(std::make_unique<CLocalIpTable>(std::move(interfaceSource))),
      m_reply(std::make_unique<CReply>(discovery)) {
    BindCommand(IDC_PROG_BUTTON, BN_CLICKED, [this] { OnCancel(); });
}

CDlgProg::~CDlgProg() {
    m_reply.reset();  // waits for the worker, which reads the interface pairs
    m_ipTable.reset();
}

void CDlgProg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROG_BAR, m_progress);
    DDX_Control(pDX, IDC_PROG_BUTTON, m_button);
    DDX_Text(pDX, IDC_PROG_LINE1, m_line1);
    DDX_Text(pDX, IDC_PROG_LINE2, m_line2);
    DDX_Text(pDX, IDC_PROG_LINE3, m_line3);
}

BOOL CDlgProg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ipTable->GetTable(m_ipCount, m_ipPairs);
    if (m_ipCount > 0) {
        // Capped so that a table of more than 1170 rows cannot wrap the 16-bit maximum.
        m_progressMax = static_cast<std::int16_t>(
            std::min<std::int32_t>(std::int32_t{kTicksPerInterface} * m_ipCount, INT16_MAX));
    }
    m_progress.SetRange(0, m_progressMax);
    m_progress.SetStep(1);
    m_timerId = SetTimer(kSearchTimer, kSearchTickMs);
    m_reply->StartSearch(kReplyAcceptKind80, 0, m_ipCount, m_ipPairs);
    return TRUE;
}

void CDlgProg::OnTimer(UINT_PTR id) {
    if (id != kSearchTimer) {
        CDialog::OnTimer(id);
        return;
    }
    RunGuardedTick(m_lock, IDS_ERRORCODE_SEARCH, [this] { Tick(); });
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
        ShowFailure();
    }
}

void CDlgProg::ShowFailure() {
    m_line1 = LoadString(IDS_HOME_SERVER_NOT_FOUND);
    m_line2 = LoadString(IDS_CHECK_FIREWALL);
    m_line3 = LoadString(IDS_RUN_AGAIN_AFTER_CHECK);
    m_button.SetWindowText(LoadString(IDS_QUIT_BUTTON));
    SetWindowText(LoadString(IDS_QUIT_CAPTION));
    UpdateData(FALSE);
}

void CDlgProg::StopTimer() {
    if (m_timerId != 0) {
        KillTimer(m_timerId);
        m_timerId = 0;
    }
}

void CDlgProg::OnCancel() {
    m_lock.acquire();
    StopTimer();
    m_reply->StopSearch();
    m_lock.release();
    EndDialog(IDCANCEL);
}
