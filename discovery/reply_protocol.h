#pragma once
// The discovery exchange on the wire, as pure functions: the 16-byte probe the program
// broadcasts, the check of a home server's 16-byte answer, and where each search pass sends.
//
// Probe:  "REPLY", level 0x01 0x00, kind wanted (0, 1 or 2), 0x01 0x00, six 0xFF.
// Answer: "REPLY", level (big-endian, at most 256), kind 0x80 or 0x81, value (big-endian),
//         six bytes that are not read. Any other length is no answer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "discovery/ip_pair.h"

// Ports of the exchange: the program listens on 12104, the home server on 12103.
inline constexpr std::uint16_t kReplyLocalPort = 12104;
inline constexpr std::uint16_t kReplyRemotePort = 12103;
inline constexpr std::size_t kReplyDatagramSize = 16;

// Filter flags given to a search (CReply::StartSearch).
inline constexpr std::uint32_t kReplyAcceptKind80 = 0x01;  // answers of kind 0x80
inline constexpr std::uint32_t kReplyAcceptKind81 = 0x02;  // answers of kind 0x81
inline constexpr std::uint32_t kReplyValueAtMost = 0x04;   // value <= limit
inline constexpr std::uint32_t kReplyValueAtLeast = 0x08;  // value >= limit
// 0x00 and 0x0C in bits 2-3 make no value test.

inline constexpr std::uint16_t kReplyMaxLevel = 256;

using ReplyDatagram = std::array<std::uint8_t, kReplyDatagramSize>;

// The probe for `flags`: its kind byte is flags & 3, except that both kinds (3) and neither
// (0) are sent as 0. Higher bits of `flags` do not matter.
ReplyDatagram BuildProbe(std::uint32_t flags);

// What an accepted answer tells: its kind (0x80 or 0x81) and its value.
struct ReplyAnswer {
    std::uint32_t kind = 0;
    std::uint16_t value = 0;
};

// Checks a received datagram: exactly 16 bytes, "REPLY", level <= 256, kind 0x80 or 0x81
// and wanted by `flags`, and the value test that flags & 0x0C asks for against `limit`.
// Returns the answer's kind and value when accepted, nullopt otherwise.
std::optional<ReplyAnswer> CheckAnswer(std::span<const std::uint8_t> datagram, std::uint32_t flags,
                                       std::uint16_t limit);
inline bool IsAcceptableAnswer(std::span<const std::uint8_t> datagram, std::uint32_t flags,
                               std::uint16_t limit) {
    return CheckAnswer(datagram, flags, limit).has_value();
}

// The directed broadcast address of an interface: address | ~mask
// (192.168.1.10 / 255.255.255.0 gives 192.168.1.255).
constexpr std::uint32_t DirectedBroadcast(const IpPair& pair) {
    return pair.address | ~pair.mask;
}

// Number of passes a search makes over `interfaces` interfaces: one per interface, and one
// (to the limited broadcast address) when there is none.
constexpr std::size_t PassCount(std::size_t interfaces) {
    return interfaces > 0 ? interfaces : 1;
}

// Where pass `pass` (0-based, below PassCount(table.size())) sends its probes: the directed
// broadcast of table[pass], or `noInterfaceDestination` (255.255.255.255 in the program) when
// the table is empty.
std::uint32_t PassDestination(std::span<const IpPair> table, std::size_t pass,
                              std::uint32_t noInterfaceDestination);
