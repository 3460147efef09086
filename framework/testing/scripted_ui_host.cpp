/*
 * Plays the user and the desktop for framework code under test. Actions on a control first check
 * that it exists, then go through the input functions, and nearly all finish by running the posted
 * tasks, so the test sees the settled state. Modal runs take the front of the expectation queue,
 * and departures from the script are collected in problems_ instead of being thrown. While
 * working_ is above zero no timer fires and no posted task runs. Only the posted queue is locked,
 * so other threads may call Post but nothing that touches the remaining members.
 */
#include "framework/testing/scripted_ui_host.h"

#include <algorithm>
#include <thread>

#include "framework/detail/sjis.h"

namespace n640::testing {
namespace {

// The answer of the box's default button.
int DefaultAnswer(UINT style) {
    std::vector<int> buttons;
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {IDOK, IDCANCEL};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {IDABORT, IDRETRY, IDIGNORE};
            break;
        case MB_YESNOCANCEL:
            buttons = {IDYES, IDNO, IDCANCEL};
            break;
        case MB_YESNO:
            buttons = {IDYES, IDNO};
            break;
        case MB_RETRYCANCEL:
            buttons = {IDRETRY, IDCANCEL};
            break;
        default:
            buttons = {IDOK};
            break;
    }
    // The default-button bits count in steps of 0x100, so the shift yields an index: MB_YESNO with
    // MB_DEFBUTTON2 gives 1, which is IDNO. The clamp covers a style naming a button the box
    // lacks: MB_OK with MB_DEFBUTTON3 still answers IDOK.
    const std::size_t index = std::min<std::size_t>((style & MB_DEFMASK) >> 8, buttons.size() - 1);
    return buttons[index];
}

std::string Describe(bool sheet, int templateId) {
    return sheet ? std::string("a property sheet") : "dialog " + std::to_string(templateId);
}

}  // namespace

// clock_ is read from ownClock_, which works because ownClock_ is declared first in the class. The
// previous host has to be fetched before SetUiHost replaces it.
ScriptedUiHost::ScriptedUiHost()
    : ownClock_(std::make_unique<ManualClock>()),
      clock_(ownClock_.get()),
      previousHost_(GetUiHost()) {
    SetUiHost(this);
}

// The clock is borrowed, so it must outlive this host; ownClock_ stays empty.
ScriptedUiHost::ScriptedUiHost(ManualClock& clock) : clock_(&clock), previousHost_(GetUiHost()) {
    SetUiHost(this);
}

// Puts back the host seen at construction, so nested hosts must be destroyed in reverse order of
// creation.
ScriptedUiHost::~ScriptedUiHost() {
    SetUiHost(previousHost_);
}

// ---- Script.

void ScriptedUiHost::ExpectDialog(int templateId, DialogHandler handler) {
    expectations_.push_back({false, templateId, std::move(handler), {}});
}

void ScriptedUiHost::ExpectSheet(SheetHandler handler) {
    expectations_.push_back({true, 0, {}, std::move(handler)});
}

void ScriptedUiHost::WhileWorking(WorkHandler handler) {
    workHandlers_.push_back(std::move(handler));
}

void ScriptedUiHost::AnswerMessageBox(int answer) {
    answers_.push_back(answer);
}

// Looks only at the front of the queue. A mismatch is noted but leaves the expectation in place,
// so a later run can still meet it and PendingExpectations() still counts it. Template id 0
// matches any dialog, but never a sheet.
std::optional<ScriptedUiHost::Expectation> ScriptedUiHost::TakeExpectation(bool sheet,
                                                                           int templateId) {
    if (expectations_.empty()) {
        problems_.push_back("unexpected modal run of " + Describe(sheet, templateId));
        return std::nullopt;
    }
    const Expectation& next = expectations_.front();
    const bool matches =
        next.sheet == sheet && (sheet || next.templateId == 0 || next.templateId == templateId);
    if (!matches) {
        problems_.push_back("modal run of " + Describe(sheet, templateId) + " where " +
                            Describe(next.sheet, next.templateId) + " was expected");
        return std::nullopt;
    }
    // Removed before its handler runs, so a modal run started inside that handler finds the next
    // expectation at the front.
    Expectation taken = std::move(expectations_.front());
    expectations_.pop_front();
    return taken;
}

// ---- Modal runs.

void ScriptedUiHost::RunModal(CDialog& dialog) {
    const int id = static_cast<int>(dialog.TemplateId());
    modalRuns_.push_back(id);
    std::optional<Expectation> expectation = TakeExpectation(false, id);
    if (expectation.has_value()) {
        // Posted tasks come first and may end the dialog themselves; the handler is then skipped
        // although its expectation is used up.
        RunPosted();
        if (!dialog.IsEndRequested() && expectation->dialogHandler) {
            expectation->dialogHandler(dialog);
        }
    }
    if (!dialog.IsEndRequested()) {
        // Without an expectation the run has already been noted by TakeExpectation, so it is not
        // reported a second time.
        if (expectation.has_value()) {
            problems_.push_back("dialog " + std::to_string(id) + " still open after its handler");
        }
        dialog.EndDialog(IDCANCEL);
    }
}

// Follows the same steps as RunModal; the 0 logged here is how a sheet appears among the template
// ids.
void ScriptedUiHost::RunModalSheet(CPropertySheet& sheet) {
    modalRuns_.push_back(0);
    std::optional<Expectation> expectation = TakeExpectation(true, 0);
    if (expectation.has_value()) {
        RunPosted();
        if (!sheet.IsEndRequested() && expectation->sheetHandler) {
            expectation->sheetHandler(sheet);
        }
    }
    if (!sheet.IsEndRequested()) {
        if (expectation.has_value()) {
            problems_.push_back("property sheet still open after its handler");
        }
        sheet.EndDialog(IDCANCEL);
    }
}

int ScriptedUiHost::MessageBox(CWnd* owner, const std::string& text, const std::string& caption,
                               UINT style) {
    int answer = DefaultAnswer(style);
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // The answer given is stored along with the box, so a test can tell what the program received,
    // whether queued or default.
    boxes_.push_back({text, caption, style, answer, owner});
    return answer;
}

// ---- User actions.

bool ScriptedUiHost::Check(CWnd& window, int id, const char* action) {
    if (window.ControlModelOf(id) != nullptr) {
        return true;
    }
    problems_.push_back(std::string(action) + ": no control " + std::to_string(id));
    return false;
}

// Builds the complete new text and caret and hands them over as one edit. With `at` given, start
// equals end and the text is purely inserted, a position past the end being pulled back to it;
// otherwise the selection is replaced.
void ScriptedUiHost::Type(CWnd& window, int id, const std::string& text, int at) {
    if (!Check(window, id, "Type")) {
        return;
    }
    const ControlModel& model = *window.ControlModelOf(id);
    const std::string& old = model.Text();
    std::size_t start = at < 0 ? static_cast<std::size_t>(model.SelStart())
                               : std::min(static_cast<std::size_t>(at), old.size());
    std::size_t end = at < 0 ? static_cast<std::size_t>(model.SelEnd()) : start;
    std::string inserted = text;
    // A limit of 0 means no limit. Example: "abcde" with bytes 1 to 3 selected and a limit of 6
    // keeps 3 characters, leaving room for 3; typing "wxyz" inserts "wxy", giving "awxyde" with
    // the caret at 4.
    if (model.TextLimit() > 0) {
        // The window's field stops typing at the limit counted in characters; the framework
        // applies the byte limit once the window's handlers have seen the text.
        const auto chars = [](std::string_view bytes) {
            std::size_t count = 0;
            for (std::size_t pos = 0; pos < bytes.size(); pos += detail::SjisCharSize(bytes, pos)) {
                ++count;
            }
            return count;
        };
        const std::size_t kept =
            chars(old) - chars(std::string_view(old).substr(start, end - start));
        std::size_t room = model.TextLimit() > kept ? model.TextLimit() - kept : 0;
        std::size_t cut = 0;
        while (cut < inserted.size() && room > 0) {
            // Advances by whole characters, so the cut does not split a double-byte character,
            // which uses up one unit of room like any other.
            cut += detail::SjisCharSize(inserted, cut);
            --room;
        }
        // The smaller value is taken so that resize can only shorten the text, never pad it.
        inserted.resize(std::min(cut, inserted.size()));
    }
    std::string next = old.substr(0, start) + inserted + old.substr(end);
    const int caret = static_cast<int>(start + inserted.size());
    input::TextEdited(window, id, next, caret, caret);
    RunPosted();
}

// Sends the text as given, without the trimming to the character limit that Type does.
void ScriptedUiHost::ReplaceText(CWnd& window, int id, const std::string& text, int caret) {
    if (!Check(window, id, "ReplaceText")) {
        return;
    }
    const int at = caret < 0 ? static_cast<int>(text.size()) : caret;
    input::TextEdited(window, id, text, at, at);
    RunPosted();
}

void ScriptedUiHost::MoveCaret(CWnd& window, int id, int start, int end) {
    if (Check(window, id, "MoveCaret")) {
        input::CaretMoved(window, id, start, end);
    }
}

void ScriptedUiHost::Click(CWnd& window, int id) {
    if (Check(window, id, "Click")) {
        input::Clicked(window, id);
        RunPosted();
    }
}

void ScriptedUiHost::ChooseItem(CWnd& window, int id, int index) {
    if (!Check(window, id, "ChooseItem")) {
        return;
    }
    // The three events keep the order a user would cause, and posted tasks wait until the list has
    // closed.
    input::DropDownOpened(window, id);
    input::SelectionChanged(window, id, index);
    input::DropDownClosed(window, id);
    RunPosted();
}

void ScriptedUiHost::SelectWithKeys(CWnd& window, int id, int index) {
    if (Check(window, id, "SelectWithKeys")) {
        input::SelectionChanged(window, id, index);
        RunPosted();
    }
}

void ScriptedUiHost::OpenDropDown(CWnd& window, int id) {
    if (Check(window, id, "OpenDropDown")) {
        input::DropDownOpened(window, id);
        RunPosted();
    }
}

void ScriptedUiHost::CloseDropDown(CWnd& window, int id) {
    if (Check(window, id, "CloseDropDown")) {
        input::DropDownClosed(window, id);
        RunPosted();
    }
}

void ScriptedUiHost::CheckItem(CWnd& window, int id, int index, bool checked) {
    if (Check(window, id, "CheckItem")) {
        input::ItemCheckChanged(window, id, index, checked);
        RunPosted();
    }
}

void ScriptedUiHost::EnterAddress(CWnd& window, int id, std::uint32_t address) {
    if (Check(window, id, "EnterAddress")) {
        input::AddressEdited(window, id, address, false);
        RunPosted();
    }
}

bool ScriptedUiHost::ChooseTab(CPropertySheet& sheet, int index) {
    // The result is taken before posted tasks run, so a task that changes the tab again does not
    // alter it.
    const bool changed = input::TabChosen(sheet, index);
    RunPosted();
    return changed;
}

void ScriptedUiHost::PressButton(CPropertySheet& sheet, int id) {
    input::SheetButton(sheet, id);
    RunPosted();
}

void ScriptedUiHost::CloseBox(CWnd& window) {
    input::CloseBox(window);
    RunPosted();
}

void ScriptedUiHost::Escape(CWnd& window) {
    KeyDown(window, VK_ESCAPE);
}

void ScriptedUiHost::F1(CWnd& window) {
    KeyDown(window, VK_F1);
}

void ScriptedUiHost::KeyDown(CWnd& window, UINT key) {
    input::KeyDown(window, key);
    RunPosted();
}

void ScriptedUiHost::MouseMove(CWnd& window, int id) {
    input::Mouse(window, WM_MOUSEMOVE, id);
    RunPosted();
}

RecordingDeviceContext ScriptedUiHost::Paint(CWnd& window, int width, int height) {
    RecordingDeviceContext dc(width, height);
    input::Paint(window, dc);
    RunPosted();
    return dc;
}

// ---- Timers.

void ScriptedUiHost::SetTimer(CWnd& window, UINT_PTR id, UINT elapseMs) {
    // Setting an existing id overwrites its entry and so restarts the wait. An interval of 0 is
    // kept as given but falls due after 1 ms, since otherwise Advance would fire it forever
    // without time moving on.
    timers_[{&window, id}] = {elapseMs, NowMs() + std::max<UINT>(elapseMs, 1), ++timerOrder_};
}

void ScriptedUiHost::KillTimer(CWnd& window, UINT_PTR id) {
    timers_.erase({&window, id});
}

std::optional<UINT> ScriptedUiHost::TimerInterval(const CWnd& window, UINT_PTR id) const {
    const auto at = timers_.find({&window, id});
    if (at == timers_.end()) {
        return std::nullopt;
    }
    return at->second.interval;
}

// Steps the clock from one due time to the next, so a handler reads the time at which its timer
// fell due. With a 100 ms timer set at 0, advancing 250 ms fires it at 100 and 200 and stops at
// 250; the next tick is due at 300. During outside work the loop is skipped and only the clock
// moves.
void ScriptedUiHost::Advance(std::chrono::milliseconds duration) {
    const long long end = NowMs() + duration.count();
    while (working_ == 0) {
        // Searched afresh on each pass, because a handler may set or kill timers.
        const auto next =
            std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
                return a.second.due != b.second.due ? a.second.due < b.second.due
                                                    : a.second.order < b.second.order;
            });
        if (next == timers_.end() || next->second.due > end) {
            break;
        }
        // Clamped at zero because a timer can be overdue, for instance after the clock moved
        // during outside work; time must not run backwards.
        clock_->Advance(std::chrono::milliseconds(std::max(next->second.due - NowMs(), 0LL)));
        FireTimer(next->first);
    }
    clock_->Advance(std::chrono::milliseconds(std::max(end - NowMs(), 0LL)));
}

void ScriptedUiHost::FireTimer(const TimerKey& key) {
    TimerEntry& entry = timers_[key];
    // Rescheduled before the handler runs, so a handler that kills or resets the timer has the
    // last word. Counting from the old due time rather than from now keeps the ticks free of
    // drift.
    entry.due += std::max<UINT>(entry.interval, 1);
    // A fresh order number puts this timer behind others due at the same moment, so they take
    // turns.
    entry.order = ++timerOrder_;
    CWnd* window = const_cast<CWnd*>(key.first);
    // `key` and `entry` refer into timers_, and the handler may erase that timer, so neither may
    // be used after this call.
    input::Timer(*window, key.second);
    RunPosted();
}

// ---- Posted tasks.

void ScriptedUiHost::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(std::move(task));
    }
    postedSignal_.notify_all();
}

// Returns how many tasks ran, which is 0 while outside work is in progress; the tasks stay queued
// for a later call.
int ScriptedUiHost::RunPosted() {
    int ran = 0;
    if (working_ > 0) {
        return ran;  // held until the work has ended
    }
    // Bounded, so a task that posts itself again cannot hang a test.
    for (; ran < 100000; ++ran) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(postedMutex_);
            if (posted_.empty()) {
                break;
            }
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        // Run with the lock released, so the task can post further tasks without blocking on the
        // mutex.
        task();
    }
    return ran;
}

int ScriptedUiHost::WaitAndRunPosted(std::chrono::milliseconds limit) {
    {
        std::unique_lock<std::mutex> lock(postedMutex_);
        // The condition is tested before waiting, so a task posted earlier is not missed. A
        // timeout has no result of its own: with the queue still empty, the method returns 0.
        postedSignal_.wait_for(lock, limit, [this] { return !posted_.empty(); });
    }
    return RunPosted();
}

// ---- Desktop.

void ScriptedUiHost::Invalidate(CWnd& window) {
    ++invalidates_[&window];
}

int ScriptedUiHost::InvalidateCount(const CWnd& window) const {
    // Looked up with find, so asking about a window never invalidated adds no entry.
    const auto at = invalidates_.find(&window);
    return at != invalidates_.end() ? at->second : 0;
}

bool ScriptedUiHost::OpenUrl(const std::string& url) {
    // Recorded whatever the result, so a test can simulate a failure and still see what was asked
    // for.
    urls_.push_back(url);
    return urlResult_;
}

bool ScriptedUiHost::OpenHelp(const std::string& helpFilePath) {
    helpFiles_.push_back(helpFilePath);
    return helpResult_;
}

void ScriptedUiHost::SetBusyCursor(bool busy) {
    busyChanges_.push_back(busy);
}

// Blocks until `work` has finished, so references captured by it stay valid. Tasks it posts are
// not run here but at the next RunPosted.
void ScriptedUiHost::RunOffUiThread(const std::string& note, const std::function<void()>& work) {
    workNotes_.push_back(note);
    WorkHandler handler;
    if (!workHandlers_.empty()) {
        handler = std::move(workHandlers_.front());
        workHandlers_.pop_front();
    }
    // Raised before the thread starts, so the handler's actions cannot run tasks the work has
    // already posted. A counter rather than a flag lets such calls nest.
    ++working_;
    std::thread worker(work);
    try {
        if (handler) {
            handler(note);
        }
    } catch (...) {
        // Joined before rethrowing, because destroying a thread that is still joinable ends the
        // process.
        worker.join();
        --working_;
        throw;
    }
    worker.join();
    --working_;
}

int ScriptedUiHost::MeasureTextWidth(const FontSpec& /*font*/, const std::string& text) {
    return static_cast<int>(text.size()) * 6;
}

}  // namespace n640::testing
