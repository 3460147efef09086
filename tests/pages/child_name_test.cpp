// The device settings page ("機器設定") on the scripted backend against the home-server
// emulator: what each unit kind shows, names normalised while typing and when the page is
// left, unregistered units and absent entries, the wattage label, the list items a name
// becomes, mail permissions, and a whole write compared with the emulator's record.

#include "pages/child_name.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/setup_wiz_sheet.h"
#include "record/record_codec.h"
#include "res/child_name_template.h"
#include "res/dlg_mail_send_time_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;

// A test prepares the record and the unit states, runs one wizard session in which a handler works
// the page, and then checks the application's model or the server's record. The page keeps edits
// to itself until it is left, so what a test may expect of the model depends on whether the tab
// has been changed yet. Delays run on the backend's clock, which the tests move forward
// themselves. Units and appliances are counted from 0 in the code, while the case names and
// comments count from 1.
constexpr int kDevicesTab = 2;

// Both indexes count from 0, so ComboId(1, 2) is the combo of unit 2, appliance 3. They must lie
// within the table: the casts would turn a negative value into a huge index.
int ComboId(int unit, int appliance) {
    return kDeviceUnitControls[static_cast<std::size_t>(unit)]
        .nameCombo[static_cast<std::size_t>(appliance)];
}

const DeviceUnitControls& Ids(int unit) {
    return kDeviceUnitControls[static_cast<std::size_t>(unit)];
}

// Unit kinds of the emulator and of the terminal check: sensor, power tap, remote, none.
constexpr std::array<UnitKind, 4> kUnits = {UnitKind::kRfSensor, UnitKind::kPowerTap,
                                            UnitKind::kRemoteControl, UnitKind::kNone};

// Holds the record and the unit states a session starts from. A test changes data_ or states_
// before RunDevicePage, which encodes the one and copies the other; a later change would not reach
// that session. In loops over cases the changes stay, as the fixture object lives for the whole
// test.
class ChildNameTest : public WizardTest {
protected:
    ChildNameTest() : data_(DemoSettingsData(kUnits)) {
        for (int u = 0; u < kChildUnitCount; ++u) {
            states_[static_cast<std::size_t>(u)].unitKind =
                static_cast<int>(kUnits[static_cast<std::size_t>(u)]);
            // The first three units get all their entries marked present and the unit of kind
            // kNone gets none, so a test has only to clear the mark it wants absent.
            for (int a = 0; a < kApplianceCount; ++a) {
                states_[static_cast<std::size_t>(u)].entryRegistered[static_cast<std::size_t>(a)] =
                    kUnits[static_cast<std::size_t>(u)] == UnitKind::kNone ? 0 : 1;
            }
        }
    }

    // Starts the emulator with data_ and gives the application the terminal states states_
    // (as the child-terminal check would), then runs the wizard on the device tab.
    // `host` is the backend installed last (a case's own, in loops over cases).
    void RunDevicePage(const std::function<void(CPropertySheet&, CChildName&)>& handler,
                       ScriptedUiHost* host = nullptr) {
        ScriptedUiHost& ui = host != nullptr ? *host : host_;
        HomeServerOptions options;
        options.initialRecord = EncodeSettingsRecord(data_);
        options.units = kUnits;
        StartServer(options);
        app_.Model().unitState = states_;
        app_.SetSheetFactory(MakeWizardSheet);
        ui.ExpectSheet([&](CPropertySheet& sheet) {
            // A failed ASSERT leaves just this lambda: the handler is then skipped, while the
            // checks after the session still run.
            ASSERT_TRUE(ui.ChooseTab(sheet, kDevicesTab));
            handler(sheet, dynamic_cast<CChildName&>(*sheet.GetPage(kDevicesTab)));
        });
        Seam(app_).RunSheet();
    }

    // Leaves the device page for the TOP page (the page stores into the model).
    void Leave(CPropertySheet& sheet) { ASSERT_TRUE(host_.ChooseTab(sheet, 0)); }

    // The id must belong to the page, as the result is dereferenced directly. The reference is to
    // the live model, so a test can keep it and read new text or caret positions after further
    // input.
    static const ControlModel& Control(CChildName& page, int id) {
        return *page.ControlModelOf(id);
    }
    static const std::string& Shown(CChildName& page, int unit, int appliance) {
        return Control(page, ComboId(unit, appliance)).Text();
    }
    std::string StoredName(int unit, int appliance) const {
        return app_.Model().unitNames[static_cast<std::size_t>(unit)]
            .applianceName[static_cast<std::size_t>(appliance)];
    }

    SettingsRecordData data_;
    UnitStateArray states_{};
};

// ---- What each kind shows.

TEST_F(ChildNameTest, EachUnitKindShowsItsLabelListAndControls) {
    struct Case {
        const char* name;
        int unit;
        std::string kindText;
        int items;
        std::string firstItem;
        bool mailCheckShown;
        bool wattageShown;
        bool sensorControlsShown;
    };
    // The item counts tell the lists apart: 9 for the sensor, 17 for the power tap, and 5, with
    // the same first item, for both the remote control and an unconnected unit.
    const Case cases[] = {
        {"sensor", 0, Sjis("センサー"), 9, Sjis("窓"), true, false, true},
        {"power tap", 1, Sjis("監視タップ"), 17, Sjis("エアコン"), true, true, false},
        {"remote control", 2, Sjis("リモコン"), 5, Sjis("エアコン"), false, false, false},
        {"not connected", 3, Sjis("未接続"), 5, Sjis("エアコン"), false, false, false},
    };
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const DeviceUnitControls& ids = Ids(c.unit);
            EXPECT_EQ(Control(page, ids.kindLabel).Text(), c.kindText);
            // The mail check of a unit is shown for the sensor and the power tap, while the mail
            // buttons of the single appliances and their header are for the sensor alone.
            EXPECT_EQ(Control(page, ids.mailCheck).Visible(), c.mailCheckShown);
            EXPECT_EQ(Control(page, ids.powerHeader).Visible(), c.wattageShown);
            EXPECT_EQ(Control(page, ids.wattageLabel).Visible(), c.wattageShown);
            EXPECT_EQ(Control(page, ids.nameHeader).Visible(), c.sensorControlsShown);
            EXPECT_EQ(Control(page, ids.mailHeader).Visible(), c.sensorControlsShown);
            for (int a = 0; a < kApplianceCount; ++a) {
                const ControlModel& combo = Control(page, ComboId(c.unit, a));
                ASSERT_EQ(combo.ItemCount(), c.items);
                EXPECT_EQ(combo.Items()[0].text, c.firstItem);
                EXPECT_EQ(Control(page, ids.mailButton[static_cast<std::size_t>(a)]).Visible(),
                          c.sensorControlsShown);
                if (c.sensorControlsShown) {
                    ASSERT_TRUE(combo.PixelRect().has_value());
                    EXPECT_EQ(combo.PixelRect()->Width(), 84);
                    EXPECT_EQ(combo.PixelRect()->Height(), 40);
                }
            }
        }
        // The registered units are enabled with their names; unit 4 is neither.
        EXPECT_EQ(Shown(page, 0, 1), Sjis("玄関"));
        EXPECT_EQ(Shown(page, 1, 1), Sjis("テレビ大"));
        EXPECT_EQ(Shown(page, 2, 4), Sjis("電気スタンド"));
        EXPECT_TRUE(Control(page, Ids(0).mailCheck).Enabled());
        EXPECT_TRUE(Control(page, Ids(0).mailButton[4]).Enabled());
        EXPECT_FALSE(Control(page, Ids(3).group).Enabled());
        EXPECT_FALSE(Control(page, ComboId(3, 0)).Enabled());
        // Tips on every name combo, mail check and check box 1188.
        EXPECT_EQ(Control(page, ComboId(2, 3)).TooltipText(), LoadString(IDS_TIP_APPLIANCE_NAME));
        EXPECT_EQ(Control(page, Ids(1).mailCheck).TooltipText(), LoadString(IDS_TIP_UNIT_MAIL));
        EXPECT_EQ(Control(page, IDC_ALL_UNITS_MAIL).TooltipText(),
                  LoadString(IDS_TIP_ALL_UNITS_MAIL));
        Quit(sheet);
    });
}

TEST_F(ChildNameTest, UnregisteredUnitsAndAbsentEntriesShowAndStoreNoName) {
    // Unit 2 (power tap) is connected but not registered, with names in the record; entry 3 of
    // the sensor unit is absent.
    data_.unitRegistered[1] = 0;
    // The two marks come from different places: whether a unit is registered is in the record,
    // whether an entry exists is in the terminal states. The page has to respect both.
    states_[0].entryRegistered[2] = 0;
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        for (int a = 0; a < kApplianceCount; ++a) {
            SCOPED_TRACE(a);
            EXPECT_EQ(Shown(page, 1, a), "");
            EXPECT_FALSE(Control(page, ComboId(1, a)).Enabled());
            EXPECT_FALSE(
                Control(page, Ids(1).applianceLabel[static_cast<std::size_t>(a)]).Enabled());
        }
        EXPECT_FALSE(Control(page, Ids(1).mailCheck).Enabled());
        EXPECT_FALSE(Control(page, Ids(1).kindLabel).Enabled());
        EXPECT_FALSE(Control(page, Ids(1).group).Enabled());

        EXPECT_EQ(Shown(page, 0, 2), "");
        EXPECT_FALSE(Control(page, ComboId(0, 2)).Enabled());
        EXPECT_FALSE(Control(page, Ids(0).applianceLabel[2]).Enabled());
        EXPECT_FALSE(Control(page, Ids(0).mailButton[2]).Enabled());
        EXPECT_TRUE(Control(page, ComboId(0, 3)).Enabled());
        Leave(sheet);
        Quit(sheet);
    });
    EXPECT_EQ(StoredName(1, 0), Sjis("エアコン"));  // as read: an unregistered unit keeps them
    EXPECT_EQ(StoredName(1, 1), Sjis("テレビ大"));
    // The absent entry is stored as the empty text its combo showed, unlike the names of the
    // unregistered unit above.
    EXPECT_EQ(StoredName(0, 2), "");
    EXPECT_EQ(StoredName(0, 3), Sjis("勝手口"));
}

// ---- Names while typing and when leaving.

TEST_F(ChildNameTest, HalfWidthKanaBecomeFullWidth200msAfterTheLastKey) {
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        const int id = ComboId(1, 2);
        host_.ReplaceText(page, id, "");
        host_.Type(page, id, Sjis("ｶ"));
        // Each key starts the 200 ms wait again. The keys come at 0, 150 and 300 ms, so a wait
        // counted from the first key would have ended at 200 ms and converted a half-typed name.
        host_.Advance(milliseconds(150));
        host_.Type(page, id, Sjis("ﾞ"));
        host_.Advance(milliseconds(150));
        host_.Type(page, id, Sjis("ｽ"));
        EXPECT_EQ(Shown(page, 1, 2), Sjis("ｶﾞｽ"));  // 300 ms after the first key
        EXPECT_TRUE(page.IsNamePending(1, 2));
        // 199 ms and then 1 ms more fix the end of the wait to the millisecond: still half-width
        // before it, converted at it.
        host_.Advance(milliseconds(199));
        EXPECT_EQ(Shown(page, 1, 2), Sjis("ｶﾞｽ"));
        host_.Advance(milliseconds(1));
        EXPECT_EQ(Shown(page, 1, 2), Sjis("ガス"));
        const ControlModel& combo = Control(page, id);
        // Positions count Shift_JIS bytes. The typed text has 3 bytes with the caret at 3; the
        // first kana and its voicing mark join into one 2-byte character and the last kana widens
        // to 2 bytes, so the end is now at 4.
        EXPECT_EQ(combo.SelStart(), 4);
        EXPECT_EQ(combo.SelEnd(), 4);
        EXPECT_FALSE(page.IsNamePending(1, 2));
        EXPECT_EQ(page.NameTimerId(), 0u);

        // A caret inside the text keeps its distance from the end.
        host_.ReplaceText(page, id, Sjis("ABｶﾞC"), 4);
        // The typed text is 5 bytes with the caret at 4, 1 byte from the end. The 2 bytes of
        // half-width kana become one 2-byte character, so the length stays 5 and the caret is at 5
        // - 1 = 4.
        host_.Advance(milliseconds(200));
        EXPECT_EQ(Shown(page, 1, 2), Sjis("ABガC"));
        EXPECT_EQ(combo.SelStart(), 4);

        // A name that begins a list item is shown as the item; the caret stays after the
        // converted text, before the rest of the item.
        host_.ReplaceText(page, id, Sjis("ﾃﾚ"));
        // The 2 typed bytes become 4, and テレビ小 is the item taken although テレビ中 and テレビ大 begin the
        // same way. The caret at 4 stands after テレ, with ビ小 following it.
        host_.Advance(milliseconds(200));
        EXPECT_EQ(Shown(page, 1, 2), Sjis("テレビ小"));
        EXPECT_EQ(combo.SelStart(), 4);

        // Two combos edited within the interval are both converted by the one timer.
        host_.ReplaceText(page, ComboId(0, 0), Sjis("ﾏﾄﾞ"));
        host_.ReplaceText(page, ComboId(2, 1), Sjis("ﾃﾞﾝｷ"));
        host_.Advance(milliseconds(200));
        EXPECT_EQ(Shown(page, 0, 0), Sjis("マド"));
        EXPECT_EQ(Shown(page, 2, 1), Sjis("デンキ"));
        Quit(sheet);
    });
}

TEST_F(ChildNameTest, NamesAreCutAt20BytesAndBlankNamesStoredEmpty) {
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    };
    // The limit applies to the converted text, where a full-width character takes 2 bytes: 11
    // half-width kana are typed as 11 bytes, grow to 22 and are cut to 10 characters, 20 bytes.
    // With 9 full-width characters and 3 letters, 18 + 3 = 21 bytes lose one letter. A name of
    // blanks alone is stored empty, but a blank before other text is kept.
    const Case cases[] = {
        {"11 full-width characters", Sjis("あいうえおかきくけこさ"), Sjis("あいうえおかきくけこ")},
        {"21 half-width characters", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrst"},
        {"9 full-width and 3 letters", Sjis("あいうえおかきくけxyz"), Sjis("あいうえおかきくけxy")},
        {"11 half-width kana", Sjis("ｱｲｳｴｵｶｷｸｹｺｻ"), Sjis("アイウエオカキクケコ")},
        {"blanks", "   ", ""},
        {"ideographic spaces and a tab", Sjis("　\t　"), ""},
        {"a space before a name", Sjis("　ab"), Sjis("　ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving before the 200 ms are over must store the same name as waiting for them, so
        // pending names have to be converted and cut on leaving as well.
        for (const bool waitForTimer : {true, false}) {
            SCOPED_TRACE(waitForTimer ? "after the timer" : "leaving at once");
            ScriptedUiHost caseHost;
            RunDevicePage(
                [&](CPropertySheet& sheet, CChildName& page) {
                    caseHost.ReplaceText(page, ComboId(2, 0), c.typed);
                    if (waitForTimer) {
                        caseHost.Advance(milliseconds(200));
                    }
                    // The change of tab stores the name in the model; the cancel that follows ends
                    // the wizard without taking it back, which is why the check after the session
                    // finds it.
                    caseHost.ChooseTab(sheet, 0);
                    EXPECT_EQ(page.NameTimerId(), 0u);
                    caseHost.AnswerMessageBox(IDYES);
                    caseHost.PressButton(sheet, IDCANCEL);
                },
                &caseHost);
            EXPECT_EQ(StoredName(2, 0), c.stored);
        }
    }
}

// ---- The list item a name becomes, and the wattage label.

TEST_F(ChildNameTest, StoredBeginningOfAListItemBecomesThatItem) {
    struct Case {
        const char* name;
        int unit;
        std::string stored;
        std::string shown;
    };
    // A name is replaced when it is the beginning of an item in its own unit's list, so the same
    // stored テレビ becomes テレビ小 on the power tap but stays as it is on the remote control. Text that
    // begins no item, such as tv, is left alone.
    const Case cases[] = {
        {"power tap, テレビ", 1, Sjis("テレビ"), Sjis("テレビ小")},
        {"power tap, 冷蔵庫", 1, Sjis("冷蔵庫"), Sjis("冷蔵庫")},
        {"sensor, リビ", 0, Sjis("リビ"), Sjis("リビング")},
        {"remote, テレビ", 2, Sjis("テレビ"), Sjis("テレビ")},
        {"remote, letters", 2, "tv", "tv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before RunDevicePage encodes the record. Names set by earlier cases stay
        // in data_, but each case checks its own entry alone.
        data_.entryName[static_cast<std::size_t>(c.unit)][3] = c.stored;
        ScriptedUiHost caseHost;
        RunDevicePage(
            [&](CPropertySheet& sheet, CChildName& page) {
                EXPECT_EQ(Shown(page, c.unit, 3), c.shown);
                caseHost.ChooseTab(sheet, 0);
                caseHost.AnswerMessageBox(IDYES);
                caseHost.PressButton(sheet, IDCANCEL);
            },
            &caseHost);
        // Nothing was typed, yet leaving stores the name as shown, even where that is longer than
        // the one read.
        EXPECT_EQ(StoredName(c.unit, 3), c.shown);
    }
}

TEST_F(ChildNameTest, WattageLabelFollowsAppliance1OfThePowerTapUnit) {
    data_.entryName[1][0] = Sjis("炊飯器");
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        const ControlModel& wattage = Control(page, Ids(1).wattageLabel);
        EXPECT_EQ(wattage.Text(), "50W");  // as loaded

        struct Typed {
            const char* name;
            std::string text;
            std::string wattage;
        };
        // Text that is no item, such as 冷蔵庫, shows 15W, and so does テレビ, which merely begins one.
        const Typed typed[] = {
            {"テレビ中", Sjis("テレビ中"), "50W"},
            {"冷蔵庫, no item", Sjis("冷蔵庫"), "15W"},
            {"テレビ大", Sjis("テレビ大"), "90W"},
            {"an item's beginning", Sjis("テレビ"), "15W"},
        };
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.name);
            // No time is advanced, so the label has to follow each edit at once, ahead of the 200
            // ms conversion of the name.
            host_.ReplaceText(page, ComboId(1, 0), t.text);
            EXPECT_EQ(wattage.Text(), t.wattage);
        }
        host_.ChooseItem(page, ComboId(1, 0), 16);  // "１００Ｗ"
        EXPECT_EQ(Shown(page, 1, 0), Sjis("１００Ｗ"));
        EXPECT_EQ(wattage.Text(), "100W");
        host_.ChooseItem(page, ComboId(1, 0), 7);  // "炊飯器"
        EXPECT_EQ(wattage.Text(), "50W");
        Leave(sheet);
        Quit(sheet);
    });
    EXPECT_EQ(StoredName(1, 0), Sjis("炊飯器"));  // the name only; the wattage is not stored
}

// ---- Mail permissions.

TEST_F(ChildNameTest, UnitsWithoutTheirOwnMailCheckStoreMailOn) {
    // All four start at 0, so a 1 found after leaving was put there by the user's click or by the
    // page.
    data_.mailEnabled = {0, 0, 0, 0};
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        EXPECT_EQ(Control(page, Ids(0).mailCheck).Check(), 0);
        EXPECT_EQ(Control(page, Ids(1).mailCheck).Check(), 0);
        host_.Click(page, Ids(0).mailCheck);
        Leave(sheet);
        Quit(sheet);
    });
    const UnitNamesArray names = app_.Model().unitNames;
    EXPECT_EQ(names[0].mailEnabled, 1);  // switched on by the user
    EXPECT_EQ(names[1].mailEnabled, 0);  // power tap: as read
    EXPECT_EQ(names[2].mailEnabled, 1);  // remote control: always on
    EXPECT_EQ(names[3].mailEnabled, 1);  // not connected: always on
}

TEST_F(ChildNameTest, CheckBox1188ShowsAndSetsUnit1Only) {
    struct Case {
        const char* name;
        int unit1;
        int others;
        int checked;
    };
    // The box shows unit 1's value alone and is checked only at exactly 1, so 2 shows as
    // unchecked. A click then makes 1 out of 0 or 2, and 0 out of 1.
    const Case cases[] = {
        {"unit 1 on", 1, 0, 1},
        {"unit 1 off, the others on", 0, 1, 0},
        {"unit 1 at 2", 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost caseHost;
        HomeServerOptions options;
        options.initialRecord = EncodeSettingsRecord(data_);
        StartServer(options);
        app_.SetSheetFactory(MakeWizardSheet);
        // RunDevicePage is not used, as it sets the states before the sheet runs; here they are
        // set inside the session, ahead of choosing the device tab that shows them.
        caseHost.ExpectSheet([&](CPropertySheet& sheet) {
            UnitStateArray states = states_;
            states[0].allUnitsMail = c.unit1;
            for (int u = 1; u < kChildUnitCount; ++u) {
                states[static_cast<std::size_t>(u)].allUnitsMail = c.others;
            }
            app_.Model().unitState = states;  // after the record was read
            caseHost.ChooseTab(sheet, kDevicesTab);
            auto& page = dynamic_cast<CChildName&>(*sheet.GetPage(kDevicesTab));
            EXPECT_TRUE(Control(page, IDC_ALL_UNITS_MAIL).Enabled());
            EXPECT_EQ(Control(page, IDC_ALL_UNITS_MAIL).Check(), c.checked);
            caseHost.Click(page, IDC_ALL_UNITS_MAIL);
            caseHost.ChooseTab(sheet, 0);
            caseHost.AnswerMessageBox(IDYES);
            caseHost.PressButton(sheet, IDCANCEL);
        });
        Seam(app_).RunSheet();
        const UnitStateArray stored = app_.Model().unitState;
        EXPECT_EQ(stored[0].allUnitsMail, c.checked == 1 ? 0 : 1);
        EXPECT_EQ(stored[1].allUnitsMail, c.others);
    }
}

// ---- A whole write.

TEST_F(ChildNameTest, ChosenNamesMailAndTimingReachTheHomeServer) {
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        // The test advances no time between this edit and OK, so the converted name has to reach
        // the record without the help of the 200 ms timer.
        host_.ReplaceText(page, ComboId(1, 1), Sjis("ﾃﾚﾋﾞ中"));  // power tap, appliance 2
        host_.Click(page, Ids(0).mailCheck);                     // sensor unit: mail off
        // The script for the dialog is given before the click that opens it, because the dialog
        // runs while the click is being handled.
        host_.ExpectDialog(IDD_MAIL_SEND_TIME, [this](CDialog& dialog) {
            host_.ChooseItem(dialog, IDC_MST_INTERVAL, 5);     // 12時間
            host_.ChooseItem(dialog, IDC_MST_SILENCE, 4);      // 4時間
            host_.ChooseItem(dialog, IDC_MST_QUIET_START, 3);  // 21:30
            host_.ChooseItem(dialog, IDC_MST_QUIET_END, 12);   // 5:45
            host_.Click(dialog, IDC_MST_SET);
        });
        host_.Click(page, Ids(0).mailButton[3]);  // sensor unit, appliance 4
        host_.PressButton(sheet, IDOK);
        EXPECT_TRUE(sheet.IsEndRequested());
    });
    ASSERT_EQ(Requests("setting", 1), 1);
    SettingsRecordData written;
    const std::vector<std::uint8_t> record = server_->Record();
    ASSERT_EQ(DecodeRecord(record.data(), record.size(), written), 0);

    // Starts from the data the session began with, so a field the page changes without being asked
    // makes the comparison fail.
    SettingsRecordData expected = data_;
    expected.entryName[1][1] = Sjis("テレビ中");
    expected.mailEnabled[0] = 0;
    expected.mailInterval[0][3] = 12;
    expected.silenceHours[0][3] = 4;
    // Times are minutes after midnight: 21 * 60 + 30 = 1290 and 5 * 60 + 45 = 345. The start may
    // be the larger number, as the period runs over midnight.
    expected.quietHours[0][3] = RecordQuietHours{21 * 60 + 30, 5 * 60 + 45};
    // Written by the wizard, not by this page: the PC clock and the preset table.
    expected.clock = written.clock;
    expected.preset = written.preset;
    EXPECT_EQ(written, expected);
}

// ---- The sensor mail timing dialog, opened with the page's "メール設定" buttons.

struct ListPositions {
    // Positions count from 0 and do not follow the order of the values: 0 is 1 hour, 1 is 停止
    // (stored as -1), 2 is 常に (stored as 0), and 3, 4 and 5 are 3, 6 and 12 hours.
    int interval;
    int silence;
    // 0 is no quiet time. The cases below fit steps of 15 minutes from 21:00 at position 1, going
    // on past midnight: position 12 gives 1260 + 11 * 15 = 1425, and position 15 gives 1260 + 14 *
    // 15 - 1440 = 30.
    int quietStart;
    // 0 is no quiet time and position 1 is 3:00, again in steps of 15 minutes: position 12 gives
    // 180 + 11 * 15 = 345, which is 5:45.
    int quietEnd;
};

class MailSendTimeTest : public ChildNameTest {
protected:
    // Chooses the four positions (each with its drop-down) in an open dialog.
    void Choose(CDialog& dialog, const ListPositions& p) {
        // Works through host_, so it serves the tests that run on the fixture's backend; a case
        // with its own host chooses the items through that host.
        host_.ChooseItem(dialog, IDC_MST_INTERVAL, p.interval);
        host_.ChooseItem(dialog, IDC_MST_SILENCE, p.silence);
        host_.ChooseItem(dialog, IDC_MST_QUIET_START, p.quietStart);
        host_.ChooseItem(dialog, IDC_MST_QUIET_END, p.quietEnd);
    }
    static int Selected(CDialog& dialog, int id) { return dialog.ControlModelOf(id)->CurSel(); }
    static const std::string& Text(CDialog& dialog, int id) {
        return dialog.ControlModelOf(id)->Text();
    }
};

TEST_F(MailSendTimeTest, EachListStoresItsValueAndShowsItAgain) {
    struct Case {
        const char* name;
        ListPositions positions;
        int interval;
        int silence;
        int quietStart;
        int quietEnd;
    };
    // -1 stands for no mail in the interval and for no time in the quiet period, while no reaction
    // time is 0. An interval of 0 means always, so the two values must not be mixed up.
    const Case cases[] = {
        {"停止, no reaction off, no quiet time", {1, 0, 0, 0}, -1, 0, -1, -1},
        {"常に, 12 hours, 23:45 to 3:00", {2, 12, 12, 1}, 0, 12, 1425, 180},
        {"1時間, 1 hour, 0:30 to 5:00", {0, 1, 15, 9}, 1, 1, 30, 300},
        {"6時間, 21:00 to 7:45", {4, 6, 1, 20}, 6, 6, 1260, 465},
        {"3時間, 0:00 to 3:15", {3, 3, 13, 2}, 3, 3, 0, 195},
        {"12時間, 1:45 to 4:00", {5, 7, 20, 5}, 12, 7, 105, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost caseHost;
        RunDevicePage(
            [&](CPropertySheet& sheet, CChildName& page) {
                caseHost.ExpectDialog(IDD_MAIL_SEND_TIME, [&](CDialog& dialog) {
                    caseHost.ChooseItem(dialog, IDC_MST_INTERVAL, c.positions.interval);
                    caseHost.ChooseItem(dialog, IDC_MST_SILENCE, c.positions.silence);
                    caseHost.ChooseItem(dialog, IDC_MST_QUIET_START, c.positions.quietStart);
                    caseHost.ChooseItem(dialog, IDC_MST_QUIET_END, c.positions.quietEnd);
                    caseHost.Click(dialog, IDC_MST_SET);
                    EXPECT_TRUE(dialog.IsEndRequested());
                });
                caseHost.Click(page, Ids(0).mailButton[1]);
                const ChildUnitState state = page.UnitStates()[0];
                EXPECT_EQ(state.mailInterval[1], c.interval);
                EXPECT_EQ(state.silenceHours[1], c.silence);
                EXPECT_EQ(state.quietStart[1], c.quietStart);
                EXPECT_EQ(state.quietEnd[1], c.quietEnd);
                // Reopened, the dialog shows what was chosen.
                caseHost.ExpectDialog(IDD_MAIL_SEND_TIME, [&](CDialog& dialog) {
                    EXPECT_EQ(Selected(dialog, IDC_MST_INTERVAL), c.positions.interval);
                    EXPECT_EQ(Selected(dialog, IDC_MST_SILENCE), c.positions.silence);
                    EXPECT_EQ(Selected(dialog, IDC_MST_QUIET_START), c.positions.quietStart);
                    EXPECT_EQ(Selected(dialog, IDC_MST_QUIET_END), c.positions.quietEnd);
                    caseHost.Click(dialog, IDC_MST_CANCEL);
                });
                caseHost.Click(page, Ids(0).mailButton[1]);
                caseHost.AnswerMessageBox(IDYES);
                caseHost.PressButton(sheet, IDCANCEL);
            },
            &caseHost);
        // The streamed front() is evaluated only when the check fails, thus when there is a
        // problem to show; it is not called on an empty list.
        EXPECT_TRUE(caseHost.Problems().empty()) << caseHost.Problems().front();
    }
}

TEST_F(MailSendTimeTest, OpensOnTheChosenApplianceWithItsNameAsTypedAndItsValues) {
    // The demo's sensor unit: appliance 1 quiet 22:00-6:00, 2 every 3 hours, 3 after 12
    // hours without reaction, 5 no mail; everything else as the factory sets it.
    struct Case {
        int appliance;
        std::string interval;
        std::string silence;
        std::string quietStart;
        std::string quietEnd;
    };
    const std::string none = Sjis("　 －　");
    const Case cases[] = {
        {0, Sjis("1時間"), none, "22:00", " 6:00"},
        {1, Sjis("3時間"), none, none, none},
        {2, Sjis("1時間"), Sjis("12時間"), none, none},
        {4, Sjis("停止"), none, none, none},
    };
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.appliance);
            // The 200 ms wait is not over when the dialog opens, so the dialog must show the name
            // in half-width, as typed; a longer pause would have converted it.
            host_.ReplaceText(page, ComboId(0, c.appliance), Sjis("ﾄﾞｱ2"));
            host_.ExpectDialog(IDD_MAIL_SEND_TIME, [&](CDialog& dialog) {
                EXPECT_EQ(Text(dialog, IDC_MST_UNIT), Sjis("子機１"));
                EXPECT_EQ(Text(dialog, IDC_MST_APPLIANCE),
                          Sjis(std::vector<std::string>{
                              "機器１", "機器２", "機器３", "機器４",
                              "機器５"}[static_cast<std::size_t>(c.appliance)]));
                EXPECT_EQ(Text(dialog, IDC_MST_NAME), Sjis("ﾄﾞｱ2"));
                EXPECT_EQ(Text(dialog, IDC_MST_INTERVAL), c.interval);
                EXPECT_EQ(Text(dialog, IDC_MST_SILENCE), c.silence);
                EXPECT_EQ(Text(dialog, IDC_MST_QUIET_START), c.quietStart);
                EXPECT_EQ(Text(dialog, IDC_MST_QUIET_END), c.quietEnd);
                EXPECT_EQ(dialog.ControlModelOf(IDC_MST_QUIET_END)->TooltipText(),
                          LoadString(IDS_TIP_QUIET_END));
                host_.Escape(dialog);
            });
            host_.Click(page, Ids(0).mailButton[static_cast<std::size_t>(c.appliance)]);
        }
        Quit(sheet);
    });
}

// What the dialog set stays the page's until the page is left; leaving stores it together
// with the page's own part of the unit states (the kinds and entry marks as the check found
// them, all units' mail as checked), and the timing of the other appliances as read.
TEST_F(MailSendTimeTest, LeavingStoresTheTimingWithThePagesUnitStates) {
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        // A copy, not a reference: leaving changes the model, and the old values are still needed
        // afterwards as the base of what is expected.
        const UnitStateArray read = app_.Model().unitState;
        host_.ExpectDialog(IDD_MAIL_SEND_TIME, [&](CDialog& dialog) {
            Choose(dialog, {5, 4, 3, 12});  // 12時間, 4時間, 21:30 to 5:45
            host_.Click(dialog, IDC_MST_SET);
        });
        host_.Click(page, Ids(0).mailButton[2]);
        host_.Click(page, IDC_ALL_UNITS_MAIL);
        EXPECT_EQ(app_.Model().unitState, read);  // nothing stored before leaving
        Leave(sheet);
        UnitStateArray expected = read;
        expected[0].mailInterval[2] = 12;
        expected[0].silenceHours[2] = 4;
        expected[0].quietStart[2] = 21 * 60 + 30;
        expected[0].quietEnd[2] = 5 * 60 + 45;
        expected[0].allUnitsMail = read[0].allUnitsMail == 1 ? 0 : 1;
        EXPECT_EQ(app_.Model().unitState, expected);
        Quit(sheet);
    });
}

TEST_F(MailSendTimeTest, QuietPeriodNeedsBothEndsOrNeither) {
    struct Case {
        const char* name;
        int start;
        int end;
        bool refused;
    };
    // Position 5 is 22:00, four steps of 15 minutes after 21:00, and position 3 is 3:30. The
    // appliance used starts with 22:00 to 6:00 in the demo, so the case with neither end really
    // clears a period instead of confirming an empty one.
    const Case cases[] = {
        {"start without end", 5, 0, true},
        {"end without start", 0, 3, true},
        {"neither", 0, 0, false},
        {"both", 5, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost caseHost;
        RunDevicePage(
            [&](CPropertySheet& sheet, CChildName& page) {
                const UnitStateArray before = page.UnitStates();
                caseHost.ExpectDialog(IDD_MAIL_SEND_TIME, [&](CDialog& dialog) {
                    caseHost.ChooseItem(dialog, IDC_MST_QUIET_START, c.start);
                    caseHost.ChooseItem(dialog, IDC_MST_QUIET_END, c.end);
                    caseHost.Click(dialog, IDC_MST_SET);
                    // A refusal keeps the dialog open, so the script has to close it with the
                    // cancel button below before the session can go on.
                    EXPECT_EQ(dialog.IsEndRequested(), !c.refused);
                    if (c.refused) {
                        ASSERT_EQ(caseHost.MessageBoxes().size(), 1u);
                        const ShownMessageBox& box = caseHost.MessageBoxes()[0];
                        EXPECT_EQ(box.text, Sjis("送信禁止時間帯が正しく設定されていません。\r\n"
                                                 "設定を確認してください。"));
                        EXPECT_EQ(box.caption, Sjis("N640設定"));
                        EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONERROR));
                        EXPECT_EQ(page.UnitStates(), before);
                        caseHost.Click(dialog, IDC_MST_CANCEL);
                    }
                });
                caseHost.Click(page, Ids(0).mailButton[0]);
                const ChildUnitState state = page.UnitStates()[0];
                if (c.refused) {
                    EXPECT_EQ(page.UnitStates(), before);
                } else {
                    EXPECT_EQ(state.quietStart[0], c.start == 0 ? -1 : 22 * 60);
                    EXPECT_EQ(state.quietEnd[0], c.end == 0 ? -1 : 3 * 60 + 30);
                }
                caseHost.AnswerMessageBox(IDYES);
                caseHost.PressButton(sheet, IDCANCEL);
            },
            &caseHost);
        EXPECT_TRUE(caseHost.Problems().empty()) << caseHost.Problems().front();
    }
}

TEST_F(MailSendTimeTest, CancelAndArrowKeysLeaveTheModelAsItWas) {
    RunDevicePage([&](CPropertySheet& sheet, CChildName& page) {
        const UnitStateArray before = page.UnitStates();
        for (const auto& close : std::vector<std::function<void(CDialog&)>>{
                 [&](CDialog& dialog) { host_.Click(dialog, IDC_MST_CANCEL); },
                 [&](CDialog& dialog) { host_.Escape(dialog); },
                 [&](CDialog& dialog) { host_.CloseBox(dialog); }}) {
            host_.ExpectDialog(IDD_MAIL_SEND_TIME, [&](CDialog& dialog) {
                // A complete choice with both ends of the quiet period: 停止, 12 hours, 23:45 to
                // 7:45. The set button would accept it, so unchanged states are due to the way of
                // closing and not to a refusal.
                Choose(dialog, {1, 12, 12, 20});
                close(dialog);
                EXPECT_TRUE(dialog.IsEndRequested());
            });
            host_.Click(page, Ids(0).mailButton[2]);
            EXPECT_EQ(page.UnitStates(), before);
        }
        // A selection moved with the arrow keys while the list is closed is not taken.
        host_.ExpectDialog(IDD_MAIL_SEND_TIME, [&](CDialog& dialog) {
            host_.SelectWithKeys(dialog, IDC_MST_INTERVAL, 1);
            host_.SelectWithKeys(dialog, IDC_MST_SILENCE, 5);
            // The set button is pressed on purpose: with cancel the states would stay the same
            // whatever the keys had done.
            host_.Click(dialog, IDC_MST_SET);
        });
        host_.Click(page, Ids(0).mailButton[2]);
        EXPECT_EQ(page.UnitStates(), before);
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
