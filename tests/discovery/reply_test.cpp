// The discovery worker against a stand-in home server on loopback. The interface
// 127.0.0.1/255.0.0.0 makes the worker broadcast to 127.255.255.255, which reaches the
// peer's socket on 0.0.0.0; nothing leaves the machine.

#include "discovery/reply.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "discovery/local_ip_table.h"
#include "platform/ipv4_address.h"
#include "tests/discovery/udp_test_peer.h"
#include "tests/support/manual_clock.h"
#include "tests/support/wait_for.h"

namespace {

using n640::MakeIpv4;
using n640::testing::Bytes;
using n640::testing::MakeAnswer;
using n640::testing::ManualClock;
using n640::testing::UdpTestPeer;
using n640::testing::WaitFor;

constexpr std::uint32_t kLoopbackBroadcast = MakeIpv4(127, 255, 255, 255);
const IpPair kLoopbackTable[] = {{n640::kLoopbackAddress, MakeIpv4(255, 0, 0, 0)}};

// Points a searcher at the given peer. The clock is handed over as a pointer, so a test declares
// it before the CReply that uses it; without one the default clock of ReplyOptions stays in place.
ReplyOptions LoopbackOptions(const UdpTestPeer& peer, n640::Clock* clock = nullptr) {
    ReplyOptions options;
    // Port 0 lets the system pick a free port, so a test does not depend on the program's fixed
    // port being free.
    options.localPort = 0;
    options.remotePort = peer.Port();
    // Matters only for a pass without an interface; it keeps such a pass on loopback too.
    options.noInterfaceDestination = kLoopbackBroadcast;
    if (clock != nullptr) {
        options.clock = clock;
    }
    return options;
}

Bytes WithLength(Bytes bytes, std::size_t length) {
    // Cuts or pads with zeros. A 16-byte answer ends in zeros, so at 15 or 17 bytes its fields are
    // still valid and the length alone is wrong.
    bytes.resize(length, 0);
    return bytes;
}

TEST(ReplyTest, ProbeGoesToTheDirectedBroadcastFromTheSocketsPort) {
    UdpTestPeer peer({MakeAnswer(256, 0x80, 1)});
    CReply reply(LoopbackOptions(peer));
    ASSERT_NE(reply.LocalPort(), 0);
    reply.StartSearch(1, 0, 1, kLoopbackTable);
    // The address is the sign of success: it stays 0 until an answer has been accepted.
    ASSERT_TRUE(WaitFor([&] { return reply.GetResult().address != 0; }));
    reply.StopSearch();

    const auto probes = peer.Probes();
    ASSERT_FALSE(probes.empty());
    const Bytes expected = {'R',  'E',  'P',  'L',  'Y',  0x01, 0x00, 0x01,
                            0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(probes[0].bytes, expected);
    EXPECT_EQ(probes[0].destination, kLoopbackBroadcast);
    // The peer answers to the probe's source port, so this has to be the port the search itself
    // receives on.
    EXPECT_EQ(probes[0].sourcePort, reply.LocalPort());
}

// Each case: what the peer answers to the first probe (in this order), and which answer the
// search must accept. Every list ends with an acceptable answer, so a datagram that should
// be skipped shows up as a wrong kind or value instead of a long wait.
TEST(ReplyTest, AcceptsOnlyAnswersThatPassTheCheck) {
    struct Case {
        const char* name;
        // Bit 0 wants kind 0x80 and bit 1 kind 0x81. Bit 2 makes the limit an upper bound and bit
        // 3 a lower bound, both inclusive; with both set the value is not tested. So 0x05 with
        // limit 10 skips 11 and takes 10, and 0x09 skips 9 and takes 10.
        std::uint32_t flags;
        std::uint16_t limit;
        std::vector<Bytes> answers;
        // Kind 0 marks a case in which no answer may be accepted.
        std::uint32_t kind;
        std::uint16_t value;
    };
    // Carries value 2 while the answers to be skipped carry 1, so the value in the result tells
    // which datagram was taken.
    const Bytes good = MakeAnswer(256, 0x80, 2);
    Bytes badSignature = MakeAnswer(256, 0x80, 1);
    // Changes the last letter of the signature and leaves level, kind and value acceptable.
    badSignature[4] = 'Z';
    const Case cases[] = {
        {"level 256", 1, 0, {MakeAnswer(256, 0x80, 7)}, 0x80, 7},
        {"level 0", 1, 0, {MakeAnswer(0, 0x80, 7)}, 0x80, 7},
        {"level 257 skipped", 1, 0, {MakeAnswer(257, 0x80, 1), good}, 0x80, 2},
        {"level 0xFFFF skipped", 1, 0, {MakeAnswer(0xFFFF, 0x80, 1), good}, 0x80, 2},
        {"signature skipped", 1, 0, {badSignature, good}, 0x80, 2},
        {"15 bytes skipped", 1, 0, {WithLength(MakeAnswer(256, 0x80, 1), 15), good}, 0x80, 2},
        {"17 bytes skipped", 1, 0, {WithLength(MakeAnswer(256, 0x80, 1), 17), good}, 0x80, 2},
        {"empty datagram skipped", 1, 0, {Bytes{}, good}, 0x80, 2},
        {"kind 0x81 skipped for flags 1", 1, 0, {MakeAnswer(256, 0x81, 1), good}, 0x80, 2},
        {"kind 0x80 skipped for flags 2",
         2,
         0,
         {MakeAnswer(256, 0x80, 1), MakeAnswer(256, 0x81, 2)},
         0x81,
         2},
        {"kind 0x82 skipped", 3, 0, {MakeAnswer(256, 0x82, 1), good}, 0x80, 2},
        {"kind 0x00 skipped", 3, 0, {MakeAnswer(256, 0x00, 1), good}, 0x80, 2},
        {"both kinds wanted", 3, 0, {MakeAnswer(256, 0x81, 5)}, 0x81, 5},
        {"neither kind wanted", 0, 0, {MakeAnswer(256, 0x80, 5), MakeAnswer(256, 0x81, 6)}, 0, 0},
        {"at most 10: 11 skipped, 10 taken",
         0x05,
         10,
         {MakeAnswer(256, 0x80, 11), MakeAnswer(256, 0x80, 10)},
         0x80,
         10},
        {"at least 10: 9 skipped, 10 taken",
         0x09,
         10,
         {MakeAnswer(256, 0x80, 9), MakeAnswer(256, 0x80, 10)},
         0x80,
         10},
        {"both value bits test nothing", 0x0D, 10, {MakeAnswer(256, 0x80, 65535)}, 0x80, 65535},
        {"at most 0xFFFF takes anything",
         0x05,
         0xFFFF,
         {MakeAnswer(256, 0x80, 65535)},
         0x80,
         65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a peer of its own, because a peer sends its answers once, to the first
        // probe it gets.
        UdpTestPeer peer(c.answers);
        CReply reply(LoopbackOptions(peer));
        reply.StartSearch(c.flags, c.limit, 1, kLoopbackTable);
        if (c.kind == 0) {
            // Nothing acceptable: wait until the answers were certainly read (a second
            // probe follows five receive attempts), then stop.
            ASSERT_TRUE(WaitFor([&] { return peer.ProbeCount() >= 2; }));
            reply.StopSearch();
            EXPECT_EQ(reply.GetResult().address, 0u);
            continue;
        }
        // An accepted answer ends the worker by itself, so StopSearch is not needed before the
        // result is read.
        ASSERT_TRUE(WaitFor([&] { return !reply.IsRunning(); }));
        const ReplyResult result = reply.GetResult();
        EXPECT_EQ(result.address, n640::kLoopbackAddress);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.value, c.value);
    }
}

// Another device on the network that sends valid answers to the searcher's port from its own
// address (127.0.0.3), one every 2 ms: at most `count`, until it is destroyed.
class ForeignFlood {
public:
    ForeignFlood(std::uint16_t targetPort, int count) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(kForeign);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        thread_ = std::thread([this, targetPort, count] {
            const Bytes answer = MakeAnswer(256, 0x80, 9);
            sockaddr_in target{};
            target.sin_family = AF_INET;
            target.sin_addr.s_addr = htonl(n640::kLoopbackAddress);
            target.sin_port = htons(targetPort);
            // Checks stop_ before each datagram, so the destructor waits for about one 2 ms pause
            // at most, not for the rest of the count.
            for (int i = 0; i < count && !stop_; ++i) {
                ::sendto(fd_, answer.data(), answer.size(), 0,
                         reinterpret_cast<const sockaddr*>(&target), sizeof target);
                ++sent_;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~ForeignFlood() {
        // The order matters: the thread uses fd_ until it has been joined, so the socket is closed
        // last.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int Sent() const { return sent_; }

    static constexpr std::uint32_t kForeign = MakeIpv4(127, 0, 0, 3);

private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> sent_{0};
    // Started in the constructor's body, when the socket is bound and both atomics are
    // initialised.
    std::thread thread_;
};

// Only the typed address may answer (n640-setup --host): a device flooding the searcher with
// valid answers of its own neither ends the search nor takes it over, and the answer of the
// home server still gets through.
TEST(ReplyTest, AnswersFromSendersNotAcceptedNeitherEndNorTakeOverTheSearch) {
    constexpr std::uint32_t kHost = MakeIpv4(127, 0, 0, 2);
    // With a mask of all ones the directed broadcast is the address itself, so the probe goes
    // straight to 127.0.0.2.
    const IpPair hostTable[] = {{kHost, 0xFFFFFFFF}};
    UdpTestPeer homeServer({MakeAnswer(256, 0x80, 1)}, kHost);
    ReplyOptions options = LoopbackOptions(homeServer);
    options.acceptSender = [](std::uint32_t sender) { return sender == kHost; };
    CReply reply(options);
    // 2000 answers at 2 ms apart last at least 4 s, which keeps the foreign sender active while
    // the search runs.
    ForeignFlood flood(reply.LocalPort(), 2000);
    // The search starts only after 50 foreign answers are out, so it meets them before it can get
    // the home server's.
    ASSERT_TRUE(WaitFor([&] { return flood.Sent() >= 50; }));
    reply.StartSearch(kReplyAcceptKind80, 0, 1, hostTable);
    ASSERT_TRUE(WaitFor([&] { return !reply.IsRunning(); }));
    EXPECT_EQ(reply.GetResult().address, kHost);
    // The foreign answers carry value 9 and the home server's carries 1, so the value confirms
    // whose answer was taken.
    EXPECT_EQ(reply.GetResult().value, 1);
}

TEST(ReplyTest, ASearchThatOnlyOthersAnswerRunsItsFullTimeAndFindsNothing) {
    constexpr std::uint32_t kHost = MakeIpv4(127, 0, 0, 2);
    const IpPair hostTable[] = {{kHost, 0xFFFFFFFF}};
    ManualClock clock;
    UdpTestPeer silentHost({}, kHost);
    ReplyOptions options = LoopbackOptions(silentHost, &clock);
    options.acceptSender = [](std::uint32_t sender) { return sender == kHost; };
    CReply reply(options);
    ForeignFlood flood(reply.LocalPort(), 300);
    // With the manual clock a whole pass takes little real time, so the foreign answers have to be
    // under way before the search starts.
    ASSERT_TRUE(WaitFor([&] { return flood.Sent() >= 100; }));
    reply.StartSearch(kReplyAcceptKind80, 0, 1, hostTable);
    ASSERT_TRUE(WaitFor([&] { return !reply.IsRunning(); }));
    EXPECT_EQ(reply.GetResult().address, 0u);
    // Twelve cycles of five 100 ms pauses make 6000 ms, the same as a pass that hears nothing: the
    // foreign answers neither shorten nor lengthen it.
    EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(6000)) << "the whole pass";
    EXPECT_EQ(silentHost.ProbeCount(), 12u);
}

// How the demo finds an emulator that listens on 127.0.0.1 only (such a socket does not hear
// 127.255.255.255): the table holds just 127.0.0.1, which CLocalIpTable leaves out, so the
// single no-interface pass goes to the injected destination 127.0.0.1.
TEST(ReplyTest, LoopbackOnlyTableSearchesTheNoInterfaceDestination) {
    UdpTestPeer peer({MakeAnswer(256, 0x80, 0)}, n640::kLoopbackAddress);
    // The injected source replaces the machine's real interfaces, so the table is the same
    // wherever the test runs.
    CLocalIpTable localTable([] {
        return n640::Ipv4InterfaceTable{n640::Ipv4InterfaceTable::Status::Ok,
                                        {{n640::kLoopbackAddress, MakeIpv4(255, 0, 0, 0), "lo"}}};
    });
    std::int32_t count = -1;
    const IpPair* pairs = nullptr;
    localTable.GetTable(count, pairs);
    // Fatal, because with a row in the table the pass would go to that row's broadcast and not to
    // the injected destination.
    ASSERT_EQ(count, 0);
    ReplyOptions options = LoopbackOptions(peer);
    options.noInterfaceDestination = n640::kLoopbackAddress;
    CReply reply(options);
    reply.StartSearch(kReplyAcceptKind80, 0, count, pairs);
    ASSERT_TRUE(WaitFor([&] { return !reply.IsRunning(); }));
    EXPECT_EQ(reply.GetResult().address, n640::kLoopbackAddress);
    EXPECT_EQ(peer.Probes().at(0).destination, n640::kLoopbackAddress);
}

TEST(ReplyTest, ResultBeforeAnyAnswer) {
    UdpTestPeer peer;
    CReply reply(LoopbackOptions(peer));
    const ReplyResult result = reply.GetResult();
    EXPECT_EQ(result.address, 0u);
    // The kind reads 0x80 even when nothing was found, so a caller has to test the address and not
    // the kind.
    EXPECT_EQ(result.kind, 0x80u);
    EXPECT_EQ(result.value, 0);
}

TEST(ReplyTest, StopDuringAPassEndsTheWorkerWithoutResult) {
    UdpTestPeer peer;
    CReply reply(LoopbackOptions(peer));
    reply.StartSearch(1, 0, 1, kLoopbackTable);
    // Seeing a probe proves that the worker is inside a pass, so the stop below interrupts a
    // running search.
    ASSERT_TRUE(WaitFor([&] { return peer.ProbeCount() >= 1; }));
    reply.StopSearch();
    EXPECT_FALSE(reply.IsRunning());
    EXPECT_EQ(reply.GetResult().address, 0u);
    reply.StopSearch();  // nothing runs: returns at once
}

TEST(ReplyTest, SecondStartWhileRunningIsIgnoredAndAfterStopSearchesAgain) {
    UdpTestPeer peer;
    CReply reply(LoopbackOptions(peer));
    reply.StartSearch(1, 0, 1, kLoopbackTable);
    ASSERT_TRUE(WaitFor([&] { return peer.ProbeCount() >= 1; }));
    reply.StartSearch(2, 0, 1, kLoopbackTable);  // would probe for kind 2
    ASSERT_TRUE(WaitFor([&] { return peer.ProbeCount() >= 3; }));
    reply.StopSearch();
    const std::size_t firstSearch = peer.ProbeCount();
    // Byte 7 is the kind byte, 1 for flags 1 and 2 for flags 2, so it tells which StartSearch call
    // a probe came from.
    for (const auto& probe : peer.Probes()) {
        EXPECT_EQ(probe.bytes.at(7), 1) << "only the first search's probe is sent";
    }

    reply.StartSearch(2, 0, 1, kLoopbackTable);
    ASSERT_TRUE(WaitFor([&] { return peer.ProbeCount() > firstSearch; }));
    reply.StopSearch();
    EXPECT_EQ(peer.Probes().at(firstSearch).bytes.at(7), 2);
}

TEST(ReplyTest, ResultStaysAfterTheWorkerEnded) {
    // 300 is 0x012C, so both value bytes are in use: an answer read in the wrong byte order, or
    // from one byte, would not give 300.
    UdpTestPeer peer({MakeAnswer(256, 0x80, 300)});
    CReply reply(LoopbackOptions(peer));
    reply.StartSearch(1, 0, 1, kLoopbackTable);
    ASSERT_TRUE(WaitFor([&] { return !reply.IsRunning(); }));
    // Stopping after the worker has ended must leave the stored result alone.
    reply.StopSearch();
    EXPECT_EQ(reply.GetResult().address, n640::kLoopbackAddress);
    EXPECT_EQ(reply.GetResult().value, 300);
}

TEST(ReplyTest, DestroyingASearchingObjectEndsItsWorker) {
    UdpTestPeer peer;
    auto reply = std::make_unique<CReply>(LoopbackOptions(peer));
    reply->StartSearch(1, 0, 1, kLoopbackTable);
    ASSERT_TRUE(WaitFor([&] { return peer.ProbeCount() >= 1; }));
    // Runs the destructor in the middle of a search. The peer is still alive and has no answers to
    // give, so nothing but the destructor ends the worker early.
    reply.reset();
    SUCCEED();
}

// Timing with a manual clock: each receive attempt's pause moves the clock by 100 ms, so a
// pass's five-to-six seconds cost no real time.
class ReplyTimingTest : public ::testing::Test {
protected:
    // Runs a search without any answer until the worker ends.
    void SearchToTheEnd(CReply& reply, std::int32_t count, const IpPair* table) {
        reply.StartSearch(1, 0, count, table);
        // A failed ASSERT leaves only this helper, and the test that called it goes on to its own
        // checks.
        ASSERT_TRUE(WaitFor([&] { return !reply.IsRunning(); }));
        reply.StopSearch();
    }
    std::vector<std::uint32_t> Destinations(std::size_t expected) {
        // The peer records probes on its own thread, which can lag behind the end of the search.
        // The outcome of the wait is not checked here: missing probes show up as a short list in
        // the caller's comparison.
        WaitFor([&] { return peer.ProbeCount() >= expected; });
        std::vector<std::uint32_t> result;
        for (const auto& probe : peer.Probes()) {
            result.push_back(probe.destination);
        }
        return result;
    }

    // Both belong to the fixture and so outlive the CReply that each test creates in its body.
    ManualClock clock;
    UdpTestPeer peer;
};

TEST_F(ReplyTimingTest, PassStartingOnAWholeSecondMakesTwelveCycles) {
    CReply reply(LoopbackOptions(peer, &clock));
    SearchToTheEnd(reply, 1, kLoopbackTable);
    EXPECT_EQ(Destinations(12), std::vector<std::uint32_t>(12, kLoopbackBroadcast));
    // Twelve cycles of five pauses: 12 * 5 * 100 ms = 6000 ms.
    EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(6000));
}

TEST_F(ReplyTimingTest, PassStartingMidSecondMakesElevenCycles) {
    // Moved before the search starts, so the pass begins half way through a second.
    clock.Advance(std::chrono::milliseconds(500));
    CReply reply(LoopbackOptions(peer, &clock));
    SearchToTheEnd(reply, 1, kLoopbackTable);
    EXPECT_EQ(Destinations(11).size(), 11u);
    // The pass ends at the same reading, 6000 ms, as one started at 0. The half second already
    // gone costs it one cycle: 11 * 500 ms = 5500 ms.
    EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(500 + 5500));
}

TEST_F(ReplyTimingTest, OnePassPerInterfaceInTableOrder) {
    const IpPair table[] = {
        {MakeIpv4(127, 0, 0, 2), MakeIpv4(255, 255, 255, 255)},
        {MakeIpv4(127, 0, 0, 1), MakeIpv4(255, 0, 0, 0)},
    };
    CReply reply(LoopbackOptions(peer, &clock));
    SearchToTheEnd(reply, 2, table);
    std::vector<std::uint32_t> expected(12, MakeIpv4(127, 0, 0, 2));
    expected.insert(expected.end(), 12, kLoopbackBroadcast);
    EXPECT_EQ(Destinations(24), expected);
    // The second pass starts at 6000 ms, again on a whole second, so it also makes twelve cycles.
    EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(12000));
}

TEST_F(ReplyTimingTest, NoInterfaceMakesOnePassToTheNoInterfaceDestination) {
    const IpPair placeholder[] = {{0, 0}};  // what CLocalIpTable hands out with count 0
    CReply reply(LoopbackOptions(peer, &clock));
    SearchToTheEnd(reply, 0, placeholder);
    EXPECT_EQ(Destinations(12), std::vector<std::uint32_t>(12, kLoopbackBroadcast));
}

TEST_F(ReplyTimingTest, FailingSendsEndThePassAfterTwentyCycles) {
    // The local port is taken, so the socket cannot be opened and every send fails.
    UdpTestPeer holder;
    ReplyOptions options = LoopbackOptions(peer, &clock);
    options.localPort = holder.Port();
    CReply reply(options);
    // Port 0 shows that the socket did not open; the search below still has to run and end by
    // itself.
    EXPECT_EQ(reply.LocalPort(), 0);
    SearchToTheEnd(reply, 1, kLoopbackTable);
    // A cycle whose send fails costs one 100 ms pause instead of five, so twenty of them take 2000
    // ms.
    EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(20 * 100));
    EXPECT_EQ(reply.GetResult().address, 0u);
    EXPECT_EQ(peer.ProbeCount(), 0u);
}

}  // namespace
