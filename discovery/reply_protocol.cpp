/*
 * Builds the outgoing probe, checks incoming answers field by field, and picks the address each
 * pass sends to. The functions keep no state, so the filter flags and the limit must be given anew
 * with each call.
 */
#include "discovery/reply_protocol.h"

#include <algorithm>

namespace {

constexpr std::array<std::uint8_t, 5> kSignature = {'R', 'E', 'P', 'L', 'Y'};

std::uint16_t BigEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Bytes 0x01 0x00 give 256, the highest level CheckAnswer accepts; 0x01 0x01 give 257 and are
    // refused.
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

bool KindWanted(std::uint8_t kind, std::uint32_t flags) {
    return (kind == 0x80 && (flags & kReplyAcceptKind80) != 0) ||
           (kind == 0x81 && (flags & kReplyAcceptKind81) != 0);
}

bool PassesValueTest(std::uint16_t value, std::uint32_t flags, std::uint16_t limit) {
    // Both bits are masked out together, so a case matches only when exactly one is set; none or
    // both reach the default.
    switch (flags & (kReplyValueAtMost | kReplyValueAtLeast)) {
        case kReplyValueAtMost:
            return value <= limit;
        case kReplyValueAtLeast:
            return value >= limit;
        default:
            return true;
    }
}

}  // namespace

ReplyDatagram BuildProbe(std::uint32_t flags) {
    const std::uint32_t wanted = flags & 3;
    ReplyDatagram probe{};
    std::copy(kSignature.begin(), kSignature.end(), probe.begin());
    probe[5] = 0x01;
    probe[6] = 0x00;
    probe[7] = static_cast<std::uint8_t>(wanted == 3 ? 0 : wanted);
    probe[8] = 0x01;
    probe[9] = 0x00;
    std::fill(probe.begin() + 10, probe.end(), std::uint8_t{0xFF});
    return probe;
}

std::optional<ReplyAnswer> CheckAnswer(std::span<const std::uint8_t> datagram, std::uint32_t flags,
                                       std::uint16_t limit) {
    // The size test must come first: the comparisons and reads after it index up to byte 9 without
    // a check of their own.
    if (datagram.size() != kReplyDatagramSize ||
        !std::equal(kSignature.begin(), kSignature.end(), datagram.begin()) ||
        BigEndian16(datagram, 5) > kReplyMaxLevel) {
        return std::nullopt;
    }
    const std::uint8_t kind = datagram[7];
    const std::uint16_t value = BigEndian16(datagram, 8);
    if (!KindWanted(kind, flags) || !PassesValueTest(value, flags, limit)) {
        return std::nullopt;
    }
    return ReplyAnswer{kind, value};
}

std::uint32_t PassDestination(std::span<const IpPair> table, std::size_t pass,
                              std::uint32_t noInterfaceDestination) {
    if (table.empty()) {
        return noInterfaceDestination;
    }
    // The index is not checked, so pass must be below table.size().
    return DirectedBroadcast(table[pass]);
}
