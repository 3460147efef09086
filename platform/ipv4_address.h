#pragma once
// IPv4 addresses as the program holds them: 32-bit values in host order, the first octet in
// the most significant byte (192.168.1.10 is 0xC0A8010A).

#include <cstdint>
#include <string>

namespace n640 {

inline constexpr std::uint32_t kAnyAddress = 0x00000000;        // 0.0.0.0
inline constexpr std::uint32_t kLoopbackAddress = 0x7F000001;   // 127.0.0.1
inline constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;  // 255.255.255.255

// Builds an address from its four octets, most significant first.
constexpr std::uint32_t MakeIpv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) |
           std::uint32_t{d};
}

// Dotted decimal text, most significant octet first ("192.168.1.255").
std::string FormatIpv4(std::uint32_t address);

}  // namespace n640
