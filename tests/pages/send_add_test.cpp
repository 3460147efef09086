// The mail send page (CSendAdd) in the wizard against the home-server emulator: loading,
// the checks in their order, the deferred kana filter when the page is left, and what is
// stored (the fields of the group it does not show pass through).

#include "pages/send_add.h"

#include <array>
#include <chrono>
#include <string>

#include "res/resource.h"
#include "tests/pages/mail_page_fixture.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;

// Index i is destination i + 1, so kDestination[4] is the control that the cases below call
// destination 5. MailSendSettings::destination is indexed the same way.
constexpr int kDestination[5] = {1059, 1060, 1061, 1062, 1063};

class SendAddTest : public MailPageTest {
protected:
    CSendAdd& OpenPage(CPropertySheet& sheet) {
        // A failed tab change is only recorded here. If another page is still active, the
        // reference cast below throws std::bad_cast instead of handing out a page of the wrong
        // type.
        EXPECT_TRUE(host_.ChooseTab(sheet, kSendAddTab));
        return dynamic_cast<CSendAdd&>(*sheet.GetActivePage());
    }
};

TEST_F(SendAddTest, ShowsTheStoredMailWithTooltips) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CSendAdd& page = OpenPage(sheet);
        EXPECT_EQ(Text(page, IDC_MAIL_SUBJECT), Sjis("ホームサーバーからのお知らせ"));
        EXPECT_EQ(Text(page, IDC_MAIL_SENDER_NAME), Sjis("ホームサーバー"));
        EXPECT_EQ(Text(page, kDestination[0]), "family@example.jp");
        EXPECT_EQ(Text(page, kDestination[1]), "mobile@example.jp");
        EXPECT_EQ(Text(page, kDestination[2]), "");
        for (int id : kDestination) {
            EXPECT_EQ(page.ControlModelOf(id)->TextLimit(), 100u) << id;
            EXPECT_EQ(page.ControlModelOf(id)->TooltipText(), LoadString(IDS_TIP_DESTINATION));
        }
        // The subject reports 0 here, yet the kana test below sees it cut to 40 bytes, so that cut
        // does not come from this value.
        EXPECT_EQ(page.ControlModelOf(IDC_MAIL_SUBJECT)->TextLimit(), 0u);
        EXPECT_EQ(page.ControlModelOf(IDC_MAIL_SUBJECT)->TooltipText(),
                  LoadString(IDS_TIP_SUBJECT));
        EXPECT_EQ(page.ControlModelOf(IDC_MAIL_SENDER_NAME)->TooltipText(),
                  LoadString(IDS_TIP_SENDER_NAME));
        // Loading starts no kana conversion.
        EXPECT_EQ(page.KanaFilter().TimerId(), 0u);
        Quit(sheet);
    });
}

TEST_F(SendAddTest, ChecksInTheirOrder) {
    // The expected errors stand in the order subject, sender name, destinations 1 to 5.
    // "Destination empty" is expected only when all five are blank; otherwise each filled one is
    // judged alone. With "a@b" and "c", for example, only destination 2 is reported, and the blank
    // ones are passed over.
    struct Case {
        const char* name;
        std::string subject;
        std::string senderName;
        std::array<std::string, 5> destinations;
        std::string errors;  // empty: the page is left
    };
    const std::string subject = Sjis("お知らせ");
    const std::string sender = Sjis("自宅");
    const Case cases[] = {
        {"everything empty",
         "",
         "",
         {},
         ErrorListOf(
             {IDS_ERR_SUBJECT_EMPTY, IDS_ERR_SENDER_NAME_EMPTY, IDS_ERR_DESTINATION_EMPTY})},
        {"only destination 5, with @", subject, sender, {"", "", "", "", "me@example.jp"}, ""},
        {"destinations 1 and 3 without @",
         subject,
         sender,
         {"one", "", "three", "", ""},
         ErrorListOf({IDS_ERR_DESTINATION1_NO_AT, IDS_ERR_DESTINATION3_NO_AT})},
        {"destination 5 without @ stands last",
         "",
         sender,
         {"a@b", "", "", "", "five"},
         ErrorListOf({IDS_ERR_SUBJECT_EMPTY, IDS_ERR_DESTINATION5_NO_AT})},
        {"sender name missing",
         subject,
         "",
         {"a@b", "c", "", "", ""},
         ErrorListOf({IDS_ERR_SENDER_NAME_EMPTY, IDS_ERR_DESTINATION2_NO_AT})},
        {"full-width at sign counts",
         subject,
         sender,
         {Sjis("ｕｓｅｒ＠ｅｘａｍｐｌｅ．ｊｐ"), "", "", "", ""},
         ""},
        {"only spaces are a subject", " ", Sjis("　"), {"a@b", "", "", "", ""}, ""},
    };
    // One server serves all the cases, each in a sheet of its own. The cases stay independent
    // because each one overwrites the subject, the sender name and all five destinations, with
    // empty strings too.
    HomeServerOptions options;
    options.initialRecord = BuildFactoryRecord();
    StartServer(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CSendAdd& page = OpenPage(sheet);
            host_.ReplaceText(page, IDC_MAIL_SUBJECT, c.subject);
            host_.ReplaceText(page, IDC_MAIL_SENDER_NAME, c.senderName);
            for (std::size_t i = 0; i < c.destinations.size(); ++i) {
                host_.ReplaceText(page, kDestination[i], c.destinations[i]);
            }
            // LeaveFor gives back the text of the error list, or an empty string when the page let
            // go. Only then is the model compared, since a refused page has nothing new to show
            // there.
            EXPECT_EQ(LeaveFor(sheet, 0), c.errors);
            if (c.errors.empty()) {
                EXPECT_EQ(app_.Model().mailSend.subject, c.subject);
            }
            Quit(sheet);
        });
    }
    EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(SendAddTest, KanaTypedJustBeforeLeavingIsStoredConverted) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CSendAdd& page = OpenPage(sheet);
        // Emptied first, so that the typed kana alone decide the length: 21 characters of 2 bytes
        // make 42, and the cut to 40 leaves 20.
        host_.ReplaceText(page, IDC_MAIL_SUBJECT, "");
        // 21 half-width katakana: 42 bytes once full-width, cut to 40.
        for (int i = 0; i < 21; ++i) {
            host_.Type(page, IDC_MAIL_SUBJECT, Sjis("ｶ"));
        }
        // The last argument puts the kana in front of the stored name, which therefore follows
        // "ガイド" in the expected text. The five half-width characters become three, because each
        // voicing mark joins its letter.
        host_.Type(page, IDC_MAIL_SENDER_NAME, Sjis("ｶﾞｲﾄﾞ"), 0);
        // Shorter than the 200 ms after which kana fields are rewritten, so the conversion is
        // still pending when the page is left. A longer wait would let the timer do the work, and
        // the test would no longer cover leaving.
        host_.Advance(milliseconds(100));
        EXPECT_EQ(LeaveFor(sheet, 0), "");
        const MailSendSettings stored = app_.Model().mailSend;
        EXPECT_EQ(stored.subject, Sjis("カカカカカカカカカカカカカカカカカカカカ"));
        EXPECT_EQ(stored.senderName, Sjis("ガイドホームサーバー"));
        // Leaving has to end the pending timer as well as convert the text.
        EXPECT_EQ(page.KanaFilter().TimerId(), 0u);
        Quit(sheet);
    });
}

TEST_F(SendAddTest, StoresWhatItShowsAndPassesTheRestThrough) {
    // The account and password are set to recognizable values because this page does not show
    // them, and destination 5 is filled so that clearing it is a real change.
    StartWith([](SettingsRecordData& data) {
        data.smtp.smtpUser = "account";
        data.smtp.smtpPassword = "secret";
        data.mail.destination[4] = "last@example.jp";
    });
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        // A copy taken before the page is left, because leaving writes to the same model.
        const MailSendSettings loaded = app_.Model().mailSend;
        CSendAdd& page = OpenPage(sheet);
        host_.ReplaceText(page, kDestination[1], Sjis("ｏｆｆｉｃｅ＠ｅｘ．ｊｐ"));
        // The full-width address is already half-width in the control, before anything is stored.
        EXPECT_EQ(Text(page, kDestination[1]), "office@ex.jp");
        host_.ReplaceText(page, kDestination[4], "");
        EXPECT_EQ(LeaveFor(sheet, 0), "");
        // Starting from the loaded settings and changing just the two edited destinations makes
        // the comparison cover the whole group: a field that the page lost or altered would
        // differ.
        MailSendSettings expected = loaded;
        expected.destination[1] = "office@ex.jp";
        expected.destination[4] = "";
        EXPECT_EQ(app_.Model().mailSend, expected);
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
