#pragma once
// The backend interface: everything that needs a screen, a clock or the desktop. The
// framework calls it; a backend (framework/wx for real windows, framework/testing for tests)
// implements it. See docs/architecture.md and the guide for backend authors.
//
// Threads: every function is called on the user-interface thread, except Post(), which any
// thread may call. Models are touched only on the user-interface thread.

#include <functional>
#include <string>

#include "framework/bitmap.h"
#include "framework/dialog_resource.h"
#include "framework/win_types.h"

class CWnd;
class CDialog;
class CPropertySheet;

namespace n640 {

// Where painting goes: the client area of one window, in client pixels.
class IDeviceContext {
public:
    virtual ~IDeviceContext() = default;
    virtual void FillRect(const CRect& rect, COLORREF colour) = 0;
    // Copies the part `source` of `bitmap` to the part `target` of the window. Sizes that
    // differ stretch by nearest neighbour. With `transparent` set, bitmap pixels of that colour
    // leave the window's pixels as they are. A monochrome bitmap draws black and white.
    virtual void DrawBitmap(const Bitmap& bitmap, const CRect& source, const CRect& target,
                            const COLORREF* transparent) = 0;
};

class IUiHost {
public:
    virtual ~IUiHost() = default;

    // Runs `dialog` modally. The framework has built its control models and run its
    // OnInitDialog; the backend shows it and feeds user input (framework/user_input.h) until
    // dialog.IsEndRequested(), which may already be true on entry. Called again from inside a
    // handler for a nested dialog. The result is read from the dialog by the framework.
    virtual void RunModal(CDialog& dialog) = 0;

    // Runs the sheet modally, as RunModal. The sheet's start page already has its window and is
    // active. Tabs follow the sheet: pages can be appended and the active page can change while
    // it runs (see CPropertySheet::TakeSheetChanges).
    virtual void RunModalSheet(CPropertySheet& sheet) = 0;

    // Shows a message box and waits for the answer. `owner` is the window the box belongs to
    // (a dialog, a page or a sheet), or null. Texts are CP932. Returns IDOK, IDCANCEL, IDYES,
    // IDNO, ... ; a box closed without an answer returns IDCANCEL, or IDNO for MB_YESNO.
    virtual int MessageBox(CWnd* owner, const std::string& text, const std::string& caption,
                           UINT style) = 0;

    // Timers on the user-interface thread: every `elapseMs` the backend calls
    // n640::input::Timer(window, id) until KillTimer. Setting an id that runs restarts it.
    virtual void SetTimer(CWnd& window, UINT_PTR id, UINT elapseMs) = 0;
    virtual void KillTimer(CWnd& window, UINT_PTR id) = 0;

    // Runs `task` later on the user-interface thread, in posting order. Any thread. Tasks wait
    // while RunOffUiThread runs.
    virtual void Post(std::function<void()> task) = 0;

    // Runs `work` (which throws nothing) on a thread of its own and returns once it has ended
    // (see framework/background_work.h: the framework has already refused user input and set
    // the busy cursor). Meanwhile the user-interface thread keeps the windows painted and
    // answering, and holds posted tasks and timer ticks until the work has ended; input that
    // still reaches the toolkit is kept from the widgets. After about 500 ms `note` (CP932) is
    // shown in the innermost window, or in a small window of its own when none is shown; a
    // note still shown when the next work begins changes at once.
    virtual void RunOffUiThread(const std::string& note, const std::function<void()>& work) = 0;

    // The window's client area must be painted again soon (n640::input::Paint).
    virtual void Invalidate(CWnd& window) = 0;

    // Opens an http URL (the framework has checked it: "http://", printable ASCII only) in the
    // desktop's browser, handing it over as one argument, never through a shell. False when the
    // desktop refused.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Opens the help file at its default topic. False when no viewer could be started.
    virtual bool OpenHelp(const std::string& helpFilePath) = 0;

    // The busy cursor while the user-interface thread blocks (nested calls are counted by the
    // framework; the backend sees only on and off).
    virtual void SetBusyCursor(bool busy) = 0;

    // Width in pixels of a CP932 text in `font` (for list extents).
    virtual int MeasureTextWidth(const FontSpec& font, const std::string& text) = 0;
};

}  // namespace n640
