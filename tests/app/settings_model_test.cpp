#include "app/settings_model.h"

#include <gtest/gtest.h>

#include <string>

#include "app/krm_setup_wiz_app.h"
#include "tests/support/wiz_app_seam.h"

namespace {

using n640::testing::Seam;

ChildUnitNames Names(int registered, const std::string& prefix, int mailEnabled) {
    ChildUnitNames names;
    names.registered = registered;
    names.mailEnabled = mailEnabled;
    for (int e = 0; e < kUnitEntryCount; ++e) {
        names.applianceName[e] = prefix + std::to_string(e);
    }
    return names;
}

MailSendSettings CompleteMail() {
    MailSendSettings mail;
    mail.destination[0] = "a@example.jp";
    mail.subject = "subject";
    mail.senderName = "sender";
    mail.useProviderSmtp = 1;
    mail.smtpServer = "smtp.example.jp";
    return mail;
}

TEST(SettingsModelTest, StartsEmptyWithTheFirstApplianceSelected) {
    CKrmSetupWizApp fresh;
    const CKrmSetupWizApp& app = fresh;
    EXPECT_EQ(app.GetUnitNames(), UnitNamesArray{});
    EXPECT_EQ(app.GetUnitStates(), UnitStateArray{});
    EXPECT_EQ(app.GetNetworkSettings(), NetworkSettings{});
    EXPECT_EQ(app.GetPopSettings(), PopSettings{});
    EXPECT_EQ(app.GetMailSendSettings(), MailSendSettings{});
    EXPECT_EQ(app.GetDdnsSettings(), DdnsSettings{});
    EXPECT_EQ(app.GetWebSettings(), WebSettings{});
    EXPECT_EQ(Seam(fresh).networkAsRead, NetworkSettings{});
    EXPECT_EQ(Seam(fresh).internalClassAsRead, 0);
    EXPECT_EQ(app.GetHomeServerAddress(), 0u);
    EXPECT_FALSE(Seam(fresh).networkChanged);
    for (const auto& unit : Seam(fresh).extraEntryName) {
        for (const std::string& name : unit) {
            EXPECT_TRUE(name.empty());
        }
    }
    for (const auto byte : Seam(fresh).terminalAnswer) {
        EXPECT_EQ(byte, 0);
    }
    EXPECT_EQ(app.GetSelectedAppliance(), (SelectedAppliance{1, 1}));
    EXPECT_FALSE(app.IsReadFailed());
    EXPECT_FALSE(app.IsVerifyFailed());
    EXPECT_FALSE(app.IsWriteFailed());
    EXPECT_FALSE(app.IsWriteDone());
    EXPECT_FALSE(app.IsTerminalDataValid());
    EXPECT_FALSE(app.IsTerminalUpdateDone());
    EXPECT_FALSE(app.IsTerminalReadDone());
}

TEST(SettingsModelTest, UnitNamesAreReplacedOnlyForUnitsThatAreNowRegistered) {
    CKrmSetupWizApp app;
    UnitNamesArray read;
    for (int u = 0; u < kChildUnitCount; ++u) {
        read[u] = Names(1, "read" + std::to_string(u) + "-", 1);
    }
    Seam(app).unitNames = read;

    UnitNamesArray page;
    page[0] = Names(0, "page0-", 0);  // unregistered: names stay
    page[1] = Names(1, "page1-", 0);  // registered: names replaced
    page[2] = Names(2, "page2-", 1);  // only the value 1 counts as registered
    page[3].registered = 1;           // registered with empty names: emptied
    page[3].mailEnabled = 1;
    app.SetUnitNames(page);

    const UnitNamesArray stored = app.GetUnitNames();
    struct Case {
        const char* name;
        int unit;
        int registered;
        int mailEnabled;
        std::string firstName;
    };
    const Case cases[] = {
        {"unregistered keeps the names read", 0, 0, 0, "read0-0"},
        {"registered takes the page's names", 1, 1, 0, "page1-0"},
        {"registered 2 keeps the names read", 2, 2, 1, "read2-0"},
        {"registered with empty names", 3, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stored[c.unit].registered, c.registered);
        EXPECT_EQ(stored[c.unit].mailEnabled, c.mailEnabled);
        EXPECT_EQ(stored[c.unit].applianceName[0], c.firstName);
    }
    EXPECT_EQ(stored[0].applianceName, read[0].applianceName);
    EXPECT_EQ(stored[1].applianceName, page[1].applianceName);
}

TEST(SettingsModelTest, UnitSelectionLeavesTheMailTimingAlone) {
    CKrmSetupWizApp app;
    UnitStateArray timing;
    for (ChildUnitState& unit : timing) {
        unit.mailInterval.fill(-1);
        unit.silenceHours.fill(12);
        unit.quietStart.fill(600);
        unit.quietEnd.fill(-1);
    }
    app.SetUnitStates(timing);

    UnitStateArray selection;
    for (int u = 0; u < kChildUnitCount; ++u) {
        selection[u].unitKind = u + 1;
        selection[u].entryRegistered.fill(1);
        selection[u].entryKeep[14] = 1;
        selection[u].allUnitsMail = 1;
        selection[u].mailInterval.fill(3);  // must not be taken
        selection[u].quietStart.fill(0);    // must not be taken
    }
    app.SetUnitSelection(selection);

    for (int u = 0; u < kChildUnitCount; ++u) {
        SCOPED_TRACE(u);
        const ChildUnitState stored = app.GetUnitStates()[u];
        EXPECT_EQ(stored.unitKind, u + 1);
        EXPECT_EQ(stored.entryRegistered, selection[u].entryRegistered);
        EXPECT_EQ(stored.entryKeep, selection[u].entryKeep);
        EXPECT_EQ(stored.allUnitsMail, 1);
        EXPECT_EQ(stored.mailInterval, timing[u].mailInterval);
        EXPECT_EQ(stored.silenceHours, timing[u].silenceHours);
        EXPECT_EQ(stored.quietStart, timing[u].quietStart);
        EXPECT_EQ(stored.quietEnd, timing[u].quietEnd);
    }
}

TEST(SettingsModelTest, MailTimingKeepsTheRecordWidths) {
    CKrmSetupWizApp app;
    UnitStateArray states;
    states[3].mailInterval[14] = -1;   // 0xFF: 停止
    states[3].silenceHours[14] = 255;  // full unsigned byte
    states[3].quietStart[14] = -1;     // 0xFFFF: none
    states[3].quietEnd[14] = 1439;     // 23:59
    app.SetUnitStates(states);
    const ChildUnitState stored = app.GetUnitStates()[3];
    EXPECT_EQ(static_cast<std::uint8_t>(stored.mailInterval[14]), 0xFF);
    EXPECT_EQ(stored.silenceHours[14], 255);
    EXPECT_EQ(static_cast<std::uint16_t>(stored.quietStart[14]), 0xFFFF);
    EXPECT_EQ(stored.quietEnd[14], 1439);
    EXPECT_EQ(app.GetUnitStates(), states);
}

TEST(SettingsModelTest, WholeGroupsCopyEveryField) {
    CKrmSetupWizApp app;
    NetworkSettings network{1,          0xC0A8000A, 0xFFFFFF00,       0xC0A80001, 0,
                            0x08080808, 0x08080404, "ntp.example.jp", 1};
    PopSettings pop{"cmd@example.jp", "\x83\x70\x83\x58", "pop.example.jp", 110, "user", "pw", 15};
    MailSendSettings mail = CompleteMail();
    mail.destination[4] = "e@example.jp";
    mail.smtpPort = 587;
    mail.smtpUser = "u";
    mail.smtpPassword = "p";
    DdnsSettings ddns{2, "host", "user", "pass", "http://update.example.jp/?h=1"};
    app.SetNetworkSettings(network);
    app.SetPopSettings(pop);
    app.SetMailSendSettings(mail);
    app.SetDdnsSettings(ddns);
    EXPECT_EQ(app.GetNetworkSettings(), network);
    EXPECT_EQ(app.GetPopSettings(), pop);
    EXPECT_EQ(app.GetMailSendSettings(), mail);
    EXPECT_EQ(app.GetDdnsSettings(), ddns);
}

TEST(SettingsModelTest, WebSettingsKeepTheAccessTextThatWasRead) {
    CKrmSetupWizApp app;
    Seam(app).web.accessUri = "example.jp:8080/n640";
    WebSettings page;
    page.webPassword = "abcd";
    page.pingInterval = 1440;
    page.webPort = "8060";
    page.loginRestricted = 1;
    page.terminalName[9] = "phone<br>2";
    page.globalAddressSource = 1;
    page.globalAddressUrl = "http://ip.example.jp/";
    page.terminalRegistered[9] = 1;
    page.terminalId[9] = "ID9";
    page.terminalFlag[9] = 0x80;
    page.accessUri = "changed by a page";
    app.SetWebSettings(page);

    WebSettings expected = page;
    expected.accessUri = "example.jp:8080/n640";
    EXPECT_EQ(app.GetWebSettings(), expected);

    page.accessUri.clear();
    app.SetWebSettings(page);
    EXPECT_EQ(app.GetWebSettings().accessUri, "example.jp:8080/n640");
}

TEST(SettingsModelTest, IsMailConfigured) {
    struct Case {
        const char* name;
        void (*change)(MailSendSettings&);
        bool configured;
    };
    const Case cases[] = {
        {"complete", [](MailSendSettings&) {}, true},
        {"all five destinations empty", [](MailSendSettings& m) { m.destination.fill(""); }, false},
        {"only the fifth destination",
         [](MailSendSettings& m) {
             m.destination.fill("");
             m.destination[4] = "e@example.jp";
         },
         true},
        {"empty subject", [](MailSendSettings& m) { m.subject.clear(); }, false},
        {"empty sender name", [](MailSendSettings& m) { m.senderName.clear(); }, false},
        {"provider SMTP without server", [](MailSendSettings& m) { m.smtpServer.clear(); }, false},
        {"relay needs no SMTP server",
         [](MailSendSettings& m) {
             m.useProviderSmtp = 0;
             m.smtpServer.clear();
         },
         true},
        {"any non-zero value means the provider",
         [](MailSendSettings& m) {
             m.useProviderSmtp = 2;
             m.smtpServer.clear();
         },
         false},
        {"sender address and SMTP-AUTH are not required",
         [](MailSendSettings& m) {
             m.senderAddress.clear();
             m.smtpUser.clear();
             m.smtpPassword.clear();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKrmSetupWizApp app;
        MailSendSettings mail = CompleteMail();
        c.change(mail);
        app.SetMailSendSettings(mail);
        EXPECT_EQ(app.IsMailConfigured(), c.configured);
    }
}

TEST(SettingsModelTest, SelectedApplianceAcceptsOnlyUnitsOneToFourAndAppliancesOneToFive) {
    struct Case {
        const char* name;
        int unit;
        int appliance;
        bool accepted;
    };
    const Case cases[] = {
        {"lowest", 1, 1, true},      {"highest", 4, 5, true},      {"unit 0", 0, 3, false},
        {"unit 5", 5, 3, false},     {"appliance 0", 2, 0, false}, {"appliance 6", 2, 6, false},
        {"negative", -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKrmSetupWizApp app;
        ASSERT_TRUE(app.SetSelectedAppliance(3, 2));
        EXPECT_EQ(app.SetSelectedAppliance(c.unit, c.appliance), c.accepted);
        const SelectedAppliance expected =
            c.accepted ? SelectedAppliance{c.unit, c.appliance} : SelectedAppliance{3, 2};
        EXPECT_EQ(app.GetSelectedAppliance(), expected);
    }
}

TEST(SettingsModelTest, ClearWriteFailed) {
    CKrmSetupWizApp app;
    Seam(app).writeFailed = true;
    EXPECT_TRUE(app.IsWriteFailed());
    app.ClearWriteFailed();
    EXPECT_FALSE(app.IsWriteFailed());
}

}  // namespace
