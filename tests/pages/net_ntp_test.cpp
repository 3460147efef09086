// The time settings page (時刻設定) in the wizard sheet against the home-server emulator: the
// stored server name, the default server's label, cleaning while typing, the refusal of an
// empty name, and what the page stores.

#include "pages/net_ntp.h"

#include <string>

#include "res/net_ntp_template.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "tests/pages/advanced_pages_support.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

// The tests put a server name into the model, open the time settings page on it, type into its one
// field and leave for the first tab. The field cleans its text during typing, so Shown is checked
// before leaving and the model after. Leaving either stores the cleaned name or is refused with an
// error list that leaves the model alone.
class NetNtpTest : public WizardTest {
protected:
    // The page shown with `server` in the model (after the TOP page read the demo record).
    CNetNtp& Open(CPropertySheet& sheet, const std::string& server) {
        // The group is copied, changed in one field and written back, so the other network
        // settings stay as read. This has to happen before the tab is chosen, since the page shows
        // what the model holds then.
        NetworkSettings network = app_.Model().network;
        network.ntpServer = server;
        app_.Model().network = network;
        host_.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
        EXPECT_TRUE(host_.ChooseTab(sheet, kNetNtpTab));
        // The cast to a reference throws std::bad_cast if another page sits at this index, so a
        // wrong tab number cannot go unnoticed.
        return dynamic_cast<CNetNtp&>(*sheet.GetPage(kNetNtpTab));
    }
    static std::string Shown(CWnd& page) { return page.ControlModelOf(IDC_NTP_SERVER)->Text(); }
};

TEST_F(NetNtpTest, ShowsTheStoredNameAndNamesTheDefaultServerInItsLabel) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CNetNtp& page = Open(sheet, "ntp.example.jp");
        EXPECT_EQ(Shown(page), "ntp.example.jp");
        EXPECT_EQ(page.ControlModelOf(IDC_NTP_SERVER)->TextLimit(), 100u);
        EXPECT_EQ(sheet.GetPage(kNetNtpTab)->TabText(), Sjis("時刻設定"));
        const std::string label =
            Sjis("初期NTPサーバー名：「") + std::string(DefaultNtpServerName()) + Sjis("」");
        bool found = false;
        // The label is looked for by its text among all controls of the page, so the test needs no
        // id for it.
        for (const ControlModel* model : page.ControlModels()) {
            found = found || model->Text() == label;
        }
        EXPECT_TRUE(found);
        // An empty default name would still match the label, which is built from the same
        // function, so it needs a check of its own.
        EXPECT_FALSE(DefaultNtpServerName().empty());
        EXPECT_EQ(page.ControlModelOf(IDC_NTP_SERVER)->TooltipText(),
                  LoadString(IDS_TIP_NTP_SERVER));
        host_.MouseMove(page, IDC_NTP_SERVER);
        EXPECT_EQ(page.Tooltips().maxWidth, 400);
        ExpectLogo(host_, page);
        Quit(sheet);
    });
}

TEST_F(NetNtpTest, TypedNameIsStoredInAsciiAndAnEmptyNameIsRefused) {
    struct Case {
        const char* name;
        std::string typed;   // CP932, replacing the whole field
        std::string stored;  // empty: refused with 184
    };
    // Full-width characters become their ASCII forms, while kana and kanji vanish: the third row
    // loses three kana and two kanji and keeps "time.example.org". Kanji alone leave nothing, so
    // that row is refused just like an empty field.
    const Case cases[] = {
        {"plain name", "ntp1.example.jp", "ntp1.example.jp"},
        {"full-width letters and digits", Sjis("ｎｔｐ２．ｅｘａｍｐｌｅ．ｎｅｔ"),
         "ntp2.example.net"},
        {"half-width kana and kanji dropped", Sjis("ﾀｲﾑtime時刻.example.org"), "time.example.org"},
        {"an address", Sjis("１９２．０．２．１２３"), "192.0.2.123"},
        {"kanji only", Sjis("時刻"), ""},
        {"empty", "", ""},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CNetNtp& page = Open(sheet, "ntp.example.jp");
            host_.ReplaceText(page, IDC_NTP_SERVER, c.typed);
            EXPECT_EQ(Shown(page), c.stored);  // cleaned while typing
            const ModelSnapshot before = ModelSnapshot::Of(app_);
            std::string listed;
            // The expectation has to be set before ChooseTab, because the error dialog runs inside
            // that call and fills `listed`.
            if (c.stored.empty()) {
                ExpectErrorList(host_, listed);
            }
            EXPECT_EQ(host_.ChooseTab(sheet, 0), !c.stored.empty());
            if (c.stored.empty()) {
                EXPECT_EQ(listed, LoadString(IDS_ERR_NTP_SERVER_EMPTY));
                EXPECT_EQ(sheet.GetActiveIndex(), kNetNtpTab);
                // The model still holds "ntp.example.jp" from Open; the refused empty name did not
                // replace it.
                EXPECT_EQ(ModelSnapshot::Of(app_), before);
            } else {
                ModelSnapshot expected = before;
                expected.network.ntpServer = c.stored;
                EXPECT_EQ(ModelSnapshot::Of(app_), expected);
            }
            Quit(sheet);
        });
    }
}

TEST_F(NetNtpTest, TheFieldTakesAtMostOneHundredBytesAndTheCaretKeepsItsPlace) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CNetNtp& page = Open(sheet, "abcd");
        // The full-width letter takes two bytes in CP932 but is cut to one ASCII byte. Typed at
        // offset 2, it must leave the caret at 3, right behind the X, and not at 4.
        host_.Type(page, IDC_NTP_SERVER, Sjis("Ｘ"), 2);
        EXPECT_EQ(Shown(page), "abXcd");
        EXPECT_EQ(page.ControlModelOf(IDC_NTP_SERVER)->SelStart(), 3);
        EXPECT_EQ(page.ControlModelOf(IDC_NTP_SERVER)->SelEnd(), 3);
        host_.ReplaceText(page, IDC_NTP_SERVER, "");
        // Of the 120 characters the last 20 are dropped, and a completely full field can still be
        // stored.
        host_.Type(page, IDC_NTP_SERVER, std::string(120, 'n'));
        EXPECT_EQ(Shown(page), std::string(100, 'n'));
        EXPECT_TRUE(host_.ChooseTab(sheet, 0));
        EXPECT_EQ(app_.Model().network.ntpServer, std::string(100, 'n'));
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
