#pragma once
// Handing a URL or the help page to the desktop. Never through a shell: the desktop's
// opener gets the URL as one argument. Only http and https URLs are opened, so a text from
// the home server can never open a local file or start another kind of handler.

#include <wx/string.h>

#include <functional>
#include <string>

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

// "file://" and the bytes of `absolutePath` as they stand, every byte other than a letter,
// digit, '-', '.', '_', '~' or '/' written as %XX: any name the file system allows (bytes
// that are no text in the locale's encoding included) survives, and the URL is plain ASCII.
std::string FileUrlFromPath(const std::string& absolutePath);

// Opens the HTML help page at `path` (the native bytes of an absolute path of an existing
// regular file) in the browser, as FileUrlFromPath's URL. Returns false when the path is not
// absolute, the file is missing or the launcher fails.
bool OpenHelpPage(const std::string& path, const UrlLauncher& launcher);

}  // namespace n640
