#include "app/dlg_con_state.h"

#include <chrono>
#include <exception>
#include <memory>
#include <semaphore>

#include "app/krm_setup_wiz_app.h"
#include "framework/app.h"
#include "framework/constants.h"
#include "res/dlg_con_state_template.h"
#include "res/string_table.h"

namespace {

constexpr UINT kCheckTickMs = 500;
constexpr std::chrono::milliseconds kCancelPoll{500};

}  // namespace

CDlgConState::CDlgConState(CKrmSetupWizApp& app, n640::Clock& clock)
    : CDlgWait(IDD_DLG_CON_STATE,
               {IDC_CON_STATE_BAR, IDC_CON_STATE_BUTTON, IDC_CON_STATE_LINE1, IDC_CON_STATE_LINE2,
                IDC_CON_STATE_LINE3},
               IDS_ERRORCODE_TERMINAL_CHECK, LoadString(IDS_CHECKING_TERMINALS),
               LoadString(IDS_PLEASE_WAIT)),
      m_app(app),
      m_clock(clock),
      m_startWorker([](std::function<void()> body) { return std::thread(std::move(body)); }) {}

CDlgConState::~CDlgConState() { JoinWorker(); }

BOOL CDlgConState::OnInitDialog() {
    CDlgWait::OnInitDialog();
    m_progress.SetRange(0, kTerminalCheckTickLimit);
    m_progress.SetStep(1);
    StartTimer(kCheckTickMs);
    m_tickCount = 0;
    return TRUE;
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
        ShowFailure(IDS_TERMINAL_DATA_NOT_READ, IDS_CHECK_FIREWALL, IDS_CHECK_UNIT_CONNECTION);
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

void CDlgConState::OnCancel() {
    m_lock.acquire();
    if (IsTimerRunning()) {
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
