/*
 * Checks the byte formats of the emulator without any network: discovery datagrams, terminal data
 * and the body of an RF release. Probes and release bodies are parsed from tables of good and bad
 * input, while answers and terminal data are built and compared byte by byte. The terminal data
 * and release tests start from MakeChildUnits(), whose units decide which entries are present and
 * which releases are accepted.
 */
#include "sim/home_server_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace n640 {
namespace {

// Builds a probe that is valid for kinds 0 and 1 at the default 16 bytes. Another size cuts the
// end off or pads it with 0xFF, so the signature and kind stay intact and only the length is
// wrong.
std::vector<std::uint8_t> Probe(std::uint8_t kind, std::size_t size = 16) {
    std::vector<std::uint8_t> probe = {'R',  'E',  'P',  'L',  'Y',  0x01, 0x00, kind,
                                       0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    probe.resize(size, 0xFF);
    return probe;
}

TEST(DiscoveryProbeTest, AnswersOnlyWholeProbesForKindZeroOrOne) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> datagram;
        bool isProbe;
    };
    std::vector<std::uint8_t> lowercase = Probe(1);
    lowercase[0] = 'r';
    const std::vector<Case> cases = {
        {"kind 1, as the wizard sends it", Probe(1), true},
        {"kind 0, any kind wanted", Probe(0), true},
        {"kind 2 asks for another kind of server", Probe(2), false},
        {"an answer of kind 0x80 is not a probe", Probe(0x80), false},
        {"an answer of kind 0x81 is not a probe", Probe(0x81), false},
        {"15 bytes", Probe(1, 15), false},
        {"17 bytes", Probe(1, 17), false},
        {"empty", {}, false},
        {"wrong signature", lowercase, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsDiscoveryProbe(c.datagram), c.isProbe);
    }
}

TEST(DiscoveryProbeTest, AnswerCarriesSignatureLevelKindAndValue) {
    // The value is written high byte first: 0x1234 becomes 0x12 and 0x34 at bytes 8 and 9, and the
    // rest is zero.
    const DiscoveryDatagram answer = BuildDiscoveryAnswer(0x1234);
    const DiscoveryDatagram expected = {'R',  'E',  'P', 'L', 'Y', 0x01, 0x00, 0x80,
                                        0x12, 0x34, 0,   0,   0,   0,    0,    0};
    EXPECT_EQ(answer, expected);
}

TEST(TerminalDataTest, ReadyDataHasOneBlockPerUnit) {
    ChildUnits units = MakeChildUnits(
        {UnitKind::kRfSensor, UnitKind::kPowerTap, UnitKind::kRemoteControl, UnitKind::kNone});
    // A gap in the middle of a connected unit shows that each entry is written from its own flag
    // and not from the unit's kind.
    units[0].entryPresent[2] = false;
    const TerminalData data = BuildTerminalData(units, true);
    EXPECT_EQ(data[0], 4);
    const int kinds[4] = {3, 2, 1, 0};
    for (int u = 0; u < 4; ++u) {
        SCOPED_TRACE("unit " + std::to_string(u + 1));
        // Blocks of 33 bytes follow the status byte, so they start at 1, 34, 67 and 100, and the
        // last one ends at byte 132.
        const int b = 1 + 33 * u;
        EXPECT_EQ(data[b], u + 1);
        EXPECT_EQ(data[b + 1], kinds[u]);
        for (int e = 0; e < 15; ++e) {
            // A block has 15 entry slots of two bytes, but only the first five can be present. The
            // fourth unit is not connected, and entry 2 of the first was cleared above.
            const bool present = u < 3 && e < 5 && !(u == 0 && e == 2);
            EXPECT_EQ(data[b + 3 + 2 * e], present ? 1 : 0) << "entry " << e;
            EXPECT_EQ(data[b + 4 + 2 * e], 0) << "entry " << e;
        }
    }
}

TEST(TerminalDataTest, CollectingDataCarriesNoUnits) {
    // An RF sensor unit is passed in, so the zeros below show that its data is held back while
    // collecting and not that there was none.
    const TerminalData data = BuildTerminalData(MakeChildUnits({UnitKind::kRfSensor}), false);
    EXPECT_EQ(data[0], 3);
    for (std::size_t i = 1; i < data.size(); ++i) {
        ASSERT_EQ(data[i], 0) << "byte " << i;
    }
}

TEST(RfReleaseTest, AcceptsOnlyAnApplianceEntryOfAnRfSensorUnit) {
    const ChildUnits units = MakeChildUnits(
        {UnitKind::kPowerTap, UnitKind::kRfSensor, UnitKind::kNone, UnitKind::kRfSensor});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> body;
        std::optional<std::pair<int, int>> place;  // 0-based unit, entry
    };
    // Numbers in the body count from 1 and the expected place from 0, so {2, 3} gives unit 1,
    // entry 2. The text case fails because the character '2' has the value 50, far beyond the four
    // units.
    const std::vector<Case> cases = {
        {"unit 2 entry 3", {2, 3}, std::pair{1, 2}},
        {"unit 4 entry 1", {4, 1}, std::pair{3, 0}},
        {"unit 2 entry 5", {2, 5}, std::pair{1, 4}},
        {"entry 6 is not an appliance", {2, 6}, std::nullopt},
        {"entry 0", {2, 0}, std::nullopt},
        {"unit 0", {0, 1}, std::nullopt},
        {"unit 5", {5, 1}, std::nullopt},
        {"unit 1 is a power-tap unit", {1, 1}, std::nullopt},
        {"unit 3 is not connected", {3, 1}, std::nullopt},
        {"one byte", {2}, std::nullopt},
        {"three bytes", {2, 3, 0}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"numbers as text", {'2', '3'}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto place = ParseRfRelease(c.body, units);
        // Fatal on purpose: if only one side held a place, the comparison below would read an
        // empty optional.
        ASSERT_EQ(place.has_value(), c.place.has_value());
        if (place) {
            EXPECT_EQ(place->unit, c.place->first);
            EXPECT_EQ(place->entry, c.place->second);
        }
    }
}

}  // namespace
}  // namespace n640
