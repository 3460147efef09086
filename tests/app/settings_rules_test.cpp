// The input rules of the settings pages as pure functions: the string numbers each returns, in
// order, for the model as the pages fill it. The pages' own tests keep how the controls reach
// these functions and what is shown.

#include "app/settings_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ipv4_address.h"
#include "res/resource.h"

namespace n640::testing {
namespace {

// Takes plain ints so that the tables below can write addresses in dotted order without casts. The
// arguments must be 0 to 255, because the narrowing keeps only the low eight bits.
constexpr std::uint32_t Ip(int a, int b, int c, int d) {
    return MakeIpv4(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                    static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d));
}

TEST(SettingsRulesTest, AddressHelpers) {
    // A usable mask is an unbroken run of ones from the top bit, followed by at least one zero.
    // These take in both ends of the range, from a single one (/1) to 31 of them (/31).
    EXPECT_TRUE(IsUsableMask(Ip(255, 255, 255, 0)));
    EXPECT_TRUE(IsUsableMask(Ip(128, 0, 0, 0)));
    EXPECT_TRUE(IsUsableMask(Ip(255, 255, 255, 254)));
    // No ones at all and no zeros at all are both refused, then a mask with a gap and one that
    // does not begin at the top bit.
    EXPECT_FALSE(IsUsableMask(0));
    EXPECT_FALSE(IsUsableMask(Ip(255, 255, 255, 255)));
    EXPECT_FALSE(IsUsableMask(Ip(255, 0, 255, 0)));
    EXPECT_FALSE(IsUsableMask(Ip(0, 255, 255, 255)));

    // Reserved here means a first octet of 0, of 127, or of 224 and above. The rest of the address
    // does not matter.
    EXPECT_TRUE(IsReservedAddress(0));
    EXPECT_TRUE(IsReservedAddress(Ip(0, 1, 2, 3)));
    EXPECT_TRUE(IsReservedAddress(Ip(127, 0, 0, 1)));
    EXPECT_TRUE(IsReservedAddress(Ip(224, 0, 0, 1)));
    EXPECT_TRUE(IsReservedAddress(Ip(255, 255, 255, 255)));
    // The addresses next to those ranges on either side must pass: 1 after 0, 126 and 128 around
    // 127, and 223 before 224.
    EXPECT_FALSE(IsReservedAddress(Ip(1, 0, 0, 0)));
    EXPECT_FALSE(IsReservedAddress(Ip(126, 255, 255, 255)));
    EXPECT_FALSE(IsReservedAddress(Ip(128, 0, 0, 0)));
    EXPECT_FALSE(IsReservedAddress(Ip(223, 255, 255, 255)));

    const std::uint32_t m24 = Ip(255, 255, 255, 0);
    // An address is refused if its host bits are all zero or all one. With /24 these bits are the
    // last octet, so 0 and 255 are out and 1 is fine.
    EXPECT_TRUE(IsNetworkOrBroadcast(Ip(192, 168, 1, 0), m24));
    EXPECT_TRUE(IsNetworkOrBroadcast(Ip(192, 168, 1, 255), m24));
    EXPECT_FALSE(IsNetworkOrBroadcast(Ip(192, 168, 1, 1), m24));
    // A /31 has a single host bit, so each of its two addresses is all zeros or all ones. Both are
    // still usable, which needs an exception in the rule.
    EXPECT_FALSE(IsNetworkOrBroadcast(Ip(192, 168, 7, 0), Ip(255, 255, 255, 254)));
    EXPECT_FALSE(IsNetworkOrBroadcast(Ip(192, 168, 7, 1), Ip(255, 255, 255, 254)));
    // 252 leaves two host bits, and 3 sets both of them, so this is the broadcast address of a
    // /30.
    EXPECT_TRUE(IsNetworkOrBroadcast(Ip(172, 16, 0, 3), Ip(255, 255, 255, 252)));
}

// The messages come in the order address, mask, gateway, preferred DNS, alternate DNS, and the
// comparison includes that order. Each field gives at most one message.
TEST(SettingsRulesTest, CheckNetwork) {
    struct Case {
        const char* name;
        bool ipManual;  // else DHCP with DNS by hand
        // The loop reads five entries by position, so a case must list all of them, with 0 for a
        // value not given.
        std::vector<std::uint32_t> addresses;  // address, mask, gateway, DNS 1, DNS 2
        std::vector<int> messages;
    };
    constexpr int kIp = IDS_ERR_IP_ADDRESS;
    constexpr int kMask = IDS_ERR_SUBNET_MASK;
    constexpr int kGateway = IDS_ERR_GATEWAY;
    constexpr int kDns1 = IDS_ERR_DNS_PRIMARY;
    constexpr int kDns2 = IDS_ERR_DNS_SECONDARY;
    const std::uint32_t m24 = Ip(255, 255, 255, 0);
    const std::uint32_t lanDns = Ip(192, 168, 1, 1);
    const Case cases[] = {
        // Good.
        {"home LAN /24", true, {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), lanDns, 0}, {}},
        {"class A /8 with two public DNS servers", true,
         {Ip(10, 1, 2, 3), Ip(255, 0, 0, 0), Ip(10, 0, 0, 1), Ip(8, 8, 8, 8), Ip(1, 1, 1, 1)}, {}},
        {"/30, the gateway the other host", true,
         {Ip(172, 16, 0, 1), Ip(255, 255, 255, 252), Ip(172, 16, 0, 2), lanDns, 0}, {}},
        {"/31 has no network or broadcast address", true,
         {Ip(192, 168, 7, 0), Ip(255, 255, 255, 254), Ip(192, 168, 7, 1), lanDns, 0}, {}},
        {"last host of a /24", true, {Ip(192, 168, 1, 254), m24, Ip(192, 168, 1, 1), lanDns, 0},
         {}},
        {"223.x is still unicast", true,
         {Ip(223, 1, 2, 3), m24, Ip(223, 1, 2, 1), Ip(223, 1, 2, 9), 0}, {}},
        // The address.
        {"network address", true, {Ip(192, 168, 1, 0), m24, Ip(192, 168, 1, 1), lanDns, 0},
         {kIp}},
        {"broadcast address", true, {Ip(192, 168, 1, 255), m24, Ip(192, 168, 1, 1), lanDns, 0},
         {kIp}},
        {"in 0/8", true, {Ip(0, 1, 2, 3), Ip(255, 0, 0, 0), Ip(0, 0, 0, 1), lanDns, 0}, {kIp}},
        {"loopback", true, {Ip(127, 0, 0, 2), Ip(255, 0, 0, 0), Ip(127, 0, 0, 1), lanDns, 0},
         {kIp}},
        {"multicast", true, {Ip(224, 0, 0, 5), m24, Ip(224, 0, 0, 1), lanDns, 0}, {kIp}},
        {"240/4", true, {Ip(240, 0, 0, 5), m24, Ip(240, 0, 0, 1), lanDns, 0}, {kIp}},
        // The mask.
        {"mask not contiguous", true,
         {Ip(192, 168, 1, 50), Ip(255, 0, 255, 0), Ip(192, 168, 1, 1), lanDns, 0}, {kMask}},
        {"mask 255.255.255.255", true,
         {Ip(192, 168, 1, 50), Ip(255, 255, 255, 255), Ip(192, 168, 1, 1), lanDns, 0}, {kMask}},
        {"mask 0.0.0.0", true, {Ip(192, 168, 1, 50), 0, Ip(192, 168, 1, 1), lanDns, 0}, {kMask}},
        // The gateway.
        {"gateway in another subnet", true,
         {Ip(192, 168, 1, 50), m24, Ip(192, 168, 2, 1), lanDns, 0}, {kGateway}},
        {"gateway equal to the address", true,
         {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 50), lanDns, 0}, {kGateway}},
        {"gateway 0.0.0.0", true, {Ip(192, 168, 1, 50), m24, 0, lanDns, 0}, {kGateway}},
        // DNS servers.
        {"preferred DNS 0.0.0.0", true, {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), 0, 0},
         {kDns1}},
        {"preferred DNS loopback", true,
         {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), Ip(127, 0, 0, 53), 0}, {kDns1}},
        {"preferred DNS multicast", true,
         {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), Ip(224, 0, 0, 251), 0}, {kDns1}},
        {"alternate DNS in 0/8", true,
         {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), lanDns, Ip(0, 0, 0, 1)}, {kDns2}},
        {"alternate DNS 255.255.255.255", true,
         {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), lanDns, Ip(255, 255, 255, 255)},
         {kDns2}},
        {"both DNS servers", true,
         {Ip(192, 168, 1, 50), m24, Ip(192, 168, 1, 1), 0, Ip(127, 0, 0, 1)}, {kDns1, kDns2}},
        {"everything at once, in order", true,
         {Ip(127, 0, 0, 1), Ip(255, 0, 255, 0), 0, Ip(239, 1, 1, 1), Ip(240, 0, 0, 1)},
         {kIp, kMask, kGateway, kDns1, kDns2}},
        {"network address and a gateway outside", true,
         {Ip(10, 0, 0, 0), m24, Ip(10, 0, 1, 1), lanDns, 0}, {kIp, kGateway}},
        // With DHCP only the DNS servers are checked.
        {"DHCP: the address controls are not checked", false,
         {0, 0, 0, Ip(192, 168, 1, 1), 0}, {}},
        {"DHCP: DNS by hand still checked", false,
         {0, 0, 0, Ip(127, 0, 0, 1), Ip(224, 0, 0, 1)}, {kDns1, kDns2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkSettings network;
        // The flag is the reverse of the case's field: a manual address means dhcp 0.
        network.dhcp = c.ipManual ? 0 : 1;
        network.ipAddress = c.addresses[0];
        network.subnetMask = c.addresses[1];
        network.gateway = c.addresses[2];
        network.dnsAuto = 0;  // a fixed address always goes with DNS by hand
        network.dnsPrimary = c.addresses[3];
        network.dnsSecondary = c.addresses[4];
        EXPECT_EQ(CheckNetwork(network), c.messages);
    }
}

TEST(SettingsRulesTest, CheckNetworkWithAutomaticDnsChecksNoServer) {
    // Both servers below would be errors if entered by hand, as the DHCP case above shows. With
    // dnsAuto 1 they are ignored and the list stays empty.
    NetworkSettings network;
    network.dhcp = 1;
    network.dnsAuto = 1;
    network.dnsPrimary = Ip(127, 0, 0, 1);
    network.dnsSecondary = Ip(224, 0, 0, 1);
    EXPECT_EQ(CheckNetwork(network), std::vector<int>{});
}

TEST(SettingsRulesTest, CheckTimeServer) {
    // A new NetworkSettings has an empty time server, which gives the message. The same object
    // then passes once a name is set.
    NetworkSettings network;
    EXPECT_EQ(CheckTimeServer(network), std::vector<int>{IDS_ERR_NTP_SERVER_EMPTY});
    network.ntpServer = "ntp.example.org";
    EXPECT_EQ(CheckTimeServer(network), std::vector<int>{});
}

// The mode decides which fields count: 0 needs nothing, 1 needs host, user and password, and 2
// needs the update URL only.
TEST(SettingsRulesTest, CheckDynamicDns) {
    struct Case {
        const char* name;
        DdnsSettings ddns;
        std::vector<int> messages;
    };
    // For mode 1 each empty field gives its own message, in the order host, user, password. Mode 2
    // with all fields empty gives just the URL message, so the account is not asked for there.
    const Case cases[] = {
        {"none, everything empty", {0, "", "", "", ""}, {}},
        {"DynDNS, all three empty",
         {1, "", "", "", ""},
         {IDS_ERR_DDNS_HOST_EMPTY, IDS_ERR_DDNS_USER_EMPTY, IDS_ERR_DDNS_PASSWORD_EMPTY}},
        {"DynDNS, host given",
         {1, "h.example.org", "", "", ""},
         {IDS_ERR_DDNS_USER_EMPTY, IDS_ERR_DDNS_PASSWORD_EMPTY}},
        {"DynDNS, password only missing",
         {1, "h.example.org", "u", "", ""},
         {IDS_ERR_DDNS_PASSWORD_EMPTY}},
        {"DynDNS, user only missing", {1, "h.example.org", "", "p", ""}, {IDS_ERR_DDNS_USER_EMPTY}},
        {"DynDNS complete, no URL needed", {1, "h", "u", "p", ""}, {}},
        {"another service without URL", {2, "", "", "", ""}, {IDS_ERR_DDNS_UPDATE_URL_EMPTY}},
        {"another service with URL", {2, "", "", "", "http://u.example.org/"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckDynamicDns(c.ddns), c.messages);
    }
}

TEST(SettingsRulesTest, CheckGlobalAddress) {
    // The default source is 0, where no URL is needed, so the empty one passes.
    WebSettings web;
    EXPECT_EQ(CheckGlobalAddress(web), std::vector<int>{});  // from the router
    // With source 1 the address is looked up through a URL, and the URL that was harmless a line
    // earlier is now missing.
    web.globalAddressSource = 1;
    EXPECT_EQ(CheckGlobalAddress(web), std::vector<int>{IDS_ERR_GLOBAL_ADDRESS_URL_EMPTY});
    web.globalAddressUrl = "http://ip.example.org/";
    EXPECT_EQ(CheckGlobalAddress(web), std::vector<int>{});
}

// Subject and sender name are checked first, then the destinations in their order, so the messages
// follow the order of the list.
TEST(SettingsRulesTest, CheckMailSend) {
    struct Case {
        const char* name;
        std::string subject;
        std::string senderName;
        // Always five entries. A case may give {} to leave them all empty.
        std::array<std::string, 5> destinations;
        std::vector<int> messages;
    };
    // Empty destinations are skipped as long as one of the five is filled: "one" and "three" with
    // a gap between them give messages for 1 and 3 only. If all are empty, a single message stands
    // for the whole list. The text is not trimmed, so a lone space is enough for a subject or a
    // sender name.
    const Case cases[] = {
        {"everything empty",
         "",
         "",
         {},
         {IDS_ERR_SUBJECT_EMPTY, IDS_ERR_SENDER_NAME_EMPTY, IDS_ERR_DESTINATION_EMPTY}},
        {"only destination 5, with @", "s", "n", {"", "", "", "", "me@example.jp"}, {}},
        {"destinations 1 and 3 without @",
         "s",
         "n",
         {"one", "", "three", "", ""},
         {IDS_ERR_DESTINATION1_NO_AT, IDS_ERR_DESTINATION3_NO_AT}},
        {"destination 5 without @ stands last",
         "",
         "n",
         {"a@b", "", "", "", "five"},
         {IDS_ERR_SUBJECT_EMPTY, IDS_ERR_DESTINATION5_NO_AT}},
        {"sender name missing",
         "s",
         "",
         {"a@b", "c", "", "", ""},
         {IDS_ERR_SENDER_NAME_EMPTY, IDS_ERR_DESTINATION2_NO_AT}},
        {"destination 4 without @", "s", "n", {"a@b", "", "", "d", ""},
         {IDS_ERR_DESTINATION4_NO_AT}},
        {"only spaces are a subject", " ", " ", {"a@b", "", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailSendSettings mail;
        mail.subject = c.subject;
        mail.senderName = c.senderName;
        mail.destination = c.destinations;
        EXPECT_EQ(CheckMailSend(mail), c.messages);
    }
}

TEST(SettingsRulesTest, CheckMailServer) {
    struct Case {
        const char* name;
        bool provider;
        // The ports are texts here because the rule asks whether the field is empty, which a
        // number could not tell apart from 0.
        std::string sender, smtpServer, smtpPort;
        bool smtpAuth;
        std::string smtpUser, smtpPassword;
        std::string popServer, popPort, popUser, popPassword;
        std::vector<int> messages;
    };
    // Without the provider nothing is checked, even with SMTP-AUTH on and a POP server alone. With
    // it, POP counts as used as soon as its server, user or password is filled, and then all four
    // are needed: the user "u" alone gives messages for server, port and password. The port by
    // itself does not count, since 110 is already there from the factory.
    const Case cases[] = {
        {"relay: nothing is checked", false, "", "", "", true, "", "", "p", "", "", "", {}},
        {"provider, complete", true, "me@example.jp", "smtp.example.jp", "25", false, "", "",
         "", "", "", "", {}},
        {"provider, everything empty", true, "", "", "", false, "", "", "", "", "", "",
         {IDS_ERR_SENDER_ADDRESS_EMPTY, IDS_ERR_SMTP_SERVER_EMPTY, IDS_ERR_SMTP_PORT_EMPTY}},
        {"sender without @", true, "me", "smtp", "25", false, "", "", "", "", "", "",
         {IDS_ERR_SENDER_ADDRESS_NO_AT}},
        {"SMTP-AUTH without account", true, "a@b", "smtp", "587", true, "", "", "", "", "", "",
         {IDS_ERR_SMTP_USER_EMPTY, IDS_ERR_SMTP_PASSWORD_EMPTY}},
        {"SMTP-AUTH off: the account is not checked", true, "a@b", "smtp", "587", false, "u",
         "", "", "", "", "", {}},
        {"the POP port alone (the factory 110): POP is not used", true, "a@b", "smtp", "25",
         false, "", "", "", "110", "", "", {}},
        {"POP not used, its port emptied", true, "a@b", "smtp", "25", false, "", "", "", "", "",
         "", {}},
        {"the POP user makes all four needed", true, "a@b", "smtp", "25", false, "", "", "", "",
         "u", "",
         {IDS_ERR_POP_SERVER_EMPTY, IDS_ERR_POP_PORT_EMPTY, IDS_ERR_POP_PASSWORD_EMPTY}},
        {"the POP server with the factory port: user and password needed", true, "a@b", "smtp",
         "25", false, "", "", "pop", "110", "", "",
         {IDS_ERR_POP_USER_EMPTY, IDS_ERR_POP_PASSWORD_EMPTY}},
        {"the POP password alone", true, "a@b", "smtp", "25", false, "", "", "", "110", "", "p",
         {IDS_ERR_POP_SERVER_EMPTY, IDS_ERR_POP_USER_EMPTY}},
        {"POP complete", true, "a@b", "smtp", "25", false, "", "", "pop", "110", "u", "p", {}},
        {"everything at once, in order", true, "x", "", "", true, "", "", "", "", "", "p",
         {IDS_ERR_SENDER_ADDRESS_NO_AT, IDS_ERR_SMTP_SERVER_EMPTY, IDS_ERR_SMTP_PORT_EMPTY,
          IDS_ERR_SMTP_USER_EMPTY, IDS_ERR_SMTP_PASSWORD_EMPTY, IDS_ERR_POP_SERVER_EMPTY,
          IDS_ERR_POP_PORT_EMPTY, IDS_ERR_POP_USER_EMPTY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailSendSettings mail;
        // useProviderSmtp is a number in the model, so the case's bool is turned into 1 or 0.
        mail.useProviderSmtp = c.provider ? 1 : 0;
        mail.senderAddress = c.sender;
        mail.smtpServer = c.smtpServer;
        mail.smtpUser = c.smtpUser;
        mail.smtpPassword = c.smtpPassword;
        PopSettings pop;
        pop.popServer = c.popServer;
        pop.popUser = c.popUser;
        pop.popPassword = c.popPassword;
        // Carries what the rule takes from the page and not from the model: the state of the
        // SMTP-AUTH box and the two port texts. The numeric ports in mail and pop keep their
        // defaults here and have no part in the result.
        const MailServerForm form{c.smtpAuth, c.smtpPort, c.popPort};
        EXPECT_EQ(CheckMailServer(mail, pop, form), c.messages);
    }
}

TEST(SettingsRulesTest, CheckWebSecurity) {
    struct Case {
        const char* name;
        // In order: whether the password is to be changed, the password, its repetition, whether
        // login is restricted, the number of terminals and how many of them are checked.
        WebSecurityForm form;
        std::vector<int> messages;
    };
    // One message covers every password error, whether the length is wrong or the two entries
    // differ.
    constexpr int kPassword = IDS_ERR_WEB_PASSWORD_MISMATCH;
    constexpr int kTerminal = IDS_ERR_NO_LOGIN_TERMINAL;
    // A new password needs 4 to 8 bytes and an equal repetition; "a" against "b" breaks both rules
    // and still gives one message. With restricted login at least one terminal must stay
    // unchecked: 2 with 1 checked passes, whereas 2 with 2 checked fails, and so does a list with
    // no terminals, where both numbers are 0.
    const Case cases[] = {
        {"nothing to change", {false, "", "", false, 0, 0}, {}},
        {"box off: the entries are not checked", {false, "ab", "cd", false, 0, 0}, {}},
        {"four equal bytes", {true, "abcd", "abcd", false, 0, 0}, {}},
        {"eight equal bytes", {true, "abcdefgh", "abcdefgh", false, 0, 0}, {}},
        {"three bytes", {true, "abc", "abc", false, 0, 0}, {kPassword}},
        {"nine bytes", {true, "abcdefghi", "abcdefghi", false, 0, 0}, {kPassword}},
        {"not the same", {true, "abcd", "abce", false, 0, 0}, {kPassword}},
        {"empty", {true, "", "", false, 0, 0}, {kPassword}},
        {"restricted, one of two checked", {false, "", "", true, 2, 1}, {}},
        {"restricted, all checked", {false, "", "", true, 2, 2}, {kTerminal}},
        {"restricted, no terminal at all", {false, "", "", true, 0, 0}, {kTerminal}},
        {"not restricted: the list is not checked", {false, "", "", false, 0, 0}, {}},
        {"both, in order", {true, "a", "b", true, 1, 1}, {kPassword, kTerminal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckWebSecurity(c.form), c.messages);
    }
}

TEST(SettingsRulesTest, IsQuietPeriodWhole) {
    // List positions: 0 is "　 －　" (no time), -1 no selection at all.
    struct Case {
        const char* name;
        int start;
        int end;
        bool whole;
    };
    // A period is whole if both ends have a time or neither has. Only position 0 means no time, so
    // -1 counts as one: -1 with 3 is whole, -1 with 0 is not.
    const Case cases[] = {
        {"neither", 0, 0, true},
        {"both", 5, 3, true},
        {"start without end", 5, 0, false},
        {"end without start", 0, 3, false},
        {"no selection counts as a time", -1, 3, true},
        {"no selection against none", -1, 0, false},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, which would otherwise show only the two positions'
        // result.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsQuietPeriodWhole(c.start, c.end), c.whole);
    }
}

}  // namespace
}  // namespace n640::testing
