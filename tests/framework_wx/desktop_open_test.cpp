#include "framework/wx/desktop_open.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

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
        EXPECT_EQ(result, c.opened);
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u);
    }
}

TEST(DesktopOpenTest, ReportsALauncherFailure) {
    EXPECT_FALSE(OpenWebUrl("http://a/", [](const wxString&) { return false; }));
}

TEST(DesktopOpenTest, OpensTheHelpPageAsAFileUrlWhenItExists) {
    n640::testing::TempDir dir;
    const wxString path = wxString::FromUTF8((dir.Path() / "help.html").string());
    std::vector<wxString> launched;
    const auto recorder = [&](const wxString& url) {
        launched.push_back(url);
        return true;
    };
    EXPECT_FALSE(OpenHelpPage(path, recorder)) << "missing file";
    EXPECT_FALSE(OpenHelpPage("help.html", recorder)) << "relative path";
    wxFFile(path, "w").Write("<html></html>");
    EXPECT_TRUE(OpenHelpPage(path, recorder));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_TRUE(launched[0].StartsWith("file://"));
    EXPECT_TRUE(launched[0].EndsWith("/help.html"));
}

}  // namespace
}  // namespace n640
