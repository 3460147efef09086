#pragma once
// The framework's process-wide context: the backend in use, the resources, the open windows
// and the modal stack. Set once at start-up (main, or a test fixture) before any dialog runs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bitmap.h"
#include "framework/dialog_resource.h"
#include "framework/ui_host.h"

class CWnd;

namespace n640 {

// Where dialogs find their templates and bitmaps by number. res/ provides the program's.
class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    // The template with number `id`, or null. The template must stay valid for the run.
    virtual const DialogTemplate* FindDialogTemplate(int id) const = 0;
    // The bitmap with number `id`, if there is one.
    virtual std::optional<Bitmap> LoadBitmap(int id) const = 0;
    // The string-table text with number `id` (CP932), if there is one.
    virtual std::optional<std::string> LoadText(int id) const = 0;
};

// The backend. SetUiHost(nullptr) removes it; without a backend, modal runs return -1 and
// message boxes return IDCANCEL. The host must outlive every window it runs.
void SetUiHost(IUiHost* host);
IUiHost* GetUiHost();

void SetResourceProvider(const IResourceProvider* resources);
const IResourceProvider* GetResourceProvider();

// Runs `task` on the user-interface thread through the backend. Any thread. Without a
// backend the task is dropped.
void PostToUiThread(std::function<void()> task);

// Windows that exist now (dialogs, pages and sheets whose models are built), in the order they
// were created. A backend walks them after each dispatch to collect model changes.
const std::vector<CWnd*>& OpenWindows();

// The innermost modal window running, or null: the owner of a message box whose owner is not
// given, and of a dialog constructed without a parent.
CWnd* ActiveModalWindow();

// Opens `url` in the desktop's browser when it is an http URL: it starts with "http://"
// (letters in any case) and holds printable ASCII only (0x21-0x7E). Anything else is refused
// without asking the backend. Returns whether the backend opened it.
bool OpenHttpUrl(std::string_view url);

// Dialog base units in pixels (a quarter of the dialog font's average character width, an
// eighth of its height, times 4 and 8: the classic Japanese dialog font gives 6 x 12). Used for
// GetWindowRect of controls the program has not moved. A backend sets the units it lays out
// with; the default is 6 x 12.
void SetDialogBaseUnits(int cx, int cy);
CRect DialogUnitsToPixels(const DluRect& rect);

// The title of message boxes without a caption of their own (CP932). Set by the application.
void SetAppTitle(std::string title);
const std::string& AppTitle();

}  // namespace n640
