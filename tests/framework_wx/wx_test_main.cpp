// Test main for the window tests: starts wx with a real display when there is one, and turns
// toolkit assertions into test failures instead of a blocking dialog.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdlib>

#include "framework/wx/compact_style.h"
#include "framework/wx/toolkit_reports.h"
#include "tests/framework_wx/wx_test_env.h"

namespace n640::test {
namespace {

bool g_started = false;

}  // namespace

bool WxStarted() {
    return g_started;
}

void PumpEvents() {
    for (int round = 0; round < 50; ++round) {
        wxTheApp->ProcessPendingEvents();
        bool any = false;
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
            any = true;
        }
        if (!any && !wxTheApp->HasPendingEvents()) {
            return;
        }
    }
}

std::string SaveScreenshot(const std::string& name) {
    const char* buildDir = std::getenv("N640_TEST_BINARY_DIR");
    const wxString dir = wxString::FromUTF8(buildDir != nullptr ? buildDir : ".") + "/screenshots";
    if (!wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        return {};
    }
    PumpEvents();
    wxTheApp->Yield(true);
    const wxString path = dir + "/" + wxString::FromUTF8(name) + ".png";
    // The X server's own picture of the screen (imagemagick, no shell); the toolkit's screen
    // copy can lag behind a window just shown.
    const wxScopedCharBuffer file = path.utf8_str();
    const char* argv[] = {"import", "-window", "root", file.data(), nullptr};
    if (wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS) != 0) {
        return {};
    }
    return std::string(path.utf8_str().data());
}

}  // namespace n640::test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (!GTEST_FLAG_GET(list_tests) && std::getenv("DISPLAY") != nullptr) {
        wxApp::SetInstance(new wxApp);
        int wxArgc = 1;
        char* wxArgv[] = {argv[0], nullptr};
        n640::test::g_started = wxEntryStart(wxArgc, wxArgv);
        if (n640::test::g_started) {
            // A toolkit assertion fails the test that caused it; the toolkit's log goes to
            // standard error as in the program.
            n640::InstallToolkitReporting("framework_wx_tests", [](const std::string& assertion) {
                ADD_FAILURE() << "toolkit assertion: " << assertion;
            });
            // So does a warning or critical message of GTK.
            n640::SendToolkitWarningsTo([](const std::string& warning) {
                ADD_FAILURE() << "toolkit warning: " << warning;
            });
            wxInitAllImageHandlers();
            n640::InstallCompactStyle();
        }
    }
    const int result = RUN_ALL_TESTS();
    if (n640::test::g_started) {
        wxEntryCleanup();
    }
    return result;
}
