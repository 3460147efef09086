/*
 * Checks web URLs and help page paths before handing them to a launcher function supplied by the
 * caller. Web URLs must pass IsOpenableWebUrl, while help pages take a separate route through
 * FileUrlFromPath, since that check refuses file URLs.
 */
#include "framework/wx/desktop_open.h"

#include <wx/utils.h>

#include <filesystem>
#include <system_error>

namespace n640 {

UrlLauncher DefaultUrlLauncher() {
    return [](const wxString& url) { return wxLaunchDefaultBrowser(url); };
}

bool IsOpenableWebUrl(const wxString& url) {
    // The lower-case copy serves only to find the scheme; the URL itself is passed on unchanged.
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
    // Evaluated left to right: an empty launcher is never called, which would throw.
    return IsOpenableWebUrl(url) && launcher && launcher(url);
}

std::string FileUrlFromPath(const std::string& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolutePath) {
        // Plain char may be signed; without the cast a byte such as 0xE3 could give a negative
        // index into kHex. As it is, 0xE3 becomes %E3 and a space %20.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0x0F];
        }
    }
    return url;
}

bool OpenHelpPage(const std::string& path, const UrlLauncher& launcher) {
    const std::filesystem::path file(path);
    std::error_code error;
    // The error_code overload reports a file system failure as false instead of throwing.
    if (!file.is_absolute() || !std::filesystem::is_regular_file(file, error) || !launcher) {
        return false;
    }
    return launcher(wxString::FromAscii(FileUrlFromPath(path).c_str()));
}

}  // namespace n640
