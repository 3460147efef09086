// A whole search on a LAN of the test's own: two network namespaces joined by a veth pair.
// The searcher reads its real interface table (inside its namespace: loopback and
// 10.231.0.1/24) and broadcasts to 10.231.0.255 with the program's own ports; the home
// server in the other namespace is the emulator when it has been built, else the raw peer.
// Skipped unless the test runs as root with network namespaces available.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "discovery/local_ip_table.h"
#include "discovery/reply.h"
#include "platform/ipv4_address.h"
#include "tests/support/net_namespace.h"
#include "tests/discovery/udp_test_peer.h"
#include "tests/support/wait_for.h"

namespace {

using n640::MakeIpv4;
using n640::testing::NamespacePair;
using n640::testing::NamespaceProcess;
using n640::testing::RunInNamespace;
using n640::testing::UdpTestPeer;
using n640::testing::WaitFor;

constexpr std::uint32_t kSearcherAddress = MakeIpv4(10, 231, 0, 1);
constexpr std::uint32_t kHomeAddress = MakeIpv4(10, 231, 0, 2);

std::optional<std::filesystem::path> EmulatorProgram() {
    const char* binaryDir = std::getenv("N640_TEST_BINARY_DIR");
    if (binaryDir == nullptr) {
        return std::nullopt;
    }
    const std::filesystem::path program =
        std::filesystem::path(binaryDir) / "bin" / "n640-homeserver";
    if (!std::filesystem::exists(program)) {
        return std::nullopt;
    }
    return program;
}

struct SearchOutcome {
    std::vector<IpPair> table;
    ReplyResult result;
};

// Runs inside the searcher namespace. Refuses to send unless the table read there is
// exactly the test LAN, so a failed namespace switch can never reach a real network.
void Search(SearchOutcome& outcome) {
    CLocalIpTable localTable;
    std::int32_t count = 0;
    const IpPair* pairs = nullptr;
    localTable.GetTable(count, pairs);
    outcome.table.assign(pairs, pairs + count);
    if (outcome.table != std::vector<IpPair>{{kSearcherAddress, MakeIpv4(255, 255, 255, 0)}}) {
        return;
    }
    CReply reply;  // the program's ports 12104 and 12103: the namespaces are ours alone
    reply.StartSearch(kReplyAcceptKind80, 0, count, pairs);
    WaitFor([&] { return reply.GetResult().address != 0; }, std::chrono::seconds(10));
    reply.StopSearch();
    outcome.result = reply.GetResult();
}

TEST(NamespaceSearchTest, FindsTheHomeServerOverTheRealInterfaceTable) {
    NamespacePair lan;
    if (!lan.Ok()) {
        GTEST_SKIP() << "needs root and network namespaces (ip netns)";
    }
    std::optional<NamespaceProcess> emulator;
    std::optional<UdpTestPeer> peer;
    const auto program = EmulatorProgram();
    RecordProperty("responder", program ? "emulator" : "raw peer");
    if (program) {
        emulator.emplace(lan.Home(),
                         std::vector<std::string>{program->string(), "--bind", "0.0.0.0",
                                                  "--udp-port", "12103", "--http-port", "0"});
        ASSERT_TRUE(emulator->WaitForLine("listening", 10000)) << "emulator did not start";
    } else {
        ASSERT_TRUE(RunInNamespace(lan.Home(), [&] {
            peer.emplace(std::vector<n640::testing::Bytes>{n640::testing::MakeAnswer(256, 0x80, 0)},
                         n640::kAnyAddress, kReplyRemotePort);
        }));
    }

    SearchOutcome outcome;
    ASSERT_TRUE(RunInNamespace(lan.Searcher(), [&] { Search(outcome); }));
    ASSERT_EQ(outcome.table, (std::vector<IpPair>{{kSearcherAddress, MakeIpv4(255, 255, 255, 0)}}))
        << "the searcher's interface table is not the test LAN; nothing was sent";
    EXPECT_EQ(outcome.result.address, kHomeAddress) << (program ? "emulator" : "raw peer");
    EXPECT_EQ(outcome.result.kind, 0x80u);
    if (peer) {
        ASSERT_FALSE(peer->Probes().empty());
        EXPECT_EQ(peer->Probes()[0].destination, MakeIpv4(10, 231, 0, 255));
        EXPECT_EQ(peer->Probes()[0].sourcePort, kReplyLocalPort);
    }
}

// n640-homeserver --bind with the home host's LAN address: its socket is bound to that
// address, and it still hears the broadcast search on its network and answers from the address.
TEST(NamespaceSearchTest, AnEmulatorBoundToItsLanAddressIsFoundByBroadcast) {
    const auto program = EmulatorProgram();
    if (!program) {
        GTEST_SKIP() << "n640-homeserver is not built";
    }
    NamespacePair lan;
    if (!lan.Ok()) {
        GTEST_SKIP() << "needs root and network namespaces (ip netns)";
    }
    NamespaceProcess emulator(lan.Home(),
                              {program->string(), "--bind", "10.231.0.2", "--udp-port", "12103",
                               "--http-port", "0"});
    ASSERT_TRUE(emulator.WaitForLine("listening udp 10.231.0.2:12103", 10000))
        << "emulator did not start";

    SearchOutcome outcome;
    ASSERT_TRUE(RunInNamespace(lan.Searcher(), [&] { Search(outcome); }));
    ASSERT_EQ(outcome.table, (std::vector<IpPair>{{kSearcherAddress, MakeIpv4(255, 255, 255, 0)}}))
        << "the searcher's interface table is not the test LAN; nothing was sent";
    EXPECT_EQ(outcome.result.address, kHomeAddress);
    EXPECT_EQ(outcome.result.kind, 0x80u);
}

}  // namespace
