// The device settings page ("機器設定") and the sensor mail timing dialog as real windows (wx
// backend) against the emulator on 127.0.0.2: pictures of both, and half-width katakana typed
// with real keys (xdotool, through the X server) into a name combo that end up full-width on
// the screen, in the model and, after "全データ送信", in the emulator's record. Every wait is
// bounded; a step that fails closes the sheet without a question.

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/window.h>

#include <atomic>
#include <chrono>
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
#include "framework/wx/wx_ui_host.h"
#include "pages/child_name.h"
#include "pages/setup_wiz_sheet.h"
#include "record/record_codec.h"
#include "res/child_name_template.h"
#include "res/resources.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/sjis.h"
#include "tests/support/wait_for.h"
#include "tests/support/window_test.h"
#include "tests/support/wiz_app_seam.h"
#include "tests/support/wizard_builders.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The shown combo box (in any top-level window) whose text is `utf8`.
wxComboBox* FindCombo(const wxString& value) {
    std::function<wxComboBox*(wxWindow*)> search = [&](wxWindow* window) -> wxComboBox* {
        auto* combo = dynamic_cast<wxComboBox*>(window);
        if (combo != nullptr && combo->IsShownOnScreen() && combo->GetValue() == value) {
            return combo;
        }
        for (wxWindow* child : window->GetChildren()) {
            if (wxComboBox* found = search(child)) {
                return found;
            }
        }
        return nullptr;
    };
    for (wxWindow* window : wxTopLevelWindows) {
        if (wxComboBox* found = search(window)) {
            return found;
        }
    }
    return nullptr;
}

CPropertySheet* OpenSheet() {
    for (CWnd* window : OpenWindows()) {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(window)) {
            return sheet;
        }
    }
    return nullptr;
}

// Real message boxes: "設定完了" is found on the screen and answered with a key.
class DevicePageWindowTest : public WindowTest {
protected:
    DevicePageWindowTest() : WindowTest(ProgramResources()) {}

    wxComboBox* focused_ = nullptr;  // the name combo typed into (user-interface thread only)
};

TEST_F(DevicePageWindowTest, TypedHalfWidthKanaBecomeFullWidthAndReachTheHomeServer) {
    HomeServerOptions options = DemoServerOptions();
    options.units = kDemoUnits;
    HomeServerEmulator server(options);
    const HomeServerPorts ports = server.Start();

    CKrmSetupWizApp app;
    app.SetEnvironment(LoopbackEnvironment(kDemoLoopbackAddress, ports.udp, ports.http));
    Seam(app).homeServerAddress = kDemoLoopbackAddress;
    app.Model().unitState = UnitStatesOf(server.Units());
    app.SetSheetFactory(MakeWizardSheet);

    std::string shownName;  // CP932, the page's model of the combo after the timer
    wxString widgetName;    // what the widget shows
    std::string pagePicture;
    std::string dialogPicture;
    std::atomic<bool> written{false};
    std::thread user([&] {
        const auto closeSheet = [&] {
            OnUiThread([&] {
                for (CWnd* window : OpenWindows()) {  // a dialog still open over the sheet
                    auto* dialog = dynamic_cast<CDialog*>(window);
                    if (dialog != nullptr && dynamic_cast<CPropertyPage*>(window) == nullptr &&
                        dialog->IsModalRunning()) {
                        dialog->EndDialog(IDCANCEL);
                    }
                }
                Seam(app).readFailed = true;  // closes without the question
                if (CPropertySheet* sheet = OpenSheet()) {
                    sheet->PostMessage(WM_CLOSE);
                }
            });
        };
        CPropertySheet* sheet = nullptr;
        if (!WaitFor([&] { return FindShown("N640設定").has_value(); }, seconds(20)) ||
            !OnUiThread([&] {
                sheet = OpenSheet();
                if (sheet != nullptr) {
                    input::TabChosen(*sheet, 2);
                }
            }) ||
            sheet == nullptr) {
            ADD_FAILURE() << "no sheet: " << WindowTitles();
            closeSheet();
            return;
        }
        std::this_thread::sleep_for(milliseconds(500));  // painted

        // Appliance 2 of the power-tap unit: click into it, select all, type ｶﾞｽ. xdotool
        // types a character missing from the keyboard map by remapping a spare key for it; a
        // key event that reaches the toolkit after the map was put back is lost, so the typing
        // is tried again (at most three times) when the name did not come out whole.
        const std::string expected = Sjis("ガス");
        const auto readName = [&] {
            OnUiThread([&] {
                auto* page = dynamic_cast<CChildName*>(sheet->GetPage(2));
                shownName = page->ControlModelOf(kDeviceUnitControls[1].nameCombo[1])->Text();
                widgetName = focused_ != nullptr ? focused_->GetValue() : wxString();
            });
            return shownName == expected && widgetName == wxString::FromUTF8("ガス");
        };
        for (int attempt = 0; attempt < 3 && !readName(); ++attempt) {
            wxPoint point;
            OnUiThread([&] {
                if (focused_ == nullptr) {
                    focused_ = FindCombo(wxString::FromUTF8("テレビ大"));
                }
                if (focused_ != nullptr) {
                    const wxRect rect = focused_->GetScreenRect();
                    point = wxPoint(rect.x + 20, rect.y + rect.height / 2);
                }
            });
            if (point == wxPoint() ||
                !RunProgram({"xdotool", "mousemove", "--sync", std::to_string(point.x),
                             std::to_string(point.y), "click", "1"}) ||
                !RunProgram({"xdotool", "key", "ctrl+a"}) ||
                !RunProgram({"xdotool", "type", "--delay", "60", "ｶﾞｽ"})) {
                break;
            }
            WaitFor(readName, seconds(2));
        }
        pagePicture = SaveScreenshot("device-page");

        // The dialog of appliance 1 of the sensor unit, then Escape.
        PostToUiThread([&] {
            auto* page = dynamic_cast<CChildName*>(sheet->GetPage(2));
            input::Clicked(*page, kDeviceUnitControls[0].mailButton[0]);
        });
        std::optional<ShownWindow> dialog;
        WaitFor([&] { return (dialog = FindShown("センサー メール送信設定")).has_value(); },
                seconds(10));
        if (!dialog) {
            ADD_FAILURE() << "no dialog: " << WindowTitles();
            closeSheet();
            return;
        }
        std::this_thread::sleep_for(milliseconds(500));
        dialogPicture = SaveScreenshot("mail-send-time-dialog");
        PressKeyIn(*dialog, "Escape");
        if (!WaitFor([&] { return !FindShown("センサー メール送信設定").has_value(); },
                     seconds(10))) {
            ADD_FAILURE() << "Escape did not close the dialog: " << WindowTitles();
            closeSheet();
            return;
        }

        // "全データ送信", then OK in "設定完了".
        PostToUiThread([&] { input::SheetButton(*sheet, IDOK); });
        std::optional<ShownWindow> done;
        WaitFor([&] { return (done = FindShown("設定完了")).has_value(); }, seconds(20));
        if (!done) {
            ADD_FAILURE() << "no 設定完了: " << WindowTitles();
            closeSheet();
            return;
        }
        written = true;
        PressKeyIn(*done, "Return");
    });
    Seam(app).RunSheet();
    user.join();

    EXPECT_EQ(shownName, Sjis("ガス"));
    EXPECT_EQ(widgetName, wxString::FromUTF8("ガス"));
    EXPECT_FALSE(pagePicture.empty());
    EXPECT_FALSE(dialogPicture.empty());
    ASSERT_TRUE(written);
    SettingsRecordData record;
    const std::vector<std::uint8_t> bytes = server.Record();
    ASSERT_EQ(DecodeRecord(bytes.data(), bytes.size(), record), 0);
    EXPECT_EQ(record.entryName[1][1], Sjis("ガス"));
    EXPECT_EQ(record.entryName[2][4], "");  // the absent entry of the remote-control unit
    server.Stop();
}

}  // namespace
}  // namespace n640::testing
