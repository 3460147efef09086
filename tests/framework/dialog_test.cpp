// Modal dialogs: runs and results, keys and the close box, nested dialogs, timers on the
// manual clock, posted messages, and what the scripted backend notes against the script.

#include <gtest/gtest.h>

#include <thread>

#include "framework/testing/scripted_ui_host.h"
#include "tests/framework/logging_dialog.h"

namespace n640::testing {
namespace {

constexpr int kEdit = 100;
constexpr int kOpenInner = 101;
constexpr int kDefault = 102;

// Scripts pick this dialog by its template id: ExpectDialog(10) answers a run of template 10. OK
// carries the default style, which is what lets Enter in the edit press it.
DialogTemplate OuterTemplate() {
    return Template(
        10, {Control(kEdit, ControlKind::Edit), Control(kOpenInner, ControlKind::PushButton),
             Control(IDOK, ControlKind::PushButton, style::DefaultButton, "OK"),
             Control(IDCANCEL, ControlKind::PushButton, 0, "Cancel")});
}

class TextDialog : public CDialog {
public:
    // Without an argument the dialog runs as template 10; nested tests pass a template 11 of their
    // own so that each script can be matched to its dialog.
    explicit TextDialog(const DialogTemplate& tmpl = OuterTemplate()) : CDialog(tmpl) {}
    // The one exchange works in both directions: it puts the member into the edit when the window
    // is built, and takes the edit's text back on OK. A cancelled run leaves the member as it was.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kEdit, text); }
    BOOL OnInitDialog() override {
        ++inits;
        return CDialog::OnInitDialog();
    }
    std::string text = "start";
    int inits = 0;
};

TEST(DialogTest, OkReadsTheControlsAndEndsWithIdOk) {
    ScriptedUiHost host;
    TextDialog dialog;
    // The script plays the user and runs inside DoModal, so it has to be registered before the
    // call. A click on OK inside it is what lets DoModal return.
    host.ExpectDialog(10, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(kEdit)->GetWindowText(), "start");
        host.ReplaceText(d, kEdit, "typed");
        host.Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.text, "typed");
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);  // the window is gone, the member stays
    EXPECT_TRUE(host.Problems().empty());
}

TEST(DialogTest, EnableControlsSkipsTheIdsTheWindowLacks) {
    ScriptedUiHost host;
    TextDialog dialog;
    host.ExpectDialog(10, [&](CDialog& d) {
        // No control of the template has this id. It stands between two real ids, so the check on
        // kOpenInner below also proves that the call goes on after a miss instead of stopping
        // there.
        constexpr int kMissing = 999;
        d.EnableControls({kEdit, kMissing, kOpenInner}, false);
        EXPECT_FALSE(d.GetDlgItem(kEdit)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(kOpenInner)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        // The same call with an array in place of a braced list, this time with the missing id
        // first.
        constexpr int kBoth[] = {kMissing, kEdit};
        d.EnableControls(kBoth, true);
        EXPECT_TRUE(d.GetDlgItem(kEdit)->IsWindowEnabled());
        // kOpenInner was not in the second list, so it has to stay disabled from the first call.
        EXPECT_FALSE(d.GetDlgItem(kOpenInner)->IsWindowEnabled());
        host.Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(host.Problems().empty());
}

TEST(DialogTest, WaysOfClosing) {
    struct Case {
        const char* name;
        std::function<void(ScriptedUiHost&, CDialog&)> act;
        INT_PTR result;
        // The member's value after the run: "x" if the edit was read back, "start" if the run was
        // cancelled.
        std::string text;
    };
    const Case cases[] = {
        {"cancel button", [](ScriptedUiHost& h, CDialog& d) { h.Click(d, IDCANCEL); }, IDCANCEL,
         "start"},
        {"escape", [](ScriptedUiHost& h, CDialog& d) { h.Escape(d); }, IDCANCEL, "start"},
        {"close box", [](ScriptedUiHost& h, CDialog& d) { h.CloseBox(d); }, IDCANCEL, "start"},
        {"enter presses the default button",
         [](ScriptedUiHost& h, CDialog& d) { h.KeyDown(d, VK_RETURN); }, IDOK, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host and dialog; a reused dialog would carry the "x" of an
        // accepted run into the next case.
        ScriptedUiHost host;
        TextDialog dialog;
        host.ExpectDialog(10, [&](CDialog& d) {
            // The edit is changed before every way of closing. A result of "start" therefore shows
            // that the typed text was dropped, not that nothing had been typed.
            host.ReplaceText(d, kEdit, "x");
            c.act(host, d);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.text, c.text);
    }
}

TEST(DialogTest, DialogCanRunAgain) {
    ScriptedUiHost host;
    TextDialog dialog;
    // Two expectations for the same template are used up in the order they were registered: the
    // first run takes the OK, the second the cancel.
    host.ExpectDialog(10, [&](CDialog& d) { host.Click(d, IDOK); });
    host.ExpectDialog(10, [&](CDialog& d) {
        // The first run ended with OK on an untouched edit, so "start" went out to the control,
        // back into the member and out again to the new window.
        EXPECT_EQ(d.GetDlgItem(kEdit)->GetWindowText(), "start");
        host.Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Each DoModal builds a new window, so initialisation runs once per run and not once per
    // object.
    EXPECT_EQ(dialog.inits, 2);
}

// A dialog whose button opens a second dialog, which asks a question.
class OuterDialog : public TextDialog {
public:
    OuterDialog() {
        // The inner dialog runs to its end inside this click handler. It is a local object, so its
        // result and text have to be copied into members before the handler returns.
        BindCommand(kOpenInner, BN_CLICKED, [this] {
            TextDialog inner(Template(11, {Control(kEdit, ControlKind::Edit)}));
            innerResult = inner.DoModal();
            innerText = inner.text;
            activeAfterInner = ActiveModalWindow();
        });
    }
    INT_PTR innerResult = 0;
    std::string innerText;
    CWnd* activeAfterInner = nullptr;
};

TEST(DialogTest, NestedDialogRunsInsideAHandlerAndOwnsItsMessageBoxes) {
    ScriptedUiHost host;
    OuterDialog outer;
    CWnd* innerWindow = nullptr;
    host.ExpectDialog(10, [&](CDialog& d) {
        // This click does not return until the inner dialog has closed: it enters the handler,
        // which calls DoModal, which runs the script for template 11. The next line therefore
        // already sees the outer dialog active again.
        host.Click(d, kOpenInner);
        EXPECT_EQ(ActiveModalWindow(), &d);
        host.Click(d, IDOK);
    });
    host.ExpectDialog(11, [&](CDialog& d) {
        innerWindow = &d;
        EXPECT_EQ(ActiveModalWindow(), &d);
        // The inner dialog was constructed without a parent; it gets the dialog that was running
        // when its DoModal started.
        EXPECT_EQ(d.GetParent(), &outer);
        // One answer is queued and the first message box uses it up. The second box has none left
        // and falls back to its default button, OK.
        host.AnswerMessageBox(IDYES);
        EXPECT_EQ(d.MessageBox("sure?", "title", MB_YESNO | MB_ICONQUESTION), IDYES);
        EXPECT_EQ(AfxMessageBox("plain"), IDOK);
        host.ReplaceText(d, kEdit, "inner");
        host.KeyDown(d, VK_RETURN);  // no OK button: Enter still reaches OnOK
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(outer.innerResult, IDOK);
    EXPECT_EQ(outer.innerText, "inner");
    // Runs are listed in the order they start, so 10 comes first although 11 ends before it.
    EXPECT_EQ(host.ModalRuns(), (std::vector<int>{10, 11}));
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    // The inner dialog has been destroyed by now, so innerWindow may only be compared, never
    // dereferenced.
    EXPECT_EQ(host.MessageBoxes()[0].owner, innerWindow);
    // AfxMessageBox names no owner, so the box went to the modal window active at that moment, the
    // inner dialog.
    EXPECT_EQ(host.MessageBoxes()[1].owner, innerWindow);
    EXPECT_EQ(host.MessageBoxes()[1].caption, AppTitle());
    EXPECT_EQ(ActiveModalWindow(), nullptr);
    EXPECT_TRUE(host.Problems().empty());
}

TEST(DialogTest, DialogWithoutParentIsOwnedByWhateverRunsItEachTime) {
    ScriptedUiHost host;
    TextDialog outer;
    // One object serves both runs, so an owner remembered from the first run would show up in the
    // second.
    TextDialog inner(Template(11, {Control(kEdit, ControlKind::Edit)}));
    host.ExpectDialog(10, [&](CDialog& d) {
        inner.DoModal();
        host.Click(d, IDCANCEL);
    });
    // The first script for template 11 serves the nested run, the second the run on its own. The
    // owner is expected to be worked out anew at each DoModal.
    host.ExpectDialog(11, [&](CDialog& d) {
        EXPECT_EQ(d.GetParent(), &outer);
        host.Escape(d);
    });
    host.ExpectDialog(11, [&](CDialog& d) {
        EXPECT_EQ(d.GetParent(), nullptr);
        host.Escape(d);
    });
    outer.DoModal();
    inner.DoModal();
    EXPECT_TRUE(host.Problems().empty());
}

TEST(DialogTest, MessageBoxesGetTheirDefaultButtonWithoutAScriptedAnswer) {
    struct Case {
        const char* name;
        UINT style;
        int answer;
    };
    // No answer is scripted, so the style decides. MB_YESNO has the buttons Yes and No in that
    // order: with MB_DEFBUTTON2 the second one, IDNO, is given back, without it the first, IDYES.
    const Case cases[] = {
        {"ok", MB_OK | MB_ICONEXCLAMATION, IDOK},
        {"yes/no, no by default", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {"yes/no", MB_YESNO, IDYES},
        {"ok/cancel", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost host;
        EXPECT_EQ(AfxMessageBox("text", c.style), c.answer);
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        // The style is recorded whole, with the icon and default-button bits, not only the set of
        // buttons.
        EXPECT_EQ(host.MessageBoxes()[0].style, c.style);
    }
}

TEST(DialogTest, UnexpectedDialogIsCancelledAndNoted) {
    ScriptedUiHost host;
    TextDialog dialog;
    // The expectation names template 99 while template 10 runs. It must not be used for the wrong
    // dialog, so its handler would fail the test if called.
    host.ExpectDialog(99, [](CDialog&) { FAIL() << "wrong handler ran"; });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The mismatch leaves two traces: one problem for the dialog nobody expected, and the
    // expectation for 99 still pending.
    ASSERT_EQ(host.Problems().size(), 1u);
    EXPECT_EQ(host.PendingExpectations(), 1u);
}

TEST(DialogTest, MissingTemplateOrBackendGivesMinusOne) {
    // This dialog is made from a resource id. The test installs no resource provider, so there is
    // no template to find and the run fails although a backend is present.
    CDialog missing(12345u);
    {
        // The block ends the host's life before the second half of the test, so that noBackend has
        // a valid template but nothing to run it.
        ScriptedUiHost host;
        EXPECT_EQ(missing.DoModal(), -1);
    }
    TextDialog noBackend;
    EXPECT_EQ(noBackend.DoModal(), -1);
}

// A check dialog in the way the program paces work: a 500 ms timer counts ticks; at tick 3 it
// stops the timer and posts an Escape key to itself, which ends it as a cancel.
class TickingDialog : public CDialog {
public:
    TickingDialog() : CDialog(Template(20, {Control(1000, ControlKind::ProgressBar)})) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 500);
        // 1250 is no multiple of 500, so this timer falls between the second tick at 1000 and the
        // third at 1500. That makes the firing order visible in the log.
        SetTimer(2, 1250);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override {
        log.push_back(static_cast<int>(id));
        // The tick is counted only for timer 1, because && skips the increment for other ids.
        // Timer 2 is logged but does not bring the end closer.
        if (id == 1 && ++ticks == 3) {
            KillTimer(1);
            // The key is posted, not handled on the spot, so this handler returns before the
            // dialog is asked to end.
            PostMessage(WM_KEYDOWN, VK_ESCAPE);
        }
    }
    void OnCancel() override {
        // Records that the posted Escape went through OnCancel; the result IDCANCEL alone would
        // not show which way the run ended.
        cancelled = true;
        CDialog::OnCancel();
    }
    std::vector<int> log;
    int ticks = 0;
    bool cancelled = false;
};

TEST(DialogTest, TimersFireInTimeOrderOnTheManualClock) {
    ScriptedUiHost host;
    TickingDialog dialog;
    host.ExpectDialog(20, [&](CDialog& d) {
        EXPECT_EQ(host.TimerInterval(d, 1), 500u);
        // One millisecond short of the first tick, so nothing may have fired yet.
        host.Advance(std::chrono::milliseconds(499));
        EXPECT_TRUE(dialog.log.empty());
        // A single jump has to deliver the ticks due at 500, 1000, 1250 and 1500 one by one in
        // time order, and then the Escape posted by the last of them, since the end is checked
        // straight afterwards.
        host.Advance(std::chrono::milliseconds(1001));  // to 1500 ms
        EXPECT_TRUE(d.IsEndRequested());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.cancelled);
    // 500 (1), 1000 (1), 1250 (2), 1500 (1).
    EXPECT_EQ(dialog.log, (std::vector<int>{1, 1, 2, 1}));
    // 499 + 1001 ms: the clock moves by exactly what the script advances.
    EXPECT_EQ(host.Clock().Elapsed(), std::chrono::milliseconds(1500));
    EXPECT_FALSE(host.TimerInterval(dialog, 2).has_value());  // killed with the window
}

TEST(DialogTest, RestartedTimerStartsItsIntervalAgain) {
    ScriptedUiHost host;
    TickingDialog dialog;
    host.ExpectDialog(20, [&](CDialog& d) {
        host.Advance(std::chrono::milliseconds(400));
        d.SetTimer(1, 500);  // restart: next tick at 900
        // The clock is now at 850. The timer set at 0 would have fired at 500, so an empty log
        // proves that the second SetTimer replaced it and did not add to it.
        host.Advance(std::chrono::milliseconds(450));
        EXPECT_TRUE(dialog.log.empty());
        // 850 + 50 = 900, which is 500 ms after the restart at 400. Timer 2 is due only at 1250
        // and stays out of the log.
        host.Advance(std::chrono::milliseconds(50));
        EXPECT_EQ(dialog.log, (std::vector<int>{1}));
        host.Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST(DialogTest, MessagePostedToAFinishedRunIsDropped) {
    ScriptedUiHost host;
    TextDialog dialog;
    int delivered = 0;
    // The binding belongs to the object and stays in place for both runs, so a message left over
    // from the first would be counted in the second.
    dialog.BindMessage(WM_USER + 1, [&](WPARAM, LPARAM) -> LRESULT {
        ++delivered;
        return 0;
    });
    host.ExpectDialog(10, [&](CDialog& d) {
        // A control check: this message is delivered while the run is alive, so the later count of
        // 1 cannot come from a binding that never worked.
        d.PostMessage(WM_USER + 1);
        host.RunPosted();
        EXPECT_EQ(delivered, 1);
        d.PostMessage(WM_USER + 1);  // queued behind the click that ends the run
        host.Click(d, IDCANCEL);
        EXPECT_EQ(delivered, 1);
    });
    host.ExpectDialog(10, [&](CDialog& d) { host.Click(d, IDCANCEL); });
    dialog.DoModal();
    dialog.DoModal();  // the second run must not receive the first run's message
    EXPECT_EQ(delivered, 1);
}

TEST(DialogTest, WorkerThreadPostsToTheUserInterfaceThread) {
    ScriptedUiHost host;
    TextDialog dialog;
    host.ExpectDialog(10, [&](CDialog& d) {
        std::thread worker([&d] { d.PostMessage(WM_KEYDOWN, VK_ESCAPE); });
        // Joining first makes sure the message has been posted before the next check, which then
        // shows that posting only queues it.
        worker.join();
        EXPECT_FALSE(d.IsEndRequested());  // nothing runs on the worker's thread
        // The queue is emptied here, on the thread that runs the dialog, and only now does the
        // Escape ask it to end.
        host.WaitAndRunPosted();
        EXPECT_TRUE(d.IsEndRequested());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(DialogTest, HelpKeyOpensTheApplicationHelp) {
    ScriptedUiHost host;
    // The name given here is also the caption expected on the message box at the end of the test.
    CWinApp app("N640");
    app.m_pszHelpFilePath = "/opt/n640/help.html";
    TextDialog dialog;
    // Makes the backend report that the help file could not be opened. The attempt is still
    // recorded, so both the path and the resulting message box can be checked.
    host.SetOpenHelpResult(false);
    host.ExpectDialog(10, [&](CDialog& d) {
        host.F1(d);
        host.Click(d, IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(host.OpenedHelpFiles(), (std::vector<std::string>{"/opt/n640/help.html"}));
    ASSERT_EQ(host.MessageBoxes().size(), 1u);  // no viewer: the framework says so
    EXPECT_EQ(host.MessageBoxes()[0].caption, "N640");
}

TEST(DialogTest, BusyCursorIsCountedAcrossNesting) {
    ScriptedUiHost host;
    {
        CWaitCursor outer;
        CWaitCursor inner;
    }
    // Two cursors overlap but only two changes are recorded: busy when the count goes from 0 to 1,
    // and normal when it returns to 0. The inner cursor, destroyed first, changes nothing.
    EXPECT_EQ(host.BusyCursorChanges(), (std::vector<bool>{true, false}));
}

TEST(OpenHttpUrl, OnlyPlainHttpUrlsReachTheDesktop) {
    struct Case {
        const char* name;
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http", "http://example.net:8060/", true},
        {"upper-case scheme", "HTTP://example.net/", true},
        {"https", "https://example.net/", false},
        {"file", "file:///etc/passwd", false},
        {"scheme only", "http://", false},
        {"space", "http://a b/", false},
        {"control character", "http://a\n/", false},
        {"option-like", "--help", false},
        {"not ascii", "http://\x83\x41/", false},
        {"message text", Sjis("グローバルＩＰアドレスが取得できません"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost host;
        EXPECT_EQ(OpenHttpUrl(c.url), c.opened);
        // Checked beside the return value so that a refused text is known not to have reached the
        // backend at all.
        EXPECT_EQ(host.OpenedUrls().size(), c.opened ? 1u : 0u);
    }
}

}  // namespace
}  // namespace n640::testing
