// Symbols from the encoder, read back by real decoders: the decoded bytes must equal the input.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qr/qr_encoder.h"
#include "tests/qr/qr_readers.h"

namespace n640::testing {
namespace {

// Indexed by the level number passed to Encode, and spelled as the zxing reader reports it.
const char* const kLevelName[4] = {"L", "M", "Q", "H"};

// "グローバルＩＰアドレスが取得できません" in Shift-JIS: 19 kanji-mode characters.
const std::string kNoAddressMessage =
    "\x83\x4f\x83\x8d\x81\x5b\x83\x6f\x83\x8b\x82\x68\x82\x6f\x83\x41\x83\x68\x83\x8c\x83\x58"
    "\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// "漢字テスト" in Shift-JIS.
const std::string kKanjiTest = "\x8a\xbf\x8e\x9a\x83\x65\x83\x58\x83\x67";

// `count` is in units, not bytes: a two-byte kanji repeated 1817 times makes 3634 bytes.
std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

std::string Digits(int count) {
    std::string text;
    // Stepping by 7 gives 0741852963 and repeats, so each run of ten holds every digit once.
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + (i * 7) % 10);
    return text;
}

struct DecodeCase {
    const char* name;
    std::string text;
    int level;
    int version;  // requested, 0 = automatic
    int mask;     // requested, -1 = automatic
    bool ascii;   // also read with zbarimg
};

std::vector<DecodeCase> DecodeCases() {
    // The full version 40 cases sit exactly at the level L capacity: 26 x 113 + 15 = 2953 bytes,
    // 7089 digits and 1817 kanji. Repeating a digit and a blank 2148 times changes mode at every
    // character, so the first split is as fine as it can be before segments are merged.
    return {
        {"digits", "0123456789", 1, 0, -1, true},
        {"digits at L", Digits(41), 0, 0, -1, true},
        {"alphanumeric", "HELLO WORLD $%*+-./:", 2, 0, -1, true},
        {"access URL", "http://203.0.113.77:10080/mobile/index.html", 1, 0, -1, true},
        {"upper-case URL", "HTTP://198.51.100.7:8080/N640/", 1, 0, -1, true},
        {"no-address message", kNoAddressMessage, 1, 0, -1, false},
        {"kanji, lone lead byte at the end", kKanjiTest + "\x82", 1, 0, -1, false},
        {"kanji with leads E0 and EA", "\xe0\x40\xea\xa4\x9f\xfc", 3, 0, -1, false},
        {"high bytes that are no kanji", "\xa0\xb1\xc2\xdf\xfd\xfe\xff\x80", 1, 0, -1, false},
        {"first pass, both absorptions", "aA123456Aa", 1, 0, -1, true},
        {"first pass, alphanumeric run", "AB12CD34", 1, 0, -1, true},
        {"second pass, into one byte segment", "ab12cd", 1, 0, -1, true},
        {"second pass, stays three segments", "abc123456789xyz", 1, 0, -1, true},
        {"second pass, bytes on both sides", "a" + kKanjiTest.substr(0, 8) + "1b", 1, 0, -1, false},
        {"mixed kanji, digits and URL", kNoAddressMessage + " 0120-123-456 http://a.example/", 2, 0,
         -1, false},
        {"version 10 requested", "VERSION TEN", 1, 10, -1, true},
        {"version 27 requested", "0123456789", 0, 27, -1, true},
        {"version 40, level H", Digits(300) + "ABCDEF", 3, 40, -1, true},
        {"version 40 full of digits", Digits(7089), 0, 0, -1, true},
        {"version 40 full of bytes", Repeat("abcdefghijklmnopqrstuvwxyz", 113) + "abcdefghijklmno",
         0, 0, -1, true},
        {"version 40 full of kanji", Repeat("\x88\x9f", 1817), 0, 0, -1, false},
        {"4,296 single-character segments", Repeat("1 ", 2148), 0, 0, -1, true},
        {"mask 0", "MASK TEST 0123", 1, 2, 0, true},
        {"mask 3", "MASK TEST 0123", 1, 2, 3, true},
        {"mask 5", "MASK TEST 0123", 1, 2, 5, true},
        {"mask 7", "MASK TEST 0123", 1, 2, 7, true},
    };
}

class QrDecodeTest : public ::testing::Test {
protected:
    // One encoder serves all cases of a test, so state left over from a larger symbol would spoil
    // the next, smaller one.
    std::unique_ptr<QrEncoder> encoder_ = std::make_unique<QrEncoder>();
};

TEST_F(QrDecodeTest, ZxingReadsBackEveryText) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        // Larger versions are allowed, so a requested version is only a lower limit here. The
        // length is passed because a text may hold arbitrary bytes.
        ASSERT_TRUE(encoder_->Encode(c.level, c.version, true, c.mask, c.text.data(),
                                     static_cast<int>(c.text.size())));
        const auto reading = ReadWithZxing(*encoder_);
        // Stops the test here, since the reading is dereferenced below.
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->bytes, c.text);
        EXPECT_EQ(reading->level, kLevelName[c.level]);
    }
}

TEST_F(QrDecodeTest, ZbarReadsBackAsciiTexts) {
    if (!ZbarimgPath())
        GTEST_SKIP() << "zbarimg was not found when the tests were configured";
    for (const DecodeCase& c : DecodeCases()) {
        // Texts with bytes above 0x7F are checked through zxing only.
        if (!c.ascii)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(encoder_->Encode(c.level, c.version, true, c.mask, c.text.data(),
                                     static_cast<int>(c.text.size())));
        EXPECT_EQ(ReadWithZbar(*encoder_), c.text);
    }
}

// Every version at every level, filled with data, with each mask in turn: the block structure,
// alignment patterns, version information and format information all have to be right.
TEST_F(QrDecodeTest, EveryVersionAndLevelDecodes) {
    // The fixed seed gives the same texts in each run, so a failing version can be reproduced.
    std::mt19937 random(18004);
    for (int version = 1; version <= 40; ++version) {
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(::testing::Message() << "version " << version << "-" << kLevelName[level]);
            // Lower-case letters are one byte segment; its header takes at most 3 codewords.
            std::string text(qr::DataCodewords(version, level) - 3, 'a');
            for (char& c : text) c = static_cast<char>('a' + random() % 26);
            // The four levels of a version use four neighbouring masks, and the next version
            // shifts them by one: version 1 uses 1 to 4, version 2 uses 2 to 5. Over eight
            // versions each level meets all eight masks.
            const int mask = (version + level) % 8;
            // Larger versions are not allowed, so a text that does not fit fails here instead of
            // testing another version. Length 0 makes the encoder count up to the NUL, which works
            // because the text is only letters.
            ASSERT_TRUE(encoder_->Encode(level, version, false, mask, text.c_str(), 0));
            ASSERT_EQ(encoder_->version, version);
            const auto reading = ReadWithZxing(*encoder_);
            ASSERT_TRUE(reading.has_value());
            EXPECT_EQ(reading->bytes, text);
            EXPECT_EQ(reading->level, kLevelName[level]);
        }
    }
}

TEST_F(QrDecodeTest, ZbarReadsSmallAndLargeVersions) {
    if (!ZbarimgPath())
        GTEST_SKIP() << "zbarimg was not found when the tests were configured";
    // Includes 6 and 7, on either side of the first version that carries version information, and
    // both ends of the range.
    for (const int version : {1, 6, 7, 14, 27, 40}) {
        for (int level = 0; level < 4; ++level) {
            // Capitals, digits and blanks only, so one alphanumeric segment is enough. The
            // tightest case, "ZBAR V1 H", takes 4 + 9 + 50 = 63 bits of the 72 that version 1-H
            // holds.
            const std::string text = "ZBAR V" + std::to_string(version) + " " + kLevelName[level];
            SCOPED_TRACE(text);
            ASSERT_TRUE(encoder_->Encode(level, version, false, -1, text.c_str(), 0));
            EXPECT_EQ(ReadWithZbar(*encoder_), text);
        }
    }
}

}  // namespace
}  // namespace n640::testing
