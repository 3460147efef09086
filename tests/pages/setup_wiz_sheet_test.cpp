// The wizard sheet with its real TOP page against the home-server emulator: tabs and
// buttons, the optional pages, reading failures, the write and help.

#include "pages/setup_wiz_sheet.h"

#include <memory>
#include <string>
#include <vector>

#include "pages/qr_cord.h"
#include "res/program_texts.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

// Reads the pages in tab order. It also works for pages that have no window yet, which is the
// state of all but the first when the sheet opens.
std::vector<std::string> TabTexts(const CPropertySheet& sheet) {
    std::vector<std::string> texts;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        texts.push_back(sheet.GetPage(i)->TabText());
    }
    return texts;
}

// The literals are UTF-8 while the program's texts are Shift-JIS, so each is converted before the
// byte-wise comparison with TabTexts.
std::vector<std::string> Texts(std::initializer_list<std::string_view> utf8) {
    std::vector<std::string> texts;
    for (std::string_view text : utf8) {
        texts.push_back(Sjis(text));
    }
    return texts;
}

// Built during static initialization, before a fixture exists, so Sjis has to work without any
// setup.
const std::vector<std::string> kBasicTabs =
    Texts({"TOP", "Webセキュリティ", "機器設定", "メール送信", "メールサーバー"});
// The first five equal kBasicTabs: the optional pages are appended and never move the basic ones,
// so the fixed indexes of the basic tabs stay valid.
const std::vector<std::string> kAllTabs =
    Texts({"TOP", "Webセキュリティ", "機器設定", "メール送信", "メールサーバー", "Ｉ Ｐ設定",
           "ルーター対応設定", "高度なＩ Ｐ設定", "時刻設定", "メンテナンス"});

class SetupWizSheetTest : public WizardTest {};

TEST_F(SetupWizSheetTest, OpensOnTopWithFiveTabsAndRelabelledButtons) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetWindowText(), AppTitleText());
        EXPECT_EQ(TabTexts(sheet), kBasicTabs);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_NE(dynamic_cast<CQRCord*>(sheet.GetPage(0)), nullptr);
        EXPECT_FALSE(sheet.StackedTabs());
        for (int i = 1; i < sheet.GetPageCount(); ++i) {
            EXPECT_EQ(sheet.GetPage(i)->GetSafeHwnd(), nullptr) << i;  // not shown yet
        }
        // The lines below dereference these models. A failing ASSERT returns from this lambda
        // only, which also skips the Quit at its end.
        ASSERT_NE(sheet.ControlModelOf(IDOK), nullptr);
        ASSERT_NE(sheet.ControlModelOf(IDCANCEL), nullptr);
        EXPECT_EQ(sheet.ControlModelOf(IDOK)->Text(), Sjis("全データ送信"));
        // "終", the ideographic space U+3000, "了".
        EXPECT_EQ(sheet.ControlModelOf(IDCANCEL)->Text(), "\x8f\x49\x81\x40\x97\xb9");
        EXPECT_NE(sheet.ControlModelOf(IDHELP), nullptr);
        EXPECT_EQ(sheet.ControlModelOf(ID_APPLY_NOW), nullptr);
        Quit(sheet);
    });
    EXPECT_EQ(host_.ModalRuns(), std::vector<int>{0});
}

TEST_F(SetupWizSheetTest, CheckBoxesAppendTheOptionalPagesInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<int> clicks;
        std::vector<int> pageCounts;  // after each click
    };
    // The first box adds two pages (5 + 2 = 7) and the advanced one three more (10). Clicked
    // alone, the advanced box brings in all five, in the same final order.
    const Case cases[] = {
        {"detailed, then advanced", {IDC_DETAILED_SETTINGS, IDC_ADVANCED_SETTINGS}, {7, 10}},
        {"advanced alone", {IDC_ADVANCED_SETTINGS}, {10}},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CPropertyPage& top = *sheet.GetPage(0);
            for (std::size_t i = 0; i < c.clicks.size(); ++i) {
                host_.Click(top, c.clicks[i]);
                EXPECT_EQ(sheet.GetPageCount(), c.pageCounts[i]);
                // A used box is disabled at once, which keeps its pages from being added a second
                // time.
                EXPECT_FALSE(top.GetDlgItem(c.clicks[i])->IsWindowEnabled());
            }
            EXPECT_EQ(TabTexts(sheet), kAllTabs);
            // Both boxes are checked and disabled in either case, so "advanced alone" has to tick
            // the detailed box as well.
            for (int id : {IDC_DETAILED_SETTINGS, IDC_ADVANCED_SETTINGS}) {
                EXPECT_EQ(top.IsDlgButtonChecked(id), static_cast<UINT>(BST_CHECKED)) << id;
                EXPECT_FALSE(top.GetDlgItem(id)->IsWindowEnabled()) << id;
                host_.Click(top, id);  // disabled: adds nothing
            }
            EXPECT_EQ(sheet.GetPageCount(), 10);
            // Opening each tab creates the windows of the appended pages, which counting them does
            // not.
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                EXPECT_TRUE(host_.ChooseTab(sheet, i)) << i;
            }
            Quit(sheet);
        });
    }
    // Two cases make two sheets and so two reads; opening the other nine tabs adds none.
    EXPECT_EQ(Requests("read", 2), 2);  // once per sheet, by the TOP page
}

TEST_F(SetupWizSheetTest, FailedReadClosesTheSheetWithoutTheQuitQuestion) {
    struct Case {
        const char* name;
        bool stopServer;  // else: the home server answers read with 500
    };
    const Case cases[] = {{"read answers 500", false}, {"home server gone", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A host for each case starts with empty lists, so the counts below belong to one sheet.
        ScriptedUiHost caseHost;
        CKrmSetupWizApp app;  // fresh run flags
        HomeServerOptions options;
        if (!c.stopServer) {
            options.statuses[HomeServerOperation::kRead] = 500;
        }
        StartServer(options);
        // The environment and address are taken over after StartServer, so that the new app object
        // talks to the server of this case.
        app.SetEnvironment(app_.GetEnvironment());
        Seam(app).homeServerAddress = Seam(app_).homeServerAddress;
        // Stopped only after its address was copied: the app then asks an address where the server
        // has gone, instead of having none.
        if (c.stopServer) {
            server_->Stop();
        }
        bool handlerRan = false;
        // The script does not close the sheet, so RunSheet below returns only because the failed
        // read closes it.
        caseHost.ExpectSheet([&](CPropertySheet&) { handlerRan = true; });
        app.SetSheetFactory(MakeWizardSheet);
        Seam(app).RunSheet();

        EXPECT_FALSE(handlerRan);  // closed before the user could act
        EXPECT_EQ(caseHost.ModalRuns(), std::vector<int>{0});
        // Exactly one box, the read failure: a quit question would have been a second one.
        ASSERT_EQ(caseHost.MessageBoxes().size(), 1u);
        EXPECT_EQ(caseHost.MessageBoxes()[0].caption, LoadString(IDS_READ_FAILED_CAPTION));
        EXPECT_EQ(caseHost.MessageBoxes()[0].text, LoadString(IDS_READ_FAILED));
        EXPECT_EQ(caseHost.MessageBoxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_TRUE(app.IsReadFailed());
        EXPECT_TRUE(caseHost.Problems().empty());
    }
}

TEST_F(SetupWizSheetTest, SendAllWritesOnceAndEndsTheWizard) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        // Each page is visited so that the write runs with all five windows created, and it is
        // then started from a tab in the middle rather than from the last one.
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            host_.ChooseTab(sheet, i);  // five pages with windows
        }
        host_.ChooseTab(sheet, 3);
        host_.PressButton(sheet, IDOK);
        // A successful write ends the sheet by itself, which is why this script has no Quit.
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    EXPECT_EQ(Requests("read", 2), 2);  // reading, and the read-back
    EXPECT_EQ(Requests("uri_read", 1), 1);
    EXPECT_EQ(Requests("setting", 1), 1);
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    EXPECT_EQ(host_.MessageBoxes()[0].caption, LoadString(IDS_WRITE_DONE_CAPTION));
    EXPECT_EQ(BoxesWithText(QuitQuestionText()), 0);
}

TEST_F(SetupWizSheetTest, IncompleteMailKeepsTheSheetOnTheCurrentTab) {
    HomeServerOptions options;
    // The factory record has no complete mail settings, which is what the button has to notice.
    options.initialRecord = BuildFactoryRecord();
    StartServer(options);
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        // The mail pages refuse to be left incomplete, so the check of "全データ送信" is
        // what stops a user who never opened them.
        for (int i = 0; i < 3; ++i) {
            host_.ChooseTab(sheet, i);
        }
        host_.PressButton(sheet, IDOK);
        EXPECT_EQ(BoxesWithText(MailNotConfiguredText()), 1);
        EXPECT_FALSE(sheet.IsEndRequested());
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        Quit(sheet);
    });
    // The refusal comes before any request to write, so the home server keeps its settings.
    EXPECT_EQ(Requests("setting", 0), 0);
}

TEST_F(SetupWizSheetTest, HelpOpensFromEveryTab) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        // Adds the optional pages first, so the loop covers all ten tabs.
        host_.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(host_.ChooseTab(sheet, i));
            host_.PressButton(sheet, IDHELP);
            host_.F1(*sheet.GetActivePage());
            // Each tab opens help twice, by the button and by F1, so the total is 2 after tab 0
            // and 20 after tab 9. The ASSERT also makes sure that back() has an entry to return.
            ASSERT_EQ(host_.OpenedHelpFiles().size(), static_cast<std::size_t>(2 * (i + 1)));
            EXPECT_EQ(host_.OpenedHelpFiles().back(), app_.m_pszHelpFilePath);
        }
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
