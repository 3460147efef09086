// End to end against the home-server emulator: RF devices and a child unit released on the
// maintenance page, the web password changed and a terminal removed on the web security page,
// then "全データ送信". The emulator must have received one release_rf per released device, in
// unit and entry order and before the settings, and must hold exactly those changes. No
// password may appear in the emulator's log lines, in a message or on the terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "pages/setup_wiz_sheet.h"
#include "res/maintenance_template.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/web_access_template.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

constexpr int kWebTab = 1;
constexpr int kMaintenanceTab = 9;
const std::string kNewPassword = "n3wPass";

class ReleaseAndWebWriteTest : public WizardTest {
protected:
    // The unit states as the child-terminal check leaves them, from the emulator's answer.
    void CheckTerminals() {
        app_.RequestTerminalRead();
        app_.ParseTerminalAnswer();
        ASSERT_TRUE(app_.IsTerminalDataValid());
        Seam(app_).ApplyTerminalState();
    }

    SettingsModelGroups StoredSettings() const {
        const std::vector<std::uint8_t> record = server_->Record();
        SettingsModelGroups stored;
        EXPECT_EQ(DecodeSettings(record.data(), record.size(), stored), 0);
        return stored;
    }
};

TEST_F(ReleaseAndWebWriteTest, ReleasesPasswordAndRemovedTerminalReachTheHomeServer) {
    StartServer();  // demo: RF sensor unit 1, power-tap unit 2, remote-control unit 3
    CheckTerminals();
    const SettingsModelGroups before = StoredSettings();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();

    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        ASSERT_TRUE(host_.ChooseTab(sheet, kWebTab));
        CPropertyPage& web = *sheet.GetPage(kWebTab);
        host_.Click(web, IDC_CHANGE_WEB_PASSWORD);
        host_.Type(web, IDC_WEB_PASSWORD, kNewPassword);
        host_.Type(web, IDC_WEB_PASSWORD_CONFIRM, kNewPassword);
        host_.Click(web, IDC_LOGIN_RESTRICTION);
        host_.CheckItem(web, IDC_LOGIN_TERMINALS, 0, true);

        ASSERT_TRUE(host_.ChooseTab(sheet, 0));
        host_.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
        ASSERT_TRUE(host_.ChooseTab(sheet, kMaintenanceTab));
        CPropertyPage& maintenance = *sheet.GetPage(kMaintenanceTab);
        for (int box : {RfCheckId(0, 3), RfCheckId(0, 1), kUnitCheckIds[2]}) {
            host_.AnswerMessageBox(IDYES);
            host_.Click(maintenance, box);
        }
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(host_.MessageBoxes().empty());
    EXPECT_EQ(host_.MessageBoxes().back().caption, LoadString(IDS_WRITE_DONE_CAPTION));

    // One release_rf per released device, in unit and entry order, before the settings.
    EXPECT_EQ(Requests("setting", 1), 1);
    std::vector<std::string> sequence;
    for (const HomeServerRequest& request : server_->RequestLog()) {
        if (request.target == "release_rf") {
            EXPECT_EQ(request.status, 200);
            EXPECT_EQ(request.requestBytes, 2u);
            sequence.push_back(request.note);
        } else if (request.target == "setting") {
            sequence.push_back("setting");
        }
        // Secrets stay out of the emulator's log lines.
        EXPECT_EQ(FormatRequest(request).find(kNewPassword), std::string::npos);
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"released unit 1 entry 2",
                                                  "released unit 1 entry 4", "setting"}));
    const ChildUnits units = server_->Units();
    for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(units[0].entryPresent[e], e != 1 && e != 3) << e;
    }

    // The record holds exactly the changes.
    const SettingsModelGroups stored = StoredSettings();
    SettingsModelGroups expected = before;
    expected.unitNames[2].registered = 0;
    expected.web.webPassword = kNewPassword;
    expected.web.loginRestricted = 1;
    expected.web.terminalId[0] = "";
    expected.web.terminalRegistered[0] = 0;
    expected.web.terminalName[0] = "";
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(stored.web.terminalName[1], Sjis("お母さんの<br>携帯"));

    // Nor on the terminal or in any message.
    EXPECT_EQ(out.find(kNewPassword), std::string::npos);
    EXPECT_EQ(err.find(kNewPassword), std::string::npos);
    for (const ShownMessageBox& box : host_.MessageBoxes()) {
        EXPECT_EQ(box.text.find(kNewPassword), std::string::npos);
    }
}

}  // namespace
}  // namespace n640::testing
