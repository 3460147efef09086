// Control semantics: notifications raised by program calls and by user input, list searches,
// radio groups, check lists, progress bars, address controls, text limits and change marks.

#include <gtest/gtest.h>

#include "framework/testing/scripted_ui_host.h"
#include "tests/framework/logging_dialog.h"

namespace n640::testing {
namespace {

// Ids only need to be unique; which radio buttons belong together follows from template order and
// style::Group, not from the numbers.
constexpr int kEdit = 100;
constexpr int kCombo = 101;
constexpr int kList = 102;
constexpr int kCheck = 103;
constexpr int kRadioA = 110;
constexpr int kRadioB = 111;
constexpr int kLabel = 112;
constexpr int kRadioC = 113;
constexpr int kRadioD = 114;
constexpr int kChecks = 120;
constexpr int kProgress = 121;
constexpr int kAddress = 122;
constexpr int kLink = 123;
constexpr int kReadOnly = 124;
constexpr int kSorted = 125;

// Katakana ア (0x83 0x41) and ダ (0x83 0x5F): their trail bytes look like ASCII letters.
const std::string kKatakanaA = "\x83\x41";
const std::string kKatakanaDa = "\x83\x5F";

// The last two combo items differ only in the trail byte of their first character, 0x41 against
// 0x61, which are "A" and "a" in ASCII; a search folding case byte by byte would confuse them. The
// literal of the last item is split because a hex escape would otherwise take in the B and C that
// follow. The sorted list is given its items out of order on purpose.
DialogTemplate ControlsTemplate() {
    return Template(
        1, {
               Control(kEdit, ControlKind::Edit),
               Control(kCombo, ControlKind::DropDownCombo, 0, {},
                       {"Apple", "apricot", "Banana", kKatakanaA + "BC",
                        "\x83\x61"
                        "BC"}),
               Control(kList, ControlKind::DropDownList, 0, {}, {"80", "8060", "8080"}),
               Control(kCheck, ControlKind::CheckBox, style::Auto),
               Control(kRadioA, ControlKind::RadioButton, style::Auto | style::Group),
               Control(kRadioB, ControlKind::RadioButton, style::Auto),
               Control(kLabel, ControlKind::Static),
               Control(kRadioC, ControlKind::RadioButton, style::Auto | style::Group),
               Control(kRadioD, ControlKind::RadioButton, style::Auto),
               Control(kChecks, ControlKind::CheckListBox),
               Control(kProgress, ControlKind::ProgressBar),
               Control(kAddress, ControlKind::IpAddress),
               Control(kLink, ControlKind::Static, style::Notify, "http://x"),
               Control(kReadOnly, ControlKind::Edit, style::ReadOnly, "fixed"),
               Control(kSorted, ControlKind::DropDownList, style::Sort, {}, {"8080", "80", "8060"}),
           });
}

class ControlTest : public ::testing::Test {
protected:
    // Every test starts with an open dialog, since controls and models can be reached only while
    // it has its window.
    void SetUp() override { dialog.Open(); }

    template <typename T>
    T& Item(int id) {
        // The cast is unchecked: T must be the class that fits the control's kind, and the id must
        // exist in the open dialog.
        return *static_cast<T*>(dialog.GetDlgItem(id));
    }
    ControlModel& Model(int id) { return *dialog.ControlModelOf(id); }

    // Declared before the dialog so that the host is there first and is destroyed last.
    ScriptedUiHost host;
    LoggingDialog dialog{ControlsTemplate()};
};

TEST_F(ControlTest, EditRaisesChangeOnlyWhenTheTextDiffers) {
    Item<CEdit>(kEdit).SetWindowText("abc");
    Item<CEdit>(kEdit).SetWindowText("abc");
    dialog.SetDlgItemText(kEdit, "abd");
    // Three calls give two events: from empty to "abc", nothing for the repeated "abc", then
    // "abd".
    EXPECT_EQ(dialog.events, (std::vector<Event>{{kEdit, EN_CHANGE}, {kEdit, EN_CHANGE}}));
}

TEST_F(ControlTest, SettingTextPutsTheCaretAtTheStart) {
    host.Type(dialog, kEdit, "hello");
    // Typing leaves the caret behind the last character, so the 0 expected further down really
    // comes from setting the text.
    EXPECT_EQ(Model(kEdit).SelStart(), 5);
    Item<CEdit>(kEdit).SetWindowText("bye");
    // Both start at -1, a value GetSel has to overwrite for the checks to pass.
    int start = -1;
    int end = -1;
    Item<CEdit>(kEdit).GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(ControlTest, ChangeHandlerSeesTheNewTextAndMayRewriteIt) {
    // A filter that rewrites the text from its change notification: the rewrite raises one
    // more notification, which then finds nothing to change.
    int calls = 0;
    // The handler is entered again from inside its own SetDlgItemText. Typing "axb" is call 1,
    // which sets "ab"; that change is call 2, which sets "ab" again. Equal text raises nothing, so
    // the recursion ends there.
    dialog.BindCommand(kEdit, EN_CHANGE, [&] {
        ++calls;
        std::string text = dialog.GetDlgItem(kEdit)->GetWindowText();
        std::erase(text, 'x');
        dialog.SetDlgItemText(kEdit, text);
    });
    host.Type(dialog, kEdit, "axb");
    EXPECT_EQ(Model(kEdit).Text(), "ab");
    EXPECT_EQ(calls, 2);
}

TEST_F(ControlTest, SelectStringFindsTheFirstItemBeginningWithTheText) {
    struct Case {
        const char* name;
        int startAfter;
        std::string text;
        int expected;
    };
    // The search starts behind startAfter and wraps round: with 1 it tries items 2, 3 and 4 and
    // then finds "Apple" at 0. Case is ignored for ASCII letters, also behind a two-byte
    // character, but never in a trail byte. An item must begin with the whole text, so "Apples"
    // finds nothing, and neither does an empty text.
    const Case cases[] = {
        {"exact case", -1, "Apple", 0},
        {"other case", -1, "APP", 0},
        {"first of two", -1, "ap", 0},
        {"after the first", 0, "ap", 1},
        {"wraps round", 1, "ap", 0},
        {"lower case item", -1, "APR", 1},
        {"two-byte exact", -1, kKatakanaA, 3},
        {"trail byte not folded", -1, "\x83\x61", 4},
        {"two-byte then letters without case", -1, kKatakanaA + "bc", 3},
        {"no item", -1, "cherry", CB_ERR},
        {"longer than every item", -1, "Apples", CB_ERR},
        {"empty text", -1, "", CB_ERR},
    };
    // All cases share one combo box. That works because the start is given by startAfter and not
    // by the selection the previous case left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Item<CComboBox>(kCombo).SelectString(c.startAfter, c.text), c.expected);
    }
}

TEST_F(ControlTest, SelectStringShowsTheItemAndKeepsTheSelectionWhenNothingMatches) {
    CComboBox& combo = Item<CComboBox>(kCombo);
    ASSERT_EQ(combo.SelectString(-1, "ban"), 2);
    EXPECT_EQ(combo.GetWindowText(), "Banana");
    // A failed search must not clear what was selected before.
    EXPECT_EQ(combo.SelectString(-1, "zzz"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetWindowText(), "Banana");
    EXPECT_TRUE(dialog.events.empty());  // program calls raise no combo notifications
}

TEST_F(ControlTest, ComboTextAndSelection) {
    CComboBox& combo = Item<CComboBox>(kCombo);
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetWindowText(), "apricot");
    combo.SetWindowText("my own");  // no longer the item: the selection goes
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.SetCurSel(0);
    // CB_ERR is returned here although the call does its job: -1 is the way to clear the selection
    // and the text.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), "");
    // An index past the last item is reported in the same way.
    EXPECT_EQ(combo.SetCurSel(99), CB_ERR);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ControlTest, DropDownListTextIsItsSelection) {
    CComboBox& list = Item<CComboBox>(kList);
    EXPECT_EQ(list.GetWindowText(), "");
    list.SetWindowText("8060");  // a drop-down list cannot be given a text
    EXPECT_EQ(list.GetWindowText(), "");
    list.SetCurSel(2);
    EXPECT_EQ(list.GetWindowText(), "8080");
    // Deleting the selected item leaves nothing selected; the selection does not move on to a
    // neighbour.
    list.DeleteString(2);
    EXPECT_EQ(list.GetCurSel(), CB_ERR);
    EXPECT_EQ(list.GetWindowText(), "");
}

TEST_F(ControlTest, SortedListKeepsItsItemsInOrder) {
    CComboBox& sorted = Item<CComboBox>(kSorted);
    EXPECT_EQ(sorted.GetLBText(0), "80");
    EXPECT_EQ(sorted.GetLBText(1), "8060");
    EXPECT_EQ(sorted.GetLBText(2), "8080");
    // AddString returns the position where the item ended up. Order is by text, not by number:
    // "8000" falls between "80" and "8060", so it lands at 1, and "1" comes before them all.
    EXPECT_EQ(sorted.AddString("8000"), 1);
    EXPECT_EQ(sorted.AddString("1"), 0);
}

TEST_F(ControlTest, UserPickFromTheListRaisesDropDownSelectionAndCloseUp) {
    // Picks with the list opened, which adds the drop-down and close-up events around the
    // selection change.
    host.ChooseItem(dialog, kCombo, 2);
    EXPECT_EQ(dialog.events,
              (std::vector<Event>{
                  {kCombo, CBN_DROPDOWN}, {kCombo, CBN_SELCHANGE}, {kCombo, CBN_CLOSEUP}}));
    EXPECT_EQ(Model(kCombo).Text(), "Banana");
    dialog.events.clear();
    // With the keys the list stays closed, so only the selection change is reported.
    host.SelectWithKeys(dialog, kList, 1);
    EXPECT_EQ(dialog.events, (std::vector<Event>{{kList, CBN_SELCHANGE}}));
}

TEST_F(ControlTest, TypingIntoAComboRaisesEditNotifications) {
    host.Type(dialog, kCombo, "Ban");
    // The three letters arrive as one change, so there is one pair of notifications, the update
    // before the change.
    EXPECT_EQ(dialog.events,
              (std::vector<Event>{{kCombo, CBN_EDITUPDATE}, {kCombo, CBN_EDITCHANGE}}));
    // Typing the beginning of "Banana" does not select it; only a search or a pick does.
    EXPECT_EQ(Model(kCombo).CurSel(), -1);
}

TEST_F(ControlTest, AutomaticRadioButtonsClearOnlyTheirOwnGroup) {
    // Checks a button of the second group by program, which raises no event, so that clearing too
    // much would show.
    dialog.CheckDlgButton(kRadioC, 1);
    host.Click(dialog, kRadioA);
    // Checking B clears A, because B has no Group style and so belongs to the group A opened. C
    // opens a group of its own and keeps its check.
    host.Click(dialog, kRadioB);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA), 0u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB), 1u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioC), 1u);
    EXPECT_EQ(dialog.events, (std::vector<Event>{{kRadioA, BN_CLICKED}, {kRadioB, BN_CLICKED}}));
    EXPECT_EQ(dialog.GetCheckedRadioButton(kRadioA, kRadioB), kRadioB);
    dialog.CheckRadioButton(kRadioA, kRadioB, kRadioA);
    EXPECT_EQ(dialog.GetCheckedRadioButton(kRadioA, kRadioB), kRadioA);
}

TEST_F(ControlTest, AutomaticCheckBoxTogglesBeforeItsHandlerRuns) {
    int seen = -1;
    // The handler reads the state already toggled, so it must not toggle the box itself.
    dialog.BindCommand(kCheck, BN_CLICKED, [&] { seen = Item<CButton>(kCheck).GetCheck(); });
    host.Click(dialog, kCheck);
    EXPECT_EQ(seen, 1);
    host.Click(dialog, kCheck);
    EXPECT_EQ(seen, 0);
}

TEST_F(ControlTest, UserInputIgnoresDisabledHiddenAndReadOnlyControls) {
    dialog.GetDlgItem(kCheck)->EnableWindow(FALSE);
    dialog.GetDlgItem(kEdit)->ShowWindow(SW_HIDE);
    host.Click(dialog, kCheck);
    host.Type(dialog, kEdit, "x");
    // The control is enabled and visible; the ReadOnly style alone keeps the text out.
    host.Type(dialog, kReadOnly, "x");
    EXPECT_EQ(Model(kCheck).Check(), 0);
    EXPECT_EQ(Model(kEdit).Text(), "");
    EXPECT_EQ(Model(kReadOnly).Text(), "fixed");
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(ControlTest, EnableAndShowReturnThePreviousState) {
    CWnd& check = *dialog.GetDlgItem(kCheck);
    // The two functions report opposite things: EnableWindow returns whether the control was
    // disabled before, ShowWindow whether it was visible. An enabled, visible control therefore
    // gives FALSE here and TRUE for the first ShowWindow.
    EXPECT_EQ(check.EnableWindow(FALSE), FALSE);
    EXPECT_EQ(check.EnableWindow(TRUE), TRUE);
    EXPECT_EQ(check.ShowWindow(SW_HIDE), TRUE);
    EXPECT_EQ(check.ShowWindow(SW_SHOW), FALSE);
}

TEST_F(ControlTest, NotifyStaticReportsClicks) {
    host.Click(dialog, kLink);
    // The label has no Notify style, so its click goes unreported.
    host.Click(dialog, kLabel);
    EXPECT_EQ(dialog.events, (std::vector<Event>{{kLink, STN_CLICKED}}));
}

TEST_F(ControlTest, TypingStopsAtTheLimitWithoutSplittingACharacter) {
    // The limit counts bytes, not characters: "ab" and one two-byte character make 4, and the "c"
    // is dropped.
    Item<CEdit>(kEdit).LimitText(4);
    host.Type(dialog, kEdit, "ab" + kKatakanaA + "c");
    EXPECT_EQ(Model(kEdit).Text(), "ab" + kKatakanaA);
    // After "a" and the first two-byte character 3 bytes are used. One byte would still fit, but
    // half a character must not be stored, so the text ends at 3.
    host.ReplaceText(dialog, kEdit, "a" + kKatakanaA + kKatakanaDa);
    EXPECT_EQ(Model(kEdit).Text(), "a" + kKatakanaA);
    // The program may put in a longer text; only typing is limited.
    Item<CEdit>(kEdit).SetWindowText("abcdefgh");
    EXPECT_EQ(Model(kEdit).Text(), "abcdefgh");
}

TEST_F(ControlTest, TypingInsertsAtTheCaret) {
    host.Type(dialog, kEdit, "abcd");
    // The last argument puts the caret at 2 first, so "X" goes between "ab" and "cd" and the caret
    // ends at 3.
    host.Type(dialog, kEdit, "X", 2);
    EXPECT_EQ(Model(kEdit).Text(), "abXcd");
    EXPECT_EQ(Model(kEdit).SelStart(), 3);
    // Selects the first two characters of "abXcd"; what is typed next replaces them, which gives
    // "ZXcd".
    host.MoveCaret(dialog, kEdit, 0, 2);
    host.Type(dialog, kEdit, "Z");
    EXPECT_EQ(Model(kEdit).Text(), "ZXcd");
}

TEST_F(ControlTest, CheckListItemsCarryTheirOwnCheckAndEnabledState) {
    CCheckListBox& list = Item<CCheckListBox>(kChecks);
    ASSERT_EQ(list.AddString("one"), 0);
    ASSERT_EQ(list.AddString("two"), 1);
    list.Enable(1, FALSE);
    host.CheckItem(dialog, kChecks, 0, true);
    // The item is disabled, so the user's click changes nothing and raises no event; the single
    // event expected below belongs to item 0.
    host.CheckItem(dialog, kChecks, 1, true);
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_EQ(list.GetCheck(1), 0);
    EXPECT_EQ(dialog.events, (std::vector<Event>{{kChecks, CLBN_CHKCHANGE}}));
    list.SetCheck(1, 1);  // the program may check a disabled item
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.IsEnabled(1), FALSE);
    std::string text;
    // GetText returns the length of the text, 3 for "two", and LB_ERR for an index past the last
    // item.
    EXPECT_EQ(list.GetText(1, text), 3);
    EXPECT_EQ(list.GetText(2, text), LB_ERR);
}

TEST_F(ControlTest, ProgressBarStepsWithinItsRange) {
    CProgressCtrl& bar = Item<CProgressCtrl>(kProgress);
    bar.SetRange(0, 3);
    bar.SetStep(1);
    // StepIt returns the position before the step, hence 0 on the first call.
    EXPECT_EQ(bar.StepIt(), 0);
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 3);
    bar.StepIt();  // past the end: starts again
    EXPECT_EQ(bar.GetPos(), 0);
    // Setting a position outside the range stops at the nearest end, unlike stepping, which wraps.
    bar.SetPos(99);
    EXPECT_EQ(bar.GetPos(), 3);
    bar.SetRange32(0, 160);
    int low = -1;
    int high = -1;
    bar.GetRange(low, high);
    EXPECT_EQ(high, 160);
}

TEST_F(ControlTest, AddressControlHoldsOneValue) {
    CIPAddressCtrl& address = Item<CIPAddressCtrl>(kAddress);
    // Starts at 1 to show that a blank control really writes 0.
    DWORD value = 1;
    // The return value counts the fields that are filled in, so it is 0 for a blank control and 4
    // for a full address.
    EXPECT_EQ(address.GetAddress(value), 0);
    EXPECT_EQ(value, 0u);
    address.SetAddress(192, 168, 1, 20);
    EXPECT_EQ(address.GetAddress(value), 4);
    // The first field is the highest byte: 192, 168, 1, 20 are C0, A8, 01, 14 in hexadecimal.
    EXPECT_EQ(value, 0xC0A80114u);
    address.ClearAddress();
    EXPECT_EQ(address.IsBlank(), TRUE);
    host.EnterAddress(dialog, kAddress, 0x0A000001);
    // Only the user's entry is reported; setting and clearing the address by program left no
    // events.
    EXPECT_EQ(dialog.events,
              (std::vector<Event>{{kAddress, IPN_FIELDCHANGED}, {kAddress, EN_CHANGE}}));
}

TEST_F(ControlTest, ModelsMarkOnlyRealChanges) {
    for (ControlModel* model : dialog.ControlModels()) {
        EXPECT_EQ(model->TakeChanges(), change::All);  // fresh models: everything to show
    }
    CWnd& edit = *dialog.GetDlgItem(kEdit);
    // Sets what is already so, enabled and empty, and must leave no mark; otherwise controls would
    // be drawn again for nothing.
    edit.EnableWindow(TRUE);
    edit.SetWindowText("");
    EXPECT_EQ(Model(kEdit).PendingChanges(), 0u);
    edit.SetWindowText("a");
    edit.EnableWindow(FALSE);
    // Marks add up until they are taken, and taking them clears them, as the next line checks.
    EXPECT_EQ(Model(kEdit).TakeChanges(), change::Text | change::Enabled);
    EXPECT_EQ(Model(kEdit).PendingChanges(), 0u);
}

TEST_F(ControlTest, MovedControlReportsItsPixelRectangle) {
    CWnd& combo = *dialog.GetDlgItem(kCombo);
    CRect rect;
    combo.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates but MoveWindow takes those of the dialog, so without
    // this step the control would shift by the dialog's own position.
    dialog.ScreenToClient(&rect);
    combo.MoveWindow(rect.left, rect.top, 84, 40);
    combo.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 84);
    EXPECT_EQ(rect.Height(), 40);
    EXPECT_NE(Model(kCombo).TakeChanges() & change::Geometry, 0u);
}

TEST_F(ControlTest, ControlMemberBecomesInertWhenTheWindowGoes) {
    CEdit member;
    // The member is a second object for a control the dialog already has; both act on the same
    // model.
    ASSERT_TRUE(member.AttachToControl(dialog, kEdit));
    member.SetWindowText("x");
    EXPECT_EQ(Model(kEdit).Text(), "x");
    // Closing cuts the member off, so an object that outlives the window can still be called
    // without effect.
    dialog.Close();
    EXPECT_EQ(member.GetSafeHwnd(), nullptr);
    member.SetWindowText("y");  // no window: nothing happens
    EXPECT_EQ(member.GetWindowText(), "");
    EXPECT_EQ(dialog.GetDlgItem(kEdit), nullptr);
}

}  // namespace
}  // namespace n640::testing
