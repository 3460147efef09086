#pragma once
// What a byte is in CP932 text (the Shift-JIS code page every text in memory uses). A
// character is one byte, or two: a lead byte followed by a trail byte. Every layer above asks
// here; the record layer, which uses nothing, keeps its own copy (record/japanese_text.h), and
// a test holds the two equal over all 256 byte values.

#include <cstddef>
#include <string_view>

namespace n640 {

// Lead byte of a two-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Second byte of a two-byte character: 0x40-0xFC except 0x7F.
constexpr bool IsCp932TrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Half-width katakana and its punctuation, single-byte characters: 0xA1-0xDF.
constexpr bool IsCp932HalfWidthKana(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xDF;
}

// Size in bytes of the character that starts at `pos` (pos < text.size()): 2 for a lead byte
// followed by a trail byte, 1 for anything else (a lead byte at the end or before a byte that
// cannot follow it stands alone).
constexpr std::size_t Cp932CharSize(std::string_view text, std::size_t pos) {
    return pos + 1 < text.size() && IsCp932LeadByte(static_cast<unsigned char>(text[pos])) &&
                   IsCp932TrailByte(static_cast<unsigned char>(text[pos + 1]))
               ? 2
               : 1;
}

}  // namespace n640
