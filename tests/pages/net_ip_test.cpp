// The IP settings page against the home-server emulator: loading the two modes from the
// record, the radio logic, the address checks in their order, and what leaving stores.

#include "pages/net_ip.h"

#include <string>
#include <vector>

#include "res/net_ip_template.h"
#include "res/resource.h"
#include "tests/pages/network_page_fixture.h"

namespace n640::testing {
namespace {

// The tests start the emulator with a record from WithNetwork, open the IP page through
// OpenDetailedTab and drive it through host_. StateOf turns the control models into one comparable
// PageState, while ModelSnapshot shows what leaving the tab did to the model. Leaving is the step
// that stores or refuses, so it goes through LeaveExpecting, which also checks the error list.
// Address vectors share the order of kAddressIds throughout: address, mask, gateway, primary DNS,
// secondary DNS.
constexpr std::uint32_t Ip(int a, int b, int c, int d) {
    return MakeIpv4(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                    static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d));
}

// Positions carry meaning: entries 3 and 4 are the DNS controls, and AddressRules picks
// c.addresses[3] and c.addresses[4] on that basis. A reordering here has to be carried into
// kStoredAddresses, the case tables and the stored lambda.
constexpr int kAddressIds[] = {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY, IDC_DNS_PRIMARY,
                               IDC_DNS_SECONDARY};

// What the page shows: check and enabled state of the four radio buttons, enabled state and
// value of the five address controls.
struct PageState {
    // The tests fill this struct by position, so the order of the fields matters. {true, false,
    // true, false, true, false, false, none} reads as automatic address, automatic DNS, the
    // automatic DNS button enabled, and both groups of address controls disabled.
    bool ipAutomatic = false;
    bool ipManual = false;
    bool dnsAutomatic = false;
    bool dnsManual = false;
    bool dnsAutomaticEnabled = false;
    bool ipControlsEnabled = false;
    bool dnsControlsEnabled = false;
    std::vector<std::uint32_t> addresses;  // in the order of kAddressIds
    // Compares every field, the length of the address vector included, so one EXPECT_EQ covers the
    // whole page. A field added here also has to be filled in StateOf and in the positional
    // initialisers.
    bool operator==(const PageState&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when a comparison fails.
// The flags print as digits in pairs: "ip 10 dns 01" means automatic address and manual DNS.
void PrintTo(const PageState& s, std::ostream* os) {
    *os << "ip " << s.ipAutomatic << s.ipManual << " dns " << s.dnsAutomatic << s.dnsManual
        << " 1052 " << s.dnsAutomaticEnabled << " enabled " << s.ipControlsEnabled
        << s.dnsControlsEnabled << " addresses";
    for (std::uint32_t a : s.addresses) {
        *os << " " << FormatIpv4(a);
    }
}

PageState StateOf(CWnd& page) {
    // The pointer is dereferenced without a check, so an id passed here must belong to a control
    // of this page.
    const auto model = [&](int id) -> const ControlModel& { return *page.ControlModelOf(id); };
    // True only when the whole group is enabled. A group with one disabled control gives the same
    // false as a group that is wholly disabled.
    const auto allEnabled = [&](std::initializer_list<int> ids) {
        bool enabled = true;
        for (int id : ids) {
            enabled = enabled && model(id).Enabled();
        }
        return enabled;
    };
    PageState state;
    state.ipAutomatic = model(IDC_IP_AUTOMATIC).Check() == 1;
    state.ipManual = model(IDC_IP_MANUAL).Check() == 1;
    state.dnsAutomatic = model(IDC_DNS_AUTOMATIC).Check() == 1;
    state.dnsManual = model(IDC_DNS_MANUAL).Check() == 1;
    state.dnsAutomaticEnabled = model(IDC_DNS_AUTOMATIC).Enabled();
    state.ipControlsEnabled = allEnabled({IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY});
    state.dnsControlsEnabled = allEnabled({IDC_DNS_PRIMARY, IDC_DNS_SECONDARY});
    for (int id : kAddressIds) {
        state.addresses.push_back(model(id).Address());
    }
    // Both manual buttons must stay enabled in every mode, so this is checked at each reading
    // instead of being a field of PageState. EXPECT is used because ASSERT cannot return from a
    // function that has a result.
    EXPECT_TRUE(model(IDC_IP_MANUAL).Enabled());
    EXPECT_TRUE(model(IDC_DNS_MANUAL).Enabled());
    return state;
}

// The record's addressing and DNS on top of the demo settings.
SettingsRecordData WithNetwork(int dhcp, int dnsAuto) {
    SettingsRecordData data = DemoSettingsData();
    data.addressing.dhcp = dhcp;
    // The addresses are filled in whatever the modes are. With DHCP the page must show zeros for
    // address, mask and gateway although the record holds real values, and a record of zeros could
    // not prove that.
    data.addressing.ipAddress = Ip(192, 168, 10, 20);
    data.addressing.subnetMask = Ip(255, 255, 255, 0);
    data.addressing.gateway = Ip(192, 168, 10, 1);
    data.dns.dnsAuto = dnsAuto;
    data.dns.dnsPrimary = Ip(192, 168, 10, 2);
    data.dns.dnsSecondary = Ip(8, 8, 8, 8);
    // These two belong to the same settings group as the addresses. Known values here let the load
    // test notice if storing the page alters them.
    data.ntpServer = "ntp.example.org";
    data.internalClassB = 1;
    return data;
}

// The same five values that WithNetwork puts in the record; the two must change together.
const std::vector<std::uint32_t> kStoredAddresses = {Ip(192, 168, 10, 20), Ip(255, 255, 255, 0),
                                                     Ip(192, 168, 10, 1), Ip(192, 168, 10, 2),
                                                     Ip(8, 8, 8, 8)};

class NetIpTest : public NetworkPageTest {
protected:
    // Fills the controls from the front. A shorter vector leaves the later controls as they are,
    // and more than five entries would read past the end of kAddressIds.
    void EnterAddresses(CWnd& page, const std::vector<std::uint32_t>& addresses) {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            host_.EnterAddress(page, kAddressIds[i], addresses[i]);
        }
    }
};

TEST_F(NetIpTest, LoadsTheModesFromTheRecordAndStoresThemBackAsThePageShowsThem) {
    struct Case {
        const char* name;
        int dhcp;
        int dnsAuto;
        PageState shown;
        NetworkSettings stored;  // after leaving without a change (ntp and class as read)
    };
    const std::vector<std::uint32_t> none = {0, 0, 0, 0, 0};
    const std::vector<std::uint32_t> dnsOnly = {0, 0, 0, Ip(192, 168, 10, 2), Ip(8, 8, 8, 8)};
    // The vector must hold all five addresses in the order of kAddressIds, as a[0] to a[4] are
    // read without a check.
    const auto stored = [](int dhcp, std::vector<std::uint32_t> a, int dnsAuto) {
        NetworkSettings n;
        n.dhcp = dhcp;
        n.ipAddress = a[0];
        n.subnetMask = a[1];
        n.gateway = a[2];
        n.dnsAuto = dnsAuto;
        n.dnsPrimary = a[3];
        n.dnsSecondary = a[4];
        n.ntpServer = "ntp.example.org";
        n.internalClassB = 1;
        return n;
    };
    const Case cases[] = {
        {"DHCP with automatic DNS: everything automatic, the controls at 0.0.0.0",
         1, 1,
         {true, false, true, false, true, false, false, none},
         stored(1, none, 1)},
        {"DHCP with DNS by hand: the stored DNS addresses",
         1, 0,
         {true, false, false, true, true, false, true, dnsOnly},
         stored(1, dnsOnly, 0)},
        {"fixed address with automatic DNS: loads as manual DNS with the stored addresses",
         0, 1,
         {false, true, false, true, false, true, true, kStoredAddresses},
         stored(0, kStoredAddresses, 0)},
        {"fixed address with DNS by hand",
         0, 0,
         {false, true, false, true, false, true, true, kStoredAddresses},
         stored(0, kStoredAddresses, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(WithNetwork(c.dhcp, c.dnsAuto));
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CPropertyPage& page = OpenDetailedTab(sheet, kNetIpTab);
            EXPECT_EQ(StateOf(page), c.shown);
            // Taken once the page is open and before it is left, so a difference found later comes
            // from leaving.
            const ModelSnapshot before = ModelSnapshot::Of(app_);
            EXPECT_TRUE(LeaveExpecting(sheet, 0, {}));
            ModelSnapshot expected = before;
            // Only the network group may differ. Comparing whole snapshots makes a change to any
            // other group in them fail as well.
            expected.network = c.stored;
            EXPECT_EQ(ModelSnapshot::Of(app_), expected);
            // Shown again the same way from what was stored.
            ASSERT_TRUE(host_.ChooseTab(sheet, kNetIpTab));
            // The mode flags are expected unchanged on the second showing. In the third row
            // dnsAuto is now 0 instead of 1, which gives the same manual DNS state as before.
            PageState again = c.shown;
            again.addresses = {c.stored.ipAddress, c.stored.subnetMask, c.stored.gateway,
                               c.stored.dnsPrimary, c.stored.dnsSecondary};
            if (c.stored.dhcp == 1 && c.stored.dnsAuto == 1) {
                again.addresses = none;
            }
            EXPECT_EQ(StateOf(page), again);
            Quit(sheet);
        });
    }
}

TEST_F(NetIpTest, ManualAddressForcesManualDnsAndAutomaticKeepsTheTypedAddresses) {
    StartWith(WithNetwork(1, 1));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kNetIpTab);
        // One click changes both groups: DNS goes over to manual and its automatic button is
        // disabled. The addresses stay at zero, since the record's values were not loaded for the
        // automatic modes.
        host_.Click(page, IDC_IP_MANUAL);
        EXPECT_EQ(StateOf(page), (PageState{false, true, false, true, false, true, true,
                                            {0, 0, 0, 0, 0}}));
        // 1052 is disabled now: a click on it does nothing.
        host_.Click(page, IDC_DNS_AUTOMATIC);
        EXPECT_TRUE(StateOf(page).dnsManual);

        EnterAddresses(page, kStoredAddresses);
        // Going back to DHCP enables the automatic DNS button again but does not select it, so DNS
        // remains manual and its controls stay enabled until the next click.
        host_.Click(page, IDC_IP_AUTOMATIC);
        EXPECT_EQ(StateOf(page),
                  (PageState{true, false, false, true, true, false, true, kStoredAddresses}));
        // Disabling the DNS controls does not clear them; the typed values stay visible.
        host_.Click(page, IDC_DNS_AUTOMATIC);
        EXPECT_EQ(StateOf(page),
                  (PageState{true, false, true, false, true, false, false, kStoredAddresses}));
        // Addresses typed before switching to automatic are stored as typed.
        ASSERT_TRUE(LeaveExpecting(sheet, 0, {}));
        const NetworkSettings n = app_.Model().network;
        EXPECT_EQ(n.dhcp, 1);
        EXPECT_EQ(n.dnsAuto, 1);
        EXPECT_EQ(n.ipAddress, kStoredAddresses[0]);
        EXPECT_EQ(n.dnsSecondary, kStoredAddresses[4]);
        Quit(sheet);
    });
}

TEST_F(NetIpTest, AllZeroManualAddressesListTheirMessagesInOrderAndStoreNothing) {
    StartWith(WithNetwork(1, 1));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kNetIpTab);
        // Taken before the click, so the later comparison shows that neither the switch to manual
        // nor the refused leave touched the model.
        const ModelSnapshot before = ModelSnapshot::Of(app_);
        host_.Click(page, IDC_IP_MANUAL);
        // Five zero controls give only four messages, because a secondary DNS of zero is accepted
        // as not set.
        LeaveExpecting(sheet, 0,
                       {IDS_ERR_IP_ADDRESS, IDS_ERR_SUBNET_MASK, IDS_ERR_GATEWAY,
                        IDS_ERR_DNS_PRIMARY});
        EXPECT_EQ(sheet.GetActiveIndex(), kNetIpTab);
        EXPECT_EQ(ModelSnapshot::Of(app_), before);
        Quit(sheet);
    });
}

// The rules row by row: tests/app/settings_rules_test.cpp. Here, that what the page shows
// reaches them: both modes, and every message in its place in the list.
TEST_F(NetIpTest, AddressRules) {
    struct Case {
        const char* name;
        bool ipManual;  // else DHCP with DNS by hand
        std::vector<std::uint32_t> addresses;
        std::vector<int> messages;
    };
    const std::uint32_t m24 = Ip(255, 255, 255, 0);
    const std::uint32_t lanDns = Ip(192, 168, 1, 1);
    const Case cases[] = {
        {"home LAN /24", true, {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), lanDns, 0}, {}},
        {"everything at once, in order", true,
         {Ip(127, 0, 0, 1), Ip(255, 0, 255, 0), 0, Ip(239, 1, 1, 1), Ip(240, 0, 0, 1)},
         {IDS_ERR_IP_ADDRESS, IDS_ERR_SUBNET_MASK, IDS_ERR_GATEWAY, IDS_ERR_DNS_PRIMARY,
          IDS_ERR_DNS_SECONDARY}},
        {"network address and a gateway outside", true,
         {Ip(10, 0, 0, 0), m24, Ip(10, 0, 1, 1), lanDns, 0}, {IDS_ERR_IP_ADDRESS, IDS_ERR_GATEWAY}},
        {"DHCP: the address controls are not checked", false,
         {0, 0, 0, Ip(192, 168, 1, 1), 0}, {}},
        {"DHCP: DNS by hand still checked", false,
         {0, 0, 0, Ip(127, 0, 0, 1), Ip(224, 0, 0, 1)},
         {IDS_ERR_DNS_PRIMARY, IDS_ERR_DNS_SECONDARY}},
    };
    StartWith(WithNetwork(1, 0));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kNetIpTab);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            host_.Click(page, c.ipManual ? IDC_IP_MANUAL : IDC_IP_AUTOMATIC);
            // Only DHCP needs this click, as a manual address already forces manual DNS.
            if (!c.ipManual) {
                host_.Click(page, IDC_DNS_MANUAL);
            }
            if (c.ipManual) {
                EnterAddresses(page, c.addresses);
            } else {
                // The first three entries of a DHCP row are never entered, because those controls
                // are disabled.
                host_.EnterAddress(page, IDC_DNS_PRIMARY, c.addresses[3]);
                host_.EnterAddress(page, IDC_DNS_SECONDARY, c.addresses[4]);
            }
            // After a refusal the page is still showing and the next row can go on; after a
            // successful leave it has to be chosen again.
            if (LeaveExpecting(sheet, 0, c.messages)) {
                ASSERT_TRUE(host_.ChooseTab(sheet, kNetIpTab));
            }
        }
        Quit(sheet);
    });
}

TEST_F(NetIpTest, TooltipsAndTheirWidth) {
    StartWith(WithNetwork(1, 1));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kNetIpTab);
        const std::pair<int, int> tips[] = {
            {IDC_IP_AUTOMATIC, IDS_TIP_IP_DHCP},      {IDC_IP_MANUAL, IDS_TIP_IP_MANUAL},
            {IDC_IP_ADDRESS, IDS_TIP_IP_ADDRESS},     {IDC_SUBNET_MASK, IDS_TIP_SUBNET_MASK},
            {IDC_GATEWAY, IDS_TIP_GATEWAY},           {IDC_DNS_AUTOMATIC, IDS_TIP_DNS_AUTO},
            {IDC_DNS_MANUAL, IDS_TIP_DNS_MANUAL},     {IDC_DNS_PRIMARY, IDS_TIP_DNS_PRIMARY},
            {IDC_DNS_SECONDARY, IDS_TIP_DNS_SECONDARY},
        };
        for (const auto& [control, text] : tips) {
            EXPECT_EQ(page.ControlModelOf(control)->TooltipText(), LoadString(text)) << control;
        }
        host_.MouseMove(page, IDC_IP_ADDRESS);
        EXPECT_EQ(page.Tooltips().maxWidth, 420);
        // The page's texts are CP932, so the literal is converted before the comparison.
        EXPECT_EQ(page.TabText(), Sjis("Ｉ Ｐ設定"));
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
