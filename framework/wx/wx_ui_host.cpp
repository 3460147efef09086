/*
 * Shows the framework's dialogs and sheets as a stack of modal wx dialogs, runs_, and brings keys,
 * close requests, timer ticks and posted tasks back to the framework. These go through Deliver,
 * which runs the action, brings the widgets of the open runs up to date and then ends the top run
 * if it has asked for that. While RunOffUiThread has a worker going, ticks and posted tasks are
 * held back, and they are queued again once the last worker has ended. Queued callbacks carry
 * alive_, which tells them whether the host still exists.
 */
#include "framework/wx/wx_ui_host.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <thread>

#include "framework/constants.h"
#include "framework/framework.h"
#include "framework/user_input.h"
#include "framework/wx/key_input.h"
#include "framework/wx/wx_text.h"

namespace n640 {

// One modal run: a dialog with its widgets, or a sheet.
struct WxUiHost::Run {
    // One of dialog and sheet is set and the other stays null; the accessors below test dialog and
    // otherwise dereference sheet.
    CDialog* dialog = nullptr;
    CPropertySheet* sheet = nullptr;
    // For a sheet this is the dialog that sheetView made. Either way the run function destroys it,
    // after the view.
    wxDialog* window = nullptr;
    std::unique_ptr<WindowView> view;      // dialog runs
    std::unique_ptr<SheetView> sheetView;  // sheet runs

    bool IsEndRequested() const {
        return dialog != nullptr ? dialog->IsEndRequested() : sheet->IsEndRequested();
    }
    CWnd& Window() const {
        return dialog != nullptr ? static_cast<CWnd&>(*dialog) : static_cast<CWnd&>(*sheet);
    }
};

// A wx timer that knows the framework window and id it ticks for. The window is held by reference
// and may be gone when a tick arrives, so WindowExists, which watches the window's token, has to
// be asked before Window is used for more than its address.
class WxUiHost::HostTimer final : public wxTimer {
public:
    HostTimer(WxUiHost& host, CWnd& window, UINT_PTR id)
        : host_(host), window_(window), token_(window.Token()), id_(id) {}
    void Notify() override { host_.OnTimer(*this); }

    CWnd& Window() const { return window_; }
    bool WindowExists() const { return !token_.expired(); }
    UINT_PTR Id() const { return id_; }

private:
    WxUiHost& host_;
    CWnd& window_;
    std::weak_ptr<detail::WindowToken> token_;
    UINT_PTR id_;
};

namespace {

// Keeps the pointer's buttons, the wheel and the keyboard from every widget of the program
// while it exists: the filter sees each event before any handler or the toolkit's own
// handling, and an event it calls processed goes no further.
class InputShield final : public wxEventFilter {
public:
    InputShield() { wxEvtHandler::AddFilter(this); }
    ~InputShield() override { wxEvtHandler::RemoveFilter(this); }
    InputShield(const InputShield&) = delete;
    InputShield& operator=(const InputShield&) = delete;

    // Event types outside the list, such as paint and timer events, are skipped and handled as
    // usual, so windows still redraw while the shield is up.
    int FilterEvent(wxEvent& event) override {
        return IsUserInput(event.GetEventType()) ? Event_Processed : Event_Skip;
    }

private:
    static bool IsUserInput(wxEventType type) {
        for (const wxEventType input : std::initializer_list<wxEventType>{
                 wxEVT_LEFT_DOWN,    wxEVT_LEFT_UP,       wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN,
                 wxEVT_MIDDLE_UP,    wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN,  wxEVT_RIGHT_UP,
                 wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,     wxEVT_AUX1_UP,     wxEVT_AUX1_DCLICK,
                 wxEVT_AUX2_DOWN,    wxEVT_AUX2_UP,       wxEVT_AUX2_DCLICK, wxEVT_MOUSEWHEEL,
                 wxEVT_KEY_DOWN,     wxEVT_KEY_UP,        wxEVT_CHAR,        wxEVT_CHAR_HOOK,
                 wxEVT_CONTEXT_MENU}) {
            if (type == input) {
                return true;
            }
        }
        return false;
    }
};

// What the worker and the nested event loop share.
struct WorkState {
    // Set by the worker and read by the user-interface thread, hence atomic.
    std::atomic<bool> done{false};
    wxGUIEventLoop* loop = nullptr;  // user-interface thread only
};

}  // namespace

WxUiHost::WxUiHost()
    : units_(DialogBaseUnits()),
      messageBoxRunner_(ShowMessageBox),
      launcher_(DefaultUrlLauncher()),
      alive_(std::make_shared<bool>(true)) {
    SetDialogBaseUnits(units_.BaseX(), units_.BaseY());
}

// The flag is cleared first: callbacks still queued share it and can see that the host is gone.
WxUiHost::~WxUiHost() {
    *alive_ = false;
    for (auto& [key, timer] : timers_) {
        timer->Stop();
    }
    // wx counts busy-cursor calls for the whole application, so each one still open is closed here
    // or the pointer would stay busy.
    while (busyDepth_ > 0) {
        SetBusyCursor(false);
    }
}

// ---- Modal runs.

void WxUiHost::RunModal(CDialog& dialog) {
    // The dialog may have asked for its end before being shown. That request is otherwise looked
    // at only after a Deliver, so the dialog would open and wait for some input.
    if (dialog.IsEndRequested()) {
        return;
    }
    const DialogTemplate* tmpl = dialog.WindowTemplate();
    auto run = std::make_unique<Run>();
    run->dialog = &dialog;
    // A dialog without a template gets a close box; with one, the SystemMenu style decides.
    const bool hasCloseBox = tmpl == nullptr || (tmpl->styles & dialog_style::SystemMenu) != 0;
    run->window =
        new wxDialog(OwnerWindow(dialog.GetParent()), wxID_ANY,
                     SjisToDisplay(dialog.GetWindowText()), wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | (hasCloseBox ? wxSYSTEM_MENU | wxCLOSE_BOX : 0));
    // The dialog font goes on the top-level window before any child exists.
    run->window->SetFont(tmpl != nullptr ? FontFromSpec(tmpl->font, DialogFont()) : DialogFont());
    // Turns off wx's own Escape handling, which would press a Cancel button or close the dialog
    // without asking the framework.
    run->window->SetEscapeId(wxID_NONE);
    auto* content = new wxPanel(run->window, wxID_ANY);
    const wxSize client =
        tmpl != nullptr ? units_.ToPixels(wxSize(tmpl->cx, tmpl->cy)) : wxSize(200, 100);
    run->window->SetClientSize(client);
    content->SetSize(client);
    run->view = std::make_unique<WindowView>(*this, dialog, *content);
    // The view must exist by now, because its raw pointer is captured in the handlers.
    BindDialogInput(*run->window, *run);
    run->window->CentreOnParent();

    // Stays valid while nested dialogs push further runs: the stack holds pointers, so the Run
    // itself does not move.
    Run& current = *run;
    runs_.push_back(std::move(run));
    current.window->ShowModal();
    // The view refers to widgets inside the window and goes first. Modal runs nest, so the last
    // entry of runs_ is this one again when ShowModal returns.
    current.view.reset();
    current.window->Destroy();
    runs_.pop_back();
}

void WxUiHost::RunModalSheet(CPropertySheet& sheet) {
    if (sheet.IsEndRequested()) {
        return;
    }
    auto run = std::make_unique<Run>();
    run->sheet = &sheet;
    run->sheetView = std::make_unique<SheetView>(*this, sheet, OwnerWindow(sheet.GetParent()));
    run->window = &run->sheetView->Dialog();
    Run& current = *run;
    runs_.push_back(std::move(run));
    current.window->ShowModal();
    wxDialog* window = current.window;
    // RunOffUiThread may have handed this sheet view to note_, so it has to be forgotten before it
    // is destroyed.
    note_.Forget(*current.sheetView);
    current.sheetView.reset();
    window->Destroy();
    runs_.pop_back();
}

void WxUiHost::BindDialogInput(wxDialog& dialog, Run& run) {
    WindowView* view = run.view.get();
    CDialog* window = run.dialog;
    // The char hook reaches the dialog before the focused widget gets the key. A key that
    // DialogKeyOf maps to 0 is skipped and goes on to the widget; one that is delivered stops
    // here.
    dialog.Bind(wxEVT_CHAR_HOOK, [this, view, window, alive = alive_](wxKeyEvent& event) {
        const wxWindow* focus = wxWindow::FindFocus();
        const UINT key = DialogKeyOf(event, focus);
        // The captured pointers are used only if the window still has this very view in an open
        // run; ViewOf compares addresses to find out.
        if (!*alive || key == 0 || ViewOf(*window) != view) {
            event.Skip();
            return;
        }
        const int focusedId = view->ControlIdOf(focus);
        Deliver([window, key, focusedId] { input::KeyDown(*window, key, focusedId); });
    });
    dialog.Bind(wxEVT_CLOSE_WINDOW, [this, view, window, alive = alive_](wxCloseEvent& event) {
        if (!*alive || !event.CanVeto() || ViewOf(*window) != view) {
            event.Skip();
            return;
        }
        // The framework decides whether the dialog closes: the event is vetoed, and if the
        // window's handlers ask for the end, Deliver closes it. A close that cannot be vetoed is
        // left to wx above.
        event.Veto();
        Deliver([window] { input::CloseBox(*window); });
    });
}

// Without a known owner the topmost run becomes the parent, so a new dialog or box opens above it.
// The result is null when nothing is open.
wxWindow* WxUiHost::OwnerWindow(const CWnd* owner) const {
    wxWindow* window = TopLevelOf(owner);
    if (window == nullptr && !runs_.empty()) {
        window = runs_.back()->window;
    }
    return window;
}

wxDialog* WxUiHost::TopLevelOf(const CWnd* window) const {
    if (window == nullptr) {
        return nullptr;
    }
    // A sheet's page has no top-level window of its own and yields the dialog of its sheet.
    for (const auto& run : runs_) {
        if (&run->Window() == window ||
            (run->sheetView && run->sheetView->ViewOf(*window) != nullptr)) {
            return run->window;
        }
    }
    return nullptr;
}

// Finds the widgets of a dialog or of a sheet page. A run whose view has already been reset is
// passed over, so a window that is closing yields null.
WindowView* WxUiHost::ViewOf(const CWnd& window) const {
    for (const auto& run : runs_) {
        if (run->view && &run->view->Window() == &window) {
            return run->view.get();
        }
        if (run->sheetView) {
            if (WindowView* page = run->sheetView->ViewOf(window)) {
                return page;
            }
        }
    }
    return nullptr;
}

SheetView* WxUiHost::SheetViewOf(const CPropertySheet& sheet) const {
    for (const auto& run : runs_) {
        if (run->sheet == &sheet) {
            return run->sheetView.get();
        }
    }
    return nullptr;
}

// ---- Dispatch.

void WxUiHost::Deliver(const std::function<void()>& action) {
    // The action may itself open a dialog and return only when that closes. Syncing afterwards
    // shows what the handlers changed, and the end check comes last so that a request made by the
    // action takes effect at once.
    action();
    SyncAll();
    EndRequestedRun();
}

void WxUiHost::SyncAll() {
    // Goes through the runs below the top one too, since a handler in one dialog may change the
    // controls of another.
    for (const auto& run : runs_) {
        if (run->view) {
            const std::uint32_t changes = run->view->Sync();
            if ((changes & window_change::Caption) != 0) {
                run->window->SetTitle(SjisToDisplay(run->dialog->GetWindowText()));
            }
        } else if (run->sheetView) {
            run->sheetView->Sync();
        }
    }
}

void WxUiHost::EndRequestedRun() {
    // A message box runs its own loop on top: the run ends once the box is answered.
    if (messageBoxDepth_ > 0 || runs_.empty()) {
        return;
    }
    // Only the innermost modal loop can be ended. A lower run that asked waits until it is on top
    // and a Deliver gets here again.
    Run& top = *runs_.back();
    // EndModal may be called only on a dialog that is modal at the moment, which is no longer so
    // once it has been ended. The code passed does not matter, as neither run function reads the
    // result of ShowModal.
    if (top.IsEndRequested() && top.window->IsModal()) {
        top.window->EndModal(wxID_OK);
    }
}

// ---- Message boxes.

MessageBoxRequest WxUiHost::ToRequest(const std::string& text, const std::string& caption,
                                      UINT style) {
    MessageBoxRequest request;
    request.text = SjisToDisplay(text);
    request.caption = SjisToDisplay(caption);
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            request.buttons = MessageButtons::OkCancel;
            break;
        case MB_ABORTRETRYIGNORE:
            request.buttons = MessageButtons::AbortRetryIgnore;
            break;
        case MB_YESNOCANCEL:
            request.buttons = MessageButtons::YesNoCancel;
            break;
        case MB_YESNO:
            request.buttons = MessageButtons::YesNo;
            break;
        case MB_RETRYCANCEL:
            request.buttons = MessageButtons::RetryCancel;
            break;
        default:
            // Covers MB_OK and any type not listed above.
            request.buttons = MessageButtons::Ok;
            break;
    }
    switch (style & MB_ICONMASK) {
        case MB_ICONERROR:
            request.icon = MessageIcon::Error;
            break;
        case MB_ICONQUESTION:
            request.icon = MessageIcon::Question;
            break;
        case MB_ICONWARNING:
            request.icon = MessageIcon::Warning;
            break;
        case MB_ICONINFORMATION:
            request.icon = MessageIcon::Information;
            break;
        default:
            request.icon = MessageIcon::None;
            break;
    }
    // Gives a zero-based index: MB_DEFBUTTON2 is 0x100, which becomes 1, the second button.
    request.defaultButton = static_cast<int>((style & MB_DEFMASK) >> 8);
    return request;
}

int WxUiHost::ToResult(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Ok:
            return IDOK;
        case MessageAnswer::Cancel:
            return IDCANCEL;
        case MessageAnswer::Yes:
            return IDYES;
        case MessageAnswer::No:
            return IDNO;
        case MessageAnswer::Retry:
            return IDRETRY;
        case MessageAnswer::Abort:
            return IDABORT;
        case MessageAnswer::Ignore:
            return IDIGNORE;
    }
    // Reached only by a value outside the cases above, which then counts as a cancel.
    return IDCANCEL;
}

int WxUiHost::MessageBox(CWnd* owner, const std::string& text, const std::string& caption,
                         UINT style) {
    const MessageBoxRequest request = ToRequest(text, caption, style);
    // Timers and posted tasks are still delivered while the box is open. The count stops
    // EndRequestedRun from ending the dialog underneath; the request is looked at again by the
    // next Deliver after the answer.
    ++messageBoxDepth_;
    const MessageAnswer answer = messageBoxRunner_(OwnerWindow(owner), request);
    --messageBoxDepth_;
    return ToResult(answer);
}

// ---- Timers and posted tasks.

void WxUiHost::SetTimer(CWnd& window, UINT_PTR id, UINT elapseMs) {
    // The window and id together name a timer. The lookup adds an empty slot for a new pair, while
    // an existing timer is kept and started again with the new interval.
    auto& timer = timers_[{&window, id}];
    if (!timer) {
        timer = std::make_unique<HostTimer>(*this, window, id);
    }
    timer->Start(static_cast<int>(elapseMs));
}

void WxUiHost::KillTimer(CWnd& window, UINT_PTR id) {
    const auto found = timers_.find({&window, id});
    if (found == timers_.end()) {
        return;
    }
    // The timer may be the one whose tick is running: keep the object until later.
    found->second->Stop();
    retiredTimers_.push_back(std::move(found->second));
    timers_.erase(found);
    wxTheApp->CallAfter([this, alive = alive_] {
        if (*alive) {
            retiredTimers_.clear();
        }
    });
}

void WxUiHost::OnTimer(HostTimer& timer) {
    // The window is gone, so its reference serves only as an address, to find the map entry.
    if (!timer.WindowExists()) {
        KillTimer(timer.Window(), timer.Id());
        return;
    }
    // Copied out before Deliver, because the handler may kill this very timer.
    CWnd& window = timer.Window();
    const UINT_PTR id = timer.Id();
    if (working_ > 0) {
        const std::pair<const CWnd*, UINT_PTR> key{&window, id};
        if (std::find(heldTicks_.begin(), heldTicks_.end(), key) == heldTicks_.end()) {
            heldTicks_.push_back(key);  // one tick, however many fell due, as a busy thread sees
        }
        return;
    }
    Deliver([&window, id] { input::Timer(window, id); });
}

void WxUiHost::Post(std::function<void()> task) {
    // Any thread: the queue is locked and CallAfter queues thread-safely; the task runs on the
    // UI thread.
    {
        const std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(std::move(task));
    }
    // One callback is queued per task and each takes one task from the front, so tasks run in the
    // order they were posted.
    wxTheApp->CallAfter([this, alive = alive_] {
        if (*alive) {
            RunNextPosted();
        }
    });
}

void WxUiHost::RunNextPosted() {
    if (working_ > 0) {
        // The task stays in posted_ and only the lost wake-up is counted; three held wake-ups lead
        // to three new callbacks later.
        ++heldPosts_;
        return;
    }
    std::function<void()> task;
    {
        // The lock covers just the removal. The task runs after it is released and can therefore
        // call Post itself.
        const std::lock_guard<std::mutex> lock(postedMutex_);
        if (posted_.empty()) {
            return;
        }
        task = std::move(posted_.front());
        posted_.pop_front();
    }
    Deliver(task);
}

void WxUiHost::ReleaseHeldInput() {
    // Queued again instead of run here, so that RunOffUiThread returns to its caller before these
    // tasks start.
    for (; heldPosts_ > 0; --heldPosts_) {
        wxTheApp->CallAfter([this, alive = alive_] {
            if (*alive) {
                RunNextPosted();
            }
        });
    }
    for (const auto& key : heldTicks_) {
        // The key is captured and not the timer, which may have been killed by the time the
        // callback runs.
        wxTheApp->CallAfter([this, alive = alive_, key] {
            const auto found = *alive ? timers_.find(key) : timers_.end();
            if (*alive && found != timers_.end()) {
                OnTimer(*found->second);
            }
        });
    }
    heldTicks_.clear();
}

// ---- Work off the user-interface thread.

void WxUiHost::RunOffUiThread(const std::string& note, const std::function<void()>& work) {
    // Without an application there is no event loop to keep turning, so the work simply runs on
    // the calling thread.
    if (wxTheApp == nullptr) {
        work();
        return;
    }
    // Raised before the nested loop starts, so that ticks and tasks arriving in it are held.
    ++working_;
    const InputShield shield;
    SheetView* sheet = !runs_.empty() ? runs_.back()->sheetView.get() : nullptr;
    note_.Begin(SjisToDisplay(note), sheet, OwnerWindow(nullptr));

    // The loop runs until the worker has ended; the worker's last act wakes it.
    auto state = std::make_shared<WorkState>();
    wxGUIEventLoop loop;
    state->loop = &loop;
    // The work can be captured by reference because the thread is joined below. The state is
    // shared, since the queued wake-up may run after this function has returned.
    std::thread worker([&work, state] {
        work();
        // Set before the wake-up is queued: in the other order the loop could exit, find done
        // still false and run again with nothing left to wake it.
        state->done.store(true);
        wxTheApp->CallAfter([state] {
            if (state->loop != nullptr && state->loop->IsRunning()) {
                state->loop->Exit();
            }
        });
    });
    // Testing first covers work that finished before the loop began, and going round again covers
    // an exit that did not come from the worker.
    while (!state->done.load()) {
        loop.Run();
    }
    worker.join();
    // A wake-up still in the queue finds null here and leaves the local loop alone.
    state->loop = nullptr;

    note_.End();
    // With nested calls only the outermost one releases what was held.
    if (--working_ == 0) {
        ReleaseHeldInput();
    }
}

void WxUiHost::Invalidate(CWnd& window) {
    // A window that has no widgets at the moment is ignored.
    if (WindowView* view = ViewOf(window)) {
        view->Container().Refresh();
    }
}

// ---- Desktop.

bool WxUiHost::OpenUrl(const std::string& url) {
    return OpenWebUrl(wxString::FromUTF8(url), launcher_);
}

bool WxUiHost::OpenHelp(const std::string& helpFilePath) {
    // The path's bytes as they are: no conversion through the locale's encoding.
    std::error_code error;
    // The error_code overload reports a failure as a value, which turns into a false result
    // instead of an exception.
    const std::filesystem::path file = std::filesystem::absolute(helpFilePath, error);
    return !error && OpenHelpPage(file.string(), launcher_);
}

// Calls nest: after two with true, the pointer returns to normal at the second false. A false
// without a matching true is ignored, which keeps wx's own count balanced.
void WxUiHost::SetBusyCursor(bool busy) {
    if (busy) {
        ++busyDepth_;
        wxBeginBusyCursor();
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        wxEndBusyCursor();
    }
}

int WxUiHost::MeasureTextWidth(const FontSpec& font, const std::string& text) {
    // A screen context can measure text without any window being open.
    wxScreenDC dc;
    dc.SetFont(FontFromSpec(font, DialogFont()));
    return dc.GetTextExtent(SjisToDisplay(text)).GetWidth();
}

}  // namespace n640
