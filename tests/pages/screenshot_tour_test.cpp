// A tour of the wizard in real windows against the emulator with the demo settings, as a user
// meets it: the search dialog, the child-terminal check, every tab of the sheet (the TOP page's
// "高度な設定" adds the five optional tabs) and the error list that an incomplete mail server
// page shows when it is left. Each window is pictured on its own: under <build>/screenshots/tour,
// or in the folder N640_SCREENSHOT_DIR names (scripts/screenshots: docs/images). Nothing leaves
// loopback: the search probes 127.0.0.3 (where nothing answers, so the search dialog stays up
// for its seven seconds) and then 127.0.0.2, where the emulator answers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_environment.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/framework.h"
#include "framework/user_input.h"
#include "pages/setup_wiz_sheet.h"
#include "res/qr_cord_template.h"
#include "res/rcv_svr_template.h"
#include "res/resources.h"
#include "sim/home_server_emulator.h"
#include "tests/support/window_test.h"
#include "tests/support/scripted_startup.h"
#include "tests/support/wizard_builders.h"
#include "tests/support/free_port.h"
#include "tests/support/wait_for.h"
#include "tests/support/wiz_app_seam.h"

namespace n640::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kMailServerTab = 4;
const char* const kTabPictures[] = {"tab01-top",        "tab02-web-security", "tab03-devices",
                                    "tab04-mail-send",  "tab05-mail-server",  "tab06-ip",
                                    "tab07-router",     "tab08-advanced-ip",  "tab09-time",
                                    "tab10-maintenance"};

fs::path PictureFolder() {
    if (const char* chosen = std::getenv("N640_SCREENSHOT_DIR"); chosen != nullptr) {
        return chosen;
    }
    const char* build = std::getenv("N640_TEST_BINARY_DIR");
    return fs::path(build != nullptr ? build : ".") / "screenshots" / "tour";
}

// The window titled `title` alone, as <folder>/<name>.png; the path, or empty on failure.
std::string PictureOf(const std::string& title, const std::string& name) {
    std::optional<ShownWindow> window;
    if (!WaitFor([&] { return (window = FindShown(title)).has_value(); }, seconds(30))) {
        return {};
    }
    std::error_code error;
    fs::create_directories(PictureFolder(), error);
    const std::string path = (PictureFolder() / (name + ".png")).string();
    return RunProgram({"import", "-window", window->id, path}) ? path : std::string();
}

class ScreenshotTour : public WindowTest {
protected:
    ScreenshotTour() : WindowTest(ProgramResources()) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        server_ = std::make_unique<HomeServerEmulator>(DemoServerOptions());
        const HomeServerPorts ports = server_->Start();

        AppEnvironment environment =
            LoopbackEnvironment(kDemoLoopbackAddress, ports.udp, ports.http);
        environment.interfaceSource = [] {
            Ipv4InterfaceTable table;
            table.status = Ipv4InterfaceTable::Status::Ok;
            table.rows.push_back({MakeIpv4(127, 0, 0, 3), 0xFFFFFFFF, "lo"});  // silent
            table.rows.push_back({kDemoLoopbackAddress, 0xFFFFFFFF, "lo"});
            return table;
        };
        environment.lockFolder = dir_.Path();
        app_.SetEnvironment(environment);
        app_.m_pszHelpFilePath = WriteHelpPage(dir_.Path());
        app_.SetSheetFactory(MakeWizardSheet);
    }
    // Runs `step` on the user-interface thread after `delay` and waits until it has run.
    static void Later(milliseconds delay, const std::function<void()>& step) {
        std::this_thread::sleep_for(delay);
        OnUiThread(step, seconds(30));
    }

    TempDir dir_;
    std::unique_ptr<HomeServerEmulator> server_;
    CKrmSetupWizApp app_;
};

TEST_F(ScreenshotTour, EveryWindowOfTheWizardIsPictured) {
    std::vector<std::string> pictures;
    std::atomic<bool> sheetOpen{false};
    // The pointer out of the way: a tooltip would cover part of a picture.
    RunProgram({"xdotool", "mousemove", "0", "0"});
    std::thread user([&] {
        std::this_thread::sleep_for(seconds(2));
        pictures.push_back(PictureOf("ホームサーバー探索中･･･", "search"));
        if (!WaitFor([] { return FindShown("端末確認中・・・").has_value(); }, seconds(30))) {
            return;
        }
        std::this_thread::sleep_for(seconds(2));
        pictures.push_back(PictureOf("端末確認中・・・", "check"));
        if (!WaitFor([] { return FindShown("N640設定").has_value(); }, seconds(30))) {
            return;
        }
        sheetOpen = true;
        std::this_thread::sleep_for(milliseconds(1500));  // the TOP page reads and paints
        pictures.push_back(PictureOf("N640設定", kTabPictures[0]));
        Later(milliseconds(0), [&] {
            input::Clicked(*Seam(app_).sheet->GetPage(0), IDC_ADVANCED_SETTINGS);
        });
        for (int tab = 1; tab < 10; ++tab) {
            Later(milliseconds(100), [&] { input::TabChosen(*Seam(app_).sheet, tab); });
            // A page's first showing builds its controls; the picture waits for the drawing.
            std::this_thread::sleep_for(milliseconds(1500));
            pictures.push_back(PictureOf("N640設定", kTabPictures[tab]));
        }

        // The mail server page left with its provider settings emptied: the error list.
        Later(milliseconds(100), [&] {
            CPropertySheet& sheet = *Seam(app_).sheet;
            input::TabChosen(sheet, kMailServerTab);
            CPropertyPage& page = *sheet.GetPage(kMailServerTab);
            input::Clicked(page, IDC_PROVIDER_ROUTE);
            for (int id : {IDC_SENDER_ADDRESS, IDC_SMTP_SERVER, IDC_SMTP_PORT}) {
                input::TextEdited(page, id, "", 0, 0);
            }
        });
        PostToUiThread([this] { input::TabChosen(*Seam(app_).sheet, kMailServerTab + 1); });
        std::this_thread::sleep_for(milliseconds(700));
        pictures.push_back(PictureOf("エラーが発生しました！！", "error-list"));
        if (const std::optional<ShownWindow> box = FindShown("エラーが発生しました！！")) {
            PressKeyIn(*box, "Return");
        }
        WaitFor([] { return !FindShown("エラーが発生しました！！").has_value(); }, seconds(10));

        Later(milliseconds(100), [&] {
            Seam(app_).readFailed = true;  // closes without the quit question
            input::SheetButton(*Seam(app_).sheet, IDCANCEL);
        });
    });
    app_.Run();
    user.join();

    ASSERT_TRUE(sheetOpen);
    ASSERT_EQ(pictures.size(), 13u);
    for (const std::string& picture : pictures) {
        EXPECT_FALSE(picture.empty());
    }
    std::cout << "pictures in " << PictureFolder().string() << "\n";
}

}  // namespace
}  // namespace n640::testing
