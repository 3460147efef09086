// The router settings page against the home-server emulator: the three global address methods
// and the maker's service URL, the URL field on radio switches, the ping field's range, the
// port list with a stored port that is not in it, and what leaving stores.

#include "pages/router_setup.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "res/resource.h"
#include "res/router_setup_template.h"
#include "tests/pages/network_page_fixture.h"

namespace n640::testing {
namespace {

// CheckedRadio looks at these three buttons alone, so a further address method must be added here
// or its button would be read as "none checked".
const int kRadios[] = {IDC_GLOBAL_BY_UPNP, IDC_GLOBAL_BY_SERVICE, IDC_GLOBAL_BY_SITE};

// The one radio button checked (0 when none or several are).
int CheckedRadio(CWnd& page) {
    // Holds 0 while none is found, the id after the first checked button and -1 from the second
    // on. The -1 cannot turn back into an id, because only a value of 0 lets one in; the return
    // then maps it to 0, so a broken radio group fails every comparison with a real id.
    int checked = 0;
    for (int id : kRadios) {
        if (page.ControlModelOf(id)->Check() == 1) {
            checked = checked == 0 ? id : -1;
        }
    }
    return checked < 0 ? 0 : checked;
}

// The id must be that of a control on the page, because the pointer is dereferenced without a
// test. The result is a reference, so reading it again after a click or an edit needs no new
// snapshot of the control.
const ControlModel& Model(CWnd& page, int id) {
    return *page.ControlModelOf(id);
}

// Keeps the order of the list, so that comparing the result checks the position of each port as
// well as its presence.
std::vector<std::string> PortItems(CWnd& page) {
    std::vector<std::string> items;
    for (const ListItem& item : Model(page, IDC_WEB_PORT).Items()) {
        items.push_back(item.text);
    }
    return items;
}

// Starts from the demo record and replaces only the four values this page edits. The defaults,
// port 80 and ping interval 10, are what tests about other fields load.
SettingsRecordData WithWeb(int source, const std::string& url, const std::string& port = "80",
                           int ping = 10) {
    SettingsRecordData data = DemoSettingsData();
    data.addressing.globalAddressSource = source;
    data.addressing.globalAddressUrl = url;
    data.addressing.pingInterval = ping;
    data.webPort = port;
    return data;
}

std::string ServiceUrlWithCapitalHost() {
    std::string url = CRouterSetup::MakerServiceUrl();
    const std::size_t hostEnd = url.find('/', 7);
    // The parameter is an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(url.begin() + 7, url.begin() + static_cast<std::ptrdiff_t>(hostEnd),
                   url.begin() + 7, [](unsigned char c) { return std::toupper(c); });
    return url;
}

class RouterSetupTest : public NetworkPageTest {};

TEST_F(RouterSetupTest, TheServiceUrlIsAnHttpUrlWithTheFixedPath) {
    const std::string& url = CRouterSetup::MakerServiceUrl();
    EXPECT_EQ(url.rfind("http://", 0), 0u) << url;
    const std::string path = "/service/whereiam.cgi";
    // Stops the test when the URL is too short, since the subtraction in the next check would wrap
    // around. Being strictly greater, it also demands at least one character of host between the
    // scheme and the path.
    ASSERT_GT(url.size(), 7 + path.size()) << url;
    EXPECT_EQ(url.substr(url.size() - path.size()), path);
    // The same 100 characters that UrlIsFilteredToSingleByteText expects as the limit of the URL
    // field.
    EXPECT_LE(url.size(), 100u);
    // Guards the letter-case entry of the next test: with a host of digits only, both URLs would
    // be equal and that entry would expect an external site for the maker's own URL.
    EXPECT_NE(ServiceUrlWithCapitalHost(), url) << "the host has letters to compare";
}

// Each case loads a source and URL, checks what the page makes of them, leaves without an edit and
// compares the whole model. Despite the test's name two cases do change on leaving: a left-over
// URL under source 0 is emptied, and source 2 is stored as 1.
TEST_F(RouterSetupTest, GlobalAddressMethodsLoadAndStoreBackUnchanged) {
    struct Case {
        const char* name;
        int source;
        std::string url;
        int shownRadio;
        std::string shownUrl;
        int storedSource;
        std::string storedUrl;
        // Errors expected on leaving. When there are any, the page is not left, the two stored
        // values above are not looked at and the model has to stay as it was.
        std::vector<int> messages;
    };
    const std::string& service = CRouterSetup::MakerServiceUrl();
    const std::string site = "http://checkip.example.net/ip";
    const Case cases[] = {
        {"UPnP router", 0, "", IDC_GLOBAL_BY_UPNP, "", 0, "", {}},
        {"UPnP router with a left-over URL, which is dropped",
         0,
         site,
         IDC_GLOBAL_BY_UPNP,
         "",
         0,
         "",
         {}},
        {"source 1 with the maker's URL is the maker's service",
         1,
         service,
         IDC_GLOBAL_BY_SERVICE,
         "",
         1,
         service,
         {}},
        {"source 1 with another URL is an external site",
         1,
         site,
         IDC_GLOBAL_BY_SITE,
         site,
         1,
         site,
         {}},
        {"the comparison is exact: other letter case is an external site",
         1,
         ServiceUrlWithCapitalHost(),
         IDC_GLOBAL_BY_SITE,
         ServiceUrlWithCapitalHost(),
         1,
         ServiceUrlWithCapitalHost(),
         {}},
        {"another source value is an external site",
         2,
         site,
         IDC_GLOBAL_BY_SITE,
         site,
         1,
         site,
         {}},
        {"source 1 without URL asks for one",
         1,
         "",
         IDC_GLOBAL_BY_SITE,
         "",
         1,
         "",
         {IDS_ERR_GLOBAL_ADDRESS_URL_EMPTY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins with its own record, so what one case stores does not decide what the
        // next one loads.
        StartWith(WithWeb(c.source, c.url));
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            if (c.source > 1) {
                // The record writes the source as a flag, so a home server set by some other
                // means is the only way to another value.
                WebSettings web = app_.Model().web;
                web.globalAddressSource = c.source;
                // Done before the tab is opened, so that both the first display and the snapshot
                // taken below start from the source value 2.
                StoreWebSettings(app_.Model().web, web);
            }
            CPropertyPage& page = OpenDetailedTab(sheet, kRouterTab);
            EXPECT_EQ(CheckedRadio(page), c.shownRadio);
            EXPECT_EQ(Model(page, IDC_GLOBAL_URL).Text(), c.shownUrl);
            // The URL field and its note go together: both are enabled for the external site and
            // disabled for the other two methods.
            const bool bySite = c.shownRadio == IDC_GLOBAL_BY_SITE;
            EXPECT_EQ(Model(page, IDC_GLOBAL_URL).Enabled(), bySite);
            EXPECT_EQ(Model(page, IDC_GLOBAL_URL_NOTE).Enabled(), bySite);
            // Taken after the page is open and just before it is left, so the comparison shows
            // what leaving alone changes.
            const ModelSnapshot before = ModelSnapshot::Of(app_);
            if (LeaveExpecting(sheet, 0, c.messages)) {
                ModelSnapshot expected = before;
                // Only these two fields may differ. Ping interval and port are written back from
                // their controls too, and a change in either would show up in the comparison.
                expected.web.globalAddressSource = c.storedSource;
                expected.web.globalAddressUrl = c.storedUrl;
                EXPECT_EQ(ModelSnapshot::Of(app_), expected);
            } else {
                EXPECT_EQ(ModelSnapshot::Of(app_), before);
            }
            Quit(sheet);
        });
    }
}

TEST_F(RouterSetupTest, SwitchingMethodsClearsTheTypedUrlAndNothingElse) {
    const std::string site = "http://checkip.example.net/";
    StartWith(WithWeb(1, site));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kRouterTab);
        const ModelSnapshot before = ModelSnapshot::Of(app_);
        // Ping and port are edited first, for three later checks: the radio buttons must not reset
        // them, a refused leave must not store them, and the final leave must.
        host_.ReplaceText(page, IDC_PING_INTERVAL, "30");
        host_.ChooseItem(page, IDC_WEB_PORT, 2);  // "8080"
        for (int radio : {IDC_GLOBAL_BY_UPNP, IDC_GLOBAL_BY_SERVICE}) {
            SCOPED_TRACE(radio);
            // The URL is typed anew in each round, because the round before ended with the
            // external site chosen and its field empty.
            host_.Click(page, IDC_GLOBAL_BY_SITE);
            host_.ReplaceText(page, IDC_GLOBAL_URL, site);
            host_.Click(page, radio);
            EXPECT_EQ(CheckedRadio(page), radio);
            EXPECT_EQ(Model(page, IDC_GLOBAL_URL).Text(), "");
            EXPECT_FALSE(Model(page, IDC_GLOBAL_URL).Enabled());
            EXPECT_FALSE(Model(page, IDC_GLOBAL_URL_NOTE).Enabled());
            // Going back enables the field but does not bring the typed URL back; it was discarded
            // by the switch and not just hidden.
            host_.Click(page, IDC_GLOBAL_BY_SITE);
            EXPECT_EQ(Model(page, IDC_GLOBAL_URL).Text(), "");
            EXPECT_TRUE(Model(page, IDC_GLOBAL_URL).Enabled());
            EXPECT_TRUE(Model(page, IDC_GLOBAL_URL_NOTE).Enabled());
            // The radio buttons leave the ping text and the port alone.
            EXPECT_EQ(Model(page, IDC_PING_INTERVAL).Text(), "30");
            EXPECT_EQ(Model(page, IDC_WEB_PORT).Text(), "8080");
        }
        // External site with an empty URL: the page stays and nothing is stored.
        LeaveExpecting(sheet, 0, {IDS_ERR_GLOBAL_ADDRESS_URL_EMPTY});
        EXPECT_EQ(sheet.GetActiveIndex(), kRouterTab);
        // The page already shows 30 and "8080" here, so this also proves that one failed check
        // keeps back the valid fields as well.
        EXPECT_EQ(ModelSnapshot::Of(app_), before);

        // The maker's service stores its URL with source 1; everything else stays as read.
        host_.Click(page, IDC_GLOBAL_BY_SERVICE);
        ASSERT_TRUE(LeaveExpecting(sheet, 0, {}));
        ModelSnapshot expected = before;
        expected.web.pingInterval = 30;
        expected.web.webPort = "8080";
        expected.web.globalAddressSource = 1;
        expected.web.globalAddressUrl = CRouterSetup::MakerServiceUrl();
        EXPECT_EQ(ModelSnapshot::Of(app_), expected);

        // Shown again as the maker's service.
        ASSERT_TRUE(host_.ChooseTab(sheet, kRouterTab));
        // The stored pair, source 1 with exactly the maker's URL, is what selects this button
        // again. The URL field stays empty, as it shows a URL for an external site only.
        EXPECT_EQ(CheckedRadio(page), IDC_GLOBAL_BY_SERVICE);
        EXPECT_EQ(Model(page, IDC_GLOBAL_URL).Text(), "");
        Quit(sheet);
    });
}

// The cases run one after another on the same page: replace the text, look at what the filter
// left, leave to store it and come back. The filter shortens the text and never clamps it to the
// maximum: 1441 is over 1440, so its last digit goes and 144 remains.
TEST_F(RouterSetupTest, PingFieldKeepsDigitsWithin0To1440) {
    struct Case {
        const char* name;
        std::string typed;  // replacing the whole field, as a paste does
        // Text and number are compared apart, since they can differ: "0123" keeps its zero on the
        // page but is stored as 123, and an empty field is stored as 0.
        std::string shown;
        int stored;
    };
    const Case cases[] = {
        {"0 means no ping", "0", "0", 0},
        {"leading zeros stay", "0123", "0123", 123},
        {"the maximum", "1440", "1440", 1440},
        {"1441 loses its last digit", "1441", "144", 144},
        {"1500 loses the digit that goes over", "1500", "150", 150},
        {"a pasted letter goes", "1a2", "12", 12},
        {"full-width digits go", Sjis("１２"), "", 0},
        {"empty is stored as 0", "", "", 0},
    };
    StartWith(WithWeb(0, ""));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kRouterTab);
        EXPECT_EQ(Model(page, IDC_PING_INTERVAL).Text(), "10");
        EXPECT_EQ(Model(page, IDC_PING_INTERVAL).TextLimit(), 4u);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            host_.ReplaceText(page, IDC_PING_INTERVAL, c.typed);
            EXPECT_EQ(Model(page, IDC_PING_INTERVAL).Text(), c.shown);
            ASSERT_TRUE(LeaveExpecting(sheet, 0, {}));
            EXPECT_EQ(app_.Model().web.pingInterval, c.stored);
            // The next case edits the page again, so it has to be the active one.
            ASSERT_TRUE(host_.ChooseTab(sheet, kRouterTab));
        }
        // The keyboard stops at four characters.
        host_.ReplaceText(page, IDC_PING_INTERVAL, "");
        host_.Type(page, IDC_PING_INTERVAL, "99999");
        // 999 is within the range, but a fourth 9 would make 9999, which is over 1440, so three
        // digits are left although the field would hold four.
        EXPECT_EQ(Model(page, IDC_PING_INTERVAL).Text(), "999");
        Quit(sheet);
    });
}

// The range applies to edits and not to loaded values. An interval of 2000 is over the maximum,
// yet opening and leaving the page must not alter it.
TEST_F(RouterSetupTest, ALoadedPingIntervalIsShownAndKeptUntilEdited) {
    StartWith(WithWeb(0, "", "80", 2000));  // set by some other tool
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kRouterTab);
        EXPECT_EQ(Model(page, IDC_PING_INTERVAL).Text(), "2000");
        ASSERT_TRUE(LeaveExpecting(sheet, 0, {}));
        EXPECT_EQ(app_.Model().web.pingInterval, 2000);
        ASSERT_TRUE(host_.ChooseTab(sheet, kRouterTab));
        // Selects the last of the four characters, so that the typed 5 replaces it. The text
        // becomes 2005, which is over 1440, and losing its last digit makes it 200.
        host_.MoveCaret(page, IDC_PING_INTERVAL, 3, 4);
        host_.Type(page, IDC_PING_INTERVAL, "5");  // 2005: the filter runs on the edit
        EXPECT_EQ(Model(page, IDC_PING_INTERVAL).Text(), "200");
        Quit(sheet);
    });
}

TEST_F(RouterSetupTest, UrlIsFilteredToSingleByteText) {
    StartWith(WithWeb(1, "http://a.example/"));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kRouterTab);
        EXPECT_EQ(Model(page, IDC_GLOBAL_URL).TextLimit(), 100u);
        // Full-width letters and signs become their single-byte forms, while the Japanese
        // characters in the middle, which have none, are dropped and the plain "example" stays.
        // The ping field differs: there full-width digits are removed and not converted.
        host_.ReplaceText(page, IDC_GLOBAL_URL, Sjis("ｈｔｔｐ：／／ｉｐ．例えばexample．ｊｐ／"));
        EXPECT_EQ(Model(page, IDC_GLOBAL_URL).Text(), "http://ip.example.jp/");
        ASSERT_TRUE(LeaveExpecting(sheet, 0, {}));
        EXPECT_EQ(app_.Model().web.globalAddressUrl, "http://ip.example.jp/");
        Quit(sheet);
    });
}

// A stored port outside the three fixed ones is added to the list, in the order of the texts and
// not of the numbers: "443" stands before "80" because '4' sorts before '8', and "806" falls
// between "80" and "8060".
TEST_F(RouterSetupTest, PortListAndAStoredPortThatIsNotInIt) {
    struct Case {
        const char* name;
        std::string storedPort;
        std::vector<std::string> items;
        std::string shown;
        // Counts in the list as shown, including an added port: 8080 is item 2 of the plain list
        // but item 3 once "443" stands in front.
        int choose;  // item picked before leaving, -1 none
        std::string stored;
    };
    const std::vector<std::string> three = {"80", "8060", "8080"};
    const Case cases[] = {
        {"80", "80", three, "80", -1, "80"},
        {"8060", "8060", three, "8060", -1, "8060"},
        {"8080", "8080", three, "8080", -1, "8080"},
        {"80 chosen instead of 8080", "8080", three, "8080", 0, "80"},
        {"443 is shown and kept, never stored empty",
         "443",
         {"443", "80", "8060", "8080"},
         "443",
         -1,
         "443"},
        {"443 replaced by a pick from the list",
         "443",
         {"443", "80", "8060", "8080"},
         "443",
         3,
         "8080"},
        {"8 is no entry: shown and kept as it is", "8", {"8", "80", "8060", "8080"}, "8", -1, "8"},
        {"806 begins 8060 but is kept", "806", {"80", "806", "8060", "8080"}, "806", -1, "806"},
        {"8000 is kept", "8000", {"80", "8000", "8060", "8080"}, "8000", -1, "8000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(WithWeb(0, "", c.storedPort));
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CPropertyPage& page = OpenDetailedTab(sheet, kRouterTab);
            EXPECT_EQ(PortItems(page), c.items);
            EXPECT_EQ(Model(page, IDC_WEB_PORT).Text(), c.shown);
            if (c.choose >= 0) {
                host_.ChooseItem(page, IDC_WEB_PORT, c.choose);
            }
            ASSERT_TRUE(LeaveExpecting(sheet, 0, {}));
            // With no pick made this is the loaded port itself, so a port such as "806" must not
            // be replaced by the entry that begins with it.
            EXPECT_EQ(app_.Model().web.webPort, c.stored);
            // Shown again from what was stored, with the list rebuilt for it.
            ASSERT_TRUE(host_.ChooseTab(sheet, kRouterTab));
            EXPECT_EQ(Model(page, IDC_WEB_PORT).Text(), c.stored);
            Quit(sheet);
        });
    }
}

TEST_F(RouterSetupTest, TooltipsAndTheirWidth) {
    StartWith(WithWeb(0, ""));
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        CPropertyPage& page = OpenDetailedTab(sheet, kRouterTab);
        // Pairs each control with the string its tooltip must show, so a new control with a
        // tooltip needs one more line here.
        const std::pair<int, int> tips[] = {
            {IDC_PING_INTERVAL, IDS_TIP_PING_INTERVAL},
            {IDC_WEB_PORT, IDS_TIP_WEB_PORT},
            {IDC_GLOBAL_BY_UPNP, IDS_TIP_GLOBAL_ADDRESS_AUTO},
            {IDC_GLOBAL_BY_SITE, IDS_TIP_GLOBAL_ADDRESS_EXTERNAL_SITE},
            {IDC_GLOBAL_BY_SERVICE, IDS_TIP_GLOBAL_ADDRESS_MAKER_SITE},
            {IDC_GLOBAL_URL, IDS_TIP_GLOBAL_ADDRESS_URL},
        };
        for (const auto& [control, text] : tips) {
            EXPECT_EQ(page.ControlModelOf(control)->TooltipText(), LoadString(text)) << control;
        }
        // The pointer is put over a control that has a tooltip before the width is read from the
        // page's tooltip state.
        host_.MouseMove(page, IDC_PING_INTERVAL);
        EXPECT_EQ(page.Tooltips().maxWidth, 400);
        EXPECT_EQ(page.TabText(), Sjis("ルーター対応設定"));
        Quit(sheet);
    });
}

}  // namespace
}  // namespace n640::testing
