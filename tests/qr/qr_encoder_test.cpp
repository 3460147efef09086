// The encoder's own choices: segmentation, stream length, version, requested-version rules,
// failures, and the format and version information it writes.

#include "qr/qr_encoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace n640::testing {
namespace {

using qr::kAlphanumeric;
using qr::kByte;
using qr::kKanji;
using qr::kNumeric;

// "グローバルＩＰアドレスが取得できません" in Shift-JIS: 19 kanji-mode characters.
const std::string kNoAddressMessage =
    "\x83\x4f\x83\x8d\x81\x5b\x83\x6f\x83\x8b\x82\x68\x82\x6f\x83\x41\x83\x68\x83\x8c\x83\x58"
    "\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// "漢字テスト" and "漢字テス" in Shift-JIS.
const std::string kFiveKanji = "\x8a\xbf\x8e\x9a\x83\x65\x83\x58\x83\x67";
// Four characters of two bytes each.
const std::string kFourKanji = kFiveKanji.substr(0, 8);

std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

struct ExpectedSegment {
    qr::SegmentMode mode;
    // In bytes, not characters, so 19 kanji count as 38.
    int length;
    bool operator==(const ExpectedSegment&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpectedSegment. Without it a failure would show raw bytes.
void PrintTo(const ExpectedSegment& s, std::ostream* os) {
    *os << "{mode " << int(s.mode) << ", " << s.length << " bytes}";
}

class QrEncoderTest : public ::testing::Test {
protected:
    // The defaults are level M, automatic version and automatic mask. The size is passed
    // explicitly, so zero bytes inside a text count as data; an empty text passes 0, which means
    // counting up to the NUL.
    bool Encode(const std::string& text, int level = 1, int version = 0, bool allowLarger = true,
                int mask = -1) {
        return encoder_->Encode(level, version, allowLarger, mask, text.data(),
                                static_cast<int>(text.size()));
    }

    // Describes the most recent Encode call, so it must be read before the next one.
    std::vector<ExpectedSegment> Segments() const {
        std::vector<ExpectedSegment> segments;
        for (int i = 0; i < encoder_->SegmentCount(); ++i) {
            segments.push_back({encoder_->SegmentAt(i).mode, encoder_->SegmentAt(i).length});
        }
        return segments;
    }

    // Shared by the calls within a test, which lets a test check that a later call replaces or
    // clears an earlier result.
    std::unique_ptr<QrEncoder> encoder_ = std::make_unique<QrEncoder>();
};

struct SegmentCase {
    const char* name;
    std::string text;
    std::vector<ExpectedSegment> segments;
    // Mode indicator, count field and data of each segment, without terminator or padding.
    int bits;
    int version;  // at level M
};

TEST_F(QrEncoderTest, SegmentsStreamLengthAndVersion) {
    // Each segment costs a 4-bit mode and a count field, so short runs are cheaper when merged.
    // "ab12cd" takes 4 + 8 + 48 = 60 bits as one byte segment, but 28 + 21 + 28 = 77 as three.
    // With nine digits in the middle the split wins: 36 + 44 + 36 = 116 against 132. The order of
    // the joins matters too, which is why expected segments are listed and not just the total.
    const SegmentCase cases[] = {
        {"ten digits: one numeric segment", "0123456789", {{kNumeric, 10}}, 48, 1},
        {"19 kanji: 4 + 8 + 19 x 13 bits; version 2-M holds only 28 codewords",
         kNoAddressMessage,
         {{kKanji, 38}},
         259,
         3},
        {"lone lead byte at the end is a byte",
         kFiveKanji + "\x82",
         {{kKanji, 10}, {kByte, 1}},
         97,
         1},
        {"lead byte before a control byte is a byte",
         "\x82\x1f"
         "A",
         {{kByte, 3}},
         36,
         1},
        {"ABC- and 123 become one alphanumeric segment", "ABC-123", {{kAlphanumeric, 7}}, 52, 1},
        {"alphanumeric and numeric runs join up", "AB12CD34", {{kAlphanumeric, 8}}, 57, 1},
        {"a short alphanumeric run joins the byte before",
         "aA123456",
         {{kByte, 2}, {kNumeric, 6}},
         62,
         1},
        {"a short alphanumeric run joins the byte after",
         "123456Aa",
         {{kNumeric, 6}, {kByte, 2}},
         62,
         1},
        {"both joins in one text", "aA123456Aa", {{kByte, 2}, {kNumeric, 6}, {kByte, 2}}, 90, 1},
        {"byte, numeric, byte become one byte segment", "ab12cd", {{kByte, 6}}, 60, 1},
        {"long numeric run stays between bytes",
         "abc123456789xyz",
         {{kByte, 3}, {kNumeric, 9}, {kByte, 3}},
         116,
         1},
        {"kanji and a digit merge with bytes on both sides",
         "a" + kFourKanji + "1b",
         {{kByte, 11}},
         100,
         1},
        {"URL: scheme and path bytes, address alphanumeric",
         "http://203.0.113.77:10080/mobile/index.html",
         {{kByte, 4}, {kAlphanumeric, 22}, {kByte, 17}},
         326,
         3},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Encode(c.text));
        // Segments are compared before the bit count, so a failure shows whether the split or the
        // count lengths are wrong.
        EXPECT_EQ(Segments(), c.segments);
        EXPECT_EQ(encoder_->StreamBits(), c.bits);
        EXPECT_EQ(encoder_->version, c.version);
        // Version 1 is 21 modules wide and each further version adds 4, so version 3 is 29.
        EXPECT_EQ(encoder_->symbolSize, 4 * c.version + 17);
    }
}

// Count fields grow with the version group: numeric 10/12/14 bits, kanji 8/10/12 bits.
TEST_F(QrEncoderTest, CountLengthsFollowTheVersionGroup) {
    // Only the count field changes between rows of the same text: ten digits are 4 + 10 + 34 = 48
    // bits in the first group, then 50 and 52. The 19 kanji take 247 data bits, giving 4 + 10 +
    // 247 = 261 and then 263.
    const struct {
        const char* name;
        std::string text;
        int version;
        int bits;
    } cases[] = {
        {"digits, versions 1-9", "0123456789", 9, 48},
        {"digits, versions 10-26", "0123456789", 10, 50},
        {"digits, versions 27-40", "0123456789", 27, 52},
        {"kanji, versions 10-26", kNoAddressMessage, 26, 261},
        {"kanji, versions 27-40", kNoAddressMessage, 40, 263},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With larger versions refused, the requested version decides the group even though the
        // text would fit a smaller one.
        ASSERT_TRUE(Encode(c.text, 1, c.version, false));
        EXPECT_EQ(encoder_->version, c.version);
        EXPECT_EQ(encoder_->StreamBits(), c.bits);
    }
}

TEST_F(QrEncoderTest, RequestedVersion) {
    const std::string bytes300 = Repeat("abcdefghij", 30);  // 2,420 bits: 13-M, past group 1
    // The kanji message needs 259 bits and 2-M holds 28 x 8 = 224, so a request for version 2
    // either moves up to 3 or fails. The 300 bytes also outgrow the 8-bit count field of versions
    // 1-9, so moving up from version 9 means working the stream out again with a 16-bit count.
    const struct {
        const char* name;
        std::string text;
        int version;
        bool allowLarger;
        bool ok;
        // 0 marks a failure, which must leave both version and symbol size at 0.
        int used;
    } cases[] = {
        {"larger than needed is used as requested", "0123456789", 5, false, true, 5},
        {"exactly what is needed", kNoAddressMessage, 3, false, true, 3},
        {"too small, larger allowed", kNoAddressMessage, 2, true, true, 3},
        {"too small, larger not allowed", kNoAddressMessage, 2, false, false, 0},
        {"needs the next group, larger allowed", bytes300, 9, true, true, 13},
        {"needs the next group, larger not allowed", bytes300, 9, false, false, 0},
        {"group 2 text in a group 3 version", bytes300, 40, false, true, 40},
        {"version 1 requested, version 1 enough", "0123456789", 1, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encode(c.text, 1, c.version, c.allowLarger), c.ok);
        EXPECT_EQ(encoder_->version, c.used);
        EXPECT_EQ(encoder_->symbolSize, c.ok ? 4 * c.used + 17 : 0);
    }
}

// Data capacity of the smallest and the largest version, per the standard's table: a text of
// exactly that many characters fits, one more character does not.
TEST_F(QrEncoderTest, CapacityEdges) {
    // One character of each mode. The kanji is two bytes but counts as one character of capacity.
    const std::string digit = "7", letter = "Q", byte = "q", kanji = "\x88\x9f";
    const struct {
        const char* name;
        std::string unit;
        int level;
        int version;
        int capacity;
    } cases[] = {
        {"numeric 1-L", digit, 0, 1, 41},     {"alphanumeric 1-M", letter, 1, 1, 20},
        {"byte 1-Q", byte, 2, 1, 11},         {"kanji 1-H", kanji, 3, 1, 4},
        {"numeric 40-L", digit, 0, 40, 7089}, {"alphanumeric 40-L", letter, 0, 40, 4296},
        {"byte 40-L", byte, 0, 40, 2953},     {"kanji 40-L", kanji, 0, 40, 1817},
        {"numeric 40-M", digit, 1, 40, 5596}, {"alphanumeric 40-Q", letter, 2, 40, 2420},
        {"byte 40-H", byte, 3, 40, 1273},     {"kanji 40-M", kanji, 1, 40, 1435},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At the edge there may be no room for a whole terminator: 41 digits take 4 + 10 + 137 =
        // 151 of the 152 bits in 1-L, leaving one bit. The encoder has to accept that and not move
        // up a version.
        ASSERT_TRUE(Encode(Repeat(c.unit, c.capacity), c.level));
        EXPECT_EQ(encoder_->version, c.version);
        // One character more overflows: 42 digits need 154 bits. From version 1 the automatic
        // choice goes on to version 2, while after version 40 there is nothing larger.
        const bool fitsNext = Encode(Repeat(c.unit, c.capacity + 1), c.level);
        if (c.version == 40) {
            EXPECT_FALSE(fitsNext);
        } else {
            EXPECT_TRUE(fitsNext);
            EXPECT_EQ(encoder_->version, c.version + 1);
        }
    }
}

TEST_F(QrEncoderTest, Failures) {
    // The values just outside the accepted ranges: level 0 to 3, version 0 to 40 and mask -1 to 7,
    // where 0 and -1 mean automatic. The null case has a positive length, so the pointer must be
    // checked before the text is read.
    const struct {
        const char* name;
        int level;
        int version;
        int mask;
        const char* text;
        int length;
    } cases[] = {
        {"empty NUL-terminated text", 1, 0, -1, "", 0},
        {"empty text, negative length", 1, 0, -1, "", -5},
        {"null text", 1, 0, -1, nullptr, 4},
        {"level below L", -1, 0, -1, "TEXT", 0},
        {"level above H", 4, 0, -1, "TEXT", 0},
        {"negative version", 1, -1, -1, "TEXT", 0},
        {"version 41", 1, 41, -1, "TEXT", 0},
        {"mask below automatic", 1, 0, -2, "TEXT", 0},
        {"mask 8", 1, 0, 8, "TEXT", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Encode("0123456789"));  // a valid result first, which the failure must clear
        // Larger versions are allowed, so these calls fail because of the arguments themselves and
        // not for lack of room.
        EXPECT_FALSE(encoder_->Encode(c.level, c.version, true, c.mask, c.text, c.length));
        EXPECT_EQ(encoder_->symbolSize, 0);
        EXPECT_EQ(encoder_->version, 0);
    }
}

TEST_F(QrEncoderTest, TooLongForVersion40AtTheLevel) {
    // 2331 bytes is the capacity of 40-M, and 784 kanji below that of 40-H. The 100000 digits go
    // far past the largest capacity, 7089, so the length has to be limited before the text can
    // outgrow the encoder's storage.
    EXPECT_FALSE(Encode(Repeat("q", 2331 + 1), 1));
    EXPECT_FALSE(Encode(Repeat("0", 100000), 0));
    EXPECT_FALSE(Encode(Repeat("\x88\x9f", 784 + 1), 3));
    EXPECT_EQ(encoder_->symbolSize, 0);
}

TEST_F(QrEncoderTest, LengthZeroCountsUpToTheNul) {
    // Ten digits, a NUL and three letters make 14 characters, followed by the literal's own
    // terminating NUL.
    const char text[] = "0123456789\0XYZ";
    ASSERT_TRUE(encoder_->Encode(1, 0, true, -1, text, 0));
    // 48 bits is the cost of the ten digits alone, so nothing after the NUL was read.
    EXPECT_EQ(encoder_->StreamBits(), 48);
    ASSERT_TRUE(encoder_->Encode(1, 0, true, -1, text, 14));  // with the NUL and XYZ as data
    EXPECT_GT(encoder_->StreamBits(), 48);
}

TEST_F(QrEncoderTest, FixedMaskIsUsed) {
    // Mask 0 is a real request and must not be taken for automatic, which is -1.
    for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        ASSERT_TRUE(Encode("MASK", 1, 0, true, mask));
        EXPECT_EQ(encoder_->mask, mask);
    }
}

// Format information as the standard lists it, read from both copies in the symbol.
TEST_F(QrEncoderTest, FormatInformationInBothCopies) {
    const struct {
        int level;
        int mask;
        int bits;
    } cases[] = {
        {0, 0, 0x77C4}, {0, 6, 0x6C41}, {1, 0, 0x5412}, {1, 5, 0x40CE},
        {2, 3, 0x3A06}, {2, 7, 0x2BED}, {3, 1, 0x13BE}, {3, 4, 0x0762},
    };
    // Version 1 has no version information, 7 is the first that has it, and 40 is the largest, so
    // the copies are read at very different distances from the far edges.
    for (const auto& c : cases) {
        for (const int version : {1, 7, 40}) {
            SCOPED_TRACE(::testing::Message()
                         << "level " << c.level << " mask " << c.mask << " version " << version);
            ASSERT_TRUE(Encode("FORMAT", c.level, version, false, c.mask));
            // Indexed by column first, then row: modules[x][y].
            const auto& m = encoder_->modules;
            const int n = encoder_->symbolSize;
            int first = 0;
            int second = 0;
            for (int i = 0; i < 15; ++i) {
                // The first copy bends around the upper left finder pattern: down column 8, then
                // left along row 8. Index 6 belongs to the timing pattern in both directions and
                // is skipped, so bit 6 sits at row 7 and bit 9 at column 5.
                const int bit1 = i < 6    ? m[8][i]
                                 : i == 6 ? m[8][7]
                                 : i == 7 ? m[8][8]
                                 : i == 8 ? m[7][8]
                                          : m[14 - i][8];
                // The second copy is split: bits 0 to 7 run left from the right edge along row 8,
                // and bits 8 to 14 run down column 8 to the bottom edge. In a symbol of 21 modules
                // these are columns 20 to 13 and rows 14 to 20.
                const int bit2 = i < 8 ? m[n - 1 - i][8] : m[8][n - 15 + i];
                first |= bit1 << i;
                second |= bit2 << i;
            }
            EXPECT_EQ(first, c.bits);
            EXPECT_EQ(second, c.bits);
            // Sits directly above the lower part of the second copy and is dark whatever the
            // format bits are, so it must not be overwritten by them.
            EXPECT_EQ(m[8][n - 8], 1) << "the dark module";
        }
    }
}

// Version information from version 7 on, in both blocks; values as the standard lists them.
TEST_F(QrEncoderTest, VersionInformationBlocks) {
    const struct {
        int version;
        int bits;
    } cases[] = {{7, 0x07C94}, {8, 0x085BC}, {21, 0x15683}, {40, 0x28C69}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The short text would fit a much smaller symbol; the requested version is used as it
        // stands.
        ASSERT_TRUE(Encode("VERSION", 0, c.version, false));
        const auto& m = encoder_->modules;
        const int n = encoder_->symbolSize;
        int lowerLeft = 0;
        int upperRight = 0;
        for (int bit = 0; bit < 18; ++bit) {
            // Three bits per column over columns 0 to 5, in the three rows above the lower left
            // finder pattern. For version 7, 45 modules wide, these are rows 34 to 36, and bit 17
            // is at column 5, row 36.
            lowerLeft |= m[bit / 3][n - 11 + bit % 3] << bit;
            // The same block with column and row exchanged.
            upperRight |= m[n - 11 + bit % 3][bit / 3] << bit;
        }
        EXPECT_EQ(lowerLeft, c.bits);
        EXPECT_EQ(upperRight, c.bits);
    }
}

TEST_F(QrEncoderTest, CellsBeyondTheSymbolAreLight) {
    // Leaves dark modules far outside the area of the next symbol, so the check fails unless
    // Encode clears the whole grid.
    ASSERT_TRUE(Encode(Repeat("0", 3000), 0));  // a large symbol first
    ASSERT_TRUE(Encode("0123456789"));
    // The loop below has 21 written in, so a different size would make its count meaningless.
    ASSERT_EQ(encoder_->symbolSize, 21);
    int dark = 0;
    for (int x = 0; x < QrEncoder::kMaxSize; ++x) {
        for (int y = 0; y < QrEncoder::kMaxSize; ++y) {
            // Either coordinate outside is enough, which covers the strips to the right and below
            // as well as the corner.
            if (x >= 21 || y >= 21)
                dark += encoder_->modules[x][y];
        }
    }
    EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace n640::testing
