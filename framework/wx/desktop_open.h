#pragma once
// Handing a URL or the help page to the desktop. Never through a shell: the desktop's
// opener gets the URL as one argument. Only http and https URLs are opened, so a text from
// the home server can never open a local file or start another kind of handler.

#include <wx/string.h>

#include <functional>

namespace n640 {

// What actually opens a URL (wxLaunchDefaultBrowser by default; tests put a recorder here).
using UrlLauncher = std::function<bool(const wxString& url)>;
UrlLauncher DefaultUrlLauncher();

// True for "http://" or "https://" (letter case ignored) followed by at least one character,
// with no blank, control character or DEL anywhere.
bool IsOpenableWebUrl(const wxString& url);

// Opens `url` when IsOpenableWebUrl holds; returns false (and opens nothing) otherwise or when
// the launcher fails.
bool OpenWebUrl(const wxString& url, const UrlLauncher& launcher);

// Opens the HTML help page at `path` (an absolute path of an existing regular file) in the
// browser. Returns false when the file is missing or the launcher fails.
bool OpenHelpPage(const wxString& path, const UrlLauncher& launcher);

}  // namespace n640
