// The 25 sections: item counts and lengths, the per-item encoding rules, the decoders and their
// errors.
#include <gtest/gtest.h>

#include <functional>

#include "record/japanese_text.h"
#include "record/record_codec.h"
#include "tests/support/record_builder.h"

namespace {

// Checks what each section holds, first on the way out and then on the way back in. Settings are
// encoded, split into sections and compared item by item with expected bytes, which covers
// clamping, cutting and the conversion of Shift JIS text to JIS with escape sequences. The
// decoders are then run on encoded records, on hand-built ones with unusual values and on ones
// with missing or wrongly sized items. Item positions are zero-based while section ids start at 1,
// so section n is element n - 1 of a split record.
const std::string kToJis = "\x1b$B";
// Switches back to ASCII. A converted text that ends in double-byte characters closes with it
// before the NUL, and these three bytes count toward the length limits.
const std::string kToAscii = "\x1b(B";
const std::string kAirConditioner = "\x83\x47\x83\x41\x83\x52\x83\x93";  // エアコン
// The Shift JIS pair 88 9F becomes 30 21 in JIS, which is the pair the expected items below
// contain.
const std::string kKanji = "\x88\x9f";                                   // 亜

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Every member set to a value different from the factory settings.
SettingsRecordData FilledData() {
    // The clock and the preset keep their defaults, because DecodeRecord does not read those
    // sections back.
    SettingsRecordData d;
    d.unitRegistered = {1, 0, 1, 1};
    for (int u = 0; u < kRecordUnitCount; ++u) {
        for (int e = 0; e < kRecordEntryCount; ++e) {
            const auto ui = static_cast<std::size_t>(u);
            const auto ei = static_cast<std::size_t>(e);
            // The number runs from 0 to 59 and makes each name unique, so a swapped unit or entry
            // shows up. At most 10 bytes long, the names stay under the decoder's limit of 20.
            d.entryName[ui][ei] = kAirConditioner + std::to_string(u * 15 + e);
            // Mixes -1 with small positive values, so that the sign has to survive the single byte
            // used in the record.
            d.mailInterval[ui][ei] = static_cast<std::int8_t>(e % 2 == 0 ? -1 : e);
            d.silenceHours[ui][ei] = static_cast<std::uint8_t>(e);
            d.quietHours[ui][ei] = {static_cast<std::int16_t>(u * 60 + e), -1};
        }
    }
    d.addressing = {0, 0xC0A80105, 0xFFFFFF00, 0xC0A80101, 1, "http://ip.example.jp/", 0};
    d.dns = {0, 0x08080808, 0x01010101};
    d.ntpServer = "ntp.example.jp";
    d.internalClassB = 1;
    d.mailCommand = {"cmd@example.jp", kKanji + "pass"};
    d.pop = {"pop.example.jp", 995, "popuser", "poppass", 30};
    d.mail.destination = {"a@example.jp", "", "c@example.jp", "", "e@example.jp"};
    d.mail.subject = kAirConditioner;
    d.mail.senderName = "N640 " + kKanji;
    d.mail.senderAddress = "from@example.jp";
    d.mail.useProviderSmtp = 0;
    d.smtp = {"smtp.example.jp", 587, "smtpuser", "smtppass"};
    d.mailEnabled = {0, 1, 0, 1};
    d.allUnitsMail = 0;
    d.ddns = {2, "host", "user", "secret", "http://ddns.example.jp/update?h=x"};
    d.webPort = "8080";
    d.web.webPassword = "webpass";
    d.web.loginRestricted = 1;
    for (int i = 0; i < kRecordTerminalCount; ++i) {
        // The flags run from 100 to 109 and fit in one byte. The encoder sends only the low byte,
        // so larger values would not survive the round trip.
        d.web.terminals[static_cast<std::size_t>(i)] = {i % 2, "id" + std::to_string(i),
                                                        "name<br>" + std::to_string(i), i + 100};
    }
    return d;
}

// Addresses one item of a record: the section id counts from 1, the item index from 0.
struct Item {
    int section;
    int index;
};

// A missing section gives empty bytes, which then fail the comparison. An index past the section's
// items throws from at() and fails the test as well.
Bytes ItemBytes(const Bytes& record, Item where) {
    for (const TestSection& s : SplitRecord(record)) {
        if (s.id == where.section) {
            return s.items.at(static_cast<std::size_t>(where.index));
        }
    }
    return {};
}

TEST(SectionLayoutTest, CountsAndLengthsWithAllTextsEmpty) {
    SettingsRecordData data;
    // The port is sent as a 16-bit number, so section 18 keeps its 8 bytes even with an empty text
    // here.
    data.webPort = "";
    struct Case {
        int id;
        std::size_t count;
        std::size_t length;
    };
    // Lengths from the section table: the fixed part plus one byte per empty text.
    const std::vector<Case> cases = {
        {1, 4, 16},
        {2, 4, 12 + 4},
        {3, 12, 28 + 12},
        {4, 60, 124 + 60},
        {5, 7, 34 + 1},
        {6, 3, 19},
        {7, 1, 6 + 1},
        {8, 1, 7},
        {9, 2, 8 + 2},
        {10, 5, 18 + 3},
        {11, 9, 23 + 8},
        {12, 4, 14 + 3},
        {13, 6, 23},
        {14, 1, 7},
        {15, 4, 16},
        {16, 1, 7},
        {17, 5, 15 + 4},
        {18, 1, 8},
        {19, 42, 9 + 21 + 100},
        {20, 60, 184},
        {21, 89, 4 + 17 * 3 + 18 * 16},
        {22, 5, 14 + 5},
        {23, 9, 22 + 9},
        {24, 60, 184},
        {25, 60, 364},
    };
    const Bytes record = Encode(data);
    const auto sections = SplitRecord(record);
    ASSERT_EQ(sections.size(), cases.size());
    std::size_t offset = 8;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(sections[i].id, cases[i].id);
        EXPECT_EQ(sections[i].items.size(), cases[i].count);
        // Checks the length stored in the record itself, at the offset reached by adding up the
        // expected lengths, so an error in one section also disturbs those after it.
        EXPECT_EQ(ReadU16(record.data() + offset + 1), cases[i].length);
        offset += cases[i].length;
    }
    // The last section must end exactly where the record does, with no padding or trailer.
    EXPECT_EQ(offset, record.size());
}

TEST(SectionLayoutTest, SectionLengthsCountTheTexts) {
    SettingsRecordData data;
    data.ntpServer = "ntp.example.jp";         // L = 15
    data.mailCommand.commandSubject = kKanji;  // ESC $ B, 2 bytes, ESC ( B, NUL: L = 9
    const Bytes record = Encode(data);
    auto exact = ExactRecord(record, record.size());
    // The 6 is the four-byte section header and one two-byte item length, which gives 21 bytes in
    // all.
    EXPECT_EQ(ReadU16(FindSection(exact.get(), record.size(), 7) + 1), 6u + 15u);
    // Two items make the fixed part 8 bytes. The first text is empty and adds only its NUL, and
    // the second adds 9, so the section is 18 bytes long.
    EXPECT_EQ(ReadU16(FindSection(exact.get(), record.size(), 9) + 1), 8u + 1u + 9u);
}

// Each case changes one thing in default settings and looks at a single item. Most on/off values
// are written as 1 only when they are exactly 1, so 2 or 5 goes out as 0. The internal class
// differs, with 7 becoming 1, and the terminal fields simply send their low byte, so 0x1FE becomes
// 0xFE.
TEST(SectionEncodingTest, ItemRules) {
    struct Case {
        const char* name;
        std::function<void(SettingsRecordData&)> change;
        Item where;
        Bytes expected;
    };
    // TextItem adds the closing NUL, so the expected strings are written without it. That NUL is
    // not counted in the cut limits of 50, 70, 100, 130 and 220 bytes.
    auto text = [](const std::string& s) { return TextItem(s); };
    // Names are indexed by unit and entry. Section 3 uses unit * 3 + entry, so (1, 2) is item 5,
    // and section 4 uses unit * 15 + entry, so (2, 14) is item 44. Terminals start after two items
    // and take four each, so terminal 9 begins at item 38. Converted texts count their escapes in
    // the limit: 70 bytes hold 3 + 32 * 2 + 3, and 130 hold 3 + 62 * 2 + 3, so a character is
    // never split.
    const std::vector<Case> cases = {
        {"registered flag 1", [](auto& d) { d.unitRegistered[2] = 1; }, {1, 2}, {1}},
        {"registered flag 2 is written 0", [](auto& d) { d.unitRegistered[2] = 2; }, {1, 2}, {0}},
        {"section 2 holds the first name of each unit",
         [](auto& d) { d.entryName[3][0] = kKanji; },
         {2, 3},
         text(kToJis + "\x30\x21" + kToAscii)},
        {"section 3 holds three names per unit",
         [](auto& d) { d.entryName[1][2] = "x"; },
         {3, 5},
         text("x")},
        {"section 4 entry (2, 14)",
         [](auto& d) { d.entryName[2][14] = "last"; },
         {4, 44},
         text("last")},
        {"names are cut at 70 bytes on whole characters",
         [](auto& d) { d.entryName[0][0] = Repeat(kKanji, 40); },
         {4, 0},
         text(kToJis + Repeat("\x30\x21", 32) + kToAscii)},
        {"dhcp 1", [](auto& d) { d.addressing.dhcp = 1; }, {5, 0}, {1}},
        {"ip address first octet first",
         [](auto& d) { d.addressing.ipAddress = 0xC0A80105; },
         {5, 1},
         {0xC0, 0xA8, 0x01, 0x05}},
        {"global address source 2 is written 0",
         [](auto& d) { d.addressing.globalAddressSource = 2; },
         {5, 4},
         {0}},
        {"global address url cut at 100",
         [](auto& d) { d.addressing.globalAddressUrl = Repeat("u", 150); },
         {5, 5},
         text(Repeat("u", 100))},
        {"ping interval",
         [](auto& d) { d.addressing.pingInterval = 0x1234; },
         {5, 6},
         {0x12, 0x34}},
        {"dns auto 0", [](auto& d) { d.dns.dnsAuto = 0; }, {6, 0}, {0}},
        {"secondary dns", [](auto& d) { d.dns.dnsSecondary = 0x01020304; }, {6, 2}, {1, 2, 3, 4}},
        {"ntp server", [](auto& d) { d.ntpServer = "ntp"; }, {7, 0}, text("ntp")},
        {"internal class 7 is written 1", [](auto& d) { d.internalClassB = 7; }, {8, 0}, {1}},
        {"internal class 0", [](auto& d) { d.internalClassB = 0; }, {8, 0}, {0}},
        {"command subject converted, 130 bytes",
         [](auto& d) { d.mailCommand.commandSubject = Repeat(kKanji, 70); },
         {9, 1},
         text(kToJis + Repeat("\x30\x21", 62) + kToAscii)},
        {"pop user cut at 50",
         [](auto& d) { d.pop.popUser = Repeat("p", 60); },
         {10, 2},
         text(Repeat("p", 50))},
        {"pop port 16 bits", [](auto& d) { d.pop.popPort = 110; }, {10, 1}, {0, 110}},
        {"fifth destination", [](auto& d) { d.mail.destination[4] = "e@x"; }, {11, 4}, text("e@x")},
        {"sender name converted",
         [](auto& d) { d.mail.senderName = "a" + kKanji; },
         {11, 6},
         text("a" + kToJis + "\x30\x21" + kToAscii)},
        {"use provider smtp 0", [](auto& d) { d.mail.useProviderSmtp = 0; }, {11, 8}, {0}},
        {"smtp password cut at 50",
         [](auto& d) { d.smtp.smtpPassword = Repeat("s", 51); },
         {12, 3},
         text(Repeat("s", 50))},
        {"clock year", [](auto& d) { d.clock.year = 2024; }, {13, 0}, {0x07, 0xE8}},
        {"clock second", [](auto& d) { d.clock.second = 59; }, {13, 5}, {59}},
        {"section 14 carries 5", [](auto&) {}, {14, 0}, {5}},
        {"mail permission 0", [](auto& d) { d.mailEnabled[3] = 0; }, {15, 3}, {0}},
        {"all units mail 5 is written 0", [](auto& d) { d.allUnitsMail = 5; }, {16, 0}, {0}},
        {"ddns mode 2", [](auto& d) { d.ddns.mode = 2; }, {17, 0}, {2}},
        {"ddns mode 3 is written 0", [](auto& d) { d.ddns.mode = 3; }, {17, 0}, {0}},
        {"ddns password cut at 100",
         [](auto& d) { d.ddns.password = Repeat("w", 101); },
         {17, 3},
         text(Repeat("w", 100))},
        {"update url kept up to 220 bytes",
         [](auto& d) { d.ddns.updateUrl = Repeat("h", 230); },
         {17, 4},
         text(Repeat("h", 220))},
        {"web port 8080", [](auto& d) { d.webPort = "8080"; }, {18, 0}, {0x1F, 0x90}},
        {"web port not a number", [](auto& d) { d.webPort = "x"; }, {18, 0}, {0, 0}},
        {"web port too large", [](auto& d) { d.webPort = "99999"; }, {18, 0}, {0xFF, 0xFF}},
        {"web password", [](auto& d) { d.web.webPassword = "pw"; }, {19, 0}, text("pw")},
        {"login restricted 2 is written 0",
         [](auto& d) { d.web.loginRestricted = 2; },
         {19, 1},
         {0}},
        {"terminal 9 registered, low byte",
         [](auto& d) { d.web.terminals[9].registered = 0x101; },
         {19, 38},
         {1}},
        {"terminal 9 identifier",
         [](auto& d) { d.web.terminals[9].id = "id9"; },
         {19, 39},
         text("id9")},
        {"terminal 9 name",
         [](auto& d) { d.web.terminals[9].name = "a<br>b"; },
         {19, 40},
         text("a<br>b")},
        {"terminal 9 flag, low byte",
         [](auto& d) { d.web.terminals[9].flag = 0x1FE; },
         {19, 41},
         {0xFE}},
        {"mail interval -1 is 0xFF", [](auto& d) { d.mailInterval[1][3] = -1; }, {20, 18}, {0xFF}},
        {"preset default name",
         [](auto& d) { d.preset.defaultNames[4] = kKanji; },
         {22, 4},
         text(kToJis + "\x30\x21" + kToAscii)},
        {"preset sensor place",
         [](auto& d) { d.preset.sensorPlaces[8] = "x"; },
         {23, 8},
         text("x")},
        {"silence hours", [](auto& d) { d.silenceHours[3][14] = 12; }, {24, 59}, {12}},
        {"quiet hours -1 is 0xFFFF",
         [](auto& d) {
             // The two 16-bit halves share one four-byte item, start first. 600 is 0x0258, and -1
             // is sent in two's complement.
             d.quietHours[0][1] = {-1, 600};
         },
         {25, 1},
         {0xFF, 0xFF, 0x02, 0x58}},
        {"a text ends at its first NUL",
         [](auto& d) { d.ntpServer = std::string("ab\0cd", 5); },
         {7, 0},
         text("ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh defaults for each case, so that no change carries over into the next one.
        SettingsRecordData data;
        c.change(data);
        const Bytes record = Encode(data);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(ItemBytes(record, c.where), c.expected);
    }
}

// The four numbers of a row leave in the order last, first, second, third. A row's name goes
// before its numbers, and the first row has no name item.
TEST(SectionEncodingTest, PresetTableNumbersGoOutAsFourOneTwoThree) {
    SettingsRecordData data;
    data.preset.rows[0].numbers = {362, 0, 100, 15};
    data.preset.rows[1] = {kAirConditioner, {362, 0, 100, 15}};
    // The item after row 0's numbers must be row 1's name, so this text would shift or replace an
    // expected item if it were sent.
    data.preset.rows[0].tapName = "never sent";
    const auto sections = SplitRecord(Encode(data));
    // Element 20 is section 21, and the id check below confirms it before the items are compared.
    const TestSection& s21 = sections.at(20);
    ASSERT_EQ(s21.id, 21);
    const std::vector<Bytes> expected = {
        ShortItem(15),
        ShortItem(362),
        ShortItem(0),
        ShortItem(100),
        TextItem(SjisToJisString(kAirConditioner, 70)),
        ShortItem(15),
        ShortItem(362),
        ShortItem(0),
        ShortItem(100),
        TextItem(""),
    };
    // Ten of the 89 items are enough: four numbers of row 0, the name and four numbers of row 1,
    // and the empty name of row 2.
    EXPECT_EQ(std::vector<Bytes>(s21.items.begin(), s21.items.begin() + 10), expected);
}

TEST(SectionDecodingTest, RoundTripOfEveryDecodedValue) {
    const SettingsRecordData written = FilledData();
    const Bytes record = Encode(written);
    auto exact = ExactRecord(record, record.size());
    SettingsRecordData read;
    ASSERT_EQ(DecodeRecord(exact.get(), record.size(), read), 0);
    // Sections 13 and 21 to 23 are not decoded.
    read.clock = written.clock;
    // Copying the undecoded members lets the comparison cover the whole structure, so a decoded
    // member that was lost or misplaced still makes it fail.
    read.preset = written.preset;
    EXPECT_EQ(read, written);
}

TEST(SectionDecodingTest, FactorySettingsRoundTrip) {
    const Bytes record = Encode(SettingsRecordData{});
    ASSERT_EQ(ValidateRecord(record.data(), record.size()), 0);
    // Starts from filled settings instead of defaults, so equality at the end proves that the
    // decoders overwrite old values, including texts that must become empty.
    SettingsRecordData read = FilledData();
    read.clock = {};
    read.preset = {};
    ASSERT_EQ(DecodeRecord(record.data(), record.size(), read), 0);
    EXPECT_EQ(read, SettingsRecordData{});
}

// Records built by hand with values the encoder never writes.
TEST(SectionDecodingTest, ValuesAsReceived) {
    const Bytes record = BuildRecord(
        0x0207,
        {
            {1, {ByteItem(2), ByteItem(1), ByteItem(0xFF), ByteItem(0)}},
            {2, {}},
            {3, {}},
            {4,
             {TextItem(kToJis + Repeat("\x30\x21", 11) + kToAscii),
              TextItem(std::string("abc\0def", 7))}},
            {5,
             {ByteItem(3), LongItem(1), LongItem(2), LongItem(3), ByteItem(7), TextItem("u"),
              ShortItem(0xFFFF)}},
            {6, {ByteItem(2), LongItem(4), LongItem(5)}},
            {7, {Bytes{'n', 't', 'p'}}},  // no terminating zero in the item
            {8, {ByteItem(7)}},
            {9, {TextItem("c"), TextItem(kToJis + Repeat("\x30\x21", 25) + kToAscii)}},
            {10, {TextItem("pop"), ShortItem(0xFFFF), TextItem("u"), TextItem("p"), ShortItem(5)}},
        });
    auto exact = ExactRecord(record, record.size());
    // Points into the heap block owned by exact, which has to outlive the decode calls below.
    const std::uint8_t* r = exact.get();
    const std::size_t n = record.size();

    std::array<int, 4> registered{};
    ASSERT_EQ(DecodeUnitRegistration(r, n, registered), 0);
    // Only a byte of exactly 1 counts as registered, so 2 and 0xFF both read as 0.
    EXPECT_EQ(registered, (std::array<int, 4>{0, 1, 0, 0}));

    std::string name;
    ASSERT_EQ(DecodeEntryName(r, n, 0, 0, name), 0);
    // The limit applies after conversion back to Shift JIS: 11 characters are 22 bytes there, and
    // 20 bytes keep 10 whole characters. Sections 2 and 3 are empty, so the name comes from
    // section 4.
    EXPECT_EQ(name, Repeat(kKanji, 10));  // 22 bytes cut to 20
    ASSERT_EQ(DecodeEntryName(r, n, 0, 1, name), 0);
    EXPECT_EQ(name, "abc");
    EXPECT_EQ(DecodeEntryName(r, n, 0, 2, name), 1);  // only two items
    EXPECT_EQ(name, "abc");                           // unchanged on error

    RecordAddressing addressing;
    ASSERT_EQ(DecodeAddressing(r, n, addressing), 0);
    // The first flag arrives as 3 and becomes 0, but the address source 7 is passed on as
    // received, although the encoder would not write it.
    EXPECT_EQ(addressing, (RecordAddressing{0, 1, 2, 3, 7, "u", 0xFFFF}));

    RecordDns dns;
    ASSERT_EQ(DecodeDns(r, n, dns), 0);
    // The automatic flag follows the exact-1 rule as well, so 2 reads as 0.
    EXPECT_EQ(dns, (RecordDns{0, 4, 5}));

    std::string ntp;
    ASSERT_EQ(DecodeNtpServer(r, n, ntp), 0);
    // The item length ends the text when there is no NUL in it.
    EXPECT_EQ(ntp, "ntp");

    int internalClass = 0;
    ASSERT_EQ(DecodeInternalClass(r, n, internalClass), 0);
    // Here a received 7 becomes 1, unlike the flags above that turn values other than 1 into 0.
    EXPECT_EQ(internalClass, 1);

    RecordMailCommand command;
    ASSERT_EQ(DecodeMailCommand(r, n, command), 0);
    EXPECT_EQ(command.commandSubject, Repeat(kKanji, 20));  // 50 bytes cut to 40

    RecordPopAccount pop;
    ASSERT_EQ(DecodePopAccount(r, n, pop), 0);
    EXPECT_EQ(pop.popPort, 65535);  // no sign extension

    RecordNotificationMail mail;
    // The record stops at section 10, and a section that is not there is an error, not a set of
    // defaults.
    EXPECT_EQ(DecodeNotificationMail(r, n, mail), 1);  // section 11 missing
}

TEST(SectionDecodingTest, SignedValuesAndModesAsReceived) {
    SettingsRecordData data;
    // Unit 3, entry 14 is item 3 * 15 + 14 = 59, the last of the 60.
    data.mailInterval[3][14] = -1;
    data.quietHours[3][14] = {-1, 1439};
    data.silenceHours[0][0] = 0xFF;
    data.ddns.mode = 2;
    data.web.loginRestricted = 1;
    Bytes record = Encode(data);
    auto exact = ExactRecord(record, record.size());
    // Starts at a value other than the expected one, so a decoder that returned 0 without storing
    // anything would be noticed.
    std::int8_t interval = 0;
    ASSERT_EQ(DecodeMailInterval(exact.get(), record.size(), 3, 14, interval), 0);
    EXPECT_EQ(interval, -1);
    RecordQuietHours quiet;
    ASSERT_EQ(DecodeQuietHours(exact.get(), record.size(), 3, 14, quiet), 0);
    EXPECT_EQ(quiet, (RecordQuietHours{-1, 1439}));
    std::uint8_t hours = 0;
    ASSERT_EQ(DecodeSilenceHours(exact.get(), record.size(), 0, 0, hours), 0);
    // The same byte 0xFF is -1 as a mail interval but stays 255 here, because silence hours are
    // unsigned.
    EXPECT_EQ(hours, 0xFF);
    std::string port;
    ASSERT_EQ(DecodeWebPort(exact.get(), record.size(), port), 0);
    // The default port is stored as a number and comes back as decimal text.
    EXPECT_EQ(port, "80");
}

TEST(SectionDecodingTest, Errors) {
    const Bytes good = Encode(FilledData());
    // Replaces section `id` of the encoded record with `section` and re-frames it.
    auto replaced = [&](int id, const std::vector<Bytes>& items) {
        auto sections = SplitRecord(good);
        sections.at(static_cast<std::size_t>(id - 1)).items = items;
        return BuildRecord(0x0207, sections);
    };
    // Keeps the first items of a good section, so the items that remain are valid and only the
    // number of them is wrong.
    auto firstItems = [&](int id, std::size_t count) {
        auto items = SplitRecord(good).at(static_cast<std::size_t>(id - 1)).items;
        items.resize(count);
        return items;
    };
    struct Case {
        const char* name;
        Bytes record;
        // Only the return code is checked. The lambdas leave their output variables without a
        // value where the type has none of its own, so these must not be read after an error.
        std::function<int(const std::uint8_t*, std::size_t)> decode;
    };
    const std::vector<Case> cases = {
        {"web access with 41 items", replaced(19, firstItems(19, 41)),
         [](auto r, auto n) {
             RecordWebAccess w;
             return DecodeWebAccess(r, n, w);
         }},
        {"addressing with 6 items in 2.7", replaced(5, firstItems(5, 6)),
         [](auto r, auto n) {
             RecordAddressing a;
             return DecodeAddressing(r, n, a);
         }},
        {"notification mail with 8 items in 2.7", replaced(11, firstItems(11, 8)),
         [](auto r, auto n) {
             RecordNotificationMail m;
             return DecodeNotificationMail(r, n, m);
         }},
        {"unit registration with 3 items", replaced(1, firstItems(1, 3)),
         [](auto r, auto n) {
             std::array<int, 4> f;
             return DecodeUnitRegistration(r, n, f);
         }},
        {"mail interval of the last entry missing", replaced(20, firstItems(20, 59)),
         [](auto r, auto n) {
             std::int8_t v;
             return DecodeMailInterval(r, n, 3, 14, v);
         }},
        {"quiet hours of the last entry missing", replaced(25, firstItems(25, 59)),
         [](auto r, auto n) {
             RecordQuietHours q;
             return DecodeQuietHours(r, n, 3, 14, q);
         }},
        {"long item of 2 bytes", replaced(6, {ByteItem(1), ShortItem(1), LongItem(2)}),
         [](auto r, auto n) {
             // The second item holds 2 bytes where an address needs 4. Item sizes are checked, so
             // the decoder does not read on into the next item.
             RecordDns d;
             return DecodeDns(r, n, d);
         }},
        {"byte item of 2 bytes", replaced(8, {ShortItem(1)}),
         [](auto r, auto n) {
             int c;
             return DecodeInternalClass(r, n, c);
         }},
        {"short item of 4 bytes", replaced(18, {LongItem(80)}),
         [](auto r, auto n) {
             // A long 80 is 00 00 00 50, so taking just the first two bytes would give port 0
             // instead of an error.
             std::string p;
             return DecodeWebPort(r, n, p);
         }},
        {"pair item of 2 bytes", replaced(25, std::vector<Bytes>(60, ShortItem(1))),
         [](auto r, auto n) {
             RecordQuietHours q;
             return DecodeQuietHours(r, n, 0, 0, q);
         }},
        {"entry outside the unit", good,
         [](auto r, auto n) {
             // Entry 15 of unit 0 would compute to item 15, which is the first entry of unit 1.
             // The range check has to come before the index is formed, or a wrong name is returned
             // without an error.
             std::string s;
             return DecodeEntryName(r, n, 0, 15, s);
         }},
        {"unit outside the record", good,
         [](auto r, auto n) {
             std::uint8_t h;
             return DecodeSilenceHours(r, n, 4, 0, h);
         }},
        {"negative entry", good,
         [](auto r, auto n) {
             // The negative index needs its own check, since converting it to an unsigned type
             // would give a huge number.
             std::int8_t v;
             return DecodeMailInterval(r, n, 0, -1, v);
         }},
        {"header cut short", Bytes(good.begin(), good.begin() + 7),
         [](auto r, auto n) {
             std::string p;
             return DecodeWebPort(r, n, p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto exact = ExactRecord(c.record, c.record.size());
        EXPECT_EQ(c.decode(exact.get(), c.record.size()), 1);
    }
}

// A decoder error stops the reading; what was decoded before it is stored, the rest is kept.
TEST(SectionDecodingTest, DecodeRecordStopsAtTheFirstError) {
    const SettingsRecordData written = FilledData();
    auto sections = SplitRecord(Encode(written));
    // Element 11 is section 12, which has four items when complete.
    sections.at(11).items.resize(3);  // section 12 (SMTP) too short
    const Bytes record = BuildRecord(0x0207, sections);
    auto exact = ExactRecord(record, record.size());

    SettingsRecordData read;
    // Marks the old value, to show whether a failed section writes anything into the settings.
    read.smtp.smtpServer = "kept";
    ASSERT_EQ(DecodeRecord(exact.get(), record.size(), read), 1);
    EXPECT_EQ(read.mail, written.mail);  // section 11, before the error
    // Section 5 is read in two steps. This first part is stored before section 12 fails, while the
    // address source, the URL and the interval are only read at the end.
    EXPECT_EQ(read.addressing.dhcp, written.addressing.dhcp);
    // The server item itself is intact in the record, so the old text shows that nothing is stored
    // from a section that turns out too short.
    EXPECT_EQ(read.smtp.smtpServer, "kept");     // section 12 itself
    // The sample data has 0 here, so 1 is the default that was never overwritten.
    EXPECT_EQ(read.allUnitsMail, 1);             // section 16, after
    EXPECT_EQ(read.web, RecordWebAccess{});      // section 19, after
    // The default 3 remains, where a complete decode would have stored 0 from the sample data.
    EXPECT_EQ(read.addressing.pingInterval, 3);  // section 5's last items come last
    EXPECT_EQ(read.addressing.globalAddressUrl, "");
}

}  // namespace
