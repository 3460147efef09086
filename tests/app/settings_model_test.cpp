/*
 * Checks the settings model that the application object holds and the functions that bring page
 * input into it. A new object must be empty with no outcome recorded, and groups assigned through
 * Model() must read back unchanged. StoreUnitNames and StoreWebSettings do not copy everything:
 * they merge a page's values into the stored ones and keep certain texts. IsMailConfigured is
 * tried on variations of one complete mail group, and Seam reaches state of the application object
 * that the tests set or inspect directly.
 */
#include "app/settings_model.h"

#include <gtest/gtest.h>

#include <string>

#include "app/krm_setup_wiz_app.h"
#include "tests/support/wiz_app_seam.h"

namespace {

using n640::testing::Seam;

// Every name gets the prefix and its entry number, such as "read0-0", so a text tells which source
// and which entry it came from.
ChildUnitNames Names(int registered, const std::string& prefix, int mailEnabled) {
    ChildUnitNames names;
    names.registered = registered;
    names.mailEnabled = mailEnabled;
    for (int e = 0; e < kUnitEntryCount; ++e) {
        names.applianceName[e] = prefix + std::to_string(e);
    }
    return names;
}

// The least that counts as configured when the provider's SMTP is used: one destination, a
// subject, a sender name and a server. Sender address and account stay empty because they are not
// required.
MailSendSettings CompleteMail() {
    MailSendSettings mail;
    mail.destination[0] = "a@example.jp";
    mail.subject = "subject";
    mail.senderName = "sender";
    mail.useProviderSmtp = 1;
    mail.smtpServer = "smtp.example.jp";
    return mail;
}

TEST(SettingsModelTest, StartsEmpty) {
    CKrmSetupWizApp fresh;
    // Reading through a const reference shows that the getters work on a const object. Seam takes
    // the non-const one.
    const CKrmSetupWizApp& app = fresh;
    EXPECT_EQ(app.Model().unitNames, UnitNamesArray{});
    EXPECT_EQ(app.Model().unitState, UnitStateArray{});
    EXPECT_EQ(app.Model().network, NetworkSettings{});
    EXPECT_EQ(app.Model().pop, PopSettings{});
    EXPECT_EQ(app.Model().mailSend, MailSendSettings{});
    EXPECT_EQ(app.Model().ddns, DdnsSettings{});
    EXPECT_EQ(app.Model().web, WebSettings{});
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
    // Before the first attempt the outcomes have values of their own, separate from success and
    // failure, so none of the flags below is set either.
    EXPECT_EQ(app.LastRead(), ReadOutcome::NotRead);
    EXPECT_EQ(app.LastWrite(), WriteOutcome::NotWritten);
    EXPECT_FALSE(app.IsReadFailed());
    EXPECT_FALSE(app.IsVerifyFailed());
    EXPECT_FALSE(app.IsWriteFailed());
    EXPECT_FALSE(app.IsWriteDone());
    EXPECT_FALSE(app.IsTerminalDataValid());
    EXPECT_FALSE(app.IsTerminalUpdateDone());
    EXPECT_FALSE(app.IsTerminalReadDone());
}

TEST(SettingsModelTest, UnitNamesAreReplacedOnlyForUnitsThatAreNowRegistered) {
    UnitNamesArray read;
    for (int u = 0; u < kChildUnitCount; ++u) {
        // All four units start out registered with names and with mail on, so every change that
        // the page makes can be told from what was there.
        read[u] = Names(1, "read" + std::to_string(u) + "-", 1);
    }
    UnitNamesArray stored = read;

    UnitNamesArray page;
    page[0] = Names(0, "page0-", 0);  // unregistered: names stay
    page[1] = Names(1, "page1-", 0);  // registered: names replaced
    page[2] = Names(2, "page2-", 1);  // only the value 1 counts as registered
    page[3].registered = 1;           // registered with empty names: emptied
    page[3].mailEnabled = 1;
    // The registered and mailEnabled values are always taken over. The names follow only if the
    // page's registered value is exactly 1.
    StoreUnitNames(stored, page);

    struct Case {
        const char* name;
        int unit;
        int registered;
        int mailEnabled;
        std::string firstName;
    };
    // Unit 0 goes from registered to unregistered and still has "read0-0", while its mail flag
    // drops to 0. Unit 2 stores the 2 as it is but keeps its old names.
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
    // The table looks at the first name only, so the whole arrays are compared here for one kept
    // and one replaced unit.
    EXPECT_EQ(stored[0].applianceName, read[0].applianceName);
    EXPECT_EQ(stored[1].applianceName, page[1].applianceName);
}

TEST(SettingsModelTest, MailTimingKeepsTheRecordWidths) {
    CKrmSetupWizApp app;
    UnitStateArray states;
    // Uses the last entry of the last unit, where an array that is too short would show first.
    states[3].mailInterval[14] = -1;   // 0xFF: 停止
    states[3].silenceHours[14] = 255;  // full unsigned byte
    states[3].quietStart[14] = -1;     // 0xFFFF: none
    states[3].quietEnd[14] = 1439;     // 23:59
    app.Model().unitState = states;
    const ChildUnitState stored = app.Model().unitState[3];
    // The cast shows the bits as the record has them: -1 in a signed byte is 0xFF, and in 16 bits
    // 0xFFFF.
    EXPECT_EQ(static_cast<std::uint8_t>(stored.mailInterval[14]), 0xFF);
    EXPECT_EQ(stored.silenceHours[14], 255);
    EXPECT_EQ(static_cast<std::uint16_t>(stored.quietStart[14]), 0xFFFF);
    EXPECT_EQ(stored.quietEnd[14], 1439);
    EXPECT_EQ(app.Model().unitState, states);
}

TEST(SettingsModelTest, WholeGroupsCopyEveryField) {
    CKrmSetupWizApp app;
    // The values are given in the order of the struct's members, so inserting or moving a member
    // means changing this list too.
    NetworkSettings network{1,          0xC0A8000A, 0xFFFFFF00,       0xC0A80001, 0,
                            0x08080808, 0x08080404, "ntp.example.jp", 1};
    PopSettings pop{"cmd@example.jp", "\x83\x70\x83\x58", "pop.example.jp", 110, "user", "pw", 15};
    MailSendSettings mail = CompleteMail();
    mail.destination[4] = "e@example.jp";
    mail.smtpPort = 587;
    mail.smtpUser = "u";
    mail.smtpPassword = "p";
    DdnsSettings ddns{2, "host", "user", "pass", "http://update.example.jp/?h=1"};
    SettingsModel& model = app.Model();
    model.network = network;
    model.pop = pop;
    model.mailSend = mail;
    model.ddns = ddns;
    // Written through the non-const Model() and read through the const one, so both must lead to
    // the same object.
    const CKrmSetupWizApp& read = app;
    EXPECT_EQ(read.Model().network, network);
    EXPECT_EQ(read.Model().pop, pop);
    EXPECT_EQ(read.Model().mailSend, mail);
    EXPECT_EQ(read.Model().ddns, ddns);
}

TEST(SettingsModelTest, WebSettingsKeepTheAccessTextThatWasRead) {
    WebSettings stored;
    // This text comes from reading the home server. A page may not change it, whatever it has in
    // the same field.
    stored.accessUri = "example.jp:8080/n640";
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
    StoreWebSettings(stored, page);

    // Everything but the access text is expected from the page, so a field that StoreWebSettings
    // forgets to copy makes the comparison fail.
    WebSettings expected = page;
    expected.accessUri = "example.jp:8080/n640";
    EXPECT_EQ(stored, expected);

    // An empty text from the page must not clear the stored one either.
    page.accessUri.clear();
    StoreWebSettings(stored, page);
    EXPECT_EQ(stored.accessUri, "example.jp:8080/n640");
}

TEST(SettingsModelTest, IsMailConfigured) {
    struct Case {
        const char* name;
        void (*change)(MailSendSettings&);
        bool configured;
    };
    // Each case makes one change to a complete group, so the result depends on that change alone.
    // Any single destination will do, even the fifth. The server is needed only if useProviderSmtp
    // is not 0, which is why 2 without a server counts as not configured.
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
        // Built anew for every case, so no change carries over into the next.
        MailSendSettings mail = CompleteMail();
        c.change(mail);
        EXPECT_EQ(IsMailConfigured(mail), c.configured);
    }
}

TEST(SettingsModelTest, ClearWriteFailed) {
    CKrmSetupWizApp app;
    // Set directly through the seam, so the test needs no write that fails.
    Seam(app).writeFailed = true;
    EXPECT_TRUE(app.IsWriteFailed());
    app.ClearWriteFailed();
    EXPECT_FALSE(app.IsWriteFailed());
}

}  // namespace
