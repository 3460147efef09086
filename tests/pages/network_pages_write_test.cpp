// "全データ送信" after changes on the IP settings and router settings pages, against the
// emulator: the record the emulator keeps holds exactly what was typed, and nothing else
// changed.

#include <string>
#include <vector>

#include "pages/router_setup.h"
#include "res/net_ip_template.h"
#include "res/program_texts.h"
#include "res/resource.h"
#include "res/router_setup_template.h"
#include "tests/pages/network_page_fixture.h"

namespace n640::testing {
namespace {

class NetworkPagesWriteTest : public NetworkPageTest {
protected:
    // Presses "全データ送信" and expects the write to end the wizard with its success message.
    void SendAll(CPropertySheet& sheet) {
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    }

    void ExpectWritten(const SettingsModelGroups& expected) {
        ASSERT_FALSE(host_.MessageBoxes().empty());
        EXPECT_EQ(host_.MessageBoxes().back().caption, LoadString(IDS_WRITE_DONE_CAPTION));
        EXPECT_EQ(Requests("setting", 1), 1);
        EXPECT_EQ(Requests("read", 2), 2);  // reading and the read-back
        SettingsModelGroups written = Decoded(server_->Record());
        EXPECT_EQ(written.network, expected.network);
        EXPECT_EQ(written.web, expected.web);
        EXPECT_EQ(written, expected);
    }
};

TEST_F(NetworkPagesWriteTest, FixedAddressDnsPortAndExternalSiteReachTheHomeServer) {
    const SettingsRecordData initial = DemoSettingsData();  // fixed 192.168.1.50/24
    StartWith(initial);
    const SettingsModelGroups read = Decoded(server_->Record());
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& ip = OpenDetailedTab(sheet, kNetIpTab);
        host_.EnterAddress(ip, IDC_IP_ADDRESS, MakeIpv4(10, 20, 30, 40));
        host_.EnterAddress(ip, IDC_SUBNET_MASK, MakeIpv4(255, 255, 0, 0));
        host_.EnterAddress(ip, IDC_GATEWAY, MakeIpv4(10, 20, 0, 1));
        host_.EnterAddress(ip, IDC_DNS_PRIMARY, MakeIpv4(10, 20, 0, 53));
        host_.EnterAddress(ip, IDC_DNS_SECONDARY, MakeIpv4(9, 9, 9, 9));
        ASSERT_TRUE(host_.ChooseTab(sheet, kRouterTab));
        CPropertyPage& router = *sheet.GetPage(kRouterTab);
        host_.ReplaceText(router, IDC_PING_INTERVAL, "45");
        host_.ChooseItem(router, IDC_WEB_PORT, 1);  // "8060"
        host_.Click(router, IDC_GLOBAL_BY_SITE);
        host_.Type(router, IDC_GLOBAL_URL, "http://checkip.example.net/now");
        SendAll(sheet);
    });
    SettingsModelGroups expected = read;
    expected.network.ipAddress = MakeIpv4(10, 20, 30, 40);
    expected.network.subnetMask = MakeIpv4(255, 255, 0, 0);
    expected.network.gateway = MakeIpv4(10, 20, 0, 1);
    expected.network.dnsAuto = 0;
    expected.network.dnsPrimary = MakeIpv4(10, 20, 0, 53);
    expected.network.dnsSecondary = MakeIpv4(9, 9, 9, 9);
    expected.networkAsRead = expected.network;
    expected.web.pingInterval = 45;
    expected.web.webPort = "8060";
    expected.web.globalAddressSource = 1;
    expected.web.globalAddressUrl = "http://checkip.example.net/now";
    ExpectWritten(expected);
    // The address changed: the write knew that a read-back at the old address might fail.
    EXPECT_TRUE(app_.IsNetworkChanged());
}

TEST_F(NetworkPagesWriteTest, AHomeServerGoneToItsNewAddressCountsAsWritten) {
    // After storing the record the home server moves to the typed address, so the read-back at
    // the old one goes unanswered; with the address changed that is the expected outcome.
    HomeServerOptions options;
    options.initialRecord = BuildDemoRecord();
    options.silentAfterSetting = true;
    StartServer(options);
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& ip = OpenDetailedTab(sheet, kNetIpTab);
        host_.EnterAddress(ip, IDC_IP_ADDRESS, MakeIpv4(192, 168, 1, 80));
        SendAll(sheet);
    });
    ASSERT_FALSE(host_.MessageBoxes().empty());
    EXPECT_EQ(host_.MessageBoxes().back().caption, LoadString(IDS_WRITE_DONE_CAPTION));
    EXPECT_TRUE(app_.IsNetworkChanged());
    EXPECT_EQ(Decoded(server_->Record()).network.ipAddress, MakeIpv4(192, 168, 1, 80));
}

TEST_F(NetworkPagesWriteTest, DhcpWithAutomaticDnsAndTheMakersService) {
    SettingsRecordData initial = DemoSettingsData();
    initial.addressing.globalAddressSource = 1;
    initial.addressing.globalAddressUrl = "http://checkip.example.net/";
    StartWith(initial);
    const SettingsModelGroups read = Decoded(server_->Record());
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& ip = OpenDetailedTab(sheet, kNetIpTab);
        host_.Click(ip, IDC_IP_AUTOMATIC);
        host_.Click(ip, IDC_DNS_AUTOMATIC);
        ASSERT_TRUE(host_.ChooseTab(sheet, kRouterTab));
        host_.Click(*sheet.GetPage(kRouterTab), IDC_GLOBAL_BY_SERVICE);
        SendAll(sheet);
    });
    SettingsModelGroups expected = read;
    expected.network.dhcp = 1;  // the fixed addresses go back as they were shown
    expected.network.dnsAuto = 1;
    expected.networkAsRead = expected.network;
    expected.web.globalAddressSource = 1;
    expected.web.globalAddressUrl = CRouterSetup::MakerServiceUrl();
    ExpectWritten(expected);
}

TEST_F(NetworkPagesWriteTest, VisitingWithoutChangesWritesTheSameSettings) {
    StartWith(DemoSettingsData());
    const SettingsModelGroups read = Decoded(server_->Record());
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        OpenDetailedTab(sheet, kNetIpTab);
        ASSERT_TRUE(host_.ChooseTab(sheet, kRouterTab));
        SendAll(sheet);
    });
    ExpectWritten(read);
    EXPECT_FALSE(app_.IsNetworkChanged());
}

}  // namespace
}  // namespace n640::testing
