// The advanced IP page (高度なＩ Ｐ設定) in the wizard sheet against the home-server emulator:
// the dynamic DNS modes and their fields, the messages of leaving in their order, the text
// cleaning while typing, the internal address class, and what the page stores.

#include "pages/dynamic_dns.h"

#include <memory>
#include <string>
#include <vector>

#include "pages/setup_wiz_sheet.h"
#include "res/dynamic_dns_template.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "tests/pages/advanced_pages_support.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

// Each test starts the emulator, runs the wizard sheet with a handler, and works the page through
// host_ as a user would. Open puts settings into the model and goes to the page's tab, clicks and
// typed text change the controls, and choosing tab 0 makes the page check its input and store it.
// Results are therefore looked at in two places: the controls while the page is open, and
// app_.Model() once it has been left. Ddns builds both the seeded and the expected settings, and
// each handler ends with Quit so that RunSheet can return.
constexpr int kDynDnsFields[] = {IDC_DDNS_HOST_LABEL, IDC_DDNS_HOST,           IDC_DDNS_USER_LABEL,
                                 IDC_DDNS_USER,       IDC_DDNS_PASSWORD_LABEL, IDC_DDNS_PASSWORD};
// Both lists hold the labels as well as the edit fields, so a label left enabled beside a disabled
// field also fails the check.
constexpr int kUrlFields[] = {IDC_DDNS_URL_LABEL, IDC_DDNS_UPDATE_URL};

// Takes any combination unchecked, so a case can seed settings the page itself would not store,
// such as mode 7 or mode 0 with a host name left over. Mode 0 is no dynamic DNS, 1 the DynDNS
// account, 2 another service with an update URL.
DdnsSettings Ddns(int mode, std::string host, std::string user, std::string password,
                  std::string url) {
    DdnsSettings ddns;
    ddns.mode = mode;
    ddns.hostName = std::move(host);
    ddns.userName = std::move(user);
    ddns.password = std::move(password);
    ddns.updateUrl = std::move(url);
    return ddns;
}

// Adds no state of its own: the helpers work on the app_ and host_ of the base fixture. Open
// belongs inside a RunSheet handler, because it needs a running sheet whose page 0 can be clicked.
class DynamicDnsTest : public WizardTest {
protected:
    // The page shown with `ddns` and `internalClassB` in the model (after the TOP page read
    // the demo record).
    CDynamicDNS& Open(CPropertySheet& sheet, const DdnsSettings& ddns, int internalClassB = 0) {
        // Both values must be in the model before the tab is chosen, because the page fills its
        // controls from the model when it is activated.
        app_.Model().ddns = ddns;
        // The network settings are copied, changed in one field and put back, so the others keep
        // what was read from the home server.
        NetworkSettings network = app_.Model().network;
        network.internalClassB = internalClassB;
        app_.Model().network = network;
        host_.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
        EXPECT_TRUE(host_.ChooseTab(sheet, kDynamicDnsTab));
        // The cast to a reference throws when the page at this index has another type, so a wrong
        // tab index ends the test here instead of checking the wrong page.
        return dynamic_cast<CDynamicDNS&>(*sheet.GetPage(kDynamicDnsTab));
    }

    // The control is used without a null check, here and in the next two helpers, so the id must
    // belong to the page.
    std::string Text(CWnd& page, int id) { return page.ControlModelOf(id)->Text(); }
    bool Enabled(CWnd& page, int id) { return page.ControlModelOf(id)->Enabled(); }
    int Checked(CWnd& page, int id) { return page.ControlModelOf(id)->Check(); }

    // The two groups have separate flags because mode 0 disables both; the id in the output tells
    // which control was wrong.
    void ExpectFieldsEnabled(CWnd& page, bool dynDns, bool url) {
        for (int id : kDynDnsFields) {
            EXPECT_EQ(Enabled(page, id), dynDns) << id;
        }
        for (int id : kUrlFields) {
            EXPECT_EQ(Enabled(page, id), url) << id;
        }
    }

    // Expects the settings as displayed, not as stored. With mode 7 here all three buttons would
    // be expected unchecked, so a caller that seeded 7 passes the mode 0 the page falls back to.
    void ExpectShown(CWnd& page, const DdnsSettings& ddns) {
        EXPECT_EQ(Checked(page, IDC_DDNS_NONE), ddns.mode == 0 ? 1 : 0);
        EXPECT_EQ(Checked(page, IDC_DDNS_DYNDNS), ddns.mode == 1 ? 1 : 0);
        EXPECT_EQ(Checked(page, IDC_DDNS_OTHER), ddns.mode == 2 ? 1 : 0);
        EXPECT_EQ(Text(page, IDC_DDNS_HOST), ddns.hostName);
        EXPECT_EQ(Text(page, IDC_DDNS_USER), ddns.userName);
        EXPECT_EQ(Text(page, IDC_DDNS_PASSWORD), ddns.password);
        EXPECT_EQ(Text(page, IDC_DDNS_UPDATE_URL), ddns.updateUrl);
        // Mode 1 enables the six account controls, mode 2 the two URL controls, and mode 0 neither
        // group.
        ExpectFieldsEnabled(page, ddns.mode == 1, ddns.mode == 2);
    }
};

// Opens the page and leaves it without an edit, so the cases also show what merely visiting the
// page does to the model.
TEST_F(DynamicDnsTest, ActivationShowsTheStoredModeWithItsFields) {
    struct Case {
        const char* name;
        DdnsSettings stored;
        DdnsSettings shown;
    };
    const Case cases[] = {
        {"no dynamic DNS", Ddns(0, "", "", "", ""), Ddns(0, "", "", "", "")},
        {"DynDNS", Ddns(1, "home.example.org", "user1", "pw", ""),
         Ddns(1, "home.example.org", "user1", "pw", "")},
        {"another service with its URL", Ddns(2, "", "", "", "http://ddns.example.net/u?h=1"),
         Ddns(2, "", "", "", "http://ddns.example.net/u?h=1")},
        {"mode 0 with leftovers shows empty fields",
         Ddns(0, "old.example.org", "u", "p", "http://x"), Ddns(0, "", "", "", "")},
        {"DynDNS drops a leftover URL", Ddns(1, "h.example.org", "u", "p", "http://x"),
         Ddns(1, "h.example.org", "u", "p", "")},
        {"another service drops the account", Ddns(2, "h", "u", "p", "http://x"),
         Ddns(2, "", "", "", "http://x")},
        {"an unknown mode counts as none", Ddns(7, "h", "u", "p", "http://x"),
         Ddns(0, "", "", "", "")},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CDynamicDNS& page = Open(sheet, c.stored);
            ExpectShown(page, c.shown);
            EXPECT_TRUE(host_.ChooseTab(sheet, 0));
            // The model is compared with the shown settings, not the seeded ones: mode 0 seeded
            // with old.example.org comes back with empty strings, and mode 7 comes back as 0.
            EXPECT_EQ(app_.Model().ddns, c.shown);
            Quit(sheet);
        });
    }
}

// Walks through modes 1, 2, 1, 0 and 2 on one open page, typing in between, so each switch has
// something to empty.
TEST_F(DynamicDnsTest, SwitchingModesEmptiesTheFieldsOfTheOthersAtOnce) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CDynamicDNS& page = Open(sheet, Ddns(1, "home.example.org", "user1", "secret", ""));
        host_.Click(page, IDC_DDNS_OTHER);
        ExpectShown(page, Ddns(2, "", "", "", ""));
        host_.Type(page, IDC_DDNS_UPDATE_URL, "http://ddns.example.net/update");
        host_.Click(page, IDC_DDNS_DYNDNS);
        ExpectShown(page, Ddns(1, "", "", "", ""));
        host_.Type(page, IDC_DDNS_HOST, "a.example.org");
        host_.Click(page, IDC_DDNS_NONE);
        ExpectShown(page, Ddns(0, "", "", "", ""));
        // Returning to mode 2 must not bring back the URL typed on the first visit.
        host_.Click(page, IDC_DDNS_OTHER);
        ExpectShown(page, Ddns(2, "", "", "", ""));
        Quit(sheet);
    });
}

// A refused leave has to do three things: list the missing fields in order, stay on the tab, and
// leave the model alone.
TEST_F(DynamicDnsTest, LeavingListsTheEmptyFieldsOfTheModeInOrderAndStoresNothing) {
    struct Typed {
        int id;
        const char* text;
    };
    struct Case {
        const char* name;
        int modeButton;
        std::vector<Typed> typed;
        std::vector<int> messages;  // string ids, in the order listed
    };
    // In the kanji case something is typed, but the cleaning removes all of it, so the host counts
    // as empty when the page is left.
    const Case cases[] = {
        {"DynDNS, all three empty",
         IDC_DDNS_DYNDNS,
         {},
         {IDS_ERR_DDNS_HOST_EMPTY, IDS_ERR_DDNS_USER_EMPTY, IDS_ERR_DDNS_PASSWORD_EMPTY}},
        {"DynDNS, host given",
         IDC_DDNS_DYNDNS,
         {{IDC_DDNS_HOST, "h.example.org"}},
         {IDS_ERR_DDNS_USER_EMPTY, IDS_ERR_DDNS_PASSWORD_EMPTY}},
        {"DynDNS, password only missing",
         IDC_DDNS_DYNDNS,
         {{IDC_DDNS_HOST, "h.example.org"}, {IDC_DDNS_USER, "u"}},
         {IDS_ERR_DDNS_PASSWORD_EMPTY}},
        {"DynDNS, user only missing",
         IDC_DDNS_DYNDNS,
         {{IDC_DDNS_HOST, "h.example.org"}, {IDC_DDNS_PASSWORD, "p"}},
         {IDS_ERR_DDNS_USER_EMPTY}},
        {"DynDNS, host of kanji only",
         IDC_DDNS_DYNDNS,
         {{IDC_DDNS_HOST, "\x8a\xbf\x8e\x9a"}, {IDC_DDNS_USER, "u"}, {IDC_DDNS_PASSWORD, "p"}},
         {IDS_ERR_DDNS_HOST_EMPTY}},
        {"another service without URL", IDC_DDNS_OTHER, {}, {IDS_ERR_DDNS_UPDATE_URL_EMPTY}},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            const DdnsSettings before = Ddns(0, "", "", "", "");
            CDynamicDNS& page = Open(sheet, before);
            host_.Click(page, c.modeButton);
            for (const Typed& typed : c.typed) {
                host_.Type(page, typed.id, typed.text);
            }
            // Taken after the typing and right before the attempt to leave, so the later
            // comparison covers just what that attempt does.
            const ModelSnapshot model = ModelSnapshot::Of(app_);
            std::string listed;
            // Has to be set up before ChooseTab, since the error list appears during that call and
            // fills `listed`.
            ExpectErrorList(host_, listed);
            EXPECT_FALSE(host_.ChooseTab(sheet, 0));
            EXPECT_EQ(sheet.GetActiveIndex(), kDynamicDnsTab);
            // The texts are joined with nothing added between them, so a missing, extra or
            // misplaced message makes the strings differ.
            std::string expected;
            for (int id : c.messages) {
                expected += LoadString(id);
            }
            EXPECT_EQ(listed, expected);
            EXPECT_EQ(ModelSnapshot::Of(app_), model);
            Quit(sheet);
        });
    }
}

// Full-width letters, digits and signs turn into their single-byte forms, while kanji and kana are
// dropped.
TEST_F(DynamicDnsTest, TypedTextBecomesSingleByteInEveryField) {
    struct Case {
        const char* name;
        int modeButton;
        int id;
        std::string typed;  // CP932
        std::string kept;
    };
    // In the user case the half-width kana are removed although they are single bytes in CP932,
    // "user" stays, and the full-width underscore and digit become "_1".
    const Case cases[] = {
        {"full-width host", IDC_DDNS_DYNDNS, IDC_DDNS_HOST, Sjis("ｅｘａｍｐｌｅ"), "example"},
        {"kanji in the host", IDC_DDNS_DYNDNS, IDC_DDNS_HOST, Sjis("ab漢字.org"), "ab.org"},
        {"kana in the user", IDC_DDNS_DYNDNS, IDC_DDNS_USER, Sjis("ﾕｰｻﾞｰuser＿１"), "user_1"},
        {"full-width password", IDC_DDNS_DYNDNS, IDC_DDNS_PASSWORD, Sjis("Ｐａｓｓ！２"), "Pass!2"},
        {"URL with full-width signs", IDC_DDNS_OTHER, IDC_DDNS_UPDATE_URL,
         Sjis("http：／／ｄｄｎｓ.example.net／？ｈ＝１＆漢"), "http://ddns.example.net/?h=1&"},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CDynamicDNS& page = Open(sheet, Ddns(0, "", "", "", ""));
            host_.Click(page, c.modeButton);
            host_.Type(page, c.id, c.typed);
            EXPECT_EQ(Text(page, c.id), c.kept);
            // The caret must end up behind the cleaned text, for example at 6 for "ab.org", so
            // that further typing continues there. The kept texts are plain ASCII, so their byte
            // count is also the caret position.
            EXPECT_EQ(page.ControlModelOf(c.id)->SelEnd(), static_cast<int>(c.kept.size()));
            Quit(sheet);
        });
    }
}

// Each text is longer than its field allows, and the surplus is cut: 120 characters leave 100 in
// the host, 60 leave 50 in the user and the password, and 230 leave 220 in the URL.
TEST_F(DynamicDnsTest, FieldsStopAtTheirLimits) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CDynamicDNS& page = Open(sheet, Ddns(1, "", "", "", ""));
        host_.Type(page, IDC_DDNS_HOST, std::string(120, 'h'));
        host_.Type(page, IDC_DDNS_USER, std::string(60, 'u'));
        host_.Type(page, IDC_DDNS_PASSWORD, std::string(60, 'p'));
        EXPECT_EQ(Text(page, IDC_DDNS_HOST), std::string(100, 'h'));
        EXPECT_EQ(Text(page, IDC_DDNS_USER), std::string(50, 'u'));
        EXPECT_EQ(Text(page, IDC_DDNS_PASSWORD), std::string(50, 'p'));
        EXPECT_TRUE(page.ControlModelOf(IDC_DDNS_PASSWORD)->HasStyle(style::Password));
        host_.Click(page, IDC_DDNS_OTHER);
        host_.Type(page, IDC_DDNS_UPDATE_URL, std::string(230, 'x'));
        EXPECT_EQ(Text(page, IDC_DDNS_UPDATE_URL), std::string(220, 'x'));
        EXPECT_TRUE(host_.ChooseTab(sheet, 0));
        // The account typed earlier is gone because of the switch to mode 2, and the URL is stored
        // at its full 220 characters.
        EXPECT_EQ(app_.Model().ddns, Ddns(2, "", "", "", std::string(220, 'x')));
        Quit(sheet);
    });
}

TEST_F(DynamicDnsTest, InternalClassIsStoredAsZeroOrOne) {
    struct Case {
        const char* name;
        int stored;
        int click;  // 0: none
        int shownButton;
        int kept;
    };
    // shownButton is the button checked before any click, and kept is the value stored on leaving.
    // A stored 2 shows class B and is written back as 1 even without a click.
    const Case cases[] = {
        {"class A kept", 0, 0, IDC_INTERNAL_CLASS_A, 0},
        {"class B kept", 1, 0, IDC_INTERNAL_CLASS_B, 1},
        {"class B to A", 1, IDC_INTERNAL_CLASS_A, IDC_INTERNAL_CLASS_B, 0},
        {"class A to B", 0, IDC_INTERNAL_CLASS_B, IDC_INTERNAL_CLASS_A, 1},
        {"any other value shows class B", 2, 0, IDC_INTERNAL_CLASS_B, 1},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CDynamicDNS& page = Open(sheet, Ddns(0, "", "", "", ""), c.stored);
            EXPECT_EQ(Checked(page, c.shownButton), 1);
            // The opposite button is checked too, so that both being set at once would fail.
            const int other =
                c.shownButton == IDC_INTERNAL_CLASS_A ? IDC_INTERNAL_CLASS_B : IDC_INTERNAL_CLASS_A;
            EXPECT_EQ(Checked(page, other), 0);
            if (c.click != 0) {
                host_.Click(page, c.click);
            }
            // Mode 0 requires no field, so nothing keeps the page from being left here.
            EXPECT_TRUE(host_.ChooseTab(sheet, 0));
            EXPECT_EQ(app_.Model().network.internalClassB, c.kept);
            Quit(sheet);
        });
    }
}

TEST_F(DynamicDnsTest, LeavingChangesOnlyTheDynamicDnsAndTheInternalClass) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CDynamicDNS& page = Open(sheet, Ddns(0, "", "", "", ""));
        // Taken after Open, so the seeded values are already in it. Changing just the two expected
        // parts and comparing the whole snapshot exposes a change to any other setting it holds.
        ModelSnapshot expected = ModelSnapshot::Of(app_);
        host_.Click(page, IDC_DDNS_DYNDNS);
        host_.Type(page, IDC_DDNS_HOST, "home.example.org");
        host_.Type(page, IDC_DDNS_USER, "user1");
        // All three account fields are filled because leaving in mode 1 is refused while one of
        // them is empty.
        host_.Type(page, IDC_DDNS_PASSWORD, "pw");
        host_.Click(page, IDC_INTERNAL_CLASS_B);
        EXPECT_TRUE(host_.ChooseTab(sheet, 0));
        expected.ddns = Ddns(1, "home.example.org", "user1", "pw", "");
        expected.network.internalClassB = 1;
        EXPECT_EQ(ModelSnapshot::Of(app_), expected);
        Quit(sheet);
    });
}

TEST_F(DynamicDnsTest, TooltipsAndLogo) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CDynamicDNS& page = Open(sheet, Ddns(0, "", "", "", ""));
        const std::pair<int, int> tips[] = {
            {IDC_DDNS_NONE, IDS_TIP_DDNS_NONE},
            {IDC_DDNS_DYNDNS, IDS_TIP_DDNS_DYNDNS},
            {IDC_DDNS_HOST, IDS_TIP_DDNS_HOST},
            {IDC_DDNS_USER, IDS_TIP_DDNS_USER},
            {IDC_DDNS_PASSWORD, IDS_TIP_DDNS_PASSWORD},
            {IDC_DDNS_OTHER, IDS_TIP_DDNS_OTHER},
            {IDC_DDNS_UPDATE_URL, IDS_TIP_DDNS_UPDATE_URL},
            {IDC_INTERNAL_CLASS_A, IDS_TIP_INTERNAL_CLASS_A},
            {IDC_INTERNAL_CLASS_B, IDS_TIP_INTERNAL_CLASS_B},
        };
        for (const auto& [id, text] : tips) {
            EXPECT_EQ(page.ControlModelOf(id)->TooltipText(), LoadString(text)) << id;
        }
        host_.MouseMove(page, IDC_DDNS_HOST);
        EXPECT_EQ(page.Tooltips().maxWidth, 400);
        // The tab text contains full-width characters, so the expected string is converted to
        // CP932 before the comparison.
        EXPECT_EQ(sheet.GetPage(kDynamicDnsTab)->TabText(), Sjis("高度なＩ Ｐ設定"));
        ExpectLogo(host_, page);
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
