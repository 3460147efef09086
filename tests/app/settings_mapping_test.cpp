/*
 * Checks the conversion between a settings record's bytes and the model groups in both directions.
 * DistinctData gives record data, Encode turns it into bytes, and DecodeSettings spreads those
 * bytes over a model that MarkedModel has filled with markers, so both missing writes and unwanted
 * ones show. BuildRecordData goes the other way and takes the preset table and the clock as
 * separate arguments, since the model groups do not supply them. The other tests shorten, truncate
 * or downgrade a record, or look at single encoded items by section number.
 */
#include "app/settings_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "record/record_codec.h"
#include "tests/support/record_builder.h"
#include "tests/support/sjis.h"

namespace {

using n640::testing::Sjis;

// A record's data with a different value in every field, as a home server in use holds it.
SettingsRecordData DistinctData() {
    SettingsRecordData d;
    d.unitRegistered = {1, 0, 1, 0};
    for (int u = 0; u < kRecordUnitCount; ++u) {
        for (int e = 0; e < kRecordEntryCount; ++e) {
            d.entryName[u][e] = "u" + std::to_string(u) + "e" + std::to_string(e);
            // Even entries get -1 and odd ones u + e, so unit 2 entry 3 holds 5. The negative
            // value shows whether the sign survives the single byte in the record.
            d.mailInterval[u][e] = static_cast<std::int8_t>(e % 2 == 0 ? -1 : u + e);
            // Runs from 12 at entry 0 down to 1 at entry 11, then starts again at 12, so
            // neighbouring entries differ.
            d.silenceHours[u][e] = static_cast<std::uint8_t>(12 - e % 12);
            // Start and end are minutes of the day: unit 3 entry 14 has start 194 and end 1425.
            // Entry 3 has -1 as its end, so a period with no end time passes through as well.
            d.quietHours[u][e] = {static_cast<std::int16_t>(60 * u + e),
                                  static_cast<std::int16_t>(e == 3 ? -1 : 1439 - e)};
        }
    }
    // Replaces "u0e0" with Japanese text, so one name also goes through the conversion between the
    // model's Shift-JIS and the record's ISO-2022-JP.
    d.entryName[0][0] = Sjis(u8"エアコン");
    d.addressing = {0, 0xC0A8000A, 0xFFFFFF00, 0xC0A80001, 1, "http://ip.example.jp/", 15};
    d.dns = {0, 0x08080808, 0x08080404};
    d.ntpServer = "ntp.example.jp";
    d.internalClassB = 1;
    d.mailCommand = {"cmd@example.jp", Sjis(u8"合言葉")};
    d.pop = {"pop.example.jp", 995, "popuser", "poppass", 30};
    // The third destination is empty on purpose: a gap has to stay in its place, without the
    // fourth and fifth moving up.
    d.mail = {{"a@example.jp", "b@example.jp", "", "d@example.jp", "e@example.jp"},
              Sjis(u8"お知らせ"),
              Sjis(u8"ホームサーバー"),
              "from@example.jp",
              0};
    d.smtp = {"smtp.example.jp", 587, "smtpuser", "smtppass"};
    // A leap day, so the clock fields hold a real date at the end of February.
    d.clock = {2024, 2, 29, 23, 59, 58};
    d.mailEnabled = {0, 1, 0, 1};
    d.allUnitsMail = 0;
    d.ddns = {2, "host.example.jp", "ddnsuser", "ddnspass", "http://update.example.jp/?a=1"};
    d.webPort = "8080";
    d.web.webPassword = "webpass";
    d.web.loginRestricted = 1;
    for (int i = 0; i < kRecordTerminalCount; ++i) {
        // Every third terminal, from 0 on, is registered. The flags start at 200, above the range
        // of a signed byte, so a sign error would give a negative number in the model.
        d.web.terminals[i] = {i % 3 == 0 ? 1 : 0, "id" + std::to_string(i),
                              "name" + std::to_string(i) + "<br>x", 200 + i};
    }
    return d;
}

// Model groups with values that reading must never touch, or must overwrite.
SettingsModelGroups MarkedModel() {
    SettingsModelGroups model;
    for (int u = 0; u < kChildUnitCount; ++u) {
        // These fields do not come from the record and must survive a decode. Their values vary
        // with the unit, so a mix-up between units shows too.
        ChildUnitState& state = model.unitState[u];
        state.unitKind = u + 1;
        state.entryRegistered.fill(1);
        state.entryKeep.fill(u % 2);
        // The value 7 must go in every unit, because decoding writes unit 0 from the record and
        // sets the others to 0.
        state.allUnitsMail = 7;
        // A unit's entry names are split between two arrays: the first kApplianceCount are in
        // applianceName, the later ones in extraEntryName. The slots that the split leaves over
        // get a marker, so a name written to the wrong array is noticed.
        for (int e = kApplianceCount; e < kUnitEntryCount; ++e) {
            model.unitNames[u].applianceName[e] = "unused slot";
        }
        for (int e = 0; e < kApplianceCount; ++e) {
            model.extraEntryName[u][e] = "unused slot";
        }
    }
    // accessUri has no counterpart in the record and must stay, whereas the "before" texts below
    // must be replaced, even where the new value is empty.
    model.web.accessUri = "access text";
    model.web.webPassword = "before";
    model.web.globalAddressUrl = "before";
    model.pop.popServer = "before";
    return model;
}

Bytes RecordOf(const SettingsRecordData& data) {
    Bytes record = Encode(data);
    // An empty result is taken as a failed encoding. EXPECT is used because a GoogleTest ASSERT
    // can only stand in a function that returns void.
    EXPECT_FALSE(record.empty());
    return record;
}

int Decode(const Bytes& record, SettingsModelGroups& model, int* failedSection = nullptr) {
    // The result is 0 on success and 1 when the record is refused. failedSection may be left null
    // by callers that only need the result.
    return DecodeSettings(record.data(), record.size(), model, failedSection);
}

TEST(SettingsMappingTest, FullDecodeFillsEveryGroup) {
    const SettingsRecordData d = DistinctData();
    SettingsModelGroups model = MarkedModel();
    // Starts at -1, so the 0 expected afterwards proves that a successful decode writes the
    // variable as well.
    int failed = -1;
    ASSERT_EQ(Decode(RecordOf(d), model, &failed), 0);
    EXPECT_EQ(failed, 0);

    for (int u = 0; u < kChildUnitCount; ++u) {
        SCOPED_TRACE(u);
        const ChildUnitNames& names = model.unitNames[u];
        const ChildUnitState& state = model.unitState[u];
        EXPECT_EQ(names.registered, d.unitRegistered[u]);
        EXPECT_EQ(names.mailEnabled, d.mailEnabled[u]);
        for (int e = 0; e < kUnitEntryCount; ++e) {
            SCOPED_TRACE(e);
            // Each name must arrive in one of the two arrays, and the slot with the same index in
            // the other array must still have its marker.
            if (e < kApplianceCount) {
                EXPECT_EQ(names.applianceName[e], d.entryName[u][e]);
                EXPECT_EQ(model.extraEntryName[u][e], "unused slot");
            } else {
                EXPECT_EQ(model.extraEntryName[u][e], d.entryName[u][e]);
                EXPECT_EQ(names.applianceName[e], "unused slot");
            }
            EXPECT_EQ(state.mailInterval[e], d.mailInterval[u][e]);
            EXPECT_EQ(state.silenceHours[e], d.silenceHours[u][e]);
            EXPECT_EQ(state.quietStart[e], d.quietHours[u][e].start);
            EXPECT_EQ(state.quietEnd[e], d.quietHours[u][e].end);
        }
        // The child-terminal check's fields stay as they were.
        EXPECT_EQ(state.unitKind, u + 1);
        EXPECT_EQ(state.entryRegistered, MarkedModel().unitState[u].entryRegistered);
        EXPECT_EQ(state.entryKeep, MarkedModel().unitState[u].entryKeep);
        // The record has one all-units value for the whole server. It lands in unit 0, and the
        // other units get 0 in place of their marker 7.
        EXPECT_EQ(state.allUnitsMail, u == 0 ? d.allUnitsMail : 0);
    }
    EXPECT_EQ(model.unitNames[0].applianceName[0], Sjis(u8"エアコン"));

    const NetworkSettings expectedNetwork{0,          0xC0A8000A, 0xFFFFFF00,       0xC0A80001, 0,
                                          0x08080808, 0x08080404, "ntp.example.jp", 1};
    EXPECT_EQ(model.network, expectedNetwork);
    // Decoding fills a second copy of the network group and of the internal class, so what was
    // read stays known after the pages change the first copy.
    EXPECT_EQ(model.networkAsRead, expectedNetwork);
    EXPECT_EQ(model.internalClassAsRead, 1);

    // This group is put together from two parts of the record: the command address and subject
    // come from section 9, the server and account from section 10.
    const PopSettings expectedPop{
        "cmd@example.jp", Sjis(u8"合言葉"), "pop.example.jp", 995, "popuser", "poppass", 30};
    EXPECT_EQ(model.pop, expectedPop);

    // Likewise a joined group: the message fields come from d.mail and the server fields from
    // d.smtp.
    const MailSendSettings& mail = model.mailSend;
    EXPECT_EQ(mail.destination, d.mail.destination);
    EXPECT_EQ(mail.subject, Sjis(u8"お知らせ"));
    EXPECT_EQ(mail.senderName, Sjis(u8"ホームサーバー"));
    EXPECT_EQ(mail.senderAddress, "from@example.jp");
    EXPECT_EQ(mail.useProviderSmtp, 0);
    EXPECT_EQ(mail.smtpServer, "smtp.example.jp");
    EXPECT_EQ(mail.smtpPort, 587);
    EXPECT_EQ(mail.smtpUser, "smtpuser");
    EXPECT_EQ(mail.smtpPassword, "smtppass");

    const DdnsSettings expectedDdns{2, "host.example.jp", "ddnsuser", "ddnspass",
                                    "http://update.example.jp/?a=1"};
    EXPECT_EQ(model.ddns, expectedDdns);

    const WebSettings& web = model.web;
    EXPECT_EQ(web.webPort, "8080");
    EXPECT_EQ(web.webPassword, "webpass");
    EXPECT_EQ(web.loginRestricted, 1);
    // This value, the URL and the ping interval come from the record's addressing group, not from
    // its web group.
    EXPECT_EQ(web.globalAddressSource, 1);
    EXPECT_EQ(web.globalAddressUrl, "http://ip.example.jp/");
    EXPECT_EQ(web.pingInterval, 15);
    for (int i = 0; i < kTerminalCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(web.terminalRegistered[i], d.web.terminals[i].registered);
        EXPECT_EQ(web.terminalId[i], d.web.terminals[i].id);
        EXPECT_EQ(web.terminalName[i], d.web.terminals[i].name);
        EXPECT_EQ(web.terminalFlag[i], 200 + i);
    }
    EXPECT_EQ(web.accessUri, "access text");
}

TEST(SettingsMappingTest, Version22RecordReadsWithTheDefaults) {
    Bytes older;
    const Bytes record = RecordOf(DistinctData());
    // ASSERT is needed here, since decoding what a failed downgrade leaves behind would say
    // nothing about the defaults.
    ASSERT_EQ(DowngradeRecord(record.data(), record.size(), 0x0202, older), 0);
    // Shows that the older record has a valid frame, so the test below concerns only how its
    // missing sections are filled.
    ASSERT_EQ(ValidateRecord(older.data(), older.size()), 0);

    SettingsModelGroups model = MarkedModel();
    ASSERT_EQ(Decode(older, model), 0);
    // Sections up to 15 come from the record.
    EXPECT_EQ(model.unitNames[1].mailEnabled, 1);
    EXPECT_EQ(model.unitNames[0].mailEnabled, 0);
    EXPECT_EQ(model.network.ipAddress, 0xC0A8000Au);
    EXPECT_EQ(model.mailSend.subject, Sjis(u8"お知らせ"));
    // The rest takes the defaults of the versions before.
    EXPECT_EQ(model.unitState[0].allUnitsMail, 1);
    // The default 1 goes to unit 0 only, and the marker 7 in the other units is cleared just as in
    // a full decode.
    EXPECT_EQ(model.unitState[3].allUnitsMail, 0);
    // DistinctData holds 0 here, so the 1 can only be the default. The web port works the same
    // way, with "8080" in the data and "80" expected.
    EXPECT_EQ(model.mailSend.useProviderSmtp, 1);
    EXPECT_EQ(model.web.webPort, "80");
    EXPECT_EQ(model.web.pingInterval, 3);
    EXPECT_EQ(model.web.globalAddressSource, 0);
    EXPECT_EQ(model.web.globalAddressUrl, "");
    // MarkedModel put "before" here. An absent section therefore resets the model's value and does
    // not leave the old one standing.
    EXPECT_EQ(model.web.webPassword, "");
    EXPECT_EQ(model.web.terminalFlag[0], 0);
    EXPECT_EQ(model.ddns, DdnsSettings{});
    for (int u = 0; u < kChildUnitCount; ++u) {
        for (int e = 0; e < kUnitEntryCount; ++e) {
            EXPECT_EQ(model.unitState[u].mailInterval[e], 1);
            EXPECT_EQ(model.unitState[u].silenceHours[e], 0);
            // -1 stands for no time, so by default an entry has no quiet period.
            EXPECT_EQ(model.unitState[u].quietStart[e], -1);
            EXPECT_EQ(model.unitState[u].quietEnd[e], -1);
        }
    }
}

// A record whose section `id` keeps only its first `items` items.
Bytes WithShortSection(const Bytes& record, int id, std::size_t items) {
    std::vector<TestSection> sections = SplitRecord(record);
    // Section ids count from 1 and the sections stand in id order, hence the index id - 1. With an
    // unknown id, at() throws instead of reading outside the vector.
    TestSection& section = sections.at(static_cast<std::size_t>(id - 1));
    // The minimum keeps resize from adding empty items when the section is already shorter than
    // asked.
    section.items.resize(std::min(items, section.items.size()));
    return BuildRecord(kRecordVersion, sections);
}

// A record whose frame is valid but whose section does not decode is refused whole: the
// failing section is named and the model keeps every value it had (nothing half read that a
// later write could send back).
TEST(SettingsMappingTest, DecodeFailureNamesTheSectionAndLeavesTheModelAsItWas) {
    const Bytes full = RecordOf(DistinctData());
    struct Case {
        const char* name;
        int section;
        std::size_t items;
    };
    // The number is how many items stay, which makes it the index of the first missing one. Names
    // run unit by unit, so 2 * 15 + 3 = 33 cuts at unit 2 entry 3. Web access has 2 items and then
    // 4 for each of 10 terminals, 42 in all, so 41 lacks just the last. Quiet hours have 4 * 15 =
    // 60.
    const Case cases[] = {
        {"registration missing an item", 1, 3},
        {"entry name of unit 2 entry 3 missing", 4, 2 * 15 + 3},
        {"internal class missing", 8, 0},
        {"all-units mail missing", 16, 0},
        {"web access with 41 items", 19, 41},
        {"quiet hours of the last entry missing", 25, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes broken = WithShortSection(full, c.section, c.items);
        // The frame must pass, or the refusal below could come from the frame check and not from
        // the shortened section.
        ASSERT_EQ(ValidateRecord(broken.data(), broken.size()), 0);
        SettingsModelGroups model = MarkedModel();
        int failed = 0;
        EXPECT_EQ(Decode(broken, model, &failed), 1);
        EXPECT_EQ(failed, c.section);
        // Compares the whole model, so a group decoded before the failing section was reached
        // would be noticed. With section 25 nearly everything has been read by then.
        EXPECT_EQ(model, MarkedModel());
    }
    // The counterpart: the unshortened record decodes and does change the model, so the refusals
    // above are due to the missing items alone.
    SettingsModelGroups model = MarkedModel();
    int failed = -1;
    EXPECT_EQ(Decode(full, model, &failed), 0);
    EXPECT_EQ(failed, 0);
    EXPECT_NE(model, MarkedModel());
}

TEST(SettingsMappingTest, DecodeOfTruncatedBytesNeverReadsBeyondThem) {
    const Bytes full = RecordOf(DistinctData());
    // Covers no bytes at all, a few bytes at the start, and cuts further inside the record. Each
    // must be refused with 1.
    for (std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{100}, full.size() / 2}) {
        SCOPED_TRACE(size);
        auto exact = ExactRecord(full, size);
        SettingsModelGroups model;
        EXPECT_EQ(DecodeSettings(exact.get(), size, model), 1);
    }
}

// Offset and size of section 13 (the PC clock) in a record.
std::pair<std::size_t, std::size_t> ClockSection(const Bytes& record) {
    const std::uint8_t* section = FindSection(record.data(), record.size(), 13);
    // The two bytes after the section's first byte hold its size. That size counts from the start
    // of the section, so offset + size is where the next one begins.
    EXPECT_NE(section, nullptr);
    return {static_cast<std::size_t>(section - record.data()), ReadU16(section + 1)};
}

TEST(SettingsMappingTest, EncodingADecodedRecordGivesTheSameBytesButTheClock) {
    SettingsRecordData d = DistinctData();
    // The preset table is not kept in the model, so the same table is handed to BuildRecordData
    // below. Otherwise its sections would differ.
    d.preset = BuildPresetRecordTable(PresetTable());
    const Bytes record = RecordOf(d);

    // The markers matter on the way back too: an "unused slot" text that reached the record would
    // break the comparison of the bytes.
    SettingsModelGroups model = MarkedModel();
    ASSERT_EQ(Decode(record, model), 0);
    const RecordClock otherTime{2031, 12, 31, 1, 2, 3};
    const Bytes again = RecordOf(BuildRecordData(model, d.preset, otherTime));

    // Must stop the test on failure, because the three-iterator std::equal calls below read the
    // second record without checking its length.
    ASSERT_EQ(again.size(), record.size());
    const auto [offset, size] = ClockSection(record);
    EXPECT_EQ(size, 23u);
    // The header's checksum follows the clock; everything else is the same.
    EXPECT_TRUE(std::equal(record.begin(), record.begin() + 6, again.begin()));
    // Only byte 6, the checksum, is left out of the header: the comparison above ends before it
    // and this one resumes at byte 7.
    EXPECT_TRUE(std::equal(record.begin() + 7, record.begin() + offset, again.begin() + 7));
    EXPECT_TRUE(
        std::equal(record.begin() + offset + size, record.end(), again.begin() + offset + size));
    // The clock section has to differ, which shows that the time passed in is written and not one
    // kept from the decoded record.
    EXPECT_NE(Bytes(record.begin() + offset, record.begin() + offset + size),
              Bytes(again.begin() + offset, again.begin() + offset + size));

    // With the record's own time the bytes are identical.
    EXPECT_EQ(RecordOf(BuildRecordData(model, d.preset, d.clock)), record);
}

TEST(SettingsMappingTest, BuildTakesEntryNamesFromBothModelPlaces) {
    SettingsModelGroups model;
    // Entries 4 and 5 lie on either side of the split between the two arrays. Each has a text in
    // both, and only the array responsible for that index may supply the name.
    model.unitNames[1].applianceName[4] = "appliance";
    model.unitNames[1].applianceName[5] = "never sent";
    model.extraEntryName[1][5] = "further";
    model.extraEntryName[1][4] = "never sent";
    // Unit 0 decides the record's single value. Unit 1 holds the opposite, so taking it from there
    // would give 0.
    model.unitState[0].allUnitsMail = 1;
    model.unitState[1].allUnitsMail = 0;
    const SettingsRecordData data = BuildRecordData(model, {}, {});
    EXPECT_EQ(data.entryName[1][4], "appliance");
    EXPECT_EQ(data.entryName[1][5], "further");
    EXPECT_EQ(data.allUnitsMail, 1);
}

TEST(SettingsMappingTest, PresetTableTravelsInSections21To23) {
    const RecordPresetTable preset = BuildPresetRecordTable(PresetTable());
    EXPECT_EQ(preset.rows[0].tapName, "");
    EXPECT_EQ(preset.rows[0].numbers, (std::array<std::uint16_t, 4>{362, 0, 100, 15}));
    EXPECT_EQ(preset.rows[1].tapName, Sjis(u8"エアコン"));
    EXPECT_EQ(preset.rows[17].tapName, Sjis(u8"１００Ｗ"));
    EXPECT_EQ(preset.rows[17].numbers, (std::array<std::uint16_t, 4>{0, 138, 60, 0}));
    EXPECT_EQ(preset.defaultNames[4], Sjis(u8"電気スタンド"));
    EXPECT_EQ(preset.sensorPlaces[8], Sjis(u8"電子レンジ"));

    // Section 21 begins with row 0's numbers in the order 4, 1, 2, 3, then row 1's tap name.
    SettingsRecordData data;
    data.preset = preset;
    const std::vector<TestSection> sections = SplitRecord(RecordOf(data));
    // Index 20 is section 21, as the list starts with section 1.
    const TestSection& s21 = sections.at(20);
    ASSERT_EQ(s21.id, 21);
    // Row 0 has no tap name in the section and gives 4 items. The 17 rows after it give 5 each, so
    // 4 + 85 = 89.
    ASSERT_EQ(s21.items.size(), 89u);
    EXPECT_EQ(s21.items[0], ShortItem(15));
    EXPECT_EQ(s21.items[1], ShortItem(362));
    EXPECT_EQ(s21.items[2], ShortItem(0));
    EXPECT_EQ(s21.items[3], ShortItem(100));
    // "エアコン" in ISO-2022-JP: ESC $ B, 25 28 25 22 25 33 25 73, ESC ( B, NUL.
    EXPECT_EQ(s21.items[4], (Bytes{0x1B, 0x24, 0x42, 0x25, 0x28, 0x25, 0x22, 0x25, 0x33, 0x25, 0x73,
                                   0x1B, 0x28, 0x42, 0x00}));
}

TEST(SettingsMappingTest, TextLimitsOfTheWrittenRecord) {
    struct Case {
        const char* name;
        // A plain function pointer, which only lambdas without captures convert to. That is why
        // the long texts below are static: such lambdas can use them without capturing.
        void (*set)(SettingsModelGroups&);
        int section;
        std::size_t item;
        std::size_t dataBytes;  // text bytes + NUL in the record
    };
    static const std::string kAscii(300, 'a');
    // 100 two-byte characters, well over both limits for Japanese text.
    static const std::string kKanji = [] {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            text += Sjis(u8"漢");
        }
        return text;
    }();
    // The item number is the position within the section. Entry 14 of unit 3 is 3 * 15 + 14 = 59,
    // and the name of terminal 9 is 2 + 9 * 4 + 2 = 40. Texts are cut between whole characters, so
    // the closing escape sequence and the NUL still follow.
    const Case cases[] = {
        // Names: ISO-2022-JP within 70 bytes: ESC $ B, 32 characters (64 bytes), ESC ( B.
        {"entry name", [](SettingsModelGroups& m) { m.unitNames[0].applianceName[0] = kKanji; }, 4,
         0, 3 + 64 + 3 + 1},
        {"extra entry name", [](SettingsModelGroups& m) { m.extraEntryName[3][14] = kKanji; }, 4,
         59, 3 + 64 + 3 + 1},
        // Subjects and sender name: within 130 bytes: 62 characters.
        {"mail subject", [](SettingsModelGroups& m) { m.mailSend.subject = kKanji; }, 11, 5,
         3 + 124 + 3 + 1},
        {"command subject", [](SettingsModelGroups& m) { m.pop.commandSubject = kKanji; }, 9, 1,
         3 + 124 + 3 + 1},
        {"sender name", [](SettingsModelGroups& m) { m.mailSend.senderName = kKanji; }, 11, 6,
         3 + 124 + 3 + 1},
        // Other texts: their first 100 or 50 bytes.
        {"ntp server", [](SettingsModelGroups& m) { m.network.ntpServer = kAscii; }, 7, 0, 101},
        {"destination", [](SettingsModelGroups& m) { m.mailSend.destination[4] = kAscii; }, 11, 4,
         101},
        {"pop user", [](SettingsModelGroups& m) { m.pop.popUser = kAscii; }, 10, 2, 51},
        {"smtp password", [](SettingsModelGroups& m) { m.mailSend.smtpPassword = kAscii; }, 12, 3,
         51},
        {"terminal name", [](SettingsModelGroups& m) { m.web.terminalName[9] = kAscii; }, 19,
         2 + 9 * 4 + 2, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsModelGroups model;
        c.set(model);
        const std::vector<TestSection> sections =
            SplitRecord(RecordOf(BuildRecordData(model, {}, {})));
        EXPECT_EQ(sections.at(static_cast<std::size_t>(c.section - 1)).items.at(c.item).size(),
                  c.dataBytes);
    }
}

TEST(SettingsMappingTest, FlagsAndNumbersAsTheRecordCarriesThem) {
    SettingsModelGroups model;
    // Values outside the expected range are brought into it on writing, but not all alike: 2 for
    // DHCP becomes 0, whereas 7 for the internal class becomes 1.
    model.network.dhcp = 2;
    model.network.internalClassB = 7;
    model.web.loginRestricted = 2;
    model.ddns.mode = 3;
    model.web.webPort = "8060";
    model.unitState[0].mailInterval[0] = -1;
    model.unitState[0].quietStart[0] = -1;
    // The index is the section number minus 1, so s[4] is section 5 and s[24] is section 25.
    const std::vector<TestSection> s = SplitRecord(RecordOf(BuildRecordData(model, {}, {})));
    EXPECT_EQ(s[4].items[0], ByteItem(0));                 // dhcp 2 -> 0
    EXPECT_EQ(s[7].items[0], ByteItem(1));                 // class 7 -> 1
    EXPECT_EQ(s[18].items[1], ByteItem(0));                // login restricted 2 -> 0
    EXPECT_EQ(s[16].items[0], ByteItem(0));                // ddns mode 3 -> 0
    EXPECT_EQ(s[17].items[0], ShortItem(8060));            // web port text -> number
    EXPECT_EQ(s[19].items[0], ByteItem(0xFF));             // mail interval -1
    EXPECT_EQ(s[24].items[0], (Bytes{0xFF, 0xFF, 0, 0}));  // quiet start -1, end 0
}

TEST(SettingsMappingTest, ClockFromLocalTime) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 6 here is the 7 expected in the
    // record clock.
    local.tm_year = 2025 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 8;
    local.tm_sec = 7;
    // Leaves it to mktime to find out whether daylight saving time applies, so the test holds in
    // any time zone.
    local.tm_isdst = -1;
    // The 999 milliseconds must be dropped, not rounded: the second stays 7.
    const auto time = std::chrono::system_clock::from_time_t(std::mktime(&local)) +
                      std::chrono::milliseconds(999);
    EXPECT_EQ(RecordClockFromLocalTime(time), (RecordClock{2025, 7, 14, 9, 8, 7}));
}

}  // namespace
