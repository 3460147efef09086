// The demo's wizard in real windows (wx backend) toured as a user would: search and check
// against the demo's home server on 127.0.0.2, both check boxes of the TOP page so that every
// tab is there, every tab shown in turn, the sensor mail dialog of the device page opened and
// closed, and "終　了" answered Yes. GTK must log no warning or critical message on the way
// (the test main turns each one into a failure, as it does toolkit assertions). Every wait is
// bounded.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/krm_setup_wiz_app.h"
#include "framework/all.h"
#include "framework/framework.h"
#include "framework/user_input.h"
#include "framework/wx/wx_ui_host.h"
#include "main/demo_server.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/text_encoding.h"
#include "res/child_name_template.h"
#include "res/qr_cord_template.h"
#include "res/resources.h"
#include "tests/support/free_port.h"
#include "tests/support/wait_for.h"
#include "tests/support/window_test.h"
#include "tests/support/wiz_app_seam.h"
#include "tests/support/wizard_builders.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Polls `condition` on the UI thread until it holds (up to `limit`).
bool WaitOnUiThread(const std::function<bool()>& condition, milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        bool holds = false;
        if (OnUiThread([&] { holds = condition(); }, milliseconds(2000)) && holds) {
            return true;
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
}

// A push button of `page` whose text is `text` and that is enabled, or 0.
int EnabledButton(CWnd& page, const std::string& text) {
    for (const ControlModel* model : page.ControlModels()) {
        if (model->Kind() == ControlKind::PushButton && model->Text() == text && model->Enabled()) {
            return model->Id();
        }
    }
    return 0;
}

TEST(SheetTourWindowTest, EveryTabAndTheMailDialogShowWithoutToolkitWarnings) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    TempDir runtime;
    const ScopedEnvironment lockFolder({{"XDG_RUNTIME_DIR", runtime.Path().string()}});
    DemoServer demo;
    WxUiHost host;
    std::vector<std::string> boxes;
    host.SetMessageBoxRunner([&boxes](wxWindow*, const MessageBoxRequest& request) {
        boxes.push_back(std::string(request.text.utf8_str().data()));
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    });
    SetUiHost(&host);
    SetResourceProvider(&ProgramResources());

    CKrmSetupWizApp app;
    app.SetEnvironment(demo.Environment());
    app.SetSheetFactory(MakeWizardSheet);
    std::atomic<int> tabsShown{0};
    std::atomic<int> tabCount{0};
    std::atomic<bool> mailDialogShown{false};
    std::atomic<bool> finished{false};
    std::thread user([&] {
        // The search takes a tick, the check passes at its sixteenth tick of 500 ms.
        if (!WaitOnUiThread(
                [&] {
                    return Seam(app).sheet != nullptr &&
                           host.SheetViewOf(*Seam(app).sheet) != nullptr;
                },
                seconds(40))) {
            return;
        }
        CPropertySheet& sheet = *Seam(app).sheet;
        OnUiThread([&] {
            CPropertyPage* top = sheet.GetPage(0);
            input::Clicked(*top, IDC_DETAILED_SETTINGS);
            input::Clicked(*top, IDC_ADVANCED_SETTINGS);
        });
        int pages = 0;
        OnUiThread([&] { pages = sheet.GetPageCount(); });
        tabCount = pages;
        for (int index = 0; index < pages; ++index) {
            bool shown = false;
            OnUiThread([&] { shown = input::TabChosen(sheet, index) || index == 0; });
            // Time for the toolkit to lay the page out and paint it.
            std::this_thread::sleep_for(milliseconds(300));
            OnUiThread([] {});
            tabsShown += shown ? 1 : 0;
        }
        // The device page's first enabled "メール設定" opens the sensor mail dialog.
        CWnd* devicePage = nullptr;
        int mailButton = 0;
        OnUiThread([&] {
            for (int index = 0; index < sheet.GetPageCount(); ++index) {
                CPropertyPage* page = sheet.GetPage(index);
                const DialogTemplate* tmpl = page->WindowTemplate();
                if (tmpl != nullptr && tmpl->id == IDD_CHILD_NAME &&
                    input::TabChosen(sheet, index)) {
                    devicePage = page;
                    mailButton = EnabledButton(*page, Utf8ToCp932("メール設定"));
                }
            }
        });
        if (devicePage != nullptr && mailButton != 0) {
            PostToUiThread([&] { input::Clicked(*devicePage, mailButton); });
            CWnd* dialog = nullptr;
            if (WaitOnUiThread(
                    [&] {
                        dialog = ActiveModalWindow();
                        return dialog != nullptr && dialog != &sheet;
                    },
                    seconds(10))) {
                mailDialogShown = true;
                std::this_thread::sleep_for(milliseconds(300));
                OnUiThread([&] { input::CloseBox(*dialog); });
                WaitOnUiThread([&] { return ActiveModalWindow() == &sheet; }, seconds(10));
            }
        }
        OnUiThread([&] { input::SheetButton(sheet, IDCANCEL); });
        // A window left open would keep the program running: end the test instead of waiting.
        if (!WaitFor([&] { return finished.load(); }, seconds(30))) {
            std::fputs("the wizard did not end after \"終　了\"\n", stderr);
            std::abort();
        }
    });
    app.Run();
    finished = true;
    user.join();
    SetResourceProvider(nullptr);
    SetUiHost(nullptr);

    EXPECT_EQ(tabCount.load(), 10) << "the five tabs and the five the check boxes add";
    EXPECT_EQ(tabsShown.load(), tabCount.load());
    EXPECT_TRUE(mailDialogShown.load());
    // The quit question last (the test's executable has no help page beside it, so the
    // start-up may have said so first).
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "終了してよろしいでしょうか？");
}

}  // namespace
}  // namespace n640::testing
