// Records of versions 2.0 to 2.7: what each holds, and the defaults the decoders supply for the
// sections and items an older record lacks.
#include <gtest/gtest.h>

#include "record/record_codec.h"
#include "tests/support/record_builder.h"

namespace {

// Values that differ from every version default, so that a default shows.
SettingsRecordData NonDefaultData() {
    // Members not assigned here keep their initial values, among them the first four items of the
    // addressing section.
    SettingsRecordData d;
    d.addressing.globalAddressSource = 1;
    d.addressing.globalAddressUrl = "http://ip.example.jp/";
    d.addressing.pingInterval = 10;
    d.mail.useProviderSmtp = 0;
    d.mailEnabled = {0, 0, 0, 0};
    d.allUnitsMail = 0;
    d.ddns = {1, "host", "user", "pw", ""};
    d.webPort = "8060";
    d.web.webPassword = "secret";
    d.web.loginRestricted = 1;
    d.web.terminals[0] = {1, "id", "name", 3};
    // Each FilledPerEntry call gives every entry one value, so a single entry left at its default
    // breaks the comparison. The type is spelled out because a bare 6 would deduce int.
    d.mailInterval = FilledPerEntry<std::int8_t>(6);
    d.silenceHours = FilledPerEntry<std::uint8_t>(12);
    d.quietHours = FilledPerEntry(RecordQuietHours{60, 120});
    return d;
}

// EXPECT is used because ASSERT needs a function returning void. After a failed downgrade the
// caller therefore still gets whatever out holds, and its own assertions must stop the test.
Bytes Downgraded(const Bytes& record, std::uint16_t version) {
    Bytes out;
    EXPECT_EQ(DowngradeRecord(record.data(), record.size(), version, out), 0);
    return out;
}

// One full record is cut down to each version in turn and decoded. A field must come back as
// written where the version has its section, and as the factory value where it does not.
TEST(RecordVersionsTest, EachVersionDecodesWithItsDefaults) {
    const SettingsRecordData written = NonDefaultData();
    const SettingsRecordData factory;
    const Bytes full = Encode(written);
    struct Case {
        // The high byte is the major and the low byte the minor number: 0x0205 is 2.5.
        std::uint16_t version;
        std::size_t sections;
        bool hasV22;  // section 15
        bool hasV23;  // sections 16 to 19, section 5 items 5-7, section 11 item 9
        bool hasV24;  // section 20
        bool hasV26;  // section 24
        bool hasV27;  // section 25
    };
    // The row for 2.5 differs from 2.4 only in its count, 23 against 20: sections 21 to 23 have no
    // flag and no field compared below.
    const std::vector<Case> cases = {
        {0x0200, 14, false, false, false, false, false},
        {0x0201, 14, false, false, false, false, false},
        {0x0202, 15, true, false, false, false, false},
        {0x0203, 19, true, true, false, false, false},
        {0x0204, 20, true, true, true, false, false},
        {0x0205, 23, true, true, true, false, false},
        {0x0206, 24, true, true, true, true, false},
        {0x0207, 25, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        // Hex makes 0x0205 read 205 in a failure message instead of 517.
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        const Bytes record = Downgraded(full, c.version);
        auto exact = ExactRecord(record, record.size());
        ASSERT_EQ(ValidateRecord(exact.get(), record.size()), 0);
        const auto sections = SplitRecord(record);
        // Must stop the test on a mismatch, since the next lines index into the list. Section n is
        // at index n - 1, so index 10 is section 11.
        ASSERT_EQ(sections.size(), c.sections);
        EXPECT_EQ(sections[4].items.size(), c.hasV23 ? 7u : 4u);
        EXPECT_EQ(sections[10].items.size(), c.hasV23 ? 9u : 8u);

        // Starting from non-default values catches a decoder that merely skips a missing section:
        // webPort would stay "8060" instead of returning to the factory's.
        SettingsRecordData read = NonDefaultData();
        // 99 is neither the written 10 nor the default 3, so both outcomes need a real store.
        read.addressing.pingInterval = 99;  // shows whether the default was stored
        ASSERT_EQ(DecodeRecord(exact.get(), record.size(), read), 0);
        const auto& expectFrom = [&](bool has) -> const SettingsRecordData& {
            return has ? written : factory;
        };
        EXPECT_EQ(read.mailEnabled, expectFrom(c.hasV22).mailEnabled);
        // The first four items of section 5 are the factory's in both.
        EXPECT_EQ(read.addressing, expectFrom(c.hasV23).addressing);
        EXPECT_EQ(read.mail.useProviderSmtp, expectFrom(c.hasV23).mail.useProviderSmtp);
        EXPECT_EQ(read.allUnitsMail, expectFrom(c.hasV23).allUnitsMail);
        EXPECT_EQ(read.ddns, expectFrom(c.hasV23).ddns);
        EXPECT_EQ(read.webPort, expectFrom(c.hasV23).webPort);
        EXPECT_EQ(read.web, expectFrom(c.hasV23).web);
        EXPECT_EQ(read.mailInterval, expectFrom(c.hasV24).mailInterval);
        EXPECT_EQ(read.silenceHours, expectFrom(c.hasV26).silenceHours);
        EXPECT_EQ(read.quietHours, expectFrom(c.hasV27).quietHours);
    }
}

// Spells the defaults out as literals. The test above compares with a default-constructed struct
// and would follow a changed default unnoticed.
TEST(RecordVersionsTest, Version22WithoutSections16To25) {
    const Bytes record = Downgraded(Encode(NonDefaultData()), 0x0202);
    SettingsRecordData read;
    ASSERT_EQ(DecodeRecord(record.data(), record.size(), read), 0);
    EXPECT_EQ(read.allUnitsMail, 1);
    EXPECT_EQ(read.webPort, "80");
    EXPECT_EQ(read.addressing.pingInterval, 3);
    EXPECT_EQ(read.quietHours[2][7].start, -1);
    EXPECT_EQ(read.quietHours[2][7].end, -1);
    EXPECT_EQ(read.mailInterval[0][0], 1);
}

// A record that claims a version must hold that version's sections.
TEST(RecordVersionsTest, NewerVersionWordWithoutItsSectionsFails) {
    Bytes record = Downgraded(Encode(SettingsRecordData{}), 0x0202);
    // Byte 3 is the minor half of the version word, so 0x0202 becomes 0x0203.
    record[3] = 0x03;  // claims 2.3 but ends at section 15
    FixChecksum(record);
    // Validation accepts the record, so it does not match the version against the sections
    // present. That check falls to the decoders.
    ASSERT_EQ(ValidateRecord(record.data(), record.size()), 0);
    int allUnitsMail = 0;
    // Under 2.2 the missing section means a default; under 2.3 the same gap is an error.
    EXPECT_EQ(DecodeAllUnitsMail(record.data(), record.size(), allUnitsMail), 1);
    RecordAddressing addressing;
    EXPECT_EQ(DecodeAddressing(record.data(), record.size(), addressing), 1);  // 4 items
}

TEST(RecordVersionsTest, DowngradeRefusesWhatItCannotDo) {
    const Bytes full = Encode(SettingsRecordData{});
    // A recognisable content, to show after all the refusals that none of them touched the output.
    Bytes out{1, 2, 3};
    EXPECT_EQ(DowngradeRecord(full.data(), full.size(), 0x0208, out), 1);
    EXPECT_EQ(DowngradeRecord(full.data(), full.size(), 0x0107, out), 1);
    // One byte short, so the record is refused although the version asked for is valid.
    EXPECT_EQ(DowngradeRecord(full.data(), full.size() - 1, 0x0203, out), 1);
    const Bytes old = Downgraded(full, 0x0203);
    // A 2.3 record cannot be raised to 2.5: the conversion only goes down or stays level.
    EXPECT_EQ(DowngradeRecord(old.data(), old.size(), 0x0205, out), 1);
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    EXPECT_EQ(SectionCountOfVersion(0x0208), 0);
}

}  // namespace
