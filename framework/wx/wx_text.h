#pragma once
// The one place where the program's text (CP932 bytes) meets the toolkit's Unicode strings.
// Positions are converted too: the program counts bytes, the widgets count characters.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace n640 {

// CP932 bytes -> toolkit string for display. Never fails: each invalid piece becomes one
// U+FFFD (rules in platform/text_encoding.h). The stored bytes are never rebuilt from this.
wxString SjisToWx(std::string_view cp932);

// As SjisToWx, with the line breaks "\r\n" turned into the widgets' "\n".
wxString SjisToDisplay(std::string_view cp932);

// Text the user typed -> CP932 bytes; characters CP932 cannot hold are dropped.
std::string WxToSjis(const wxString& text);

// Number of characters in the first `byteOffset` bytes of `cp932`, counted the way
// SjisToWx splits them (a lead byte with a trail byte is one character; anything else is
// one character per byte). An offset inside a two-byte character counts that character;
// an offset past the end is taken as the end.
std::size_t SjisCharsBefore(std::string_view cp932, std::size_t byteOffset);

// Byte offset of the character with index `chars` in `cp932` (the end when past the end).
std::size_t SjisByteOffsetOfChar(std::string_view cp932, std::size_t chars);

}  // namespace n640
