// The web security page against the home-server emulator: the password change and its
// checks, the terminal list (empty slots, "<br>", enabling, extent), message 199, what leaving
// stores, and the tooltips.

#include "pages/web_access.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/setup_wiz_sheet.h"
#include "res/dlg_error_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/web_access_template.h"
#include "sim/demo_record.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

// Index of the web page in the sheet. Tab 0 is the TOP page, which Leave() switches to.
constexpr int kWebTab = 1;
const std::string kStoredPassword = "old-pw";

// The demo settings with the stored password "old-pw", changed further by `change`.
std::vector<std::uint8_t> RecordWith(const std::function<void(SettingsRecordData&)>& change = {}) {
    // Starts from the demo settings and sets the password before `change` runs, so a test may
    // still overwrite it. An empty `change` is skipped, because calling an empty std::function
    // would throw.
    SettingsRecordData data = DemoSettingsData();
    data.web.webPassword = kStoredPassword;
    if (change) {
        change(data);
    }
    return EncodeSettingsRecord(data);
}

// Three terminals: a plain name, one with two "<br>", and one whose flag byte is set; the
// other seven slots are empty.
void ThreeTerminals(SettingsRecordData& data) {
    // Every slot is cleared first, so that no terminal of the demo settings is left in slots 3 to
    // 9 and the tests can count on exactly three used slots.
    data.web.terminals = {};
    data.web.terminals[0] = RecordTerminal{1, "phone-0001", Sjis("お父さんの携帯"), 0};
    data.web.terminals[1] = RecordTerminal{1, "tab-0002", Sjis("居間の<br>タブレット<br>2"), 0};
    data.web.terminals[2] = RecordTerminal{1, "phone-0003", Sjis("娘の携帯"), 1};
}

// Fixture that drives the page through the scripted host and reads the result from two places: the
// control models for what the page shows, and app_.Model().web for what leaving has stored. A test
// calls Start() first, then RunSheet(), and inside it Open() before it touches a control.
class WebAccessTest : public WizardTest {
protected:
    // The record has to be in the emulator before a sheet is run, as the sheet takes its settings
    // from there.
    void Start(const std::vector<std::uint8_t>& record) {
        HomeServerOptions options;
        options.initialRecord = record;
        StartServer(options);
    }

    // Also used to come back after Leave(). The tests go on using the reference from the first
    // call, so it relies on the sheet keeping the same page object while it runs. A page of
    // another type makes the reference cast throw std::bad_cast instead of giving a null pointer.
    CWebAccess& Open(CPropertySheet& sheet) {
        EXPECT_TRUE(host_.ChooseTab(sheet, kWebTab));
        return dynamic_cast<CWebAccess&>(*sheet.GetPage(kWebTab));
    }

    // Leaves the page for the TOP page; `errorText` is the error list expected, if any.
    bool Leave(CPropertySheet& sheet, const std::string& errorText = {}) {
        // The expectation is registered before the tab is chosen, since the error dialog comes up
        // during that call. The handler captures its own copy of the text and closes the dialog
        // with OK. The return value is that of ChooseTab(): false when the page refuses to be
        // left.
        if (!errorText.empty()) {
            host_.ExpectDialog(IDD_DLG_ERROR, [this, errorText](CDialog& dialog) {
                std::string text;
                dialog.GetDlgItemText(IDC_ERROR_TEXT, text);
                EXPECT_EQ(text, errorText);
                host_.Click(dialog, IDOK);
            });
        }
        return host_.ChooseTab(sheet, 0);
    }

    // The cast is unchecked: it holds only as long as this control id belongs to a check list box.
    static CCheckListBox& List(CWnd& page) {
        return *static_cast<CCheckListBox*>(page.GetDlgItem(IDC_LOGIN_TERMINALS));
    }
    // Texts in slot order, so that an index in the result is also the terminal's slot number.
    static std::vector<std::string> ItemTexts(CWnd& page) {
        std::vector<std::string> texts;
        for (const ListItem& item : page.ControlModelOf(IDC_LOGIN_TERMINALS)->Items()) {
            texts.push_back(item.text);
        }
        return texts;
    }
    // Tells for each item whether it can be checked, which is separate from the enabled state of
    // the whole control that Enabled() reads.
    static std::vector<bool> ItemsEnabled(CWnd& page) {
        std::vector<bool> enabled;
        for (const ListItem& item : page.ControlModelOf(IDC_LOGIN_TERMINALS)->Items()) {
            enabled.push_back(item.enabled);
        }
        return enabled;
    }
    static bool Enabled(CWnd& page, int id) { return page.ControlModelOf(id)->Enabled(); }
};

// Item text of a slot without a terminal, in Shift-JIS like the other list texts it is compared
// with.
const std::string kEmpty = Sjis("未登録");

// Runs each pair of entries through a sheet of its own. A refused pair must leave the sheet on
// this page, empty both entries and keep the old password; an accepted pair must reach the model
// in its converted form.
TEST_F(WebAccessTest, PasswordIsChangedOnlyWhenFourToEightEqualBytesAreAccepted) {
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        std::string stored;  // empty: rejected with 198
    };
    // Lengths count after conversion. Four full-width characters are 8 bytes as typed but become
    // the 4 bytes "abc1", and "ａパス漢1b" shrinks to "a1b", which is one byte too short.
    const Case cases[] = {
        {"3 bytes", "abc", "abc", ""},
        {"4 bytes", "abcd", "abcd", "abcd"},
        {"8 bytes", "Ab3$efgh", "Ab3$efgh", "Ab3$efgh"},
        {"9 bytes typed: the entries keep 8", "abcdefghi", "abcdefghi", "abcdefgh"},
        {"different entries", "abcd", "abce", ""},
        {"second entry empty", "abcd", "", ""},
        {"full-width letters and digits become ASCII", Sjis("ａｂｃ１"), Sjis("ａｂｃ１"), "abc1"},
        {"kana and kanji are dropped: 3 bytes left", Sjis("ａパス漢1b"), Sjis("ａパス漢1b"), ""},
        {"eight full-width characters: converted before the 8-byte limit", Sjis("Ｐｗ１２３４５ｘ"),
         Sjis("Ｐｗ１２３４５ｘ"), "Pw12345x"},
    };
    Start(RecordWith());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model outlives the sheet. Without this the password accepted in one case, such as
        // "abcd", would still be there when a later refused case expects "old-pw".
        StoreWebSettings(app_.Model().web, {});  // each sheet reads the record again
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CWebAccess& page = Open(sheet);
            EXPECT_EQ(page.ControlModelOf(IDC_WEB_PASSWORD)->Text(), "");  // never shown
            host_.Click(page, IDC_CHANGE_WEB_PASSWORD);
            host_.Type(page, IDC_WEB_PASSWORD, c.first);
            host_.Type(page, IDC_WEB_PASSWORD_CONFIRM, c.second);
            if (c.stored.empty()) {
                // Leaving fails with the mismatch message whether the entries differ or are merely
                // too short; both kinds of case expect the same text.
                EXPECT_FALSE(Leave(sheet, LoadString(IDS_ERR_WEB_PASSWORD_MISMATCH)));
                EXPECT_EQ(sheet.GetActiveIndex(), kWebTab);
                EXPECT_EQ(page.ControlModelOf(IDC_WEB_PASSWORD)->Text(), "");
                EXPECT_EQ(page.ControlModelOf(IDC_WEB_PASSWORD_CONFIRM)->Text(), "");
                EXPECT_EQ(app_.Model().web.webPassword, kStoredPassword);
                // The box is still checked after the refusal, so this click clears it. With the
                // box off the empty entries are no longer examined and the page can be left.
                host_.Click(page, IDC_CHANGE_WEB_PASSWORD);  // no change after all
                EXPECT_TRUE(Leave(sheet));
                EXPECT_EQ(app_.Model().web.webPassword, kStoredPassword);
            } else {
                EXPECT_TRUE(Leave(sheet));
                EXPECT_EQ(app_.Model().web.webPassword, c.stored);
                // The entries keep what was typed; the box stays checked.
                Open(sheet);
                // Compared with `stored` and not with `first`, because the entry already holds the
                // converted and shortened text: "abcdefgh" after "abcdefghi" was typed.
                EXPECT_EQ(page.ControlModelOf(IDC_WEB_PASSWORD)->Text(), c.stored);
                EXPECT_EQ(page.ControlModelOf(IDC_CHANGE_WEB_PASSWORD)->Check(), 1);
            }
            Quit(sheet);
        });
    }
}

// Checks the conversion for text that arrives in steps, as from a keyboard. If full-width
// characters were counted against the 8-byte limit before they are converted, only four of the
// eight would fit.
TEST_F(WebAccessTest, FullWidthPasswordTypedAKeyAtATimeIsStoredWhole) {
    Start(RecordWith());
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CWebAccess& page = Open(sheet);
        host_.Click(page, IDC_CHANGE_WEB_PASSWORD);
        const std::string typed = Sjis("Ｐｗ１２３４５ｘ");
        for (int id : {IDC_WEB_PASSWORD, IDC_WEB_PASSWORD_CONFIRM}) {
            // Each full-width character takes two bytes in Shift-JIS, so the 16 bytes are sent in
            // eight steps, at offsets 0, 2, up to 14. A step of one byte would cut characters in
            // half.
            for (std::size_t at = 0; at < typed.size(); at += 2) {
                host_.Type(page, id, typed.substr(at, 2));
            }
            EXPECT_EQ(page.ControlModelOf(id)->Text(), "Pw12345x") << id;
        }
        EXPECT_TRUE(Leave(sheet));
        EXPECT_EQ(app_.Model().web.webPassword, "Pw12345x");
        Quit(sheet);
    });
}

// Covers the three ways the box can be off when the page is left: never checked, checked and
// cleared again, and cleared after a refusal that had nothing to do with the password.
TEST_F(WebAccessTest, WithTheBoxOffTheStoredPasswordStays) {
    Start(RecordWith([](SettingsRecordData& data) {
        ThreeTerminals(data);
        // With the restriction on from the start, the three used items can be checked further down
        // and the terminal list can cause a refusal.
        data.web.loginRestricted = 1;
    }));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CWebAccess& page = Open(sheet);
        for (int id : {IDC_WEB_PASSWORD, IDC_WEB_PASSWORD_CONFIRM, IDC_WEB_PASSWORD_RULE,
                       IDC_WEB_PASSWORD_LABEL, IDC_WEB_CONFIRM_LABEL}) {
            EXPECT_FALSE(Enabled(page, id)) << id;
        }
        host_.Type(page, IDC_WEB_PASSWORD, "zzzz");  // disabled: nothing typed
        EXPECT_EQ(page.ControlModelOf(IDC_WEB_PASSWORD)->Text(), "");

        // Typed, then the box cleared: both entries are emptied and disabled.
        host_.Click(page, IDC_CHANGE_WEB_PASSWORD);
        EXPECT_TRUE(Enabled(page, IDC_WEB_PASSWORD_CONFIRM));
        host_.Type(page, IDC_WEB_PASSWORD, "new1");
        host_.Type(page, IDC_WEB_PASSWORD_CONFIRM, "new1");
        host_.Click(page, IDC_CHANGE_WEB_PASSWORD);
        EXPECT_EQ(page.ControlModelOf(IDC_WEB_PASSWORD)->Text(), "");
        EXPECT_EQ(page.ControlModelOf(IDC_WEB_PASSWORD_CONFIRM)->Text(), "");
        EXPECT_FALSE(Enabled(page, IDC_WEB_PASSWORD));
        EXPECT_TRUE(Leave(sheet));
        EXPECT_EQ(app_.Model().web.webPassword, kStoredPassword);

        // A good password refused because of the terminal list, then the box cleared: the
        // password typed before does not reach the model.
        Open(sheet);
        host_.Click(page, IDC_CHANGE_WEB_PASSWORD);
        host_.Type(page, IDC_WEB_PASSWORD, "new2");
        host_.Type(page, IDC_WEB_PASSWORD_CONFIRM, "new2");
        // Marks all three used slots for removal, which leaves no terminal that could log in. The
        // password itself is acceptable, so the error expected next is the one about the
        // terminals.
        for (int item : {0, 1, 2}) {
            host_.CheckItem(page, IDC_LOGIN_TERMINALS, item, true);
        }
        EXPECT_FALSE(Leave(sheet, LoadString(IDS_ERR_NO_LOGIN_TERMINAL)));
        host_.Click(page, IDC_CHANGE_WEB_PASSWORD);
        // Item 0 stays checked on purpose: two terminals remain, so leaving succeeds, and the
        // emptied id of slot 0 proves that this time the page did store its data while the
        // password stayed as it was.
        host_.CheckItem(page, IDC_LOGIN_TERMINALS, 1, false);
        host_.CheckItem(page, IDC_LOGIN_TERMINALS, 2, false);
        EXPECT_TRUE(Leave(sheet));
        EXPECT_EQ(app_.Model().web.webPassword, kStoredPassword);
        EXPECT_EQ(app_.Model().web.terminalId[0], "");
        Quit(sheet);
    });
}

// The limit of 8 and the password style are checked on both entries, as they are separate controls
// and a difference would make equal input compare as unequal.
TEST_F(WebAccessTest, EntriesArePasswordFieldsOfEightBytesWithTheirTips) {
    Start(RecordWith());
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CWebAccess& page = Open(sheet);
        for (int id : {IDC_WEB_PASSWORD, IDC_WEB_PASSWORD_CONFIRM}) {
            EXPECT_TRUE(page.ControlModelOf(id)->HasStyle(style::Password)) << id;
            EXPECT_EQ(page.ControlModelOf(id)->TextLimit(), 8u) << id;
        }
        const std::pair<int, int> tips[] = {
            {IDC_CHANGE_WEB_PASSWORD, IDS_TIP_CHANGE_WEB_PASSWORD},
            {IDC_WEB_PASSWORD, IDS_TIP_NEW_WEB_PASSWORD},
            {IDC_WEB_PASSWORD_CONFIRM, IDS_TIP_CONFIRM_WEB_PASSWORD},
            {IDC_LOGIN_RESTRICTION, IDS_TIP_LOGIN_RESTRICTION},
            {IDC_LOGIN_TERMINALS, IDS_TIP_LOGIN_TERMINALS},
        };
        for (const auto& [id, textId] : tips) {
            EXPECT_EQ(page.ControlModelOf(id)->TooltipText(), LoadString(textId)) << id;
        }
        host_.MouseMove(page, IDC_LOGIN_TERMINALS);
        EXPECT_EQ(page.Tooltips().maxWidth, 400);
        Quit(sheet);
    });
}

// Follows one list through its states: restriction off, switched on, left and opened again. The
// text shown and the name stored differ on purpose, since a line break is replaced for display
// only.
TEST_F(WebAccessTest, TerminalListShowsEmptySlotsAndLineBreaksAndEnablesByRestriction) {
    Start(RecordWith(ThreeTerminals));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CWebAccess& page = Open(sheet);
        std::vector<std::string> expected = {Sjis("お父さんの携帯"), Sjis("居間の  タブレット  2"),
                                             Sjis("娘の携帯")};
        // Fills the places after the three names with the empty-slot text, up to kTerminalCount.
        expected.resize(kTerminalCount, kEmpty);
        EXPECT_EQ(ItemTexts(page), expected);
        // The scripted backend measures 6 pixels per byte: the widest item is 21 bytes.
        EXPECT_EQ(List(page).GetHorizontalExtent(), 21 * 6 + 20);
        EXPECT_EQ(page.ControlModelOf(IDC_LOGIN_RESTRICTION)->Check(), 0);
        EXPECT_EQ(ItemsEnabled(page), std::vector<bool>(kTerminalCount, false));
        EXPECT_FALSE(Enabled(page, IDC_LOGIN_REMOVE_NOTE));
        EXPECT_FALSE(Enabled(page, IDC_LOGIN_LIST_TITLE));

        host_.Click(page, IDC_LOGIN_RESTRICTION);
        // Switching the restriction on enables used slots only; the items of the empty slots stay
        // disabled.
        std::vector<bool> enabled(kTerminalCount, false);
        enabled[0] = enabled[1] = enabled[2] = true;
        EXPECT_EQ(ItemsEnabled(page), enabled);
        EXPECT_TRUE(Enabled(page, IDC_LOGIN_REMOVE_NOTE));
        EXPECT_TRUE(Enabled(page, IDC_LOGIN_LIST_TITLE));
        host_.CheckItem(page, IDC_LOGIN_TERMINALS, 5, true);  // an empty slot cannot be checked
        EXPECT_EQ(List(page).GetCheck(5), 0);

        // Stored with the restriction and nothing removed: names as loaded, with "<br>".
        EXPECT_TRUE(Leave(sheet));
        const WebSettings stored = app_.Model().web;
        EXPECT_EQ(stored.loginRestricted, 1);
        // The name has to come back with its "<br>" and not with the blanks from the list, or
        // merely visiting the page would alter it.
        EXPECT_EQ(stored.terminalName[1], Sjis("居間の<br>タブレット<br>2"));
        EXPECT_EQ(stored.terminalId[1], "tab-0002");

        // Back on the page the restriction is on and the items of used slots are enabled.
        Open(sheet);
        EXPECT_EQ(ItemsEnabled(page), enabled);
        EXPECT_EQ(ItemTexts(page), expected);
        Quit(sheet);
    });
}

// With the restriction on, at least one used slot must stay unchecked. Otherwise leaving is
// refused and the model stays untouched; if one is left, exactly the checked slots are cleared.
TEST_F(WebAccessTest, NoTerminalLeftToLogInGives199) {
    struct Case {
        const char* name;
        bool threeTerminals;      // else ten empty slots
        std::vector<int> checks;  // items checked for removal
        bool refused;
    };
    const Case cases[] = {
        {"ten empty slots", false, {}, true},
        {"every terminal checked", true, {0, 1, 2}, true},
        {"one terminal left", true, {0, 2}, false},
        {"nothing checked", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts the server with its own record. The lambda captures nothing and so
        // converts to a plain function pointer, which lets both branches of the conditional have
        // one type; a capture would break that.
        Start(RecordWith(c.threeTerminals ? ThreeTerminals : [](SettingsRecordData& data) {
            data.web.terminals = {};
        }));
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CWebAccess& page = Open(sheet);
            if (!c.threeTerminals) {
                EXPECT_EQ(ItemTexts(page), std::vector<std::string>(kTerminalCount, kEmpty));
            }
            host_.Click(page, IDC_LOGIN_RESTRICTION);
            for (int item : c.checks) {
                host_.CheckItem(page, IDC_LOGIN_TERMINALS, item, true);
            }
            // Taken after the items are checked but before leaving, so the comparison covers what
            // leaving does. It also supplies the values expected for slots that are kept.
            const WebSettings before = app_.Model().web;
            if (c.refused) {
                EXPECT_FALSE(Leave(sheet, LoadString(IDS_ERR_NO_LOGIN_TERMINAL)));
                EXPECT_EQ(app_.Model().web, before);  // nothing stored
            } else {
                EXPECT_TRUE(Leave(sheet));
                const WebSettings stored = app_.Model().web;
                for (int slot = 0; slot < kTerminalCount; ++slot) {
                    SCOPED_TRACE(slot);
                    // For the checks {0, 2} slots 0 and 2 must be emptied, while slot 1 keeps its
                    // id, its registered mark and its name.
                    const bool removed =
                        std::find(c.checks.begin(), c.checks.end(), slot) != c.checks.end();
                    EXPECT_EQ(stored.terminalId[slot], removed ? "" : before.terminalId[slot]);
                    EXPECT_EQ(stored.terminalRegistered[slot],
                              removed ? 0 : before.terminalRegistered[slot]);
                    EXPECT_EQ(stored.terminalName[slot], removed ? "" : before.terminalName[slot]);
                    // The flag is compared without regard to `removed`: slot 2 is loaded with flag
                    // 1 and must keep it even when its terminal is removed.
                    EXPECT_EQ(stored.terminalFlag[slot], before.terminalFlag[slot]);
                }
                Open(sheet);
                for (int item : c.checks) {
                    EXPECT_EQ(ItemTexts(page)[item], kEmpty);
                    // The restriction is still on here, so an item is disabled because its slot is
                    // now empty, not because the whole list is off.
                    EXPECT_FALSE(ItemsEnabled(page)[item]);
                }
            }
            Quit(sheet);
        });
    }
}

// Check marks set before the restriction is switched off must not count as removals.
TEST_F(WebAccessTest, SwitchingTheRestrictionOffUnchecksEverythingAndRemovesNothing) {
    Start(RecordWith([](SettingsRecordData& data) {
        ThreeTerminals(data);
        data.web.loginRestricted = 1;
    }));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CWebAccess& page = Open(sheet);
        EXPECT_EQ(page.ControlModelOf(IDC_LOGIN_RESTRICTION)->Check(), 1);
        const WebSettings before = app_.Model().web;
        host_.CheckItem(page, IDC_LOGIN_TERMINALS, 0, true);
        host_.CheckItem(page, IDC_LOGIN_TERMINALS, 1, true);
        host_.Click(page, IDC_LOGIN_RESTRICTION);
        EXPECT_EQ(ItemsEnabled(page), std::vector<bool>(kTerminalCount, false));
        for (int i = 0; i < kTerminalCount; ++i) {
            EXPECT_EQ(List(page).GetCheck(i), 0) << i;
        }
        EXPECT_FALSE(Enabled(page, IDC_LOGIN_REMOVE_NOTE));
        EXPECT_TRUE(Leave(sheet));
        // Comparing the whole structure shows that the restriction is the only setting that
        // changes; the terminals in slots 0 and 1, checked a moment ago, keep all their data.
        WebSettings expected = before;
        expected.loginRestricted = 0;
        EXPECT_EQ(app_.Model().web, expected);
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
