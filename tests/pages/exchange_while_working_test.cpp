// The wizard's exchanges with the home server run off the user-interface thread (the scripted
// backend runs each on a thread of its own): each says what the wizard waits for, in the order
// the requests are made; whatever the user does to the sheet meanwhile is refused; a close
// request waits until the write is over, with its message. The emulator answers `setting` and
// `read` a little late, so the requests are still on their way while the user acts.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pages/setup_wiz_sheet.h"
#include "res/maintenance_template.h"
#include "res/program_texts.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/send_add_template.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

constexpr int kMailSendTab = 3;
constexpr int kMaintenanceTab = 9;
constexpr std::chrono::milliseconds kLateAnswer{100};  // within the fixture's 300 ms attempts

class ExchangeWhileWorkingTest : public WizardTest {
protected:
    void StartLateServer(HomeServerOptions options = {}) {
        options.delays[HomeServerOperation::kSetting] = kLateAnswer;
        options.delays[HomeServerOperation::kRead] = kLateAnswer;
        StartServer(std::move(options));
        // The unit states as the child-terminal check leaves them (RF sensor unit 1).
        app_.RequestTerminalRead();
        app_.ParseTerminalAnswer();
        ASSERT_TRUE(app_.IsTerminalDataValid());
        Seam(app_).ApplyTerminalState();
    }

    // Caption of the last message box, empty when none was shown.
    std::string LastCaption() const {
        return host_.MessageBoxes().empty() ? std::string() : host_.MessageBoxes().back().caption;
    }
};

TEST_F(ExchangeWhileWorkingTest, EachRequestSaysWhatTheWizardWaitsFor) {
    StartLateServer();
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        host_.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
        ASSERT_TRUE(host_.ChooseTab(sheet, kMaintenanceTab));
        host_.AnswerMessageBox(IDYES);
        host_.Click(*sheet.GetPage(kMaintenanceTab), RfCheckId(0, 1));
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    EXPECT_EQ(LastCaption(), LoadString(IDS_WRITE_DONE_CAPTION));
    EXPECT_EQ(host_.WorkNotes(),
              (std::vector<std::string>{ReadingNoteText(), ReadingNoteText(), ReleasingNoteText(),
                                        SendingNoteText(), VerifyingNoteText()}));
    // The busy pointer for each exchange, never left on.
    const std::vector<bool>& busy = host_.BusyCursorChanges();
    ASSERT_EQ(busy.size(), 10u);
    for (std::size_t i = 0; i < busy.size(); ++i) {
        EXPECT_EQ(busy[i], i % 2 == 0) << i;
    }
}

// Everything the user tries while the record is on its way changes nothing: no tab change, no
// page added, no typed text, no second write.
TEST_F(ExchangeWhileWorkingTest, SheetRefusesInputWhileTheRecordIsSent) {
    StartLateServer();
    const std::vector<std::uint8_t> before = server_->Record();
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        ASSERT_TRUE(host_.ChooseTab(sheet, kMailSendTab));
        CPropertyPage& mail = *sheet.GetPage(kMailSendTab);
        const int pages = sheet.GetPageCount();
        const std::string subject = mail.GetDlgItem(IDC_MAIL_SUBJECT)->GetWindowText();
        host_.WhileWorking([&](const std::string& note) {  // no release: the first is `setting`
            EXPECT_EQ(note, SendingNoteText());
            EXPECT_FALSE(host_.ChooseTab(sheet, 0));
            host_.Type(mail, IDC_MAIL_SUBJECT, "x");
            host_.Click(*sheet.GetPage(0), IDC_DETAILED_SETTINGS);
            host_.PressButton(sheet, IDOK);
            host_.PressButton(sheet, IDCANCEL);
            host_.Escape(mail);
            EXPECT_EQ(sheet.GetActiveIndex(), kMailSendTab);
            EXPECT_EQ(sheet.GetPageCount(), pages);
            EXPECT_EQ(mail.GetDlgItem(IDC_MAIL_SUBJECT)->GetWindowText(), subject);
            EXPECT_FALSE(sheet.IsEndRequested());
        });
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
        EXPECT_EQ(sheet.GetPageCount(), pages);
    });
    EXPECT_EQ(host_.WorkNotes().size(), 4u);  // read, uri_read, setting, read-back
    EXPECT_EQ(Requests("setting", 1), 1);
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);  // no quit question
    EXPECT_EQ(LastCaption(), LoadString(IDS_WRITE_DONE_CAPTION));
    EXPECT_NE(server_->Record(), before);
}

// The close box pressed while the record is on its way: the write goes on to its end and its
// message; only then is the close handled (after a failed write: the quit question).
TEST_F(ExchangeWhileWorkingTest, CloseDuringTheWriteWaitsForItsEnd) {
    struct Case {
        const char* name;
        bool written;
    };
    const Case cases[] = {
        {"the write succeeds", true},
        {"the home server refuses the record", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost host;  // a fresh record of boxes and notes
        CKrmSetupWizApp app;
        HomeServerOptions options;
        options.bindAddress = "127.0.0.1";
        options.udpPort = 0;
        options.httpPort = 0;
        options.initialRecord = BuildDemoRecord();
        options.delays[HomeServerOperation::kSetting] = kLateAnswer;
        if (!c.written) {
            options.statuses[HomeServerOperation::kSetting] = 500;  // not stored
        }
        HomeServerEmulator server(options);
        AppEnvironment environment;
        environment.http.port = server.Start().http;
        environment.http.attemptLimit = std::chrono::milliseconds(300);
        environment.http.attempts = 2;
        environment.http.clock = &httpClock_;
        environment.clock = &wallClock_;
        app.SetEnvironment(environment);
        Seam(app).homeServerAddress = kLoopbackAddress;
        const std::vector<std::uint8_t> before = server.Record();

        std::vector<std::string> order;
        app.SetSheetFactory(MakeWizardSheet);
        host.ExpectSheet([&](CPropertySheet& sheet) {
            host.WhileWorking([&](const std::string& note) {
                EXPECT_EQ(note, SendingNoteText());
                host.CloseBox(sheet);
                EXPECT_FALSE(sheet.IsEndRequested());
                EXPECT_TRUE(host.MessageBoxes().empty());
            });
            if (!c.written) {
                host.ExpectDialog(165, [&](CDialog& list) {
                    order.push_back("error list");
                    EXPECT_FALSE(sheet.IsEndRequested());
                    host.Click(list, IDOK);
                });
                host.AnswerMessageBox(IDYES);  // the quit question, after the error list
            }
            host.PressButton(sheet, IDOK);
            EXPECT_TRUE(sheet.IsEndRequested());
        });
        Seam(app).RunSheet();
        for (const ShownMessageBox& box : host.MessageBoxes()) {
            order.push_back(box.caption == LoadString(IDS_WRITE_DONE_CAPTION) ? "done" : "quit");
        }
        const std::vector<std::string> expected =
            c.written ? std::vector<std::string>{"done"}
                      : std::vector<std::string>{"error list", "quit"};
        EXPECT_EQ(order, expected);
        EXPECT_EQ(host.WorkNotes().back(), c.written ? VerifyingNoteText() : SendingNoteText());
        EXPECT_EQ(server.Record() != before, c.written);
        EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
        server.Stop();
    }
}

}  // namespace
}  // namespace n640::testing
