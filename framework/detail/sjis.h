#pragma once
// Small CP932 helpers the framework needs for list searches and text limits. Characters are
// one byte, or two when the first is a lead byte (n640::IsCp932LeadByte); only ASCII letters
// have a case.

#include <cstddef>
#include <string_view>

#include "platform/cp932_bytes.h"

namespace n640::detail {

// Size in bytes of the character starting at `pos` (1 or 2; 1 for a lead byte at the end, 2
// for a lead byte before any other byte: a text limit never splits the pair).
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
