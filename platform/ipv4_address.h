#pragma once
// IPv4 addresses as the program holds them: 32-bit values in host order, the first octet in
// the most significant byte (192.168.1.10 is 0xC0A8010A).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The address of a dotted decimal text of exactly four octets, each 1 to 3 digits of value
// 0 to 255 ("192.168.1.10"); nothing else is accepted (no blanks, signs, shorter forms or
// trailing text). std::nullopt for anything else.
std::optional<std::uint32_t> ParseIpv4(std::string_view text);

// True for an address one host can be sent to: not 0.0.0.0/8, not the limited broadcast and
// not multicast or reserved (224.0.0.0 and above).
constexpr bool IsUnicastHostAddress(std::uint32_t address) {
    return (address >> 24) != 0 && address < MakeIpv4(224, 0, 0, 0);
}

}  // namespace n640
