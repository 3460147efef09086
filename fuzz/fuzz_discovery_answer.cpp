// Any datagram as an answer to the discovery probe, under any filter flags and limit: the
// check never reads beyond the datagram, and what it accepts keeps the rules of the answer.
// Input: 4 bytes of flags, 2 bytes of limit, then the datagram.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "discovery/reply_protocol.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) {
        return 0;
    }
    const std::uint32_t flags = (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
                                (std::uint32_t{data[2]} << 8) | data[3];
    const auto limit = static_cast<std::uint16_t>((data[4] << 8) | data[5]);
    const std::span<const std::uint8_t> datagram(data + 6, size - 6);
    const auto answer = CheckAnswer(datagram, flags, limit);
    if (!answer) {
        return 0;
    }
    Require(datagram.size() == kReplyDatagramSize);
    Require(std::memcmp(datagram.data(), "REPLY", 5) == 0);
    Require(((datagram[5] << 8) | datagram[6]) <= 256);
    Require(answer->kind == datagram[7]);
    Require((answer->kind == 0x80 && (flags & 1) != 0) || (answer->kind == 0x81 && (flags & 2) != 0));
    Require(answer->value == ((datagram[8] << 8) | datagram[9]));
    if ((flags & 0x0C) == 0x04) {
        Require(answer->value <= limit);
    } else if ((flags & 0x0C) == 0x08) {
        Require(answer->value >= limit);
    }
    return 0;
}
