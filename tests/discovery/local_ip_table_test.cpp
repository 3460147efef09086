/*
 * Checks how CLocalIpTable turns interface readings into a count and a list of address and mask
 * pairs, with scripted readings in place of the machine's own interfaces. GetTable's output is
 * compared along with the number of readings it consumed. That number matters because failed and
 * empty readings are retried, up to ten in one call, while an unavailable one ends the call. The
 * script has to outlive the table, since the source it hands out refers back to it.
 */
#include "discovery/local_ip_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ipv4_address.h"

namespace {

using n640::Ipv4Interface;
using n640::Ipv4InterfaceTable;
using n640::MakeIpv4;
using Status = Ipv4InterfaceTable::Status;

// A source that hands out scripted readings in turn (the last one repeats) and counts calls.
struct ScriptedSource {
    std::vector<Ipv4InterfaceTable> readings;
    int calls = 0;

    n640::Ipv4InterfaceSource Source() {
        return [this] {
            // The index stops at the last reading: with one reading, ten calls all get index 0;
            // with ten, the tenth call gets index 9. The list must hold at least one reading,
            // because size() - 1 wraps around for an empty one.
            const std::size_t index = std::min<std::size_t>(calls++, readings.size() - 1);
            return readings[index];
        };
    }
};

Ipv4InterfaceTable Rows(std::vector<Ipv4Interface> rows) {
    return {Status::Ok, std::move(rows)};
}
Ipv4InterfaceTable Failed() {
    return {Status::Failed, {}};
}

std::vector<IpPair> Pairs(std::int32_t count, const IpPair* pairs) {
    // A count of 0 gives an empty list, so the (0, 0) pair behind it is not copied.
    return std::vector<IpPair>(pairs, pairs + std::max(count, 0));
}

const Ipv4Interface kLan = {MakeIpv4(192, 168, 1, 10), MakeIpv4(255, 255, 255, 0), "eth0"};
const Ipv4Interface kLoopback = {n640::kLoopbackAddress, MakeIpv4(255, 0, 0, 0), "lo"};

TEST(LocalIpTableTest, EmptyUntilRead) {
    ScriptedSource script{{Rows({kLan})}};
    CLocalIpTable table(script.Source());
    EXPECT_EQ(script.calls, 0);
}

TEST(LocalIpTableTest, KeepsRowsInOrderAndSkipsOnly127001) {
    ScriptedSource script{{Rows({
        kLoopback,
        kLan,
        {0, 0, "unconfigured"},
        {MakeIpv4(127, 0, 0, 2), MakeIpv4(255, 0, 0, 0), "lo:1"},
        {MakeIpv4(10, 0, 0, 5), MakeIpv4(255, 0, 0, 0), "eth1"},
    })}};
    CLocalIpTable table(script.Source());
    std::int32_t count = -1;
    const IpPair* pairs = nullptr;
    table.GetTable(count, pairs);
    const std::vector<IpPair> expected = {
        {kLan.address, kLan.mask},
        {0, 0},
        {MakeIpv4(127, 0, 0, 2), MakeIpv4(255, 0, 0, 0)},
        {MakeIpv4(10, 0, 0, 5), MakeIpv4(255, 0, 0, 0)},
    };
    EXPECT_EQ(Pairs(count, pairs), expected);
    EXPECT_EQ(script.calls, 1);
}

TEST(LocalIpTableTest, AttemptsAndFallback) {
    struct Case {
        const char* name;
        std::vector<Ipv4InterfaceTable> readings;
        int calls;
        std::vector<IpPair> pairs;  // empty: count 0 with the single (0, 0) pair
    };
    // Nine failures and then a success put the good reading at index 9, the last attempt one call
    // makes.
    std::vector<Ipv4InterfaceTable> nineFailures(9, Failed());
    nineFailures.push_back(Rows({kLan}));
    const Case cases[] = {
        {"only 127.0.0.1", {Rows({kLoopback})}, 1, {}},
        {"ten failures", {Failed()}, 10, {}},
        {"ten empty tables", {Rows({})}, 10, {}},
        {"success on the tenth attempt", nineFailures, 10, {{kLan.address, kLan.mask}}},
        {"unavailable stops at once", {{Status::Unavailable, {}}}, 1, {}},
        {"unavailable after a failure", {Failed(), {Status::Unavailable, {}}}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSource script{c.readings};
        CLocalIpTable table(script.Source());
        std::int32_t count = -1;
        const IpPair* pairs = nullptr;
        table.GetTable(count, pairs);
        EXPECT_EQ(script.calls, c.calls);
        // Fatal on failure, because pairs[0] is read below even when count is 0.
        ASSERT_NE(pairs, nullptr);
        if (c.pairs.empty()) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(pairs[0], (IpPair{0, 0}));
        } else {
            EXPECT_EQ(Pairs(count, pairs), c.pairs);
        }
    }
}

TEST(LocalIpTableTest, EveryCallReadsAnew) {
    ScriptedSource script{{Rows({kLan}), Failed()}};
    CLocalIpTable table(script.Source());
    std::int32_t count = 0;
    const IpPair* pairs = nullptr;
    table.GetTable(count, pairs);
    EXPECT_EQ(count, 1);
    table.GetTable(count, pairs);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(pairs[0], (IpPair{0, 0}));
    // One reading for the first call and ten for the second, whose failure repeats: 1 + 10 = 11.
    EXPECT_EQ(script.calls, 11);
}

}  // namespace
