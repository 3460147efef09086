// The CP932 byte classes: the edges of each range, the size of a character at a position, and
// the record layer's own copy of the classes, byte for byte.
#include "platform/cp932_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "record/japanese_text.h"

namespace n640 {
namespace {

// Tests the bytes on both sides of each edge. Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC, trail
// bytes 0x40 to 0xFC without 0x7F, and half-width katakana 0xA1 to 0xDF, which are trail bytes
// too.
TEST(Cp932BytesTest, EdgesOfEveryClass) {
    struct Case {
        const char* name;
        unsigned char byte;
        bool lead;
        bool trail;
        bool halfWidthKana;
    };
    const std::vector<Case> cases = {
        {"0x00", 0x00, false, false, false}, {"0x3F", 0x3F, false, false, false},
        {"0x40", 0x40, false, true, false},  {"0x7E", 0x7E, false, true, false},
        {"0x7F", 0x7F, false, false, false}, {"0x80", 0x80, false, true, false},
        {"0x81", 0x81, true, true, false},   {"0x9F", 0x9F, true, true, false},
        {"0xA0", 0xA0, false, true, false},  {"0xA1", 0xA1, false, true, true},
        {"0xDF", 0xDF, false, true, true},   {"0xE0", 0xE0, true, true, false},
        {"0xFC", 0xFC, true, true, false},   {"0xFD", 0xFD, false, false, false},
        {"0xFF", 0xFF, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCp932LeadByte(c.byte), c.lead);
        EXPECT_EQ(IsCp932TrailByte(c.byte), c.trail);
        EXPECT_EQ(IsCp932HalfWidthKana(c.byte), c.halfWidthKana);
    }
}

// The size is 2 only for a lead byte followed by a trail byte. A lead byte that ends the text or
// precedes 0x7F counts as 1, so a reader steps over it alone. 0xB1 before 0x40 is also 1, as
// katakana bytes never lead.
TEST(Cp932BytesTest, CharacterSizeAtAPosition) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t pos;
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {"ASCII", "ab", 0, 1},
        {"two-byte character (0x82 0xA0)", "\x82\xA0", 0, 2},
        {"lead byte at the end", "a\x82", 1, 1},
        {"lead byte before a byte that is no trail byte", "\x82\x7F", 0, 1},
        {"lead byte before a blank", "\x81 ", 0, 1},
        {"half-width katakana before a trail byte", "\xB1\x40", 0, 1},
        {"second character of a pair read as a start", "\x82\xA0\x82\xA2", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp932CharSize(c.text, c.pos), c.size);
    }
}

TEST(Cp932BytesTest, TheRecordLayersCopyAgreesOnEveryByte) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        SCOPED_TRACE(value);
        // The two layers each have their own functions, so a change to one range must be made in
        // both.
        EXPECT_EQ(IsSjisLeadByte(byte), IsCp932LeadByte(byte));
        EXPECT_EQ(IsSjisTrailByte(byte), IsCp932TrailByte(byte));
        EXPECT_EQ(IsHalfWidthKanaByte(byte), IsCp932HalfWidthKana(byte));
    }
}

}  // namespace
}  // namespace n640
