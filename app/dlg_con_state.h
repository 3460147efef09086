#pragma once
// CDlgConState: the child-terminal check dialog (template 207, "端末確認中・・・"). A 500 ms
// timer paces the application's three check steps, each on a worker thread, at most one at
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
#include <cstdint>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "platform/clock.h"

class CKrmSetupWizApp;

inline constexpr int kTerminalCheckTickLimit = 160;  // ticks of 500 ms: 80 s
inline constexpr int kTerminalCheckStepEvery = 5;    // a step may start every fifth tick

class CDlgConState : public CDialog {
public:
    // The steps are `app`'s; `clock` times the cancel's waits. Neither is owned; both must
    // outlive the dialog.
    CDlgConState(CKrmSetupWizApp& app, n640::Clock& clock);
    ~CDlgConState() override;

    // How a step's thread is started; throws (std::system_error) when it cannot be. The
    // default starts a std::thread. Tests set one that fails.
    using WorkerStarter = std::function<std::thread(std::function<void()>)>;
    void SetWorkerStarter(WorkerStarter starter) { m_startWorker = std::move(starter); }

    // For observers (tests): a step is running; the tick count; the failure count.
    bool IsWorkerRunning() const { return m_workerRunning.load(std::memory_order_acquire); }
    int TickCount() const { return m_tickCount; }
    int FailureCount() const { return m_failureCount; }
    // True once the time limit ran out and the failure texts were shown.
    bool HasRunOut() const { return m_ranOut; }

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Tick();
    void StartNextStep();
    void ShowFailure();
    void StopTimer();
    void JoinWorker();

    CKrmSetupWizApp& m_app;
    n640::Clock& m_clock;
    // Taken by the timer handler and by OnCancel (both on the user-interface thread).
    std::binary_semaphore m_lock{1};
    CProgressCtrl m_progress;
    CButton m_button;
    std::string m_line1;
    std::string m_line2;
    std::string m_line3;
    UINT_PTR m_timerId = 0;
    int m_tickCount = 0;
    int m_failureCount = 0;
    bool m_ranOut = false;
    std::atomic<bool> m_workerRunning{false};  // set once a step's thread exists, cleared by it
    std::thread m_worker;
    WorkerStarter m_startWorker;
};
