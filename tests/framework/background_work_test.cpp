// Work off the user-interface thread: it runs on a thread of its own and ends before the caller
// goes on; meanwhile every user action is refused (the control is shown again as its model
// says), posted tasks wait, and a close request waits until the action that started the work
// is over; the busy cursor and the note frame the work; an exception of the work reaches the
// caller.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "framework/testing/scripted_ui_host.h"
#include "tests/framework/logging_dialog.h"

namespace n640::testing {
namespace {

// The ids start at 100 to keep clear of IDOK and IDCANCEL, which the same template uses. None is
// 0, which the refusal cases use for "no control".
constexpr int kEdit = 100;
constexpr int kCheck = 101;
constexpr int kCombo = 102;
constexpr int kStart = 103;

const std::string kNote = Sjis("設定を送信しています…");

// The number 20 is the template id that the scripts name in ExpectDialog. The check box is
// automatic, so an accepted click would change its model without a handler, and the list starts
// without a selection, so an accepted pick would show as well.
DialogTemplate WorkTemplate() {
    return Template(
        20, {Control(kEdit, ControlKind::Edit), Control(kCheck, ControlKind::CheckBox, style::Auto),
             Control(kCombo, ControlKind::DropDownList, 0, {}, {"a", "b"}),
             Control(kStart, ControlKind::PushButton, 0, "start"),
             Control(IDOK, ControlKind::PushButton, style::DefaultButton, "OK"),
             Control(IDCANCEL, ControlKind::PushButton, 0, "Cancel")});
}

// "start" runs one piece of work off the user-interface thread, then shows a message box, as a
// write does; every notification and the cancel are logged.
class WorkDialog : public CDialog {
public:
    WorkDialog() : CDialog(WorkTemplate()) {
        // The first pair spells out its type so that the list's element type can be deduced; the
        // bare braces after it are converted to that type.
        for (const auto& [id, code] : {std::pair<int, UINT>{kEdit, EN_CHANGE},
                                       {kCheck, BN_CLICKED},
                                       {kCombo, CBN_SELCHANGE},
                                       {kCombo, CBN_DROPDOWN}}) {
            // The captures copy the id and the code, because the handler runs long after the loop
            // and its list are gone.
            BindCommand(id, code, [this, id = id, code = code] { events.push_back({id, code}); });
        }
        // The order matters to the tests: the count comes first so that a second start shows, then
        // the work, then what is visible right after it, and last the message box.
        BindCommand(kStart, BN_CLICKED, [this] {
            ++starts;
            // The call returns only when the work has ended, so the work may write members through
            // this and the lines below may read them without a lock.
            RunOffUiThread(kNote, [this] {
                workThread = std::this_thread::get_id();
                result = 42;
            });
            blockedAfterWork = IsUserInputBlocked();
            resultSeen = result;
            // Gives the handler something to do after the work, so a test can tell "after the
            // work" from "after the whole action".
            MessageBox("done", "caption", MB_OK);
        });
    }
    void OnCancel() override {
        // Calling an empty std::function throws, and most tests set no hook. The hook runs before
        // the base class ends the dialog, so it sees the state at the moment of the cancel.
        if (onCancel) {
            onCancel();
        }
        CDialog::OnCancel();
    }

    int starts = 0;
    int result = 0;  // written by the work
    int resultSeen = 0;
    std::thread::id workThread;
    // Starts as true so that the check for false fails if the handler never got past the work.
    bool blockedAfterWork = true;
    std::function<void()> onCancel;
    std::vector<Event> events;
};

TEST(BackgroundWorkTest, WorkRunsOnAThreadOfItsOwnAndEndsBeforeTheCallerGoesOn) {
    ScriptedUiHost host;
    WorkDialog dialog;
    bool blockedDuringWork = false;
    // Registers a callback for the time the work is running; it has to be in place before DoModal
    // plays the script that presses the button.
    host.WhileWorking([&](const std::string& note) {
        EXPECT_EQ(note, kNote);
        blockedDuringWork = IsUserInputBlocked();
    });
    host.ExpectDialog(20, [&](CDialog& d) {
        host.Click(d, kStart);
        host.Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(dialog.workThread, std::this_thread::get_id());
    // A default id belongs to no thread. Without this check, work that never ran would pass the
    // comparison above.
    EXPECT_NE(dialog.workThread, std::thread::id());
    EXPECT_EQ(dialog.resultSeen, 42);
    EXPECT_TRUE(blockedDuringWork);
    EXPECT_FALSE(dialog.blockedAfterWork);
    EXPECT_EQ(host.WorkNotes(), std::vector<std::string>{kNote});
    // One switch on and one off, in that order: the cursor is neither left busy nor set twice.
    EXPECT_EQ(host.BusyCursorChanges(), (std::vector<bool>{true, false}));
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
}

TEST(BackgroundWorkTest, EveryUserActionIsRefusedWhileWorkRuns) {
    struct Case {
        const char* name;
        std::function<void(ScriptedUiHost&, CDialog&)> act;
        int refusedControl;  // shown again as its model says; 0 for none
    };
    // Enter, Escape and the pointer carry 0 because no control's model has to be shown again for
    // them. Enter, Escape and OK are also the actions that would end the dialog if they got
    // through.
    const Case cases[] = {
        {"typing", [](ScriptedUiHost& h, CDialog& d) { h.Type(d, kEdit, "x"); }, kEdit},
        {"a pasted text", [](ScriptedUiHost& h, CDialog& d) { h.ReplaceText(d, kEdit, "y"); },
         kEdit},
        {"the caret", [](ScriptedUiHost& h, CDialog& d) { h.MoveCaret(d, kEdit, 0, 0); }, kEdit},
        {"a check box", [](ScriptedUiHost& h, CDialog& d) { h.Click(d, kCheck); }, kCheck},
        {"a list pick", [](ScriptedUiHost& h, CDialog& d) { h.ChooseItem(d, kCombo, 1); }, kCombo},
        {"the same button again", [](ScriptedUiHost& h, CDialog& d) { h.Click(d, kStart); },
         kStart},
        {"OK", [](ScriptedUiHost& h, CDialog& d) { h.Click(d, IDOK); }, IDOK},
        {"Enter", [](ScriptedUiHost& h, CDialog& d) { h.KeyDown(d, VK_RETURN); }, 0},
        {"Escape", [](ScriptedUiHost& h, CDialog& d) { h.Escape(d); }, 0},
        {"the pointer", [](ScriptedUiHost& h, CDialog& d) { h.MouseMove(d, kEdit); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost host;
        WorkDialog dialog;
        std::size_t eventsBefore = 0;
        bool marked = false;
        host.WhileWorking([&](const std::string&) {
            // Models start with everything marked as changed. Taking those marks first means that
            // a mark found after the action comes from the refusal.
            for (ControlModel* model : dialog.ControlModels()) {
                model->TakeChanges();
            }
            eventsBefore = dialog.events.size();
            c.act(host, dialog);
            EXPECT_FALSE(dialog.IsEndRequested());
            EXPECT_EQ(dialog.events.size(), eventsBefore);
            if (c.refusedControl != 0) {
                // PendingChanges looks at the marks without clearing them. A mark on an unchanged
                // model is what makes the view drop the user's input and show the model's state
                // again.
                marked = dialog.ControlModelOf(c.refusedControl)->PendingChanges() != 0;
            }
        });
        // Answers the "done" box that the start handler shows after the work.
        host.AnswerMessageBox(IDOK);
        host.ExpectDialog(20, [&](CDialog& d) {
            host.Click(d, kStart);
            // A refused action is dropped and not kept for later: an OK pressed during the work
            // must not end the dialog once the work is over, unlike a close request.
            EXPECT_FALSE(d.IsEndRequested());
            host.Click(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Had the second press of the button been accepted, the handler would have run again
        // inside the first run and counted 2.
        EXPECT_EQ(dialog.starts, 1);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(marked, c.refusedControl != 0);
        EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
    }
}

TEST(BackgroundWorkTest, RefusedInputLeavesTheModelsAsTheyWere) {
    ScriptedUiHost host;
    WorkDialog dialog;
    host.WhileWorking([&](const std::string&) {
        host.Type(dialog, kEdit, "typed");
        host.Click(dialog, kCheck);
        host.ChooseItem(dialog, kCombo, 1);
    });
    host.ExpectDialog(20, [&](CDialog& d) {
        host.Click(d, kStart);
        // These are the values of a freshly opened dialog: no text, not checked, nothing selected.
        EXPECT_EQ(d.GetDlgItem(kEdit)->GetWindowText(), "");
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), BST_UNCHECKED);
        EXPECT_EQ(d.ControlModelOf(kCombo)->CurSel(), -1);
        // Once the work is over the same input goes through.
        host.Type(d, kEdit, "typed");
        // Shows that the block is lifted and that the earlier refusal left nothing behind: the
        // text is "typed" once, not twice.
        EXPECT_EQ(d.GetDlgItem(kEdit)->GetWindowText(), "typed");
        host.Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(BackgroundWorkTest, CloseRequestWaitsUntilTheActionThatStartedTheWorkIsOver) {
    ScriptedUiHost host;
    WorkDialog dialog;
    host.WhileWorking([&](const std::string&) {
        // Unlike the other actions the close box is remembered, but it must not end the dialog
        // while the work still uses its members.
        host.CloseBox(dialog);
        EXPECT_FALSE(dialog.IsEndRequested());
    });
    std::size_t boxesAtCancel = 0;
    // Records how many message boxes had been shown when the cancel ran. The value 1 expected
    // below proves that the handler finished its box first; a close carried out right after the
    // work would record 0.
    dialog.onCancel = [&] { boxesAtCancel = host.MessageBoxes().size(); };
    host.ExpectDialog(20, [&](CDialog& d) {
        host.Click(d, kStart);  // the work, then its message box, then the close
        EXPECT_TRUE(d.IsEndRequested());
    });
    // The script presses nothing after the start button, so this result can come only from the
    // held close request.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxesAtCancel, 1u);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "done");
    EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
}

TEST(BackgroundWorkTest, PostedTasksWaitForTheWork) {
    ScriptedUiHost host;
    int ran = 0;
    // Starts as true so that the test fails if the callback never runs.
    bool ranDuringWork = true;
    host.WhileWorking([&](const std::string&) {
        PostToUiThread([&] { ++ran; });
        // RunPosted returns the number of tasks it ran. It gives 0 here although one is queued,
        // and 1 after the work, so the task is delayed and not lost.
        EXPECT_EQ(host.RunPosted(), 0);
        ranDuringWork = ran != 0;
    });
    RunOffUiThread(kNote, [] {});
    EXPECT_FALSE(ranDuringWork);
    EXPECT_EQ(host.RunPosted(), 1);
    EXPECT_EQ(ran, 1);
}

TEST(BackgroundWorkTest, AnExceptionOfTheWorkReachesTheCaller) {
    ScriptedUiHost host;
    // An exception that leaves a thread's function ends the program, so it has to be carried over
    // to the waiting caller and thrown again there with its type kept.
    EXPECT_THROW(RunOffUiThread(kNote, [] { throw std::runtime_error("lost"); }),
                 std::runtime_error);
    // The block and the busy cursor must be undone on this path too, or the user interface would
    // stay locked after a failure.
    EXPECT_FALSE(IsUserInputBlocked());
    EXPECT_EQ(host.BusyCursorChanges(), (std::vector<bool>{true, false}));
}

TEST(BackgroundWorkTest, WithoutABackendTheWorkRunsOnTheCallersThread) {
    // No ScriptedUiHost is created here, which is what leaves the framework without a backend.
    std::thread::id ranOn;
    RunOffUiThread(kNote, [&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace n640::testing
