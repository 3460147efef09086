#pragma once
// Small CP932 helpers the framework needs for list searches and text limits. Characters are
// one byte, or two when the first is a lead byte (0x81-0x9F, 0xE0-0xFC); only ASCII letters
// have a case.

#include <cstddef>
#include <string_view>

namespace n640::detail {

constexpr bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Size in bytes of the character starting at `pos` (1 or 2; 1 for a lead byte at the end).
std::size_t SjisCharSize(std::string_view text, std::size_t pos);

// The largest character boundary not beyond `limit` bytes.
std::size_t SjisCutPoint(std::string_view text, std::size_t limit);

// The character boundary at or before `pos` (a position inside a two-byte character moves to
// its start).
std::size_t SjisBoundaryAtOrBefore(std::string_view text, std::size_t pos);

// Whether `text` begins with `prefix`, ASCII letters without case, two-byte characters exact.
bool SjisStartsWithNoCase(std::string_view text, std::string_view prefix);
bool SjisEqualsNoCase(std::string_view a, std::string_view b);
// Order for sorted lists: byte order with ASCII letters folded to lower case; <0, 0, >0.
int SjisCompareNoCase(std::string_view a, std::string_view b);

}  // namespace n640::detail
