// The search dialog as a real window (wx backend) against a silent emulator on 127.0.0.2:
// its texts as the user sees them. The dialog is closed with its button after a picture.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/app_environment.h"
#include "app/dlg_prog.h"
#include "framework/framework.h"
#include "framework/user_input.h"
#include "res/dlg_prog_template.h"
#include "res/resources.h"
#include "res/string_table.h"
#include "sim/home_server_emulator.h"
#include "tests/support/window_test.h"
#include "tests/support/wizard_builders.h"

namespace n640::testing {
namespace {

class StartUpWindowTest : public WindowTest {
protected:
    StartUpWindowTest() : WindowTest(ProgramResources()) {}
};

TEST_F(StartUpWindowTest, SearchDialogShowsItsTextsUntilCancelled) {
    HomeServerOptions options = DemoServerOptions();
    options.silentDiscovery = true;
    HomeServerEmulator server(options);
    const HomeServerPorts ports = server.Start();
    const AppEnvironment environment =
        LoopbackEnvironment(kDemoLoopbackAddress, ports.udp, ports.http);

    CDlgProg search(environment.interfaceSource, environment.discovery);
    std::string line2;
    std::string picture;
    // A second on screen (four ticks), then a picture and the button, on the UI thread.
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        PostToUiThread([&] {
            line2 = search.GetDlgItem(IDC_PROG_LINE2)->GetWindowText();
            picture = SaveScreenshot("search-dialog");
            input::Clicked(search, IDC_PROG_BUTTON);
        });
    });
    search.DoModal();
    user.join();

    EXPECT_EQ(line2, LoadString(IDS_SEARCHING_HOME_SERVER));
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(search.GetFoundAddress(), 0u);
    EXPECT_FALSE(search.IsSearching());
}

}  // namespace
}  // namespace n640::testing
