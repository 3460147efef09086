#include "app/dlg_con_state.h"

#include <chrono>
#include <exception>
#include <memory>

#include "app/krm_setup_wiz_app.h"
#include "framework/app.h"
#include "app/error_report.h"
#include "framework/constants.h"
#include "framework/data_exchange.h"
#include "framework/exception.h"
#include "res/startup_dialogs.h"
#include "res/string_table.h"

namespace {

constexpr UINT_PTR kCheckTimer = 1;
constexpr UINT kCheckTickMs = 500;
constexpr std::chrono::milliseconds kCancelPoll{500};

}  // namespace

CDlgConState::CDlgConState(CKrmSetupWizApp& app, n640::Clock& clock)
    : CDialog(IDD_DLG_CON_STATE),
      m_app(app),
      m_clock(clock),
      m_line2(LoadString(IDS_CHECKING_TERMINALS)),
      m_line3(LoadString(IDS_PLEASE_WAIT)),
      m_startWorker([](std::function<void()> body) { return std::thread(std::move(body)); }) {
    BindCommand(IDC_CON_STATE_BUTTON, BN_CLICKED, [this] { OnCancel(); });
}

CDlgConState::~CDlgConState() { JoinWorker(); }

void CDlgConState::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CON_STATE_BAR, m_progress);
    DDX_Control(pDX, IDC_CON_STATE_BUTTON, m_button);
    DDX_Text(pDX, IDC_CON_STATE_LINE1, m_line1);
    DDX_Text(pDX, IDC_CON_STATE_LINE2, m_line2);
    DDX_Text(pDX, IDC_CON_STATE_LINE3, m_line3);
}

BOOL CDlgConState::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SetRange(0, kTerminalCheckTickLimit);
    m_progress.SetStep(1);
    m_timerId = SetTimer(kCheckTimer, kCheckTickMs);
    m_tickCount = 0;
    return TRUE;
}

void CDlgConState::OnTimer(UINT_PTR id) {
    if (id != kCheckTimer) {
        CDialog::OnTimer(id);
        return;
    }
    RunGuardedTick(m_lock, IDS_ERRORCODE_TERMINAL_CHECK, [this] { Tick(); });
}

void CDlgConState::Tick() {
    ++m_tickCount;
    if (m_app.IsTerminalDataValid()) {
        StopTimer();
        PostMessage(WM_KEYDOWN, VK_ESCAPE);  // ends the dialog through OnCancel
        return;
    }
    if (m_tickCount % kTerminalCheckStepEvery == 0 && !IsWorkerRunning()) {
        StartNextStep();
    }
    m_progress.StepIt();
    ++m_failureCount;
    if (m_failureCount == kTerminalCheckTickLimit) {
        StopTimer();
        ShowFailure();
    }
}

void CDlgConState::StartNextStep() {
    JoinWorker();  // the previous step has ended (the flag is clear); release its thread
    // The step waits at the gate until the flag is set, so that the flag is set only for a
    // thread that exists and its own clearing always comes after.
    auto gate = std::make_shared<std::binary_semaphore>(0);
    try {
        m_worker = m_startWorker([this, gate] {
            gate->acquire();
            if (!m_app.IsTerminalUpdateDone()) {
                m_app.RequestTerminalUpdate();
            } else if (!m_app.IsTerminalReadDone()) {
                m_app.RequestTerminalRead();
            } else {
                m_app.ParseTerminalAnswer();
            }
            m_workerRunning.store(false, std::memory_order_release);
        });
    } catch (const std::exception&) {
        return;  // no thread: the step did not run; a later tick tries again
    }
    m_workerRunning.store(true, std::memory_order_release);
    gate->release();
}

void CDlgConState::ShowFailure() {
    m_ranOut = true;
    m_line1 = LoadString(IDS_TERMINAL_DATA_NOT_READ);
    m_line2 = LoadString(IDS_CHECK_FIREWALL);
    m_line3 = LoadString(IDS_CHECK_UNIT_CONNECTION);
    m_button.SetWindowText(LoadString(IDS_QUIT_BUTTON));
    SetWindowText(LoadString(IDS_QUIT_CAPTION));
    UpdateData(FALSE);
}

void CDlgConState::StopTimer() {
    if (m_timerId != 0) {
        KillTimer(m_timerId);
        m_timerId = 0;
    }
}

void CDlgConState::OnCancel() {
    m_lock.acquire();
    if (m_timerId != 0) {
        StopTimer();
        CWaitCursor busy;
        while (IsWorkerRunning()) {
            m_clock.SleepFor(kCancelPoll);
        }
    }
    m_lock.release();
    EndDialog(IDCANCEL);
}

void CDlgConState::JoinWorker() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}
