// Data exchange in both directions: texts, numbers, limits, check boxes, radio groups, combo
// boxes by text and index, address controls, bound control members and missing controls.

#include <gtest/gtest.h>

#include "framework/testing/scripted_ui_host.h"
#include "tests/framework/logging_dialog.h"

namespace n640::testing {
namespace {

constexpr int kName = 100;
constexpr int kPort = 101;
constexpr int kCheck = 102;
constexpr int kRadio0 = 110;
constexpr int kBetween = 111;
constexpr int kRadio1 = 112;
constexpr int kRadio2 = 113;
constexpr int kNextGroup = 114;
constexpr int kCombo = 120;
constexpr int kList = 121;
constexpr int kAddress = 122;
constexpr int kProgress = 123;

// The order of the radio buttons is what the exchange counts by. The static among them must not
// count, and the Group style of kNextGroup ends the group of three.
DialogTemplate ExchangeTemplate() {
    return Template(2,
                    {
                        Control(kName, ControlKind::Edit),
                        Control(kPort, ControlKind::Edit, style::Number),
                        Control(kCheck, ControlKind::CheckBox, style::Auto),
                        Control(kRadio0, ControlKind::RadioButton, style::Auto | style::Group),
                        Control(kBetween, ControlKind::Static),
                        Control(kRadio1, ControlKind::RadioButton, style::Auto),
                        Control(kRadio2, ControlKind::RadioButton, style::Auto),
                        Control(kNextGroup, ControlKind::RadioButton, style::Auto | style::Group),
                        Control(kCombo, ControlKind::DropDownCombo, 0, {},
                                {Sjis("テレビ小"), Sjis("テレビ中")}),
                        Control(kList, ControlKind::DropDownList, 0, {}, {"80", "8060", "8080"}),
                        Control(kAddress, ControlKind::IpAddress),
                        Control(kProgress, ControlKind::ProgressBar),
                    });
}

class ExchangeDialog : public LoggingDialog {
public:
    ExchangeDialog() : LoggingDialog(ExchangeTemplate()) {}

    // Runs for both directions, with pDX telling which. The order matters: a field that cannot be
    // read stops the exchange, so members above it are already updated and those below keep their
    // old values. The length check follows the transfer of the same field.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kName, name);
        DDV_MaxChars(pDX, name, 20);
        DDX_Text(pDX, kPort, port);
        DDX_Check(pDX, kCheck, check);
        // Names only the first button of the group; the member holds the index of the checked one,
        // or -1 for none.
        DDX_Radio(pDX, kRadio0, radio);
        DDX_CBString(pDX, kCombo, comboText);
        DDX_CBString(pDX, kList, listText);
        DDX_IPAddress(pDX, kAddress, address);
        DDX_Control(pDX, kProgress, progress);
    }

    std::string name;
    // Opening the dialog already exchanges data, so this 0 appears in the field as "0".
    int port = 0;
    int check = 0;
    int radio = -1;
    std::string comboText;
    std::string listText;
    DWORD address = 0;
    CProgressCtrl progress;
};

class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.Open(); }
    ControlModel& Model(int id) { return *dialog.ControlModelOf(id); }

    ScriptedUiHost host;
    ExchangeDialog dialog;
};

TEST_F(DataExchangeTest, ShowingWritesEveryMemberAndSetsTheLimit) {
    dialog.name = "home";
    dialog.port = 8080;
    dialog.check = 1;
    dialog.radio = 2;
    dialog.address = 0xC0A80001;
    // Drops whatever opening the dialog has logged, so the check for no events covers the exchange
    // alone.
    dialog.events.clear();
    ASSERT_EQ(dialog.UpdateData(FALSE), TRUE);
    EXPECT_EQ(Model(kName).Text(), "home");
    // The length check does its second job when showing: it sets the limit so that the user cannot
    // type more than 20 bytes.
    EXPECT_EQ(Model(kName).TextLimit(), 20u);
    EXPECT_EQ(Model(kPort).Text(), "8080");
    EXPECT_EQ(Model(kCheck).Check(), 1);
    EXPECT_EQ(Model(kRadio0).Check(), 0);
    // Index 2 is the third radio button, with the static passed over.
    EXPECT_EQ(Model(kRadio2).Check(), 1);
    EXPECT_EQ(Model(kAddress).Address(), 0xC0A80001u);
    // The edits' change notifications are locked out while the exchange runs.
    EXPECT_TRUE(dialog.events.empty());
    // Outside an exchange the same change is dispatched.
    dialog.SetDlgItemText(kName, "office");
    EXPECT_EQ(dialog.events, (std::vector<Event>{{kName, EN_CHANGE}}));
}

TEST_F(DataExchangeTest, ReadingTakesWhatTheUserDid) {
    host.Type(dialog, kName, "server");
    host.ReplaceText(dialog, kPort, "25");  // the field shows "0" from the start
    host.Click(dialog, kCheck);
    host.Click(dialog, kRadio1);
    // Item 1 of the list is "8060"; the member receives the text, not the index.
    host.ChooseItem(dialog, kList, 1);
    host.EnterAddress(dialog, kAddress, 0x0A000002);
    ASSERT_EQ(dialog.UpdateData(TRUE), TRUE);
    EXPECT_EQ(dialog.name, "server");
    EXPECT_EQ(dialog.port, 25);
    EXPECT_EQ(dialog.check, 1);
    EXPECT_EQ(dialog.radio, 1);  // the static between the buttons does not count
    EXPECT_EQ(dialog.listText, "8060");
    EXPECT_EQ(dialog.address, 0x0A000002u);
}

TEST_F(DataExchangeTest, RadioGroupEndsAtTheNextGroupAndReadsMinusOneWhenNoneIsChecked) {
    // Counting on past the Group style would reach this button as index 3. It belongs to the next
    // group, so the member must read -1.
    host.Click(dialog, kNextGroup);
    dialog.UpdateData(TRUE);
    EXPECT_EQ(dialog.radio, -1);
}

TEST_F(DataExchangeTest, ComboShowsTheFirstItemBeginningWithTheText) {
    struct Case {
        const char* name;
        std::string shown;
        std::string text;
        int selection;
    };
    // "テレビ" is the beginning of "テレビ小"; "冷蔵庫" begins no item.
    const Case cases[] = {
        {"prefix", Sjis("テレビ"), Sjis("テレビ小"), 0},
        {"exact", Sjis("テレビ中"), Sjis("テレビ中"), 1},
        {"no item", Sjis("冷蔵庫"), Sjis("冷蔵庫"), -1},
        {"empty", "", "", -1},
    };
    // The cases share one dialog, so the third also shows that the selection left by the second,
    // index 1, is cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.comboText = c.shown;
        dialog.UpdateData(FALSE);
        EXPECT_EQ(Model(kCombo).Text(), c.text);
        EXPECT_EQ(Model(kCombo).CurSel(), c.selection);
        dialog.UpdateData(TRUE);
        EXPECT_EQ(dialog.comboText, c.text);
    }
}

TEST_F(DataExchangeTest, DropDownListWithoutMatchingItemKeepsItsSelection) {
    dialog.listText = "443";
    dialog.UpdateData(FALSE);
    EXPECT_EQ(Model(kList).CurSel(), -1);
    dialog.UpdateData(TRUE);
    // Reading does not return the "443" that could not be shown, but the text of the selection,
    // and there is none.
    EXPECT_EQ(dialog.listText, "");
    dialog.listText = "8080";
    dialog.UpdateData(FALSE);
    dialog.listText = "443";
    dialog.UpdateData(FALSE);
    // A drop-down list cannot hold free text, so the failed search leaves the earlier "8080" in
    // place, unlike the combo box above.
    EXPECT_EQ(Model(kList).Text(), "8080");
}

TEST_F(DataExchangeTest, NumberThatIsNotANumberStopsTheExchangeWithAMessage) {
    host.Type(dialog, kName, "kept");
    host.ReplaceText(dialog, kPort, "8a");
    // FALSE tells the caller not to use the members, since only some of them are up to date.
    EXPECT_EQ(dialog.UpdateData(TRUE), FALSE);
    EXPECT_EQ(dialog.name, "kept");  // members before the failing one are read
    EXPECT_EQ(dialog.check, 0);      // members after it are not
    // The user is told once; the exchange does not go on to report further fields.
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(DataExchangeTest, ControlMemberIsBoundByTheExchange) {
    dialog.UpdateData(FALSE);
    // Works on the real control only because the exchange has bound the member to it.
    dialog.progress.SetRange(0, 28);
    dialog.progress.StepIt();
    EXPECT_EQ(Model(kProgress).RangeHigh(), 28);
    // No step size was set, so StepIt moves by the default of 10. The position is read through the
    // dialog's own object for the control, which shows that both share one model.
    EXPECT_EQ(static_cast<CProgressCtrl*>(dialog.GetDlgItem(kProgress))->GetPos(), 10);
}

// Its template has control 1 but no control 999, so the second transfer fails in either direction.
class MissingControlDialog : public LoggingDialog {
public:
    MissingControlDialog() : LoggingDialog(Template(3, {Control(1, ControlKind::Edit)})) {}
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1, text);
        DDX_Text(pDX, 999, text);
    }
    std::string text;
};

TEST(DataExchangeMissingControl, ThrowsAFrameworkExceptionWithoutText) {
    ScriptedUiHost host;
    MissingControlDialog dialog;
    // While the dialog opens, the framework catches the exception and shows a message box. In a
    // direct call to UpdateData, as below, it reaches the caller.
    dialog.Open();  // OnInitDialog's exchange fails: reported with the generic text
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    try {
        dialog.UpdateData(TRUE);
        FAIL() << "no exception";
    } catch (const CNotSupportedException& e) {
        std::string message;
        // FALSE means that the exception has no text of its own, which is why the generic one was
        // shown on opening.
        EXPECT_EQ(e.GetErrorMessage(message), FALSE);
    }
}

}  // namespace
}  // namespace n640::testing
