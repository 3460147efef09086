// Japanese text functions: Shift-JIS (code page 932) <-> ISO-2022-JP under byte limits,
// normalising of typed text (full-width to ASCII, half-width katakana to full-width) and
// character tests.
//
// Contract common to every function here:
// - Strings are NUL-terminated byte strings (`char`, read as unsigned bytes). No function reads
//   past the terminating NUL of its source.
// - A limit counts output bytes WITHOUT the terminating NUL; the destination must hold
//   limit + 1 bytes. A negative limit behaves as 0 (only the NUL is written).
// - Functions that take a limit return 0 when the whole source was converted and 1 when the
//   output was cut short. The output is always NUL-terminated and holds only whole characters;
//   ISO-2022-JP output always ends in single-byte mode.
// - Malformed input (a lead byte without a trail byte, an unrecognised escape sequence, a lone
//   byte at the end of two-byte mode) is passed through byte for byte, never rejected.
// - Source and destination must not overlap, except where a function says otherwise.
// - Pure functions: no allocation, no state, safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

// Shift-JIS byte classes. The record layer uses nothing, so it keeps its own copy of the
// classes every other layer takes from platform/cp932_bytes.h; a test holds the two equal over
// all 256 byte values.
// Lead byte of a two-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsSjisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// Second byte of a two-byte character: 0x40-0xFC except 0x7F.
constexpr bool IsSjisTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}
// Half-width katakana (a single-byte character): 0xA1-0xDF.
constexpr bool IsHalfWidthKanaByte(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xDF;
}

// Arithmetic mapping between a Shift-JIS pair and a JIS X 0208 pair, in place. Defined for any
// two bytes (results modulo 256); the JIS range is not checked.
void SjisPairToJis(unsigned char& first, unsigned char& second);
void JisPairToSjis(unsigned char& first, unsigned char& second);

// Shift-JIS -> ISO-2022-JP. Two-byte characters (lead byte + trail byte) go out in ESC $ B mode,
// everything else (ASCII, control bytes, half-width katakana 0xA1-0xDF, a lead byte without a
// trail byte and the byte after it) goes out unchanged in ESC ( B mode. Three bytes of the limit
// stay reserved for the closing ESC ( B, so a limit of 3 or less gives "" and 1 whatever the
// source. The record writer uses 70 (names) and 130 (subjects, sender name).
int SjisToJis(const char* source, int limit, char* destination);

// ISO-2022-JP -> Shift-JIS. Accepts ESC $ B and ESC $ @ (two-byte mode) and ESC ( B, ESC ( J,
// ESC ( H (single-byte mode); these write nothing. Any other escape sequence is copied (ESC plus
// up to two following bytes). In two-byte mode each pair is converted by JisPairToSjis without a
// range check; a lone last byte is copied. The record reader uses 20 (entry names) and 40.
int JisToSjis(const char* source, int limit, char* destination);

// Converts one character at source to single-byte text at destination.
// A full-width letter, digit or one of the 33 full-width symbols with an ASCII counterpart becomes
// that ASCII byte (consumed 2, produced 1). Another two-byte character (a lead byte followed by
// any byte but the NUL) is copied (2, 2). Anything else, including a lead byte right before the
// NUL, copies one byte (1, 1). source must not point at the terminating NUL; destination needs
// two bytes and may equal source.
void ToHalfWidthChar(const char* source, char* destination, int& consumed, int& produced);

// Makes single-byte text: full-width letters, digits and symbols become ASCII; every other
// two-byte character, every half-width katakana byte and a lone lead byte at the end are dropped.
// destination needs strlen(source) + 1 bytes; the result is never longer than the source.
// destination may equal source (conversion in place).
void ToSingleByteText(const char* source, char* destination);

// Converts one character at source towards full-width katakana. A half-width katakana becomes
// its full-width counterpart (consumed 1, produced 2); a two-byte character is copied (2, 2);
// a lead byte right before the NUL or any other byte is copied (1, 1). When the written
// character is a full-width katakana (lead byte 0x83) and the next source byte is a half-width
// voiced mark that combines with it, the mark is merged (consumed + 1): カﾞ -> ガ, ﾊﾟ -> パ.
// source must not point at the terminating NUL; destination needs 2 bytes.
void ToFullWidthKanaChar(const char* source, char* destination, int& consumed, int& produced);

// Half-width katakana to full-width, voiced marks merged, under a byte limit (devices 20,
// mail subject and sender name 40). Returns 0 or 1 (cut short) as described above.
int ToFullWidthKana(const char* source, int limit, char* destination);

// True when position holds a lead byte, isLastByte is false, and position[1] is a trail byte.
// position[1] is read only when isLastByte is false.
bool IsDoubleByteAt(const char* position, bool isLastByte);

// With isDoubleByte: true when the two bytes at position are the ideographic space 0x81 0x40.
// Without: true for space, tab, line feed, vertical tab, form feed, carriage return.
bool IsSpaceChar(const char* position, bool isDoubleByte);

// Convenience forms over std::string for callers that hold text in strings (the record codec,
// the application). They convert text up to its first NUL byte and behave exactly like the
// functions above with the same limit.
std::string SjisToJisString(std::string_view sjis, int limit);
std::string JisToSjisString(std::string_view jis, int limit);
