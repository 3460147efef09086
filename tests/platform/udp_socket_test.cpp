/*
 * Exercises UdpSocket over loopback with two sockets opened afresh for each test. ReceiveFrom does
 * not block, so the tests that expect a datagram first wait up to five seconds for it to become
 * readable. Failures are checked through the return value together with LastError.
 */
#include "platform/udp_socket.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/ipv4_address.h"

namespace n640 {
namespace {

using namespace std::chrono_literals;

TEST(Ipv4AddressTest, MostSignificantOctetFirst) {
    // 192, 168, 1 and 10 are 0xC0, 0xA8, 0x01 and 0x0A, read from the top byte down.
    EXPECT_EQ(MakeIpv4(192, 168, 1, 10), 0xC0A8010Au);
    EXPECT_EQ(FormatIpv4(MakeIpv4(192, 168, 1, 255)), "192.168.1.255");
    EXPECT_EQ(FormatIpv4(0), "0.0.0.0");
    EXPECT_EQ(FormatIpv4(kLimitedBroadcast), "255.255.255.255");
}

// Two sockets on loopback, each on a port the system picked.
class UdpSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.Open(0, kLoopbackAddress));
        ASSERT_TRUE(b.Open(0));
        ASSERT_NE(a.LocalPort(), 0);
        ASSERT_NE(b.LocalPort(), 0);
    }
    UdpSocket a;
    UdpSocket b;
};

TEST_F(UdpSocketTest, DatagramArrivesWithItsSender) {
    const std::array<std::uint8_t, 3> sent = {1, 2, 3};
    ASSERT_EQ(a.SendTo(sent.data(), sent.size(), kLoopbackAddress, b.LocalPort()), 3);
    ASSERT_TRUE(b.WaitReadable(5s));
    std::array<std::uint8_t, 16> buffer{};
    std::uint32_t sender = 0;
    std::uint16_t port = 0;
    EXPECT_EQ(b.ReceiveFrom(buffer.data(), buffer.size(), &sender, &port), 3);
    EXPECT_EQ(sender, kLoopbackAddress);
    EXPECT_EQ(port, a.LocalPort());
    EXPECT_EQ(buffer[2], 3);
}

TEST_F(UdpSocketTest, ReceiveWithoutDatagramReturnsAtOnce) {
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_EQ(b.ReceiveFrom(buffer.data(), buffer.size()), -1);
    // POSIX allows the two codes to differ, so either is accepted.
    EXPECT_TRUE(b.LastError() == EAGAIN || b.LastError() == EWOULDBLOCK);
    EXPECT_FALSE(b.WaitReadable(0ms));
}

TEST_F(UdpSocketTest, CutDatagramReportsItsFullLength) {
    const std::vector<std::uint8_t> sent(17, 0xAB);
    ASSERT_EQ(a.SendTo(sent.data(), sent.size(), kLoopbackAddress, b.LocalPort()), 17);
    ASSERT_TRUE(b.WaitReadable(5s));
    std::array<std::uint8_t, 16> buffer{};
    // The result is the datagram's length, not the bytes stored, so a caller detects a cut when it
    // exceeds the buffer size: 17 against 16.
    EXPECT_EQ(b.ReceiveFrom(buffer.data(), buffer.size()), 17);
    EXPECT_EQ(buffer[15], 0xAB);
    EXPECT_EQ(b.ReceiveFrom(buffer.data(), buffer.size()), -1) << "the rest is gone";
}

TEST_F(UdpSocketTest, BroadcastNeedsTheOption) {
    const std::uint32_t loopbackBroadcast = MakeIpv4(127, 255, 255, 255);
    const std::uint8_t byte = 7;
    EXPECT_EQ(b.SendTo(&byte, 1, loopbackBroadcast, b.LocalPort()), -1);
    EXPECT_EQ(b.LastError(), EACCES);
    ASSERT_TRUE(b.SetBroadcast(true));
    EXPECT_EQ(b.SendTo(&byte, 1, loopbackBroadcast, b.LocalPort()), 1);
    ASSERT_TRUE(b.WaitReadable(5s)) << "a socket on 0.0.0.0 hears the loopback broadcast";
}

TEST_F(UdpSocketTest, TakenPortCannotBeOpenedAndClosedSocketRefusesEverything) {
    UdpSocket other;
    // `b` still holds the port. A failed Open must leave the object closed, with port 0 and each
    // later call refused.
    EXPECT_FALSE(other.Open(b.LocalPort()));
    EXPECT_EQ(other.LastError(), EADDRINUSE);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(other.LocalPort(), 0);
    EXPECT_FALSE(other.SetBroadcast(true));
    const std::uint8_t byte = 0;
    EXPECT_EQ(other.SendTo(&byte, 1, kLoopbackAddress, b.LocalPort()), -1);
    EXPECT_EQ(other.ReceiveFrom(nullptr, 0), -1);

    UdpSocket moved = std::move(b);
    EXPECT_FALSE(b.IsOpen());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_TRUE(moved.IsOpen());
}

}  // namespace
}  // namespace n640
