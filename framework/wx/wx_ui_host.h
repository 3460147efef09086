#pragma once
// The wx backend of the application framework: runs framework dialogs and property sheets as
// real windows (built from their templates in dialog units of the IPA Gothic dialog font),
// message boxes, UI-thread timers and posted tasks, painting, the busy cursor, and opening
// web URLs and the help page.
//
// After every piece of user input, timer tick, posted task and paint, the models of every
// window shown are mirrored to their widgets (only what their change marks name) and a modal
// run whose end was requested is ended.
//
// Work off the user-interface thread (RunOffUiThread) runs on a std::thread while a nested
// event loop keeps the windows painted and answering (the accessibility bus included). Mouse
// buttons, the wheel and keys are kept from every widget meanwhile (an event filter), posted
// tasks and timer ticks wait until the work has ended (then in their order, ticks after tasks),
// and a BusyNote says what is being done after 500 ms.
//
// Create it after the toolkit has started (wxEntryStart or a wxApp's OnInit), on the UI
// thread, and install it with n640::SetUiHost. It must outlive every window it runs.

#include <wx/dialog.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/dialog.h"
#include "framework/property_sheet.h"
#include "framework/ui_host.h"
#include "framework/wx/busy_note.h"
#include "framework/wx/desktop_open.h"
#include "framework/wx/dialog_units.h"
#include "framework/wx/message_box.h"
#include "framework/wx/sheet_view.h"
#include "framework/wx/window_view.h"

namespace n640 {

class WxUiHost final : public IUiHost, public ViewHost {
public:
    // Measures the dialog font and gives its base units to the framework
    // (SetDialogBaseUnits), so window rectangles the program reads match the widgets.
    WxUiHost();
    ~WxUiHost() override;
    WxUiHost(const WxUiHost&) = delete;
    WxUiHost& operator=(const WxUiHost&) = delete;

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

    // ---- For the executable and tests.
    using MessageBoxRunner =
        std::function<MessageAnswer(wxWindow* owner, const MessageBoxRequest& request)>;
    // Replaces the modal message box (tests answer boxes without showing them).
    void SetMessageBoxRunner(MessageBoxRunner runner) { messageBoxRunner_ = std::move(runner); }
    // Replaces what opens URLs and the help page (tests record instead of starting a browser).
    void SetUrlLauncher(UrlLauncher launcher) { launcher_ = std::move(launcher); }
    // The request a message box style makes (buttons, icon, default button), texts converted.
    static MessageBoxRequest ToRequest(const std::string& text, const std::string& caption,
                                       UINT style);
    static int ToResult(MessageAnswer answer);

    const DialogUnits& Units() const override { return units_; }
    // Runs `action` (user input given to the framework), then mirrors the models and ends a
    // run whose end was requested. Tests drive the framework through this.
    void Deliver(const std::function<void()>& action) override;
    // The top-level window showing `window` (a dialog, a sheet, or a page's sheet), or null.
    wxDialog* TopLevelOf(const CWnd* window) const;
    // The widgets of a dialog or page being shown, or null.
    WindowView* ViewOf(const CWnd& window) const;
    // The view of a sheet being shown, or null.
    SheetView* SheetViewOf(const CPropertySheet& sheet) const;
    // The note shown while work runs off the user-interface thread.
    const BusyNote& Note() const { return note_; }
    // True while work runs off the user-interface thread.
    bool IsWorking() const { return working_ > 0; }

private:
    struct Run;
    class HostTimer;

    void SyncAll();
    void EndRequestedRun();
    void OnTimer(HostTimer& timer);
    void RunNextPosted();
    void ReleaseHeldInput();
    wxWindow* OwnerWindow(const CWnd* owner) const;
    void BindDialogInput(wxDialog& dialog, Run& run);

    DialogUnits units_;
    std::vector<std::unique_ptr<Run>> runs_;  // modal runs, innermost last
    std::map<std::pair<const CWnd*, UINT_PTR>, std::unique_ptr<HostTimer>> timers_;
    std::vector<std::unique_ptr<HostTimer>> retiredTimers_;
    int messageBoxDepth_ = 0;
    int busyDepth_ = 0;
    int working_ = 0;  // RunOffUiThread calls waiting for their work
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;                 // Post(); run one per queued call
    int heldPosts_ = 0;                                        // calls that came while work ran
    std::vector<std::pair<const CWnd*, UINT_PTR>> heldTicks_;  // timers due while work ran
    BusyNote note_;
    MessageBoxRunner messageBoxRunner_;
    UrlLauncher launcher_;
    std::shared_ptr<bool> alive_;
};

}  // namespace n640
