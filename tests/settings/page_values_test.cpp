// The conversions between what the pages show and the model, by tables.

#include "settings/page_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/sjis.h"

namespace n640::testing {
namespace {

// Reading a port is lenient: the leading digits count and the rest is dropped, so "25x" gives 25,
// while "x25" has none and gives 0. A number too large for an int also gives 0 and is not clamped.
TEST(PageValuesTest, PortTextAndNumber) {
    struct Case {
        const char* name;
        std::string text;
        int number;
    };
    const Case cases[] = {
        {"empty", "", 0},           {"SMTP", "25", 25},
        {"submission", "587", 587}, {"highest", "65535", 65535},
        {"leading digits", "25x", 25}, {"no digits", "x25", 0},
        {"beyond an int", "99999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PortNumber(c.text), c.number);
    }
    // Port 0 stands for an empty field in both directions: it is shown as "" and "" reads back as
    // 0.
    EXPECT_EQ(PortText(0), "");
    EXPECT_EQ(PortText(587), "587");
    EXPECT_EQ(PortText(65535), "65535");
}

// Stricter than PortNumber: one character that is not a digit makes the whole text 0, so "12a"
// gives 0, not 12.
TEST(PageValuesTest, PingMinutes) {
    struct Case {
        const char* name;
        std::string text;
        int minutes;
    };
    // Too large has two outcomes. 70000 is clamped to 65535, the 16-bit limit, but 99999999999
    // does not fit 32 bits and gives 0.
    const Case cases[] = {
        {"empty", "", 0},
        {"zero", "0", 0},
        {"leading zero", "0123", 123},
        {"a day", "1440", 1440},
        {"16 bits", "65535", 65535},
        {"beyond 16 bits", "70000", 65535},
        {"beyond 32 bits", "99999999999", 0},
        {"trailing letter", "12a", 0},
        {"sign", "-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PingMinutes(c.text), c.minutes);
    }
}

TEST(PageValuesTest, IsBlankName) {
    struct Case {
        const char* name;
        std::string text;
        bool blank;
    };
    // In Shift_JIS the ideographic space is the two bytes 0x81 0x40, and the second alone is '@'.
    // A test byte by byte for ASCII blanks would therefore take such a name for filled.
    const Case cases[] = {
        {"empty", "", true},
        {"blanks and a tab", "  \t", true},
        {"ideographic spaces", Sjis("　　"), true},
        {"mixed spaces", Sjis(" 　\t"), true},
        {"a letter", " a ", false},
        {"a full-width letter", Sjis("　Ａ"), false},
        {"kana", Sjis("テレビ"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBlankName(c.text), c.blank);
    }
}

TEST(PageValuesTest, GlobalAddressMethodShownAndStored) {
    const std::string service = "http://www.example.com/service/whereiam.cgi";
    struct Case {
        const char* name;
        int source;
        std::string url;
        GlobalAddressMethod shown;
    };
    // Source 0 is UPnP whatever URL is left over. The service needs both source 1 and exactly its
    // URL, letter case included; everything else, even source 5 with the service's URL, shows as a
    // site.
    const Case cases[] = {
        {"UPnP", 0, "", GlobalAddressMethod::kUpnp},
        {"UPnP with a URL left", 0, "http://ip.example.jp/", GlobalAddressMethod::kUpnp},
        {"the maker's service", 1, service, GlobalAddressMethod::kService},
        {"the service in other letters", 1, "HTTP://www.example.com/service/whereiam.cgi",
         GlobalAddressMethod::kSite},
        {"a site", 1, "http://ip.example.jp/", GlobalAddressMethod::kSite},
        {"a site without a URL", 1, "", GlobalAddressMethod::kSite},
        {"another source", 5, service, GlobalAddressMethod::kSite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebSettings web;
        web.globalAddressSource = c.source;
        web.globalAddressUrl = c.url;
        EXPECT_EQ(GlobalAddressMethodOf(web, service), c.shown);
    }

    struct Stored {
        const char* name;
        GlobalAddressMethod method;
        // The URL already in the settings before the call; storedUrl is the one expected after it.
        std::string url;
        int source;
        std::string storedUrl;
    };
    const Stored stored[] = {
        {"UPnP", GlobalAddressMethod::kUpnp, "", 0, ""},
        {"a site", GlobalAddressMethod::kSite, "http://ip.example.jp/", 1, "http://ip.example.jp/"},
        {"the maker's service", GlobalAddressMethod::kService, "", 1, service},
    };
    for (const Stored& c : stored) {
        SCOPED_TRACE(c.name);
        WebSettings web;
        // 7 is not a value any method stores, so each one has to write the source itself.
        web.globalAddressSource = 7;
        // For a site the URL must be in place first, because storing the method keeps it; for the
        // service it is replaced by the service's URL.
        web.globalAddressUrl = c.url;
        StoreGlobalAddressMethod(web, c.method, service);
        EXPECT_EQ(web.globalAddressSource, c.source);
        EXPECT_EQ(web.globalAddressUrl, c.storedUrl);
        // What was stored must show as the same method when the page is opened again.
        EXPECT_EQ(GlobalAddressMethodOf(web, service), c.method);
    }
}

TEST(PageValuesTest, MailTimingValuesOfEveryList) {
    struct Case {
        const char* name;
        MailTimingList list;
        int position;
        std::optional<int> value;
    };
    // Intervals follow the list's order, not their size: positions 0, 1 and 2 hold 1, 0xFF and 0.
    // Quiet times are minutes after midnight in steps of 15 from position 1. Position 12 of the
    // start list is 1260 + 11 * 15 = 1425, the next wraps to 0, and position 20 is 7 * 15 = 105.
    // Position 20 of the end list is 180 + 19 * 15 = 465.
    const Case cases[] = {
        {"1時間", MailTimingList::kInterval, 0, 1},
        {"停止", MailTimingList::kInterval, 1, 0xFF},
        {"常に", MailTimingList::kInterval, 2, 0},
        {"12時間", MailTimingList::kInterval, 5, 12},
        {"no seventh interval", MailTimingList::kInterval, 6, std::nullopt},
        {"silence off", MailTimingList::kSilence, 0, 0},
        {"silence 12 hours", MailTimingList::kSilence, 12, 12},
        {"no silence 13", MailTimingList::kSilence, 13, std::nullopt},
        {"no quiet start", MailTimingList::kQuietStart, 0, 0xFFFF},
        {"21:00", MailTimingList::kQuietStart, 1, 1260},
        {"23:45", MailTimingList::kQuietStart, 12, 1425},
        {" 0:00", MailTimingList::kQuietStart, 13, 0},
        {" 1:45", MailTimingList::kQuietStart, 20, 105},
        {"no quiet end", MailTimingList::kQuietEnd, 0, 0xFFFF},
        {" 3:00", MailTimingList::kQuietEnd, 1, 180},
        {" 7:45", MailTimingList::kQuietEnd, 20, 465},
        {"negative position", MailTimingList::kQuietEnd, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MailTimingValue(c.list, c.position), c.value);
        // Positions outside a list have no value, so there is nothing to look up in reverse.
        if (c.value) {
            EXPECT_EQ(MailTimingPosition(c.list, *c.value), c.position);
        }
    }
    // The model holds the record's bytes signed: -1 is 停止 and no quiet time.
    EXPECT_EQ(MailTimingPosition(MailTimingList::kInterval, -1), 1);
    // -1 is the signed 16-bit reading of 0xFFFF, and both must lead to position 0.
    EXPECT_EQ(MailTimingPosition(MailTimingList::kQuietStart, -1), 0);
    // 1000 minutes is 16:40, outside the end list's 3:00 to 7:45. A value that is not in the list
    // gives -1, not the nearest entry.
    EXPECT_EQ(MailTimingPosition(MailTimingList::kQuietEnd, 1000), -1);
}

}  // namespace
}  // namespace n640::testing
