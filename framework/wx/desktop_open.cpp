#include "framework/wx/desktop_open.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace n640 {

UrlLauncher DefaultUrlLauncher() {
    return [](const wxString& url) { return wxLaunchDefaultBrowser(url); };
}

bool IsOpenableWebUrl(const wxString& url) {
    const wxString lower = url.Lower();
    size_t schemeLength = 0;
    if (lower.StartsWith("http://")) {
        schemeLength = 7;
    } else if (lower.StartsWith("https://")) {
        schemeLength = 8;
    } else {
        return false;
    }
    if (url.length() <= schemeLength) {
        return false;
    }
    for (const wxUniChar c : url) {
        const auto code = c.GetValue();
        if (code <= 0x20 || code == 0x7F || code == 0x3000) {
            return false;
        }
    }
    return true;
}

bool OpenWebUrl(const wxString& url, const UrlLauncher& launcher) {
    return IsOpenableWebUrl(url) && launcher && launcher(url);
}

bool OpenHelpPage(const wxString& path, const UrlLauncher& launcher) {
    const wxFileName file(path);
    if (!file.IsAbsolute() || !file.FileExists() || !launcher) {
        return false;
    }
    return launcher(wxFileName::FileNameToURL(file));
}

}  // namespace n640
