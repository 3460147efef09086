// The web security page and the maintenance page as real windows (wx backend) against the
// emulator on 127.0.0.2, with the demo settings: a picture of each page in the states a user
// meets (password change and login restriction on; units of every kind) is saved under
// <build>/screenshots/. The sheet is then closed without a question.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/app_environment.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/framework.h"
#include "framework/user_input.h"
#include "pages/setup_wiz_sheet.h"
#include "res/qr_cord_template.h"
#include "res/web_access_template.h"
#include "sim/home_server_emulator.h"
#include "tests/support/wizard_window_test.h"

namespace n640::testing {
namespace {

constexpr int kWebTab = 1;
constexpr int kMaintenanceTab = 9;

class PagesWindowTest : public WizardWindowTest {
protected:
    void SetUp() override {
        WizardWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        StartServer();
        app_.RequestTerminalRead();
        app_.ParseTerminalAnswer();
        Seam(app_).ApplyTerminalState();
    }

    // Runs `step` on the user-interface thread after `delay` of real time (the window needs
    // it to be drawn), and waits until it has run.
    void Later(std::chrono::milliseconds delay, const std::function<void()>& step) {
        std::this_thread::sleep_for(delay);
        OnUiThread(
            [&] {
                if (Sheet() != nullptr) {  // the sheet is shown
                    step();
                }
            },
            std::chrono::seconds(30));
    }
};

TEST_F(PagesWindowTest, WebSecurityAndMaintenancePagesAreShownWhole) {
    using std::chrono::milliseconds;
    std::string webPicture;
    std::string maintenancePicture;
    bool webCurrent = false;
    bool maintenanceCurrent = false;
    std::thread user([&] {
        Later(milliseconds(1500), [&] {
            CPropertySheet& sheet = *Sheet();
            input::TabChosen(sheet, kWebTab);
            CPropertyPage& web = *sheet.GetPage(kWebTab);
            input::Clicked(web, IDC_CHANGE_WEB_PASSWORD);
            input::TextEdited(web, IDC_WEB_PASSWORD, "secret1", 7, 7);
            input::TextEdited(web, IDC_WEB_PASSWORD_CONFIRM, "secret1", 7, 7);
            input::Clicked(web, IDC_LOGIN_RESTRICTION);
            input::ItemCheckChanged(web, IDC_LOGIN_TERMINALS, 0, true);
            webCurrent = sheet.GetActiveIndex() == kWebTab;
        });
        Later(milliseconds(700), [&] { webPicture = SaveScreenshot("pages_web_security"); });
        Later(milliseconds(100), [&] {
            CPropertySheet& sheet = *Sheet();
            input::TabChosen(sheet, 0);
            input::Clicked(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
            input::TabChosen(sheet, kMaintenanceTab);
            maintenanceCurrent = sheet.GetActiveIndex() == kMaintenanceTab;
        });
        Later(milliseconds(700), [&] { maintenancePicture = SaveScreenshot("pages_maintenance"); });
        Later(milliseconds(100), [&] {
            Seam(app_).readFailed = true;  // closes without the quit question
            input::SheetButton(*Sheet(), IDCANCEL);
        });
    });
    Seam(app_).RunSheet();
    user.join();

    EXPECT_TRUE(webCurrent);
    EXPECT_TRUE(maintenanceCurrent);
    EXPECT_FALSE(webPicture.empty());
    EXPECT_FALSE(maintenancePicture.empty());
    std::cout << "screenshots: " << webPicture << " " << maintenancePicture << "\n";
}

}  // namespace
}  // namespace n640::testing
