#pragma once
// CDlgConState: the child-terminal check dialog (template 207, "端末確認中・・・"), a wait
// dialog (app/dlg_wait.h). A 500 ms timer paces the application's three check steps, each on a worker thread, at most one at
// a time: on every fifth tick with no worker running, the next step not yet done starts
// (RequestTerminalUpdate, then RequestTerminalRead, then ParseTerminalAnswer). The first tick
// that finds the terminal data valid ends the dialog (an Escape it posts to itself). After
// 160 ticks without valid data (80 s) the timer stops, no further step starts, and the
// failure texts (strings 188, 107, 189; button 109 "終了", caption 110 "終了") wait for the
// user.
//
// OnCancel (the button 1159, Escape) stops the timer and, while a step is running, waits for
// it in sleeps of 500 ms on the injected clock before the dialog ends. The destructor waits
// for a step still running (one that was left running after the time limit), so no worker
// ever outlives the dialog.
//
// A step whose thread cannot be started has not run, like a step that failed: the flag stays
// clear (it is set only once the thread exists) and a later fifth tick tries again, up to the
// tick limit and its failure texts.
//
// Threads: the dialog runs on the user-interface thread; the worker runs the application's
// step and then clears the worker-running flag, and touches nothing of the dialog else.

#include <atomic>
#include <functional>
#include <thread>

#include "app/dlg_wait.h"
#include "platform/clock.h"

class CKrmSetupWizApp;

inline constexpr int kTerminalCheckTickLimit = 160;  // ticks of 500 ms: 80 s
inline constexpr int kTerminalCheckStepEvery = 5;    // a step may start every fifth tick

class CDlgConState : public CDlgWait {
public:
    // The steps are `app`'s; `clock` times the cancel's waits. Neither is owned; both must
    // outlive the dialog.
    CDlgConState(CKrmSetupWizApp& app, n640::Clock& clock);
    ~CDlgConState() override;

    // How a step's thread is started; throws (std::system_error) when it cannot be. The
    // default starts a std::thread. Tests set one that fails.
    using WorkerStarter = std::function<std::thread(std::function<void()>)>;
    void SetWorkerStarter(WorkerStarter starter) { m_startWorker = std::move(starter); }

    // For observers (tests): a step is running; the failure count (TickCount: the ticks).
    bool IsWorkerRunning() const { return m_workerRunning.load(std::memory_order_acquire); }
    int FailureCount() const { return m_failureCount; }

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void Tick() override;

private:
    void StartNextStep();
    void JoinWorker();

    CKrmSetupWizApp& m_app;
    n640::Clock& m_clock;
    int m_failureCount = 0;
    std::atomic<bool> m_workerRunning{false};  // set once a step's thread exists, cleared by it
    std::thread m_worker;
    WorkerStarter m_startWorker;
};
