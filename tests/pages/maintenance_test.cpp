// The maintenance page against the home-server emulator: which boxes a unit of each kind and
// registration allows, the two questions with Yes and No, a release that cannot be taken back
// once the page was left, and the tooltips.

#include "pages/maintenance.h"

#include <memory>
#include <string>

#include "pages/setup_wiz_sheet.h"
#include "res/maintenance_template.h"
#include "res/program_texts.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

constexpr int kMaintenanceTab = 9;

const std::string& UnitQuestion() {
    static const std::string text =
        Sjis("チェックを外すと、親子認証の操作が再度必要となります。\r\nよろしいでしょうか？");
    return text;
}

const std::string& RfQuestion() {
    static const std::string text =
        Sjis("チェックを外すと、RFの親子認証操作が再度必要となります。\r\nよろしいでしょうか？");
    return text;
}

// Unit states as the child-terminal check leaves them, with a few twists: unit 1 is an RF
// sensor unit whose fifth device is absent; unit 2, a power-tap unit, has every keep slot set
// (its boxes must still be disabled); unit 3 is a remote-control unit; unit 4 is an RF sensor
// unit that the record does not register.
UnitStateArray TwistedUnitStates() {
    UnitStateArray states{};
    const int kinds[] = {kUnitKindRfSensor, kUnitKindPowerTap, kUnitKindRemote, kUnitKindRfSensor};
    for (int u = 0; u < kChildUnitCount; ++u) {
        states[u].unitKind = kinds[u];
        for (int e = 0; e < kApplianceCount; ++e) {
            states[u].entryRegistered[e] = 1;
            states[u].entryKeep[e] = kinds[u] == kUnitKindRfSensor || u == 1 ? 1 : 0;
        }
    }
    states[0].entryRegistered[4] = 0;
    states[0].entryKeep[4] = 0;
    return states;
}

class MaintenanceTest : public WizardTest {
protected:
    // The demo record registers units 1 to 3; the unit states are `states`.
    void Start(const UnitStateArray& states = TwistedUnitStates()) {
        StartServer();
        app_.Model().unitState = states;
    }

    // Adds the optional pages and shows the maintenance page.
    CMaintenance& Open(CPropertySheet& sheet) {
        host_.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
        EXPECT_TRUE(host_.ChooseTab(sheet, kMaintenanceTab));
        return dynamic_cast<CMaintenance&>(*sheet.GetPage(kMaintenanceTab));
    }

    // Leaves the page for the TOP page and comes back.
    void LeaveAndReturn(CPropertySheet& sheet) {
        EXPECT_TRUE(host_.ChooseTab(sheet, 0));
        EXPECT_TRUE(host_.ChooseTab(sheet, kMaintenanceTab));
    }

    static bool Enabled(CWnd& page, int id) { return page.ControlModelOf(id)->Enabled(); }
    static int Checked(CWnd& page, int id) { return page.ControlModelOf(id)->Check(); }
};

TEST_F(MaintenanceTest, BoxesFollowUnitKindRegistrationAndPresentDevices) {
    struct Case {
        const char* name;
        int unit;
        bool unitEnabled;
        bool unitChecked;
        bool rfEnabled[kApplianceCount];  // box, label and, for any, the "RF" heading
        bool rfChecked[kApplianceCount];
    };
    const Case cases[] = {
        {"RF sensor unit, fifth device absent",
         0,
         true,
         true,
         {true, true, true, true, false},
         {true, true, true, true, false}},
        {"power-tap unit with keep slots set", 1, true, true, {}, {true, true, true, true, true}},
        {"remote-control unit", 2, true, true, {}, {}},
        {"RF sensor unit not registered", 3, false, false, {}, {true, true, true, true, true}},
    };
    Start();
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CMaintenance& page = Open(sheet);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Enabled(page, kUnitCheckIds[c.unit]), c.unitEnabled);
            EXPECT_EQ(Checked(page, kUnitCheckIds[c.unit]), c.unitChecked ? 1 : 0);
            bool anyRf = false;
            for (int e = 0; e < kApplianceCount; ++e) {
                SCOPED_TRACE(e);
                EXPECT_EQ(Enabled(page, RfCheckId(c.unit, e)), c.rfEnabled[e]);
                EXPECT_EQ(Enabled(page, ApplianceLabelId(c.unit, e)), c.rfEnabled[e]);
                EXPECT_EQ(Checked(page, RfCheckId(c.unit, e)), c.rfChecked[e] ? 1 : 0);
                anyRf = anyRf || c.rfEnabled[e];
            }
            EXPECT_EQ(Enabled(page, kRfLabelIds[c.unit]), anyRf);
        }
        // A disabled box cannot be cleared: no question, nothing changes.
        host_.Click(page, RfCheckId(1, 0));
        host_.Click(page, kUnitCheckIds[3]);
        EXPECT_TRUE(host_.MessageBoxes().empty());
        Quit(sheet);
    });
}

TEST_F(MaintenanceTest, ClearingABoxAsksAndOnlyYesReleases) {
    struct Case {
        const char* name;
        int box;
        const std::string& question;
        int answer;  // IDYES, IDNO, or IDCANCEL (Escape on the box counts as No)
        bool released;
    };
    const Case cases[] = {
        {"unit 2, Yes", kUnitCheckIds[1], UnitQuestion(), IDYES, true},
        {"unit 2, No", kUnitCheckIds[1], UnitQuestion(), IDNO, false},
        {"unit 1, Escape", kUnitCheckIds[0], UnitQuestion(), IDCANCEL, false},
        {"RF device 3 of unit 1, Yes", RfCheckId(0, 2), RfQuestion(), IDYES, true},
        {"RF device 3 of unit 1, No", RfCheckId(0, 2), RfQuestion(), IDNO, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_.Model().unitState = TwistedUnitStates();  // the record is read again for each sheet
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CMaintenance& page = Open(sheet);
            const std::size_t shown = host_.MessageBoxes().size();
            host_.AnswerMessageBox(c.answer);
            host_.Click(page, c.box);
            ASSERT_EQ(host_.MessageBoxes().size(), shown + 1);
            const ShownMessageBox& box = host_.MessageBoxes().back();
            EXPECT_EQ(box.text, c.question);
            EXPECT_EQ(box.caption, AppTitleText());
            EXPECT_EQ(box.style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
            EXPECT_EQ(Checked(page, c.box), c.released ? 0 : 1);

            // Stored when the page is left; back on the page the box shows the model.
            LeaveAndReturn(sheet);
            EXPECT_EQ(Checked(page, c.box), c.released ? 0 : 1);
            EXPECT_EQ(Enabled(page, c.box), !c.released);
            Quit(sheet);
        });
        UnitStateArray expectedStates = TwistedUnitStates();
        int expectedRegistered[kChildUnitCount] = {1, 1, 1, 0};
        if (c.released && c.box == RfCheckId(0, 2)) {
            expectedStates[0].entryKeep[2] = 0;
        } else if (c.released) {
            expectedRegistered[1] = 0;
        }
        for (int u = 0; u < kChildUnitCount; ++u) {
            const ChildUnitState state = app_.Model().unitState[u];
            EXPECT_EQ(state.unitKind, expectedStates[u].unitKind) << u;
            EXPECT_EQ(state.entryRegistered, expectedStates[u].entryRegistered) << u;
            EXPECT_EQ(state.entryKeep, expectedStates[u].entryKeep) << u;
            EXPECT_EQ(app_.Model().unitNames[u].registered, expectedRegistered[u]) << u;
        }
    }
}

TEST_F(MaintenanceTest, CheckingAgainBeforeLeavingUndoesARelease) {
    Start();
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CMaintenance& page = Open(sheet);
        host_.AnswerMessageBox(IDYES);
        host_.Click(page, kUnitCheckIds[2]);  // released
        host_.AnswerMessageBox(IDYES);
        host_.Click(page, RfCheckId(0, 1));   // released
        host_.Click(page, kUnitCheckIds[2]);  // checked again: no question
        host_.Click(page, RfCheckId(0, 1));   // checked again: no question
        EXPECT_EQ(host_.MessageBoxes().size(), 2u);
        LeaveAndReturn(sheet);
        EXPECT_EQ(app_.Model().unitNames[2].registered, 1);
        EXPECT_EQ(app_.Model().unitState[0].entryKeep[1], 1);
        EXPECT_EQ(Checked(page, kUnitCheckIds[2]), 1);
        EXPECT_TRUE(Enabled(page, RfCheckId(0, 1)));
        Quit(sheet);
    });
}

TEST_F(MaintenanceTest, AReleasedUnitComesBackDisabledAndCleared) {
    Start();
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CMaintenance& page = Open(sheet);
        host_.AnswerMessageBox(IDYES);
        host_.Click(page, kUnitCheckIds[0]);  // the RF sensor unit itself
        LeaveAndReturn(sheet);
        EXPECT_FALSE(Enabled(page, kUnitCheckIds[0]));
        EXPECT_EQ(Checked(page, kUnitCheckIds[0]), 0);
        EXPECT_FALSE(Enabled(page, kRfLabelIds[0]));
        for (int e = 0; e < kApplianceCount; ++e) {
            EXPECT_FALSE(Enabled(page, RfCheckId(0, e))) << e;
        }
        host_.Click(page, kUnitCheckIds[0]);  // disabled: cannot be registered again
        EXPECT_EQ(app_.Model().unitNames[0].registered, 0);
        Quit(sheet);
    });
}

TEST_F(MaintenanceTest, BoxesCarryTheirTipsAndTheRelaySetsTheWidth) {
    Start();
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CMaintenance& page = Open(sheet);
        for (int u = 0; u < kChildUnitCount; ++u) {
            EXPECT_EQ(page.ControlModelOf(kUnitCheckIds[u])->TooltipText(),
                      LoadString(IDS_TIP_UNIT_PAIRING));
            for (int e = 0; e < kApplianceCount; ++e) {
                EXPECT_EQ(page.ControlModelOf(RfCheckId(u, e))->TooltipText(),
                          LoadString(IDS_TIP_RF_PAIRING));
            }
        }
        host_.MouseMove(page, RfCheckId(0, 0));
        EXPECT_EQ(page.Tooltips().maxWidth, 400);
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
