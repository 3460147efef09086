#pragma once
// Conversion between CP932 (the Shift-JIS code page every text in memory uses) and UTF-8
// (what the screen, the terminal and source files use), through iconv's "CP932" converter.
//
// Two directions, two policies:
//
// - Display (CP932 -> UTF-8) never fails and never changes the stored bytes: it returns a
//   new UTF-8 string and leaves its input alone. Each invalid or unmapped piece becomes
//   one U+FFFD and conversion goes on:
//     * a lead byte (0x81-0x9F, 0xE0-0xFC) followed by a byte of the trail range
//       (0x40-0x7E, 0x80-0xFC) that together map to nothing (for example 0x81 0xAD)
//       -> one U+FFFD for the two bytes;
//     * a lead byte followed by a byte outside the trail range (for example 0x81 0x20)
//       -> one U+FFFD for the lead byte alone; the next byte is converted on its own;
//     * a lead byte that is the last byte of the input -> one U+FFFD;
//     * a single byte that is neither a character nor a lead byte (0x80, 0xA0, 0xFD-0xFF)
//       -> one U+FFFD.
//   0x5C stays the backslash and 0x7E the tilde; the user-defined area 0xF040-0xF9FC maps
//   to the private use area U+E000-U+E757.
//
// - Typed text (UTF-8 -> CP932) drops what CP932 cannot hold and never puts a substitute
//   in its place:
//     * a well-formed UTF-8 character without a CP932 code (for example U+00E9 or an
//       emoji) is dropped whole;
//     * a byte that does not start a well-formed UTF-8 sequence (stray continuation
//       byte, truncated sequence, overlong form, surrogate) is dropped on its own;
//     * everything else is converted; conversion goes on after a drop.
//   The number of dropped pieces is reported when the caller asks for it.
//
// A few CP932 codes are duplicates (0x8790 reads as U+2252 and U+2252 is written as 0x81E0;
// 0xED40 reads as U+7E8A, written as 0xFA5C). A stored value must therefore never make a
// round trip through UTF-8; only text the user has edited goes from UTF-8 to CP932.
//
// All functions are thread-safe (each thread keeps its own converters). They throw
// std::runtime_error only when the system offers no CP932 converter at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace n640 {

// CP932 bytes -> UTF-8 for display. Never fails; see the rules above for bad input.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 typed by a user -> CP932 bytes, dropping what CP932 cannot hold. When `dropped` is
// not null it receives the number of dropped characters plus dropped invalid bytes.
std::string Utf8ToCp932(std::string_view utf8, std::size_t* dropped = nullptr);

// UTF-8 -> CP932 only when every character has a CP932 code and the input is well-formed
// UTF-8; std::nullopt otherwise. For fixed texts that must arrive unchanged.
std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8);

}  // namespace n640
