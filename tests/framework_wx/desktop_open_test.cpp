/*
 * Exercises OpenWebUrl and OpenHelpPage with a callback in place of the desktop launcher, so
 * nothing is really opened and a test sees the exact string passed on. Web URLs are judged by
 * their text alone. Help pages need real files, which are made in a temporary folder, and the
 * launched URL is decoded again to compare it with the path byte by byte.
 */
#include "framework/wx/desktop_open.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/free_port.h"

namespace n640 {
namespace {

TEST(DesktopOpenTest, OpensOnlyWebUrls) {
    struct Case {
        const char* name;
        const char* url;  // UTF-8
        bool opened;
    };
    // A URL passes with an http or https scheme in either case, something after the slashes, and
    // no blank or line break anywhere, the ideographic space included.
    const Case cases[] = {
        {"http", "http://203.0.113.5:8080/", true},
        {"https, upper-case scheme", "HTTPS://example.invalid/a?b=c", true},
        {"scheme alone", "http://", false},
        {"local file", "file:///etc/passwd", false},
        {"other handler", "mailto:someone@example.invalid", false},
        {"no scheme: the message shown instead of a URL", "グローバルＩＰアドレスが取得できません",
         false},
        {"blank inside", "http://a b/", false},
        {"line break inside", "http://a/\n--option", false},
        {"ideographic space",
         "http://a\xE3\x80\x80"
         "b/",
         false},
        {"leading blank", " http://a/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wxString> launched;
        const bool result = OpenWebUrl(wxString::FromUTF8(c.url), [&](const wxString& url) {
            launched.push_back(url);
            return true;
        });
        // Both are checked because a refused URL must not reach the launcher at all, while an
        // accepted one reaches it exactly once.
        EXPECT_EQ(result, c.opened);
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u);
    }
}

TEST(DesktopOpenTest, ReportsALauncherFailure) {
    // The URL itself is acceptable, so the false can come from nothing but the launcher's own
    // result.
    EXPECT_FALSE(OpenWebUrl("http://a/", [](const wxString&) { return false; }));
}

TEST(DesktopOpenTest, OpensTheHelpPageAsAFileUrlWhenItExists) {
    n640::testing::TempDir dir;
    const std::string path = (dir.Path() / "help.html").string();
    std::vector<wxString> launched;
    const auto recorder = [&](const wxString& url) {
        launched.push_back(url);
        return true;
    };
    EXPECT_FALSE(OpenHelpPage(path, recorder)) << "missing file";
    EXPECT_FALSE(OpenHelpPage("help.html", recorder)) << "relative path";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the next call looks for it.
    std::ofstream(path) << "<html></html>";
    EXPECT_TRUE(OpenHelpPage(path, recorder));
    // One entry in total also proves that the two refused calls launched nothing.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_TRUE(launched[0].StartsWith("file://"));
    EXPECT_TRUE(launched[0].EndsWith("/help.html"));
}

// Percent-decodes a file URL back into the path's bytes.
std::string PathOfFileUrl(const std::string& url) {
    std::string path;
    for (std::size_t i = std::string("file://").size(); i < url.size(); ++i) {
        // For "%20" the two digits give 32, a blank, and i skips them; a percent sign without two
        // characters after it is copied as it stands.
        if (url[i] == '%' && i + 2 < url.size()) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

// Folder names that are no valid text in any encoding, or that hold characters with a meaning
// in URLs: the help page is still found and opened at exactly its own path.
TEST(DesktopOpenTest, HelpPageUrlKeepsEveryByteOfTheFolderName) {
    n640::testing::TempDir dir;
    const std::string names[] = {
        "\xFF\xFE\x80 not UTF-8",            // bytes that decode in no UTF-8 locale
        "\x83\x7A\x81\x5B\x83\x80",       // Shift-JIS bytes
        "日本語 フォルダ",                       // UTF-8 with a blank
        "a%20b#c?d&e;f'g\"h\nline",          // URL syntax and a line break
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = dir.Path() / name;
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::string path = (folder / "n640-setup.html").string();
        std::ofstream(path) << "<html></html>";
        std::vector<wxString> launched;
        EXPECT_TRUE(OpenHelpPage(path, [&](const wxString& url) {
            launched.push_back(url);
            return true;
        }));
        ASSERT_EQ(launched.size(), 1u);
        const std::string url = launched[0].ToStdString(wxConvUTF8);
        EXPECT_TRUE(url.starts_with("file://"));
        // Characters such as '#', '?' and quotes must therefore arrive escaped, as must every byte
        // above ASCII.
        EXPECT_EQ(url.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/%:"),
                  std::string::npos)
            << url;
        // A literal "%20" in a folder name survives only if its percent sign was itself escaped as
        // "%25"; otherwise it would decode to a blank here.
        EXPECT_EQ(PathOfFileUrl(url), path);
    }
}

}  // namespace
}  // namespace n640
