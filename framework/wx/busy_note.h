#pragma once
// The note the wx backend shows while work runs off the user-interface thread ("設定を送信して
// います…"): nothing for the first moment (most requests end sooner), then the text in the
// sheet's button row when a sheet is the innermost window, or in a small window of its own,
// titled with the note, when no window is shown (the settings are read before the sheet first shows). A note stays
// until the user-interface thread is back in its own event loop, so the requests of one write
// show one note whose text changes, never a flicker between them.

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>

namespace n640 {

class SheetView;

class BusyNote {
public:
    explicit BusyNote(std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~BusyNote();
    BusyNote(const BusyNote&) = delete;
    BusyNote& operator=(const BusyNote&) = delete;

    // Work begins: `text` is shown after the delay in `sheet` (null: a window of its own over
    // `owner`, which may be null); at once when a note is still shown.
    void Begin(const wxString& text, SheetView* sheet, wxWindow* owner);
    // The work ended: the note goes when the event loop next runs, unless work begins again
    // before that.
    void End();
    // The sheet's view goes away: a note in it is forgotten.
    void Forget(const SheetView& sheet);

    // What is shown now (empty: nothing).
    wxString ShownText() const { return shown_; }
    // The window of its own while shown, or null. It is never taken as the parent of another
    // window: a box that opens while or right after it is shown outlives it.
    wxDialog* Window() const { return window_; }

private:
    void Show();
    void Hide();

    std::chrono::milliseconds delay_;
    wxTimer delayTimer_;
    wxString text_;
    wxString shown_;
    SheetView* sheet_ = nullptr;
    wxWindow* owner_ = nullptr;
    wxDialog* window_ = nullptr;
    bool working_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace n640
