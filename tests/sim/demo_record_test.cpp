/*
 * Checks the built-in factory and demo settings records by building each one and inspecting its
 * bytes or its decoded fields. Most tests go through Decoded(), which turns a record into a
 * SettingsRecordData and reports a failed decode itself. The demo record is held against
 * DemoSettingsData() and against a variant limited to the entries its units have; the factory
 * record must come out with no registered unit and no mail destination.
 */
#include "sim/demo_record.h"

#include <gtest/gtest.h>

#include <string>

#include "record/record_codec.h"
#include "sim/record_store.h"

namespace n640 {
namespace {

// A failed decode is recorded without stopping the test, since EXPECT is not fatal; the caller
// then goes on with whatever the decoder left in data.
SettingsRecordData Decoded(const std::vector<std::uint8_t>& record) {
    SettingsRecordData data;
    EXPECT_EQ(DecodeRecord(record.data(), record.size(), data), 0);
    return data;
}

TEST(DemoRecordTest, FactoryAndDemoRecordsAreStorableVersion27Records) {
    for (const auto& record : {BuildFactoryRecord(), BuildDemoRecord()}) {
        EXPECT_TRUE(IsStorableRecord(record));
        EXPECT_EQ(record[2], 2);
        EXPECT_EQ(record[3], 7);
    }
}

TEST(DemoRecordTest, DemoRecordDecodesToTheDemoData) {
    SettingsRecordData expected = DemoSettingsData();
    SettingsRecordData decoded = Decoded(BuildDemoRecord());
    // Never decoded: the PC clock and the preset table
    decoded.clock = expected.clock;
    decoded.preset = expected.preset;
    EXPECT_EQ(decoded, expected);
}

TEST(DemoRecordTest, ConnectedUnitsAreRegisteredWithNamesInShiftJis) {
    const SettingsRecordData data = Decoded(BuildDemoRecord(
        {UnitKind::kNone, UnitKind::kRfSensor, UnitKind::kRemoteControl, UnitKind::kPowerTap}));
    EXPECT_EQ(data.unitRegistered, (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(data.entryName[0][0], "");
    // The expected names are spelled as raw CP932 bytes, so the comparison does not depend on this
    // source file's encoding. Two bytes make one character here, and the eight bytes expected for
    // unit 3 make four.
    EXPECT_EQ(data.entryName[1][0], "\x91\x8B");  // 窓, as iconv writes it in CP932
    EXPECT_EQ(data.entryName[3][0], "\x83\x47\x83\x41\x83\x52\x83\x93");  // エアコン
    for (int u = 1; u < 4; ++u) {
        for (int e = 0; e < 5; ++e) {
            EXPECT_FALSE(data.entryName[u][e].empty()) << u << "," << e;
        }
        // Names 0 to 4 belong to the entries; the sixth slot stays empty even for a registered
        // unit.
        EXPECT_TRUE(data.entryName[u][5].empty());
    }
}

// The demo's own record names no entry that its units lack, so that the wizard, which shows
// such an entry empty, writes back what it read.
TEST(DemoRecordTest, TheDemosRecordNamesOnlyPresentEntries) {
    const ChildUnits units = DemoChildUnits();
    const SettingsRecordData all = Decoded(BuildDemoRecord());
    const SettingsRecordData demo = Decoded(BuildDemoRecordFor(units));
    int absent = 0;
    for (int u = 0; u < kChildUnitCount; ++u) {
        for (int e = 0; e < 5; ++e) {
            SCOPED_TRACE(std::to_string(u) + "," + std::to_string(e));
            if (units[u].entryPresent[e]) {
                EXPECT_EQ(demo.entryName[u][e], all.entryName[u][e]);
            } else {
                EXPECT_EQ(demo.entryName[u][e], "");
                // Counts just those absent entries that the full record does name. Without one,
                // the empty-name check above would pass without showing that a name was left out.
                absent += all.entryName[u][e].empty() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(absent, 0);  // the demo shows absent entries of named units
    SettingsRecordData rest = demo;
    // Names and clock are levelled because they may differ; the comparison then covers all the
    // other fields that operator== looks at.
    rest.entryName = all.entryName;
    rest.clock = all.clock;
    EXPECT_EQ(rest, all);
}

TEST(DemoRecordTest, DemoMailSettingsAreCompleteForAWrite) {
    const SettingsRecordData data = Decoded(BuildDemoRecord());
    EXPECT_FALSE(data.mail.destination[0].empty());
    EXPECT_NE(data.mail.destination[0].find('@'), std::string::npos);
    EXPECT_FALSE(data.mail.subject.empty());
    EXPECT_FALSE(data.mail.senderName.empty());
    EXPECT_NE(data.mail.senderAddress.find('@'), std::string::npos);
    EXPECT_EQ(data.mail.useProviderSmtp, 1);
    EXPECT_FALSE(data.smtp.smtpServer.empty());
    EXPECT_NE(data.smtp.smtpPort, 0);
    EXPECT_FALSE(data.ntpServer.empty());
    EXPECT_TRUE(data.pop.popPassword.empty() && data.smtp.smtpPassword.empty())
        << "no password is built in";
}

TEST(DemoRecordTest, FactoryRecordHasNoUnitAndNoMail) {
    const SettingsRecordData data = Decoded(BuildFactoryRecord());
    EXPECT_EQ(data.unitRegistered, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(data.addressing.dhcp, 1);
    EXPECT_TRUE(data.mail.destination[0].empty());
    EXPECT_FALSE(data.ntpServer.empty());
}

}  // namespace
}  // namespace n640
