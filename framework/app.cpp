/*
 * Keeps two pieces of process-wide state, the current application object and the count of live
 * wait cursors. Whatever reaches the screen goes through the IUiHost, which is fetched anew and
 * checked for null at each use, so the code also runs without a backend.
 */
#include "framework/app.h"

#include <algorithm>

#include "framework/detail/texts.h"
#include "framework/framework.h"
#include "framework/wnd.h"

namespace {

CWinApp* g_app = nullptr;
int g_busyDepth = 0;

// Tells the host only when the depth leaves or reaches zero: for two nested cursors, 0 to 1 shows
// the shape, 1 to 2 and 2 to 1 do nothing, 1 to 0 ends it.
void ChangeBusy(int delta) {
    const bool wasBusy = g_busyDepth > 0;
    g_busyDepth = std::max(g_busyDepth + delta, 0);
    const bool busy = g_busyDepth > 0;
    if (busy != wasBusy) {
        if (n640::IUiHost* host = n640::GetUiHost()) {
            host->SetBusyCursor(busy);
        }
    }
}

}  // namespace

CWinApp::CWinApp(const std::string& appName) {
    g_app = this;
    if (!appName.empty()) {
        n640::SetAppTitle(appName);
    }
}

CWinApp::~CWinApp() {
    // A later object may have replaced this one, and its registration must survive.
    if (g_app == this) {
        g_app = nullptr;
    }
}

int CWinApp::Run() {
    InitInstance();
    return ExitInstance();
}

void CWinApp::OnHelp() {
    HtmlHelp(0, HH_DISPLAY_TOC);
}

void CWinApp::HtmlHelp(DWORD_PTR /*data*/, UINT /*command*/) {
    n640::IUiHost* host = n640::GetUiHost();
    if (host == nullptr) {
        return;
    }
    if (!host->OpenHelp(m_pszHelpFilePath)) {
        host->MessageBox(n640::ActiveModalWindow(), n640::detail::kTextHelpFailed, n640::AppTitle(),
                         MB_OK | MB_ICONEXCLAMATION);
    }
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

int AfxMessageBox(const std::string& text, UINT type, UINT /*helpId*/) {
    n640::IUiHost* host = n640::GetUiHost();
    // Without a host the answer is IDCANCEL, whichever buttons `type` asks for.
    if (host == nullptr) {
        return IDCANCEL;
    }
    return host->MessageBox(n640::ActiveModalWindow(), text, n640::AppTitle(), type);
}

CWaitCursor::CWaitCursor() {
    ChangeBusy(+1);
}

CWaitCursor::~CWaitCursor() {
    ChangeBusy(-1);
}

void CWaitCursor::Restore() {
    // Sends the shape again directly, since ChangeBusy stays silent while the state is unchanged.
    if (g_busyDepth > 0) {
        if (n640::IUiHost* host = n640::GetUiHost()) {
            host->SetBusyCursor(true);
        }
    }
}
