// The test main of every window test program (tests/support/window_test.h): starts wx when
// there is a display, so that tests can open real windows; without one they skip. A toolkit
// assertion, and a warning or critical message of GTK, fails the test that caused it.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>

#include "framework/wx/compact_style.h"
#include "framework/wx/toolkit_reports.h"
#include "tests/support/window_test.h"

namespace n640::testing {
namespace {

bool g_started = false;

}  // namespace

bool GuiStarted() {
    return g_started;
}

}  // namespace n640::testing

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (!GTEST_FLAG_GET(list_tests) && std::getenv("DISPLAY") != nullptr) {
        wxApp::SetInstance(new wxApp);
        int wxArgc = 1;
        char* wxArgv[] = {argv[0], nullptr};
        n640::testing::g_started = wxEntryStart(wxArgc, wxArgv);
        if (n640::testing::g_started) {
            // The toolkit's log goes to standard error as in the program, under the test
            // program's name.
            const std::string program = std::filesystem::path(argv[0]).filename().string();
            n640::InstallToolkitReporting(program, [](const std::string& assertion) {
                ADD_FAILURE() << "toolkit assertion: " << assertion;
            });
            n640::SendToolkitWarningsTo([](const std::string& warning) {
                ADD_FAILURE() << "toolkit warning: " << warning;
            });
            n640::InstallCompactStyle();
        }
    }
    const int result = RUN_ALL_TESTS();
    if (n640::testing::g_started) {
        wxEntryCleanup();
    }
    return result;
}
