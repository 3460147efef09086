#pragma once
// The application class, message boxes without a window, and the busy cursor.
//
// CWinApp: one object per program. Run() calls InitInstance (the program's straight sequence
// of modal windows) and then ExitInstance; there is no message loop of the program's own.
// The object registers itself on construction (AfxGetApp) and sets the framework's
// application title (message-box captions) from its name.

#include <string>

#include "framework/constants.h"

class CWnd;

class CWinApp {
public:
    // `appName` (CP932) is the title of message boxes without a caption of their own.
    explicit CWinApp(const std::string& appName = {});
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }
    // InitInstance, then ExitInstance; returns ExitInstance's result.
    int Run();

    // Help file path (UTF-8 file-system path, handed to the backend as it is).
    std::string m_pszHelpFilePath;
    CWnd* m_pMainWnd = nullptr;

    void EnableHtmlHelp() { htmlHelp_ = true; }
    bool HtmlHelpEnabled() const { return htmlHelp_; }
    // Accepted and kept; nothing is stored anywhere.
    void SetRegistryKey(const std::string& key) { registryKey_ = key; }
    const std::string& RegistryKey() const { return registryKey_; }
    // Opens the help file at its default topic; when no viewer starts, shows the framework's
    // failure message.
    virtual void OnHelp();
    void HtmlHelp(DWORD_PTR data = 0, UINT command = HH_DISPLAY_TOC);

private:
    bool htmlHelp_ = false;
    std::string registryKey_;
};

// The application object, or null.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// A message box owned by the active modal window, captioned with the application title.
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);

// Shows the busy cursor while it lives (nested objects count).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
