/*
 * Pins the bytes of the discovery probe and the address each search pass sends it to, using plain
 * values and no sockets. The kind byte follows from the two low flag bits, and the destination
 * from the table row at the pass's index.
 */
#include "discovery/reply_protocol.h"

#include <gtest/gtest.h>

#include "platform/ipv4_address.h"

namespace {

using n640::MakeIpv4;

TEST(BuildProbeTest, KindByteFollowsTheWantedKinds) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::uint8_t kind;
    };
    // Only bits 0 and 1 count: 0x0D is binary 1101, which leaves bit 0 and gives 1. Wanting both
    // kinds or neither gives the same byte, 0.
    const Case cases[] = {
        {"kind 0x80 only", 1, 1},
        {"kind 0x81 only", 2, 2},
        {"both kinds", 3, 0},
        {"neither kind", 0, 0},
        {"value bits ignored", 0x0D, 1},
        {"high bits ignored", 0xFFFFFFF2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyDatagram expected = {'R',  'E',  'P',  'L',  'Y',  0x01, 0x00, c.kind,
                                        0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(BuildProbe(c.flags), expected);
    }
}

TEST(PassDestinationTest, DirectedBroadcastOfEachInterfaceOrLimitedBroadcast) {
    const IpPair table[] = {
        {MakeIpv4(192, 168, 1, 10), MakeIpv4(255, 255, 255, 0)},
        {MakeIpv4(10, 0, 0, 5), MakeIpv4(255, 0, 0, 0)},
        {MakeIpv4(172, 16, 5, 4), MakeIpv4(255, 255, 255, 252)},
        {MakeIpv4(192, 168, 7, 7), MakeIpv4(255, 255, 255, 255)},
        {0, 0},
    };
    EXPECT_EQ(PassDestination(table, 0, n640::kLimitedBroadcast), MakeIpv4(192, 168, 1, 255));
    EXPECT_EQ(PassDestination(table, 1, n640::kLimitedBroadcast), MakeIpv4(10, 255, 255, 255));
    // The mask leaves two host bits, so the last byte becomes 4 | 3 = 7.
    EXPECT_EQ(PassDestination(table, 2, n640::kLimitedBroadcast), MakeIpv4(172, 16, 5, 7));
    EXPECT_EQ(PassDestination(table, 3, n640::kLimitedBroadcast), MakeIpv4(192, 168, 7, 7));
    EXPECT_EQ(PassDestination(table, 4, n640::kLimitedBroadcast), n640::kLimitedBroadcast);
    EXPECT_EQ(PassDestination({}, 0, n640::kLimitedBroadcast), n640::kLimitedBroadcast);
    // Without interfaces there is still one pass, to the fallback destination.
    EXPECT_EQ(PassCount(0), 1u);
    EXPECT_EQ(PassCount(2), 2u);
}

}  // namespace
