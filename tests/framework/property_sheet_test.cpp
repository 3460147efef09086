// The property sheet's rules: pages get their window when first shown; a page that refuses to
// deactivate keeps its tab; OK applies every page with a window in tab order and stops at the
// first refusal; cancel and close ask the current page; help goes to the current page; pages
// can be appended while the sheet runs; buttons are models the program relabels.

#include <gtest/gtest.h>

#include "framework/testing/scripted_ui_host.h"
#include "tests/framework/logging_dialog.h"

namespace n640::testing {
namespace {

constexpr int kField = 100;

// A page that logs its notifications as "<name>:<what>" and answers as it is told.
class LogPage : public CPropertyPage {
public:
    // The base class is initialised first and gets the name as its tab text; only then is the name
    // moved into the member. The log is a reference shared by the pages, so it has to outlive
    // them.
    LogPage(std::string name, std::vector<std::string>& log)
        : CPropertyPage(Template(200, {Control(kField, ControlKind::Edit)}, name)),
          name_(std::move(name)),
          log_(log) {}

    BOOL OnInitDialog() override {
        Note("init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override {
        Note("set");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        Note("kill");
        if (throwOnKill) {
            throw CException(Sjis("壊れました"));
        }
        // A refusal returns FALSE without calling the base class. The call has been logged by
        // then, so refused attempts appear in the log as well.
        return allowKill ? CPropertyPage::OnKillActive() : FALSE;
    }
    BOOL OnApply() override {
        Note("apply");
        return allowApply ? CPropertyPage::OnApply() : FALSE;
    }
    BOOL OnQueryCancel() override {
        Note("query");
        return allowCancel;
    }
    void OnReset() override { Note("reset"); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // The help notification is logged and ends here; every other code goes on to the base
        // class.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_HELP) {
            Note("help");
            return TRUE;
        }
        return CPropertyPage::OnNotify(wParam, lParam, result);
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kField, field); }

    // These switches are read at the moment of each call, so a script can change a page's mind
    // while the sheet is running.
    bool allowKill = true;
    bool allowApply = true;
    bool allowCancel = true;
    bool throwOnKill = false;
    std::string field;

private:
    void Note(const char* what) { log_.push_back(name_ + ":" + what); }
    std::string name_;
    std::vector<std::string>& log_;
};

class SheetTest : public ::testing::Test {
protected:
    SheetTest() {
        // The order of the calls is the tab order: a is index 0, b is 1 and c is 2.
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.AddPage(&c);
    }
    // Runs the sheet with `script` as the user; returns the sheet's result.
    INT_PTR Run(std::function<void(CPropertySheet&)> script) {
        // Each run registers one script of its own, so a test may call Run several times on the
        // same sheet.
        host.ExpectSheet(std::move(script));
        return sheet.DoModal();
    }

    // The order of these members matters. The host exists before everything else, the log before
    // the pages that refer to it, and the sheet comes last, so it is destroyed before the pages it
    // points to.
    ScriptedUiHost host;
    std::vector<std::string> log;
    LogPage a{"a", log};
    LogPage b{"b", log};
    LogPage c{"c", log};
    CPropertySheet sheet{"sheet"};
};

TEST_F(SheetTest, OnlyTheStartPageHasAWindowAtFirst) {
    Run([&](CPropertySheet& s) {
        EXPECT_EQ(s.GetActiveIndex(), 0);
        EXPECT_NE(a.GetSafeHwnd(), nullptr);
        EXPECT_EQ(b.GetSafeHwnd(), nullptr);
        EXPECT_EQ(a.TabText(), "a");
        EXPECT_EQ(c.TabText(), "c");
        host.PressButton(s, IDCANCEL);
    });
    // Cancelling asks the page and then resets it; it is not deactivated. b and c never had a
    // window and are told nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a:init", "a:set", "a:query", "a:reset"}));
    EXPECT_EQ(a.GetSafeHwnd(), nullptr);  // windows go with the sheet
}

TEST_F(SheetTest, TabChangeAsksTheCurrentPageAndBuildsTheNewOneOnce) {
    Run([&](CPropertySheet& s) {
        EXPECT_TRUE(host.ChooseTab(s, 2));
        EXPECT_TRUE(host.ChooseTab(s, 0));
        EXPECT_TRUE(host.ChooseTab(s, 2));
        EXPECT_TRUE(host.ChooseTab(s, 2));  // already current: nothing happens
        host.PressButton(s, IDCANCEL);
    });
    // Going back to a gives "a:set" without a second "a:init", and c is likewise built once. The
    // last, repeated choice of tab 2 adds nothing. On cancel only the current page c is asked, but
    // both pages with a window are reset, in tab order.
    EXPECT_EQ(log, (std::vector<std::string>{"a:init", "a:set", "a:kill", "c:init", "c:set",
                                             "c:kill", "a:set", "a:kill", "c:set", "c:query",
                                             "a:reset", "c:reset"}));
}

TEST_F(SheetTest, PageThatRefusesToDeactivateKeepsItsTab) {
    a.allowKill = false;
    Run([&](CPropertySheet& s) {
        EXPECT_FALSE(host.ChooseTab(s, 1));
        EXPECT_EQ(s.GetActiveIndex(), 0);
        EXPECT_EQ(s.SetActivePage(1), FALSE);  // the program's change asks too
        // The current page is asked before the new one is built, so a refusal leaves b without a
        // window.
        EXPECT_EQ(b.GetSafeHwnd(), nullptr);
        a.allowKill = true;
        EXPECT_EQ(s.SetActivePage(&b), TRUE);
        EXPECT_EQ(s.GetActivePage(), &b);
        host.PressButton(s, IDCANCEL);
    });
}

TEST_F(SheetTest, OkDeactivatesThenAppliesPagesWithAWindowInTabOrder) {
    const INT_PTR result = Run([&](CPropertySheet& s) {
        host.ChooseTab(s, 2);
        // Drops the entries of the tab change so that only the calls caused by OK are compared.
        log.clear();
        host.ReplaceText(c, kField, "typed");
        host.PressButton(s, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // b never had a window: it takes no part.
    EXPECT_EQ(log, (std::vector<std::string>{"c:kill", "a:apply", "c:apply"}));
    EXPECT_EQ(c.field, "typed");
}

TEST_F(SheetTest, ApplyStopsAtTheFirstRefusalAndTheSheetStaysOpen) {
    Run([&](CPropertySheet& s) {
        // Visiting b as well gives all three pages a window. The missing "b:apply" below then
        // comes from a's refusal and not from a page that was never built.
        host.ChooseTab(s, 1);
        host.ChooseTab(s, 2);
        a.allowApply = false;
        log.clear();
        host.PressButton(s, IDOK);
        // The current page c is deactivated first, then applying starts at a in tab order and
        // stops there, so b and c are not reached.
        EXPECT_EQ(log, (std::vector<std::string>{"c:kill", "a:apply"}));
        EXPECT_FALSE(s.IsEndRequested());
        EXPECT_EQ(s.GetActiveIndex(), 2);
        // The current page refuses to deactivate: nothing is applied.
        c.allowKill = false;
        log.clear();
        host.PressButton(s, IDOK);
        EXPECT_EQ(log, (std::vector<std::string>{"c:kill"}));
        // Cancel asks OnQueryCancel and not OnKillActive, so c's refusal to deactivate does not
        // hold the sheet open.
        host.PressButton(s, IDCANCEL);
    });
}

TEST_F(SheetTest, CancelAndCloseAskTheCurrentPage) {
    struct Case {
        const char* name;
        std::function<void(ScriptedUiHost&, CPropertySheet&)> close;
    };
    const Case cases[] = {
        {"cancel button", [](ScriptedUiHost& h, CPropertySheet& s) { h.PressButton(s, IDCANCEL); }},
        {"close box", [](ScriptedUiHost& h, CPropertySheet& s) { h.CloseBox(s); }},
        {"escape in a page", [this](ScriptedUiHost& h, CPropertySheet&) { h.Escape(b); }},
        {"close request",
         [](ScriptedUiHost& h, CPropertySheet& s) {
             // The request is only queued; the script has to empty the queue for the sheet to see
             // it.
             s.PostMessage(WM_CLOSE);
             h.RunPosted();
         }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        log.clear();
        // Pages and log are shared by all cases and the previous pass left this at true, so both
        // are set back here.
        b.allowCancel = false;
        const INT_PTR result = Run([&](CPropertySheet& s) {
            host.ChooseTab(s, 1);
            item.close(host, s);
            EXPECT_FALSE(s.IsEndRequested());
            b.allowCancel = true;
            item.close(host, s);
            EXPECT_TRUE(s.IsEndRequested());
        });
        EXPECT_EQ(result, IDCANCEL);
        // One query for the refused attempt and one for the accepted one. Page a has a window too,
        // but it is not current and must not be asked.
        EXPECT_EQ(std::count(log.begin(), log.end(), "b:query"), 2);
        EXPECT_EQ(std::count(log.begin(), log.end(), "a:query"), 0);
    }
}

TEST_F(SheetTest, HelpGoesToTheCurrentPage) {
    // The header flags are read when the sheet is built, so they have to be set before the run for
    // the help button to exist.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    Run([&](CPropertySheet& s) {
        host.ChooseTab(s, 1);
        host.PressButton(s, IDHELP);
        host.PressButton(s, IDCANCEL);
    });
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:help"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:help"), 0);
}

TEST_F(SheetTest, ButtonsFollowTheHeaderFlagsAndCanBeRelabelled) {
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    Run([&](CPropertySheet& s) {
        EXPECT_NE(s.GetDlgItem(IDOK), nullptr);
        EXPECT_NE(s.GetDlgItem(IDCANCEL), nullptr);
        EXPECT_NE(s.GetDlgItem(IDHELP), nullptr);
        EXPECT_EQ(s.GetDlgItem(ID_APPLY_NOW), nullptr);
        const std::string send = Sjis("全データ送信");
        // Only the label changes; the button keeps its id and its meaning.
        s.GetDlgItem(IDOK)->SetWindowText(send);
        EXPECT_EQ(s.ControlModelOf(IDOK)->Text(), send);
        host.Click(s, IDCANCEL);  // a click on the button model is the same press
    });
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:query"), 1);
}

TEST_F(SheetTest, PagesAppendedLaterGetTheirWindowWhenChosen) {
    LogPage d{"d", log};
    LogPage e{"e", log};
    Run([&](CPropertySheet& s) {
        // Clears the changes made while the sheet was built, so that the check after AddPage sees
        // only what the new pages caused.
        s.TakeWindowChanges();
        s.AddPage(&d);
        s.AddPage(&e);
        EXPECT_NE(s.TakeWindowChanges() & window_change::Pages, 0u);
        EXPECT_EQ(s.GetPageCount(), 5);
        EXPECT_EQ(d.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(host.ChooseTab(s, 4));
        EXPECT_NE(e.GetSafeHwnd(), nullptr);
        EXPECT_EQ(d.GetSafeHwnd(), nullptr);
        log.clear();
        host.PressButton(s, IDOK);
    });
    // e was shown and takes part; d has a tab but never got a window, so it is passed over just
    // like b and c.
    EXPECT_EQ(log, (std::vector<std::string>{"e:kill", "a:apply", "e:apply"}));
}

TEST_F(SheetTest, StartPageCanBeChosenBeforeTheRun) {
    // The start index is given before there are any pages, so it can only be resolved once the run
    // begins. Index 2 is the third page added, c.
    CPropertySheet second("second", nullptr, 2);
    second.AddPage(&a);
    second.AddPage(&b);
    second.AddPage(&c);
    host.ExpectSheet([&](CPropertySheet& s) {
        EXPECT_EQ(s.GetActivePage(), &c);
        host.PressButton(s, IDCANCEL);
    });
    second.DoModal();
    // The start page is the first one built; a is not opened on the way to it.
    EXPECT_EQ(log.front(), "c:init");
}

TEST_F(SheetTest, ExceptionInADeactivationIsReportedAndCountsAsARefusal) {
    a.throwOnKill = true;
    Run([&](CPropertySheet& s) {
        EXPECT_FALSE(host.ChooseTab(s, 1));
        // Cancelling does not deactivate the page, so the exception is not thrown again and one
        // message box is all that is expected.
        host.PressButton(s, IDCANCEL);
    });
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, Sjis("壊れました"));
}

TEST_F(SheetTest, ClosingAfterOkDoesNotReachTheDestroyedSheet) {
    // A page that, while applying, posts a close request to the sheet (as a finished write does).
    class ClosingPage : public LogPage {
    public:
        using LogPage::LogPage;
        BOOL OnApply() override {
            // Posted and not handled at once, so applying finishes and the sheet ends with OK
            // while the request is still waiting in the queue.
            GetParentSheet()->PostMessage(WM_CLOSE);
            return LogPage::OnApply();
        }
    };
    ClosingPage closing{"x", log};
    CPropertySheet own("own");
    own.AddPage(&closing);
    host.ExpectSheet([&](CPropertySheet& s) { host.PressButton(s, IDOK); });
    EXPECT_EQ(own.DoModal(), IDOK);
    host.RunPosted();  // the close request finds no sheet and is dropped
    // If the late request had been treated as a close, the page would have been asked and the log
    // would hold a query.
    EXPECT_EQ(std::count(log.begin(), log.end(), "x:query"), 0);
}

}  // namespace
}  // namespace n640::testing
