/*
 * Checks the conversion between CP932 byte strings and toolkit strings, and the two mappings
 * between byte offsets and character counts. The offset cases tie these together: the prefix cut
 * at a character count must convert to exactly that many toolkit characters.
 */
#include "framework/wx/wx_text.h"

#include <gtest/gtest.h>

#include <string>

namespace n640 {
namespace {

const wxString kReplacement(wxUniChar(0xFFFD));

TEST(WxTextTest, ConvertsBetweenCp932AndToolkitStrings) {
    // "あい" in CP932; 0x5C stays the backslash; a lone lead byte becomes U+FFFD.
    EXPECT_EQ(SjisToWx("\x82\xA0\x82\xA2"), wxString::FromUTF8("あい"));
    EXPECT_EQ(SjisToWx("a\\b"), "a\\b");
    EXPECT_EQ(SjisToWx("x\x82"), "x" + kReplacement);
    EXPECT_EQ(WxToSjis(wxString::FromUTF8("設定")), "\x90\xDD\x92\xE8");
    EXPECT_EQ(WxToSjis(wxString::FromUTF8("a\xC3\xA9"
                                          "b")),
              "ab");  // é has no CP932 code
}

TEST(WxTextTest, MapsByteOffsetsToCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t bytes;
        std::size_t chars;
    };
    // An offset inside a double-byte character counts that character in full, so 1 and 2 bytes
    // into \x82\xA0 both give 1. A lead byte without a valid trail byte counts as one character,
    // as the replacement character does in the display.
    const Case cases[] = {
        {"ascii", "abc", 2, 2},
        {"after a double-byte character",
         "\x82\xA0"
         "a",
         2, 1},
        {"inside a double-byte character",
         "\x82\xA0"
         "a",
         1, 1},
        {"past the end",
         "\x82\xA0"
         "a",
         9, 2},
        {"half-width kana is one byte", "\xB1\xB2", 1, 1},
        {"lead byte before a non-trail byte", "\x81 a", 2, 2},
        {"lone lead byte at the end", "a\x82", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SjisCharsBefore(c.text, c.bytes), c.chars);
        // The character count also agrees with what the display conversion produces.
        EXPECT_EQ(SjisToWx(c.text.substr(0, SjisByteOffsetOfChar(c.text, c.chars))).length(),
                  c.chars);
    }
}

TEST(WxTextTest, MapsCharactersToByteOffsets) {
    const std::string text =
        "a\x82\xA0"
        "b";
    EXPECT_EQ(SjisByteOffsetOfChar(text, 0), 0u);
    EXPECT_EQ(SjisByteOffsetOfChar(text, 1), 1u);
    EXPECT_EQ(SjisByteOffsetOfChar(text, 2), 3u);
    EXPECT_EQ(SjisByteOffsetOfChar(text, 3), 4u);
    // Index 7 lies past the three characters, so the result stops at the text's length of 1 + 2 +
    // 1 = 4 bytes.
    EXPECT_EQ(SjisByteOffsetOfChar(text, 7), 4u);
}

}  // namespace
}  // namespace n640
