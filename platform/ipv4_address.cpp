/*
 * Converts IPv4 addresses between host-order numbers and dotted text, working from the most
 * significant octet down.
 */
#include "platform/ipv4_address.h"

namespace n640 {

std::string FormatIpv4(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string((address >> shift) & 0xFF);
        if (shift > 0) {
            text += '.';
        }
    }
    return text;
}

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
    std::uint32_t address = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        std::uint32_t value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            // Always decimal, even with leading zeros: "010" is 10.
            value = value * 10 + static_cast<std::uint32_t>(text[digits] - '0');
            // Stopping at the fourth digit keeps value at 999 or less, so it cannot overflow.
            if (++digits > 3) {
                return std::nullopt;
            }
        }
        if (digits == 0 || value > 255) {
            return std::nullopt;
        }
        text.remove_prefix(digits);
        // Earlier octets move up: after "192.168" the address is 0xC0A8.
        address = (address << 8) | value;
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
}

}  // namespace n640
