#pragma once
// The scripted backend for tests: no windows, a manual clock, scripted answers.
//
// Constructing a ScriptedUiHost installs it as the framework's backend (n640::SetUiHost);
// destroying it puts the previous one back. Everything runs on the test's thread:
//
// - Modal runs: each DoModal takes the next expectation (ExpectDialog / ExpectSheet) and runs
//   its handler with the window; the handler acts as the user (the action functions below)
//   and must end the run. A run without a matching expectation, or still open after its
//   handler, is ended with IDCANCEL and noted in Problems(). Nested runs take the next
//   expectation in order. When a dialog has ended on its own before its handler would run
//   (a posted message), the handler is consumed without running.
// - Message boxes are recorded (text, caption, style, owner) and answered from the queue of
//   AnswerMessageBox; without a queued answer a box gets its default button (MB_DEFBUTTONn).
// - Timers run on a manual clock: Advance() moves time forward and fires due timers in time
//   order (equal times in the order they were set); a timer set again restarts its interval.
// - Posted tasks (PostMessage, PostToUiThread, from any thread) run after each user action,
//   after each timer, before a modal handler, and on RunPosted(), never while work runs off
//   the user-interface thread.
// - Work off the user-interface thread (RunOffUiThread) runs on a thread of its own while the
//   test's thread waits for it, so it ends before the caller goes on, as a blocking call
//   would. A handler queued with WhileWorking runs on the test's thread meanwhile (the work
//   has started; user input is refused). Timers do not fire then.
// - Text widths: 6 pixels per byte of CP932 text, whatever the font.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/all.h"
#include "framework/testing/recording_device_context.h"
#include "framework/user_input.h"
#include "tests/support/manual_clock.h"

namespace n640::testing {

struct ShownMessageBox {
    std::string text;     // CP932
    std::string caption;  // CP932
    UINT style = 0;
    int answer = 0;
    const CWnd* owner = nullptr;
};

class ScriptedUiHost final : public IUiHost {
public:
    using DialogHandler = std::function<void(CDialog&)>;
    using SheetHandler = std::function<void(CPropertySheet&)>;
    // Gets the note of the work it runs beside (CP932).
    using WorkHandler = std::function<void(const std::string& note)>;

    // With a clock of its own, or a clock the test shares with the code under test.
    ScriptedUiHost();
    explicit ScriptedUiHost(ManualClock& clock);
    ~ScriptedUiHost() override;
    ScriptedUiHost(const ScriptedUiHost&) = delete;
    ScriptedUiHost& operator=(const ScriptedUiHost&) = delete;

    // ---- Script.
    // The next modal run must be dialog `templateId` (0: any dialog).
    void ExpectDialog(int templateId, DialogHandler handler);
    // The next modal run must be a property sheet.
    void ExpectSheet(SheetHandler handler);
    // The answer (IDOK, IDYES, ...) to the next message box without its own answer.
    void AnswerMessageBox(int answer);
    const std::vector<ShownMessageBox>& MessageBoxes() const { return boxes_; }
    // Template ids of the modal runs, in order (a sheet counts as 0).
    const std::vector<int>& ModalRuns() const { return modalRuns_; }
    // What went against the script (unexpected runs, actions on missing controls, runs left
    // open). A test usually expects it to be empty.
    const std::vector<std::string>& Problems() const { return problems_; }
    std::size_t PendingExpectations() const { return expectations_.size(); }
    // Runs `handler` while the next work off the user-interface thread runs (in queue order,
    // one handler per work; works without a queued handler just run).
    void WhileWorking(WorkHandler handler);
    // The notes of the works run off the user-interface thread, in order (CP932).
    const std::vector<std::string>& WorkNotes() const { return workNotes_; }

    // ---- User actions. `window` is the dialog or page holding the control.
    // Types `text` with the caret at byte `at` (-1: replacing the current selection), as the
    // keyboard does in the window's field: characters beyond the text limit (counted in
    // characters, as the field counts them) are not inserted; the framework then holds the
    // text to the limit in bytes after the window's handlers. The caret ends after it.
    void Type(CWnd& window, int id, const std::string& text, int at = -1);
    // Replaces the whole text (a paste over everything), caret at `caret` (-1: the end).
    void ReplaceText(CWnd& window, int id, const std::string& text, int caret = -1);
    void MoveCaret(CWnd& window, int id, int start, int end);
    void Click(CWnd& window, int id);
    // Opens the drop-down, picks item `index`, closes it.
    void ChooseItem(CWnd& window, int id, int index);
    // Moves the selection with the arrow keys while the list is closed (no close-up).
    void SelectWithKeys(CWnd& window, int id, int index);
    void OpenDropDown(CWnd& window, int id);
    void CloseDropDown(CWnd& window, int id);
    void CheckItem(CWnd& window, int id, int index, bool checked);
    void EnterAddress(CWnd& window, int id, std::uint32_t address);
    // Returns whether the tab changed.
    bool ChooseTab(CPropertySheet& sheet, int index);
    // IDOK, IDCANCEL, IDHELP.
    void PressButton(CPropertySheet& sheet, int id);
    void CloseBox(CWnd& window);
    void Escape(CWnd& window);
    void F1(CWnd& window);
    void KeyDown(CWnd& window, UINT key);
    void MouseMove(CWnd& window, int id);
    // Paints the window onto a fresh recording device context and returns it.
    RecordingDeviceContext Paint(CWnd& window, int width = 640, int height = 640);

    // ---- Time and posted tasks.
    ManualClock& Clock() { return *clock_; }
    // Moves the clock forward by `duration`, firing every timer that falls due meanwhile.
    void Advance(std::chrono::milliseconds duration);
    // Interval of a running timer, if it runs.
    std::optional<UINT> TimerInterval(const CWnd& window, UINT_PTR id) const;
    // Runs posted tasks until none is left (also the ones they post); returns how many ran.
    int RunPosted();
    // Waits (real time, up to `limit`) until some task has been posted, then runs all posted
    // tasks. For workers on other threads. Returns how many ran.
    int WaitAndRunPosted(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // ---- What the program asked of the desktop.
    int InvalidateCount(const CWnd& window) const;
    const std::vector<bool>& BusyCursorChanges() const { return busyChanges_; }
    const std::vector<std::string>& OpenedUrls() const { return urls_; }
    const std::vector<std::string>& OpenedHelpFiles() const { return helpFiles_; }
    void SetOpenUrlResult(bool result) { urlResult_ = result; }
    void SetOpenHelpResult(bool result) { helpResult_ = result; }

    // ---- IUiHost.
    void RunModal(CDialog& dialog) override;
    void RunModalSheet(CPropertySheet& sheet) override;
    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption,
                   UINT style) override;
    void SetTimer(CWnd& window, UINT_PTR id, UINT elapseMs) override;
    void KillTimer(CWnd& window, UINT_PTR id) override;
    void Post(std::function<void()> task) override;
    void Invalidate(CWnd& window) override;
    bool OpenUrl(const std::string& url) override;
    bool OpenHelp(const std::string& helpFilePath) override;
    void SetBusyCursor(bool busy) override;
    int MeasureTextWidth(const FontSpec& font, const std::string& text) override;
    void RunOffUiThread(const std::string& note, const std::function<void()>& work) override;

private:
    struct Expectation {
        bool sheet = false;
        int templateId = 0;
        DialogHandler dialogHandler;
        SheetHandler sheetHandler;
    };
    struct TimerEntry {
        UINT interval = 0;
        long long due = 0;
        unsigned long long order = 0;
    };
    using TimerKey = std::pair<const CWnd*, UINT_PTR>;

    std::optional<Expectation> TakeExpectation(bool sheet, int templateId);
    bool Check(CWnd& window, int id, const char* action);
    long long NowMs() const { return clock_->Elapsed().count(); }
    void FireTimer(const TimerKey& key);

    std::unique_ptr<ManualClock> ownClock_;
    ManualClock* clock_;
    IUiHost* previousHost_;

    std::deque<Expectation> expectations_;
    std::deque<int> answers_;
    std::vector<ShownMessageBox> boxes_;
    std::vector<int> modalRuns_;
    std::vector<std::string> problems_;

    std::map<TimerKey, TimerEntry> timers_;
    unsigned long long timerOrder_ = 0;

    std::mutex postedMutex_;
    std::condition_variable postedSignal_;
    std::deque<std::function<void()>> posted_;

    std::deque<WorkHandler> workHandlers_;
    std::vector<std::string> workNotes_;
    int working_ = 0;

    std::map<const CWnd*, int> invalidates_;
    std::vector<bool> busyChanges_;
    std::vector<std::string> urls_;
    std::vector<std::string> helpFiles_;
    bool urlResult_ = true;
    bool helpResult_ = true;
};

}  // namespace n640::testing
