// Dotted decimal addresses typed by a user (n640-setup --host), and which of them name one host.

#include "platform/ipv4_address.h"

#include <gtest/gtest.h>

#include <optional>

namespace n640 {
namespace {

// Passes literal strings to ParseIpv4 and compares the returned optional with the expected number
// or with nullopt, then asks IsUnicastHostAddress about addresses near the edges of the unicast
// range. Expected values come from MakeIpv4 or plain constants, and the two tests share no state.
TEST(Ipv4AddressTest, ParsesExactlyFourDecimalOctets) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::uint32_t> address;
    };
    const Case cases[] = {
        {"private address", "192.168.1.10", MakeIpv4(192, 168, 1, 10)},
        {"extremes", "0.0.0.0", 0u},
        {"all ones", "255.255.255.255", 0xFFFFFFFFu},
        {"leading zeros within three digits", "010.001.000.099", MakeIpv4(10, 1, 0, 99)},
        {"octet above 255", "192.168.1.256", std::nullopt},
        {"four digits", "192.168.1.0010", std::nullopt},
        {"three octets", "192.168.1", std::nullopt},
        {"five octets", "192.168.1.10.5", std::nullopt},
        {"empty octet", "192..1.10", std::nullopt},
        {"trailing dot", "192.168.1.10.", std::nullopt},
        {"blank before", " 192.168.1.10", std::nullopt},
        {"blank after", "192.168.1.10 ", std::nullopt},
        {"sign", "+192.168.1.10", std::nullopt},
        {"host name", "homeserver.local", std::nullopt},
        {"hexadecimal", "0xC0.168.1.10", std::nullopt},
        {"port attached", "192.168.1.10:80", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseIpv4(c.text), c.address);
    }
}

TEST(Ipv4AddressTest, OnlySingleHostsAreUnicastAddresses) {
    EXPECT_TRUE(IsUnicastHostAddress(MakeIpv4(192, 168, 1, 10)));
    EXPECT_TRUE(IsUnicastHostAddress(MakeIpv4(127, 0, 0, 2)));
    EXPECT_TRUE(IsUnicastHostAddress(MakeIpv4(223, 255, 255, 254)));
    EXPECT_FALSE(IsUnicastHostAddress(kAnyAddress));
    EXPECT_FALSE(IsUnicastHostAddress(MakeIpv4(0, 1, 2, 3)));
    EXPECT_FALSE(IsUnicastHostAddress(MakeIpv4(224, 0, 0, 1)));
    EXPECT_FALSE(IsUnicastHostAddress(MakeIpv4(240, 0, 0, 1)));
    EXPECT_FALSE(IsUnicastHostAddress(kLimitedBroadcast));
}

}  // namespace
}  // namespace n640
