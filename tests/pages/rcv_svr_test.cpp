// The mail server page (CRcvSvr) in the wizard against the home-server emulator: enabling by
// route and SMTP-AUTH, the checks in their order, the relay discarding the server settings,
// what is stored; and both mail pages changed and written with "全データ送信", compared field
// by field with the record the emulator keeps.

#include "pages/rcv_svr.h"

#include <string>
#include <vector>

#include "pages/send_add.h"
#include "res/resource.h"
#include "tests/pages/mail_page_fixture.h"

namespace n640::testing {
namespace {

constexpr int kProviderFields[] = {IDC_SENDER_ADDRESS, IDC_SMTP_SERVER, IDC_SMTP_PORT,
                                   IDC_SMTP_AUTH,      IDC_POP_SERVER,  IDC_POP_PORT,
                                   IDC_POP_USER,       IDC_POP_PASSWORD};
constexpr int kAuthFields[] = {IDC_SMTP_USER, IDC_SMTP_PASSWORD, IDC_SMTP_USER_LABEL,
                               IDC_SMTP_PASSWORD_LABEL};

class RcvSvrTest : public MailPageTest {
protected:
    CRcvSvr& OpenPage(CPropertySheet& sheet) {
        EXPECT_TRUE(host_.ChooseTab(sheet, kRcvSvrTab));
        return dynamic_cast<CRcvSvr&>(*sheet.GetActivePage());
    }
    void ExpectAuthEnabled(CRcvSvr& page, bool enabled) {
        for (int id : kAuthFields) {
            EXPECT_EQ(Enabled(page, id), enabled) << id;
        }
    }
};

TEST_F(RcvSvrTest, ShowsTheProviderRouteWithTooltipsAndLimits) {
    StartWith([](SettingsRecordData& data) {
        data.pop.popServer = "pop.example.jp";
        data.pop.popPort = 110;
        data.pop.popUser = "popuser";
        data.pop.popPassword = "poppass";
    });
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CRcvSvr& page = OpenPage(sheet);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_PROVIDER_ROUTE), 1u);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_RELAY_ROUTE), 0u);
        EXPECT_EQ(Text(page, IDC_SENDER_ADDRESS), "homeserver@example.jp");
        EXPECT_EQ(Text(page, IDC_SMTP_SERVER), "smtp.example.jp");
        EXPECT_EQ(Text(page, IDC_SMTP_PORT), "587");
        EXPECT_EQ(Text(page, IDC_POP_PORT), "110");
        EXPECT_EQ(Text(page, IDC_POP_PASSWORD), "poppass");
        for (int id : kProviderFields) {
            EXPECT_TRUE(Enabled(page, id)) << id;
        }
        // No account stored: SMTP-AUTH off, its fields disabled.
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_SMTP_AUTH), 0u);
        ExpectAuthEnabled(page, false);
        struct Limit {
            int id;
            std::size_t bytes;
            int tip;
        };
        const Limit limits[] = {
            {IDC_SENDER_ADDRESS, 100, IDS_TIP_SENDER_ADDRESS},
            {IDC_SMTP_SERVER, 100, IDS_TIP_SMTP_SERVER},
            {IDC_SMTP_PORT, 5, IDS_TIP_SMTP_PORT},
            {IDC_SMTP_USER, 50, IDS_TIP_SMTP_USER},
            {IDC_SMTP_PASSWORD, 50, IDS_TIP_SMTP_PASSWORD},
            {IDC_POP_SERVER, 100, IDS_TIP_POP_SERVER},
            {IDC_POP_PORT, 5, IDS_TIP_POP_PORT},
            {IDC_POP_USER, 50, IDS_TIP_POP_USER},
            {IDC_POP_PASSWORD, 50, IDS_TIP_POP_PASSWORD},
        };
        for (const Limit& limit : limits) {
            EXPECT_EQ(page.ControlModelOf(limit.id)->TextLimit(), limit.bytes) << limit.id;
            EXPECT_EQ(page.ControlModelOf(limit.id)->TooltipText(), LoadString(limit.tip));
        }
        EXPECT_EQ(page.ControlModelOf(IDC_SMTP_AUTH)->TooltipText(), LoadString(IDS_TIP_SMTP_AUTH));
        EXPECT_EQ(page.ControlModelOf(IDC_PROVIDER_ROUTE)->TooltipText(),
                  LoadString(IDS_TIP_PROVIDER_SMTP));
        EXPECT_EQ(page.ControlModelOf(IDC_RELAY_ROUTE)->TooltipText(),
                  LoadString(IDS_TIP_RELAY_SMTP));
        EXPECT_TRUE(page.ControlModelOf(IDC_SMTP_PASSWORD)->HasStyle(style::Password));
        EXPECT_TRUE(page.ControlModelOf(IDC_POP_PASSWORD)->HasStyle(style::Password));
        Quit(sheet);
    });
}

TEST_F(RcvSvrTest, ChecksInTheirOrder) {
    struct Field {
        int id;
        std::string text;
    };
    struct Case {
        const char* name;
        bool smtpAuth;
        std::vector<Field> fields;
        std::string errors;  // empty: the page is left
    };
    const Case cases[] = {
        {"everything empty",
         false,
         {},
         ErrorListOf(
             {IDS_ERR_SENDER_ADDRESS_EMPTY, IDS_ERR_SMTP_SERVER_EMPTY, IDS_ERR_SMTP_PORT_EMPTY})},
        {"sender address without @",
         false,
         {{IDC_SENDER_ADDRESS, "home"}, {IDC_SMTP_SERVER, "smtp"}, {IDC_SMTP_PORT, "25"}},
         ErrorListOf({IDS_ERR_SENDER_ADDRESS_NO_AT})},
        {"only the POP user name",
         false,
         {{IDC_POP_USER, "me"}},
         ErrorListOf({IDS_ERR_SENDER_ADDRESS_EMPTY, IDS_ERR_SMTP_SERVER_EMPTY,
                    IDS_ERR_SMTP_PORT_EMPTY, IDS_ERR_POP_SERVER_EMPTY, IDS_ERR_POP_PORT_EMPTY,
                    IDS_ERR_POP_PASSWORD_EMPTY})},
        {"the POP port alone (the factory 110): POP before SMTP is not used",
         false,
         {{IDC_SENDER_ADDRESS, "a@b"},
          {IDC_SMTP_SERVER, "smtp"},
          {IDC_SMTP_PORT, "25"},
          {IDC_POP_PORT, "110"}},
         ""},
        {"the POP server with the factory port",
         false,
         {{IDC_SENDER_ADDRESS, "a@b"},
          {IDC_SMTP_SERVER, "smtp"},
          {IDC_SMTP_PORT, "25"},
          {IDC_POP_SERVER, "pop"},
          {IDC_POP_PORT, "110"}},
         ErrorListOf({IDS_ERR_POP_USER_EMPTY, IDS_ERR_POP_PASSWORD_EMPTY})},
        {"SMTP-AUTH checked and empty",
         true,
         {{IDC_SENDER_ADDRESS, "a@b"}, {IDC_SMTP_SERVER, "smtp"}, {IDC_SMTP_PORT, "25"}},
         ErrorListOf({IDS_ERR_SMTP_USER_EMPTY, IDS_ERR_SMTP_PASSWORD_EMPTY})},
        {"SMTP-AUTH without password, POP without port",
         true,
         {{IDC_SENDER_ADDRESS, "a@b"},
          {IDC_SMTP_SERVER, "smtp"},
          {IDC_SMTP_PORT, "25"},
          {IDC_SMTP_USER, "u"},
          {IDC_POP_SERVER, "pop"},
          {IDC_POP_USER, "u"},
          {IDC_POP_PASSWORD, "p"}},
         ErrorListOf({IDS_ERR_SMTP_PASSWORD_EMPTY, IDS_ERR_POP_PORT_EMPTY})},
        {"a port of 0 is an empty port",
         false,
         {{IDC_SENDER_ADDRESS, "a@b"}, {IDC_SMTP_SERVER, "smtp"}, {IDC_SMTP_PORT, "0"}},
         ErrorListOf({IDS_ERR_SMTP_PORT_EMPTY})},
        {"everything filled",
         true,
         {{IDC_SENDER_ADDRESS, Sjis("ｈｏｍｅ＠ｅｘ．ｊｐ")},
          {IDC_SMTP_SERVER, "smtp"},
          {IDC_SMTP_PORT, "587"},
          {IDC_SMTP_USER, "u"},
          {IDC_SMTP_PASSWORD, "p"},
          {IDC_POP_SERVER, "pop"},
          {IDC_POP_PORT, "110"},
          {IDC_POP_USER, "u"},
          {IDC_POP_PASSWORD, "p"}},
         ""},
    };
    // Provider route, nothing stored.
    StartWith([](SettingsRecordData& data) {
        data.mail.senderAddress.clear();
        data.mail.useProviderSmtp = 1;
        data.smtp = {};
        data.smtp.smtpPort = 0;
        data.pop = {};
        data.pop.popPort = 0;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CRcvSvr& page = OpenPage(sheet);
            EXPECT_EQ(Text(page, IDC_SMTP_PORT), "");
            if (c.smtpAuth) {
                host_.Click(page, IDC_SMTP_AUTH);
            }
            for (const Field& field : c.fields) {
                host_.ReplaceText(page, field.id, field.text);
            }
            EXPECT_EQ(LeaveFor(sheet, 0), c.errors);
            Quit(sheet);
        });
    }
    EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(RcvSvrTest, RelayDiscardsTheServerSettingsAndIsAlwaysLeft) {
    StartWith([](SettingsRecordData& data) {
        data.smtp.smtpUser = "account";
        data.smtp.smtpPassword = "secret";
        data.pop.popServer = "pop.example.jp";
        data.pop.popPort = 110;
        data.pop.popUser = "popuser";
        data.pop.popPassword = "poppass";
        data.mailCommand.commandAddress = "command@example.jp";
    });
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        const PopSettings loadedPop = app_.Model().pop;
        const MailSendSettings loadedMail = app_.Model().mailSend;
        CRcvSvr& page = OpenPage(sheet);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_SMTP_AUTH), 1u);
        ExpectAuthEnabled(page, true);
        host_.Click(page, IDC_RELAY_ROUTE);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_RELAY_ROUTE), 1u);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_PROVIDER_ROUTE), 0u);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_SMTP_AUTH), 0u);
        for (int id : kProviderFields) {
            EXPECT_FALSE(Enabled(page, id)) << id;
            if (id != IDC_SMTP_AUTH) {
                EXPECT_EQ(Text(page, id), "") << id;
            }
        }
        ExpectAuthEnabled(page, false);
        EXPECT_TRUE(Enabled(page, IDC_PROVIDER_ROUTE));
        EXPECT_TRUE(Enabled(page, IDC_RELAY_ROUTE));
        EXPECT_EQ(LeaveFor(sheet, 0), "");

        PopSettings pop = loadedPop;
        pop.popServer = pop.popUser = pop.popPassword = "";
        pop.popPort = 0;
        EXPECT_EQ(app_.Model().pop, pop);
        MailSendSettings mail = loadedMail;
        mail.useProviderSmtp = 0;
        mail.senderAddress = mail.smtpServer = mail.smtpUser = mail.smtpPassword = "";
        mail.smtpPort = 0;
        EXPECT_EQ(app_.Model().mailSend, mail);

        // Back to the provider: everything enabled and empty, SMTP-AUTH off.
        ASSERT_TRUE(host_.ChooseTab(sheet, kRcvSvrTab));
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_RELAY_ROUTE), 1u);
        host_.Click(page, IDC_PROVIDER_ROUTE);
        for (int id : kProviderFields) {
            EXPECT_TRUE(Enabled(page, id)) << id;
        }
        ExpectAuthEnabled(page, false);
        EXPECT_EQ(LeaveFor(sheet, 0),
                  ErrorListOf({IDS_ERR_SENDER_ADDRESS_EMPTY, IDS_ERR_SMTP_SERVER_EMPTY,
                             IDS_ERR_SMTP_PORT_EMPTY}));
        Quit(sheet);
    });
}

TEST_F(RcvSvrTest, SmtpAuthCheckBoxEnablesAndEmptiesTheAccount) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CRcvSvr& page = OpenPage(sheet);
        host_.Click(page, IDC_SMTP_AUTH);
        ExpectAuthEnabled(page, true);
        host_.Type(page, IDC_SMTP_USER, Sjis("ｕｓｅｒ"));
        host_.Type(page, IDC_SMTP_PASSWORD, Sjis("ｐａｓｓ漢字"));
        EXPECT_EQ(Text(page, IDC_SMTP_USER), "user");
        EXPECT_EQ(Text(page, IDC_SMTP_PASSWORD), "pass");
        host_.Click(page, IDC_SMTP_AUTH);
        ExpectAuthEnabled(page, false);
        EXPECT_EQ(Text(page, IDC_SMTP_USER), "");
        EXPECT_EQ(Text(page, IDC_SMTP_PASSWORD), "");
        host_.Click(page, IDC_SMTP_AUTH);
        ExpectAuthEnabled(page, true);
        EXPECT_EQ(Text(page, IDC_SMTP_USER), "");
        Quit(sheet);
    });
}

TEST_F(RcvSvrTest, StoredUserNameWithoutPasswordPassesThroughUnchecked) {
    StartWith([](SettingsRecordData& data) {
        data.smtp.smtpUser = "account";
        data.smtp.smtpPassword = "";
    });
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        const MailSendSettings loaded = app_.Model().mailSend;
        CRcvSvr& page = OpenPage(sheet);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_SMTP_AUTH), 0u);
        ExpectAuthEnabled(page, false);
        EXPECT_EQ(Text(page, IDC_SMTP_USER), "account");
        EXPECT_EQ(LeaveFor(sheet, 0), "");
        EXPECT_EQ(app_.Model().mailSend, loaded);
        Quit(sheet);
    });
}

TEST_F(RcvSvrTest, StoredPortZeroShowsEmptyAndIsReported) {
    StartWith([](SettingsRecordData& data) {
        data.smtp.smtpPort = 0;
        data.pop.popServer = "pop.example.jp";
        data.pop.popPort = 0;
        data.pop.popUser = "popuser";
        data.pop.popPassword = "poppass";
    });
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CRcvSvr& page = OpenPage(sheet);
        EXPECT_EQ(Text(page, IDC_SMTP_PORT), "");
        EXPECT_EQ(Text(page, IDC_POP_PORT), "");
        EXPECT_EQ(LeaveFor(sheet, 0),
                  ErrorListOf({IDS_ERR_SMTP_PORT_EMPTY, IDS_ERR_POP_PORT_EMPTY}));
        for (const std::string& key :
             {Sjis("０"), std::string("0"), std::string("2"), std::string("5")}) {
            host_.Type(page, IDC_SMTP_PORT, key);  // a leading zero goes as it is typed
        }
        host_.Type(page, IDC_POP_PORT, "99999");
        EXPECT_EQ(Text(page, IDC_SMTP_PORT), "25");
        EXPECT_EQ(Text(page, IDC_POP_PORT), "9999");
        EXPECT_EQ(LeaveFor(sheet, 0), "");
        EXPECT_EQ(app_.Model().mailSend.smtpPort, 25);
        EXPECT_EQ(app_.Model().pop.popPort, 9999);
        Quit(sheet);
    });
}

TEST_F(RcvSvrTest, RelayRouteLoadsDisabledAndKeepsItsFields) {
    StartWith([](SettingsRecordData& data) {
        data.mail.useProviderSmtp = 0;
        data.mail.senderAddress = "";
        data.smtp = {};
        data.smtp.smtpPort = 0;
        data.pop = {};
        data.pop.popPort = 0;
    });
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        const PopSettings loadedPop = app_.Model().pop;
        const MailSendSettings loadedMail = app_.Model().mailSend;
        CRcvSvr& page = OpenPage(sheet);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_RELAY_ROUTE), 1u);
        for (int id : kProviderFields) {
            EXPECT_FALSE(Enabled(page, id)) << id;
        }
        EXPECT_EQ(LeaveFor(sheet, 0), "");
        EXPECT_EQ(app_.Model().pop, loadedPop);
        EXPECT_EQ(app_.Model().mailSend, loadedMail);
        Quit(sheet);
    });
}

// Both pages changed as a user would, then "全データ送信" from the mail server page: the
// emulator's record holds what was typed and nothing else changed.
// The factory POP settings (port 110, nothing else) on the provider route: a user who does
// not use POP before SMTP leaves the page and writes without touching the port, which is
// written back as it was.
TEST_F(RcvSvrTest, FactoryPopPortAloneIsWrittenWithoutComplaint) {
    StartWith([](SettingsRecordData& data) {
        data.mail.useProviderSmtp = 1;
        data.pop = {};
        ASSERT_EQ(data.pop.popPort, 110);
    });
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CRcvSvr& page = OpenPage(sheet);
        EXPECT_EQ(Text(page, IDC_POP_PORT), "110");
        EXPECT_EQ(Text(page, IDC_POP_SERVER), "");
        EXPECT_EQ(LeaveFor(sheet, 0), "");
        ASSERT_TRUE(host_.ChooseTab(sheet, kRcvSvrTab));
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    ASSERT_EQ(Requests("setting", 1), 1);
    const PopSettings written = Decoded(server_->Record()).pop;
    EXPECT_EQ(written.popPort, 110);
    EXPECT_EQ(written.popServer, "");
    EXPECT_EQ(written.popUser, "");
    EXPECT_EQ(written.popPassword, "");
    EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(RcvSvrTest, SendAllWritesWhatBothPagesShow) {
    StartServer();
    const SettingsModelGroups before = Decoded(server_->Record());
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        ASSERT_TRUE(host_.ChooseTab(sheet, kSendAddTab));
        CPropertyPage& send = *sheet.GetActivePage();
        host_.ReplaceText(send, IDC_MAIL_SUBJECT, Sjis("ｹﾞﾝｶﾝ") + Sjis("の来客"));
        host_.ReplaceText(send, IDC_MAIL_SENDER_NAME, "N640");
        host_.ReplaceText(send, IDC_MAIL_DESTINATION1, "");
        host_.ReplaceText(send, IDC_MAIL_DESTINATION1 + 2, Sjis("ｐａｐａ＠ｅｘ．ｊｐ"));
        host_.ReplaceText(send, IDC_MAIL_DESTINATION5, "mama@ex.jp");
        CRcvSvr& page = OpenPage(sheet);
        host_.ReplaceText(page, IDC_SENDER_ADDRESS, "n640@home.ex.jp");
        host_.ReplaceText(page, IDC_SMTP_SERVER, Sjis("ｍａｉｌ．ｅｘ．ｊｐ"));
        host_.ReplaceText(page, IDC_SMTP_PORT, "465");
        host_.Click(page, IDC_SMTP_AUTH);
        host_.ReplaceText(page, IDC_SMTP_USER, "n640");
        host_.ReplaceText(page, IDC_SMTP_PASSWORD, "s3cret");
        host_.ReplaceText(page, IDC_POP_SERVER, "pop.ex.jp");
        host_.ReplaceText(page, IDC_POP_PORT, "110");
        host_.ReplaceText(page, IDC_POP_USER, "n640pop");
        host_.ReplaceText(page, IDC_POP_PASSWORD, "p0p");
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    ASSERT_EQ(Requests("setting", 1), 1);
    const SettingsModelGroups after = Decoded(server_->Record());

    SettingsModelGroups expected = before;
    MailSendSettings& mail = expected.mailSend;
    mail.subject = Sjis("ゲンカンの来客");
    mail.senderName = "N640";
    mail.destination = {"", "mobile@example.jp", "papa@ex.jp", "", "mama@ex.jp"};
    mail.senderAddress = "n640@home.ex.jp";
    mail.useProviderSmtp = 1;
    mail.smtpServer = "mail.ex.jp";
    mail.smtpPort = 465;
    mail.smtpUser = "n640";
    mail.smtpPassword = "s3cret";
    expected.pop.popServer = "pop.ex.jp";
    expected.pop.popPort = 110;
    expected.pop.popUser = "n640pop";
    expected.pop.popPassword = "p0p";
    EXPECT_EQ(after.mailSend, expected.mailSend);
    EXPECT_EQ(after.pop, expected.pop);
    EXPECT_TRUE(after == expected) << "a group the mail pages do not edit changed";
    EXPECT_TRUE(host_.Problems().empty());
}

}  // namespace
}  // namespace n640::testing
