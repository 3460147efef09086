// The advanced IP and time pages end to end: what the user types goes through "全データ送信"
// into the emulator's record. A change of the internal address class is written without the
// read-back, as the home server moves its internal network at once.

#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "res/dynamic_dns_template.h"
#include "res/net_ntp_template.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/pages/advanced_pages_support.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

// Compares the server's whole decoded record with the demo record plus the edits, so a field
// changed by mistake fails the test just as a missing one does. Each case restarts the emulator,
// types on two of the added tabs, presses OK and checks the requests, the message box and then the
// record. The tabs are there once the advanced settings button on the first page has been clicked,
// so that click comes before a tab is chosen. Decode reports a record it cannot read as a test
// failure and still returns the groups.
SettingsModelGroups Decode(const std::vector<std::uint8_t>& record) {
    SettingsModelGroups groups;
    EXPECT_EQ(DecodeSettings(record.data(), record.size(), groups), 0);
    return groups;
}

class AdvancedPagesWriteTest : public WizardTest {};

TEST_F(AdvancedPagesWriteTest, TypedSettingsReachTheHomeServersRecord) {
    struct Case {
        const char* name;
        bool changeClass;
    };
    const Case cases[] = {{"same internal class: verified", false},
                          {"class B: written without read-back", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share host_, which keeps its message boxes, so the check below counts from
        // here.
        const std::size_t boxes = host_.MessageBoxes().size();
        Seam(app_).writeDone = false;  // a new run of the wizard
        StartServer();
        SettingsModelGroups expected = Decode(BuildDemoRecord());
        // The demo record has to start at 0, or clicking class B would change nothing and the two
        // cases would not differ.
        ASSERT_EQ(expected.network.internalClassB, 0);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            host_.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
            ASSERT_TRUE(host_.ChooseTab(sheet, kDynamicDnsTab));
            CPropertyPage& ddns = *sheet.GetPage(kDynamicDnsTab);
            host_.Click(ddns, IDC_DDNS_DYNDNS);
            host_.Type(ddns, IDC_DDNS_HOST, Sjis("ｍｙｈｏｍｅ.example.org"));
            host_.Type(ddns, IDC_DDNS_USER, "n640user");
            host_.Type(ddns, IDC_DDNS_PASSWORD, "S3cret!");
            if (c.changeClass) {
                host_.Click(ddns, IDC_INTERNAL_CLASS_B);
            }
            ASSERT_TRUE(host_.ChooseTab(sheet, kNetNtpTab));
            host_.ReplaceText(*sheet.GetPage(kNetNtpTab), IDC_NTP_SERVER, "time.example.net");
            host_.PressButton(sheet, IDOK);
            EXPECT_TRUE(sheet.IsEndRequested());
        });
        EXPECT_EQ(Requests("setting", 1), 1);
        // One read loads the settings; the second is the read-back after the write, which the
        // class B case leaves out.
        EXPECT_EQ(Requests("read", c.changeClass ? 1 : 2), c.changeClass ? 1 : 2);
        ASSERT_EQ(host_.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(host_.MessageBoxes().back().caption, LoadString(IDS_WRITE_DONE_CAPTION));

        expected.ddns.mode = 1;
        // The full-width letters typed above arrive as their half-width forms.
        expected.ddns.hostName = "myhome.example.org";
        expected.ddns.userName = "n640user";
        expected.ddns.password = "S3cret!";
        expected.ddns.updateUrl.clear();
        expected.network.ntpServer = "time.example.net";
        expected.network.internalClassB = c.changeClass ? 1 : 0;
        expected.networkAsRead = expected.network;
        expected.internalClassAsRead = expected.network.internalClassB;
        EXPECT_EQ(Decode(server_->Record()), expected);
    }
}

}  // namespace
}  // namespace n640::testing
