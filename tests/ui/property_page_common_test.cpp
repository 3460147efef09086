// The common page behaviour in a sheet of three plain common pages, against the home-server
// emulator: what "全データ送信" checks and writes, what "終　了" asks, help, tooltips, logo.

#include "ui/property_page_common.h"

#include <memory>
#include <string>

#include "res/child_name_template.h"
#include "res/logo_bitmap.h"
#include "res/program_texts.h"
#include "res/resource.h"
#include "res/resources.h"
#include "res/send_add_template.h"
#include "res/string_table.h"
#include "res/web_access_template.h"
#include "sim/demo_record.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

// Three common pages on the templates of three wizard pages; OK, Cancel and Help.
class ThreePageSheet : public CPropertySheet {
public:
    ThreePageSheet(const std::string& caption, ISettingsSession& session)
        : CPropertySheet(caption),
          first_(IDD_WEB_ACCESS),
          second_(IDD_CHILD_NAME),
          third_(IDD_SEND_ADD) {
        // Each page gets the session before it joins the sheet, and all three share the same one.
        // The pages are members, so the pointers handed to AddPage stay valid while the sheet is
        // in use.
        for (CPropertyPageCommon* page : {&first_, &second_, &third_}) {
            page->SetSession(&session);
            AddPage(page);
        }
        // These bits are added to the flags the base class has set: the first removes the Apply
        // button, the second adds Help.
        m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    }

private:
    CPropertyPageCommon first_;
    CPropertyPageCommon second_;
    CPropertyPageCommon third_;
};

// Has the form RunSheet expects of a factory, so each run gets a sheet of its own.
std::unique_ptr<CPropertySheet> MakeSheet(const std::string& caption, ISettingsSession& session) {
    return std::make_unique<ThreePageSheet>(caption, session);
}

// MB_DEFBUTTON2 makes No the default, so quitting takes a deliberate Yes. The "button, default"
// case below depends on it.
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

class PageCommonTest : public WizardTest {
protected:
    // The emulator with `record`, and the model read from it, as the TOP page would.
    void StartAndRead(std::vector<std::uint8_t> record = BuildDemoRecord(),
                      HomeServerOptions options = {}) {
        // `record` replaces any initial record already in `options`, so a test passes its record
        // as the first argument and only faults in the second.
        options.initialRecord = std::move(record);
        StartServer(std::move(options));
        // A failed ASSERT leaves only this helper, not the test that called it. The read made here
        // is the first "read" that later request counts include.
        ASSERT_TRUE(app_.ReadSettings());
    }

    // Shows the first `count` tabs, so those pages have windows, and comes back to `current`.
    void Visit(CPropertySheet& sheet, int count, int current) {
        // Both indexes count from 0 and the sheet has three pages, so `count` may be at most 3. A
        // smaller count leaves the later pages without windows, which some tests want.
        for (int i = 0; i < count; ++i) {
            host_.ChooseTab(sheet, i);
        }
        host_.ChooseTab(sheet, current);
    }

    // Must be called before the press that opens the dialog, and once for each dialog expected.
    // The handler runs later, so it holds `textId` by value; its click on OK is what closes the
    // dialog and lets the press return.
    void ExpectErrorList(int textId) {
        host_.ExpectDialog(165, [this, textId](CDialog& dialog) {
            std::string text;
            dialog.GetDlgItemText(1005, text);
            EXPECT_EQ(text, LoadString(textId));
            host_.Click(dialog, IDOK);
        });
    }
};

// ---- "全データ送信".

TEST_F(PageCommonTest, IncompleteMailSettingsAreReportedOncePerPressAndNothingIsWritten) {
    StartAndRead(BuildFactoryRecord());
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        // All three pages have windows, so a check made once per page would show up as more than
        // one message box.
        Visit(sheet, 3, 1);
        host_.PressButton(sheet, IDOK);
        ASSERT_EQ(host_.MessageBoxes().size(), 1u);
        const ShownMessageBox& box = host_.MessageBoxes()[0];
        EXPECT_EQ(box.text, MailNotConfiguredText());
        EXPECT_EQ(box.caption, AppTitleText());
        EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_FALSE(sheet.IsEndRequested());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);

        host_.PressButton(sheet, IDOK);
        // The host keeps the boxes of both presses, so 2 means one for each.
        EXPECT_EQ(BoxesWithText(MailNotConfiguredText()), 2);
        EXPECT_FALSE(sheet.IsEndRequested());
        // The refused press left the sheet open, so the test has to close it itself.
        Quit(sheet);
    });
    EXPECT_EQ(Requests("setting", 0), 0);
}

TEST_F(PageCommonTest, WriteRunsOnceForAllPagesAndClosesWithoutTheQuestion) {
    StartAndRead();
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        Visit(sheet, 2, 0);  // two pages with windows, the third never shown
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    EXPECT_EQ(Requests("setting", 1), 1);
    EXPECT_EQ(Requests("read", 2), 2);  // the first read and the read-back
    // The success message is the only box, which also shows that the quit question was not asked.
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    EXPECT_EQ(host_.MessageBoxes()[0].caption, LoadString(IDS_WRITE_DONE_CAPTION));
    EXPECT_EQ(host_.MessageBoxes()[0].text, LoadString(IDS_WRITE_DONE));
    EXPECT_TRUE(app_.IsWriteDone());
}

TEST_F(PageCommonTest, FailedWriteKeepsTheSheetOpenAndTheNextPressTriesAgain) {
    StartAndRead();
    // Stopped only after the settings were read, so the model is complete and it is the write that
    // fails.
    server_->Stop();  // every request is refused from now on
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        Visit(sheet, 2, 1);
        ExpectErrorList(IDS_UNEXPECTED_FAILURE);
        host_.PressButton(sheet, IDOK);
        EXPECT_FALSE(sheet.IsEndRequested());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_FALSE(app_.IsWriteFailed());  // cleared for the next press

        // The first expectation was used up by the first press; the second press has to bring up
        // the list again.
        ExpectErrorList(IDS_UNEXPECTED_FAILURE);
        host_.PressButton(sheet, IDOK);
        EXPECT_FALSE(sheet.IsEndRequested());
        Quit(sheet);
    });
    // The one question comes from Quit(): after a failed write, leaving still has to be confirmed.
    EXPECT_EQ(BoxesWithText(QuitQuestionText()), 1);
}

TEST_F(PageCommonTest, ReadBackMismatchEndsTheWizardAfterItsWarning) {
    // The home server answers `setting` without storing it: the read-back differs.
    HomeServerOptions options;
    options.statuses[HomeServerOperation::kSetting] = 200;
    StartAndRead(BuildDemoRecord(), options);
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        Visit(sheet, 3, 2);
        host_.PressButton(sheet, IDOK);
        // Unlike a failed write, a failed verification closes the sheet, so there is no second
        // attempt.
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    EXPECT_EQ(host_.MessageBoxes()[0].caption, LoadString(IDS_WRITE_FAILED_CAPTION));
    EXPECT_TRUE(app_.IsVerifyFailed());
    EXPECT_FALSE(app_.IsWriteDone());
    EXPECT_EQ(Requests("setting", 1), 1);
}

// ---- "終　了" and the other ways of closing.

TEST_F(PageCommonTest, QuitAsksAndNoKeepsTheSheet) {
    struct Case {
        const char* name;
        std::function<void(ScriptedUiHost&, CPropertySheet&)> close;
        int answer;  // 0: none queued, the default button
        bool closes;
    };
    // The cases go through the button, Escape, the close box and a posted WM_CLOSE, and all must
    // lead to the same question. In the third case no answer is queued, so the default button
    // decides and the sheet stays.
    const Case cases[] = {
        {"button, yes", [](auto& host, auto& sheet) { host.PressButton(sheet, IDCANCEL); }, IDYES,
         true},
        {"button, no", [](auto& host, auto& sheet) { host.PressButton(sheet, IDCANCEL); }, IDNO,
         false},
        {"button, default", [](auto& host, auto& sheet) { host.PressButton(sheet, IDCANCEL); }, 0,
         false},
        {"escape on a page, yes",
         [](auto& host, auto& sheet) { host.Escape(*sheet.GetActivePage()); }, IDYES, true},
        {"close box, no", [](auto& host, auto& sheet) { host.CloseBox(sheet); }, IDNO, false},
        {"close request, yes",
         [](auto& host, auto& sheet) {
             // Posting only queues the message. Without RunPosted() the checks would run before
             // the sheet had seen it.
             sheet.PostMessage(WM_CLOSE);
             host.RunPosted();
         },
         IDYES, true},
    };
    StartAndRead();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host keeps its boxes from one sheet to the next, and Quit() adds one of its own
        // after each "no", so every case counts from a fresh start.
        const std::size_t boxesBefore = host_.MessageBoxes().size();
        RunSheet(MakeSheet, [&](CPropertySheet& sheet) {
            Visit(sheet, 2, 1);
            if (c.answer != 0) {
                // The answer has to be queued before the sheet is asked to close, because the box
                // is answered while that call is still running.
                host_.AnswerMessageBox(c.answer);
            }
            c.close(host_, sheet);
            ASSERT_EQ(host_.MessageBoxes().size(), boxesBefore + 1);
            const ShownMessageBox& box = host_.MessageBoxes().back();
            EXPECT_EQ(box.text, QuitQuestionText());
            EXPECT_EQ(box.caption, AppTitleText());
            EXPECT_EQ(box.style, kQuestionStyle);
            EXPECT_EQ(sheet.IsEndRequested(), c.closes);
            if (!c.closes) {
                EXPECT_EQ(sheet.GetActiveIndex(), 1);
                Quit(sheet);
            }
        });
    }
    EXPECT_EQ(Requests("setting", 0), 0);
}

TEST_F(PageCommonTest, NoQuestionOnceReadingFailedOrTheWriteIsDone) {
    struct Case {
        const char* name;
        bool readFailed;
        bool writeDone;
    };
    const Case cases[] = {{"read failed", true, false}, {"write done", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set in every case, so the first case's value does not linger in the
        // second. No emulator is needed, because the flags are set directly and nothing is read.
        Seam(app_).readFailed = c.readFailed;
        Seam(app_).writeDone = c.writeDone;
        RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
            host_.PressButton(sheet, IDCANCEL);
            EXPECT_TRUE(sheet.IsEndRequested());
        });
        EXPECT_TRUE(host_.MessageBoxes().empty());
    }
}

TEST_F(PageCommonTest, VerifyFailureLetsApplyAcceptWithoutWriting) {
    StartAndRead();
    // Setting the flag directly reaches the state after a mismatch without a real write. OK then
    // closes the sheet with no request and no message.
    Seam(app_).verifyFailed = true;
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    EXPECT_EQ(Requests("setting", 0), 0);
    EXPECT_TRUE(host_.MessageBoxes().empty());
}

// ---- Help.

TEST_F(PageCommonTest, HelpButtonAndF1OpenTheHelpPageFromEveryPage) {
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            SCOPED_TRACE(i);
            host_.ChooseTab(sheet, i);
            // Each page adds three entries: the button, F1 on the page and F1 on the sheet. The
            // count therefore starts at 0, 3 and 6 for the three pages.
            const std::size_t before = host_.OpenedHelpFiles().size();
            host_.PressButton(sheet, IDHELP);
            host_.F1(*sheet.GetActivePage());
            host_.F1(sheet);
            ASSERT_EQ(host_.OpenedHelpFiles().size(), before + 3);
            for (std::size_t k = before; k < before + 3; ++k) {
                EXPECT_EQ(host_.OpenedHelpFiles()[k], app_.m_pszHelpFilePath);
            }
        }
        EXPECT_FALSE(sheet.IsEndRequested());
        Quit(sheet);
    });
    // Without this check the comparisons above would also pass if every path were empty.
    EXPECT_FALSE(app_.m_pszHelpFilePath.empty());
}

TEST_F(PageCommonTest, HelpThatCannotBeOpenedIsReportedAndTheSheetStays) {
    host_.SetOpenHelpResult(false);
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        host_.PressButton(sheet, IDHELP);
        ASSERT_EQ(host_.MessageBoxes().size(), 1u);
        // The mask keeps only the icon bits of the style, so any icon will do but a box without
        // one fails.
        EXPECT_NE(host_.MessageBoxes()[0].style & MB_ICONMASK, 0u);
        EXPECT_FALSE(sheet.IsEndRequested());
        Quit(sheet);
    });
}

// ---- Tooltips and logo.

TEST_F(PageCommonTest, TooltipsGetTheirDelaysAndTheRelaySetsTheWidth) {
    RunSheet(MakeSheet, [this](CPropertySheet& sheet) {
        CPropertyPage& page = *sheet.GetPage(0);
        const TooltipSettings& tips = page.Tooltips();
        EXPECT_TRUE(tips.created);
        EXPECT_EQ(tips.initialMs, 200);
        EXPECT_EQ(tips.autoPopMs, 20000);
        EXPECT_EQ(tips.maxWidth, -1);  // until the first relayed mouse message
        host_.MouseMove(page, 0);
        EXPECT_EQ(page.Tooltips().maxWidth, 400);
        Quit(sheet);
    });
}

TEST_F(PageCommonTest, LogoIsDrawnAt345And0WithLightGreyLeftOut) {
    // The logo is loaded separately from the resources, as the reference for the pixels painted
    // below. Its size is asserted first because the loops use 133 and 14 as fixed limits.
    const std::optional<Bitmap> logo = ProgramResources().LoadBitmap(IDB_LOGO);
    ASSERT_TRUE(logo.has_value());
    ASSERT_EQ(logo->Width(), 133);
    ASSERT_EQ(logo->Height(), 14);
    RunSheet(MakeSheet, [&](CPropertySheet& sheet) {
        const RecordingDeviceContext dc = host_.Paint(*sheet.GetPage(0));
        ASSERT_EQ(dc.Ops().size(), 1u);
        const DrawOp& op = dc.Ops()[0];
        EXPECT_EQ(op.kind, DrawOp::Kind::Bitmap);
        // The right edge is 345 + 133 = 478. Target and source have the same size, so the logo is
        // not stretched and each of its pixels lands on exactly one pixel of the page.
        EXPECT_EQ(op.target, CRect(345, 0, 478, 14));
        EXPECT_EQ(op.source, CRect(0, 0, 133, 14));
        EXPECT_TRUE(op.transparent);
        EXPECT_EQ(op.transparentColour, RGB(192, 192, 192));

        // Grey pixels leave the page's background; the others are the logo's.
        const COLORREF background = RGB(240, 240, 240);
        int inked = 0;
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 133; ++x) {
                const COLORREF own = logo->Pixel(x, y);
                // Logo column 0 is at 345 on the page and the last one, 132, at 477.
                const COLORREF drawn = dc.Canvas().Pixel(345 + x, y);
                if (own == RGB(192, 192, 192)) {
                    // ASSERT stops at the first wrong pixel; otherwise a shifted logo could report
                    // up to 133 * 14 = 1862 of them.
                    ASSERT_EQ(drawn, background) << x << "," << y;
                } else {
                    ASSERT_EQ(drawn, own) << x << "," << y;
                    ++inked;
                }
            }
        }
        // A logo that was grey all over would pass the loop without anything visible being drawn,
        // so a minimum of coloured pixels is required.
        EXPECT_GT(inked, 100);
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
