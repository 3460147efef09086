// Byte-level behaviour of the text functions that iconv does not define: limits, truncation on
// whole characters, malformed input passed through, the accepted escape sequences, and the
// normalising of typed text.
#include "record/japanese_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/record/iconv_reference.h"

namespace {

// The first two sequences switch to two-byte characters, the third back to single bytes. Expected
// outputs are built from them, so a missing or surplus switch shows up as a mismatch.
const std::string kToJis = "\x1b$B";
const std::string kToJisOld = "\x1b$@";
const std::string kToAscii = "\x1b(B";
const std::string kHiraganaA = "\x82\xa0";     // あ in Shift-JIS
const std::string kHiraganaAJis = "\x24\x22";  // あ in JIS X 0208
// Its JIS X 0208 pair is 0x30 0x21, which the truncation cases repeat.
const std::string kKanjiSjis = "\x88\x9f";     // 亜
const std::string kIdeographicSpace = "\x81\x40";

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// limit counts output bytes without the terminating NUL. A result of 0 means the whole source was
// converted and 1 that it was cut; SjisToJis also returns 1 for an empty source when the limit is
// below 4.
struct LimitedCase {
    const char* name;
    std::string source;
    int limit;
    int result;
    std::string expected;
};

// SjisToJis keeps three bytes of the limit free for a closing escape, even in plain ASCII: limit 4
// leaves room for one letter, and limit 3 for nothing. One kanji needs 3 + 2 + 3 = 8 bytes, so
// limit 7 yields an empty string instead of an escape with nothing behind it.
TEST(SjisToJisTest, ConvertsUnderLimit) {
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x82"
    // and "0" written as one literal would read as \x820. Malformed pairs and bytes that cannot
    // lead a pair are copied as single bytes, after a switch back if two-byte mode was on.
    const std::vector<LimitedCase> cases = {
        {"ascii", "ABC", 70, 0, "ABC"},
        {"one kanji", kHiraganaA, 70, 0, kToJis + kHiraganaAJis + kToAscii},
        {"kanji between ascii", "a" + kHiraganaA + "b", 70, 0,
         "a" + kToJis + kHiraganaAJis + kToAscii + "b"},
        {"limit 3 gives empty", "ABC", 3, 1, ""},
        {"limit 3 empty source", "", 3, 1, ""},
        {"limit 0", "A", 0, 1, ""},
        {"negative limit", "A", -5, 1, ""},
        {"limit 4 empty source", "", 4, 0, ""},
        {"limit 4 one ascii", "A", 4, 0, "A"},
        {"limit 4 two ascii cut", "AB", 4, 1, "A"},
        // 3 reserved + 3 escape + 64 bytes of 32 kanji = 70, then the closing escape.
        {"40 kanji cut at 32", Repeat(kKanjiSjis, 40), 70, 1,
         kToJis + Repeat("\x30\x21", 32) + kToAscii},
        {"kanji then ascii that no longer fits", Repeat(kKanjiSjis, 32) + "x", 70, 1,
         kToJis + Repeat("\x30\x21", 32) + kToAscii},
        {"limit 7 leaves no room for a kanji", kHiraganaA, 7, 1, ""},
        {"exact fit of one kanji", kHiraganaA, 8, 0, kToJis + kHiraganaAJis + kToAscii},
        {"consecutive kanji share one escape", kHiraganaA + kHiraganaA, 70, 0,
         kToJis + kHiraganaAJis + kHiraganaAJis + kToAscii},
        {"half-width katakana pass as 8-bit bytes", "\xb1\xb2", 70, 0, "\xb1\xb2"},
        {"half-width after kanji leaves two-byte mode", kHiraganaA + "\xb1", 70, 0,
         kToJis + kHiraganaAJis + kToAscii + "\xb1"},
        {"lead byte before a non-trail byte passes unchanged",
         "\x82"
         "0",
         70, 0,
         "\x82"
         "0"},
        {"lead byte before 0x7F passes unchanged", "\x82\x7f", 70, 0, "\x82\x7f"},
        {"lone lead byte at the end", "a\x82", 70, 0, "a\x82"},
        {"malformed pair after kanji switches back",
         kHiraganaA + "\x82"
                      "0",
         70, 0,
         kToJis + kHiraganaAJis + kToAscii +
             "\x82"
             "0"},
        {"bytes that are never lead bytes", "\x80\xa0\xfd\xfe\xff", 70, 0, "\x80\xa0\xfd\xfe\xff"},
        {"control characters", "\t\r\n", 70, 0, "\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [result, output] = RunLimited(SjisToJis, c.source, c.limit);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(output, c.expected);
        // With a negative limit the output must still be an empty string, hence the floor of 0.
        EXPECT_LE(static_cast<int>(output.size()), std::max(c.limit, 0));
    }
}

// Uncut, this source converts to 29 bytes, so the limits 4 to 40 place the cut in the ASCII, in
// the kana run and around the second switch, and finally leave room to spare. At limit 9 only "ab"
// fits, as the first kana needs 2 + 3 + 2 + 3 = 10.
TEST(SjisToJisTest, TruncatedOutputAlwaysEndsInSingleByteMode) {
    const std::string source = "ab" + Repeat(kHiraganaA, 5) + "cd" + kKanjiSjis + "e";
    for (int limit = 4; limit <= 40; ++limit) {
        SCOPED_TRACE(limit);
        const auto [result, output] = RunLimited(SjisToJis, source, limit);
        EXPECT_LE(static_cast<int>(output.size()), limit);
        const auto lastEscape = output.rfind('\x1b');
        // Without any escape the output never left single-byte mode. Otherwise the last one must
        // be the switch back, or text appended later would be read as two-byte characters.
        if (lastEscape != std::string::npos) {
            EXPECT_EQ(output.substr(lastEscape, 3), kToAscii);
        }
        // Whole characters: converting back gives a prefix of the source.
        const auto [back, sjis] = RunLimited(JisToSjis, output, 100);
        EXPECT_EQ(back, 0);
        EXPECT_EQ(source.compare(0, sjis.size(), sjis), 0);
        // The cut flag is checked against the round trip: only output that converts back to the
        // full source may report 0.
        EXPECT_EQ(result, sjis.size() == source.size() ? 0 : 1);
    }
}

// Here the limit counts converted bytes only, and recognised escapes cost nothing: "a" and one
// kana fit limit 3 although the source is nine bytes long, and a source of escapes alone succeeds
// with limit 0. No bytes are held back, because the output has no mode to close.
TEST(JisToSjisTest, ConvertsEscapesAndMalformedInput) {
    const std::vector<LimitedCase> cases = {
        {"ascii", "ABC", 20, 0, "ABC"},
        {"ESC $ B", kToJis + kHiraganaAJis + kToAscii + "x", 20, 0, kHiraganaA + "x"},
        {"ESC $ @", kToJisOld + kHiraganaAJis + kToAscii, 20, 0, kHiraganaA},
        {"ESC ( J ends two-byte mode", kToJis + kHiraganaAJis + "\x1b(Jx", 20, 0, kHiraganaA + "x"},
        {"ESC ( H ends two-byte mode", kToJis + kHiraganaAJis + "\x1b(Hx", 20, 0, kHiraganaA + "x"},
        {"no closing escape", kToJis + kHiraganaAJis, 20, 0, kHiraganaA},
        {"ESC ( I is copied", "\x1b(I1", 20, 0, "\x1b(I1"},
        {"ESC $ other is copied", "\x1b$Ax", 20, 0, "\x1b$Ax"},
        {"ESC other byte then more", "\x1bxyz", 20, 0, "\x1bxyz"},
        {"ESC and one byte at the end", "a\x1bx", 20, 0, "a\x1bx"},
        {"ESC at the end", "a\x1b", 20, 0, "a\x1b"},
        {"ESC $ at the end", "\x1b$", 20, 0, "\x1b$"},
        {"ESC ( at the end", "\x1b(", 20, 0, "\x1b("},
        {"lone byte at the end of two-byte mode", kToJis + kHiraganaAJis + "\x24", 20, 0,
         kHiraganaA + "\x24"},
        {"pairs outside the JIS range are converted by arithmetic", kToJis + "\x7f\x7f", 20, 0,
         "\xf0\x9f"},
        {"shift-out and shift-in are ordinary bytes",
         "\x0e"
         "a\x0f",
         20, 0,
         "\x0e"
         "a\x0f"},
        {"eight-bit bytes in single-byte mode", "\xb1\xb2", 20, 0, "\xb1\xb2"},
        {"limit cuts before a kanji", "a" + kToJis + kHiraganaAJis + kToAscii, 2, 1, "a"},
        {"limit exact", "a" + kToJis + kHiraganaAJis + kToAscii, 3, 0, "a" + kHiraganaA},
        {"limit 0", "a", 0, 1, ""},
        {"limit 0 escapes only", kToJis + kToAscii, 0, 0, ""},
        {"negative limit", "a", -1, 1, ""},
        {"limit cuts an unrecognised escape whole", "ab\x1b(I", 4, 1, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [result, output] = RunLimited(JisToSjis, c.source, c.limit);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(output, c.expected);
    }
}

// Any Shift-JIS text without an ESC byte survives the round trip when nothing is cut, including
// half-width katakana and malformed pairs.
TEST(JisToSjisTest, RoundTripOfAnyTextWithoutEscape) {
    // The fixed seed repeats the same texts on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(640);
    // Zero is left out because the functions take NUL-terminated text and would stop there.
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            // An ESC byte in the source would reach JisToSjis looking like the start of a switch,
            // and the text would not come back unchanged.
            const int b = byte(random);
            source += static_cast<char>(b == 0x1b ? 'E' : b);
        }
        SCOPED_TRACE(round);
        // The worst growth is a pair followed by a single byte, three bytes becoming 3 + 2 + 3 + 1
        // = 9, so 40 source bytes stay far below 500 and nothing may be cut.
        const auto [toResult, jis] = RunLimited(SjisToJis, source, 500);
        ASSERT_EQ(toResult, 0);
        const auto [backResult, sjis] = RunLimited(JisToSjis, jis, 500);
        ASSERT_EQ(backResult, 0);
        ASSERT_EQ(sjis, source);
    }
}

// Both functions rewrite their arguments in place. The test covers every lead and trail byte the
// classifiers accept, including lead bytes up to 0xFC, so the arithmetic has to be an exact
// inverse beyond the characters iconv knows as well.
TEST(PairArithmeticTest, JisPairToSjisUndoesSjisPairToJisForEveryTwoByteCharacter) {
    // The counters are int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int s1 = 0; s1 < 256; ++s1) {
        for (int s2 = 0; s2 < 256; ++s2) {
            if (!IsSjisLeadByte(static_cast<unsigned char>(s1)) ||
                !IsSjisTrailByte(static_cast<unsigned char>(s2))) {
                continue;
            }
            unsigned char a = static_cast<unsigned char>(s1);
            unsigned char b = static_cast<unsigned char>(s2);
            SjisPairToJis(a, b);
            JisPairToSjis(a, b);
            ASSERT_EQ(a, s1) << s1 << " " << s2;
            ASSERT_EQ(b, s2) << s1 << " " << s2;
        }
    }
}

// The cases sit on either side of each range edge: lead bytes are 0x81-0x9F and 0xE0-0xFC, trail
// bytes 0x40-0x7E and 0x80-0xFC, half-width katakana 0xA1-0xDF. The ranges overlap, so a byte such
// as 0x81 can be lead or trail, and only scanning from the start of the text tells which it is.
TEST(ByteClassTest, Boundaries) {
    struct Case {
        const char* name;
        unsigned char byte;
        bool lead;
        bool trail;
        bool halfWidthKana;
    };
    const std::vector<Case> cases = {
        {"0x3F", 0x3F, false, false, false}, {"0x40", 0x40, false, true, false},
        {"0x7E", 0x7E, false, true, false},  {"0x7F", 0x7F, false, false, false},
        {"0x80", 0x80, false, true, false},  {"0x81", 0x81, true, true, false},
        {"0x9F", 0x9F, true, true, false},   {"0xA0", 0xA0, false, true, false},
        {"0xA1", 0xA1, false, true, true},   {"0xDF", 0xDF, false, true, true},
        {"0xE0", 0xE0, true, true, false},   {"0xFC", 0xFC, true, true, false},
        {"0xFD", 0xFD, false, false, false}, {"0x00", 0x00, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSjisLeadByte(c.byte), c.lead);
        EXPECT_EQ(IsSjisTrailByte(c.byte), c.trail);
        EXPECT_EQ(IsHalfWidthKanaByte(c.byte), c.halfWidthKana);
    }
}

// There is no limit here, as ToSingleByteText takes none: its output is never longer than its
// source.
struct TextCase {
    const char* name;
    std::string source;
    std::string expected;
};

TEST(ToSingleByteTextTest, KeepsOnlySingleByteText) {
    // Characters without a single-byte counterpart vanish, half-width katakana among them. A lead
    // byte takes the next byte with it even when that is no trail byte, so 0x82 "0b" leaves only
    // "b". The backslash comes from the yen sign 0x81 0x8F, while 0x81 0x5F is dropped.
    const std::vector<TextCase> cases = {
        {"full-width letters and digits", "\x82\x60\x82\x61\x82\x62\x82\x50\x82\x51\x82\x52",
         "ABC123"},
        {"ideographic space", kIdeographicSpace, " "},
        {"full-width user_1", "\x82\x95\x82\x93\x82\x85\x82\x92\x81\x51\x82\x50", "user_1"},
        {"half-width katakana dropped",
         "\xc3\xbd\xc4"
         "abc",
         "abc"},
        {"kanji dropped", kKanjiSjis + kKanjiSjis + "a", "a"},
        {"left double quote has no ASCII counterpart", "\x81\x67x\x81\x68", "x\""},
        {"full-width backslash has none", "\x81\x5f", ""},
        {"yen sign becomes backslash", "\x81\x8f", "\\"},
        {"lone lead byte at the end dropped", "ab\x82", "ab"},
        {"lead byte with a non-trail byte dropped as a pair",
         "\x82"
         "0b",
         "b"},
        {"ascii unchanged", "mail.example:110", "mail.example:110"},
        {"empty", "", ""},
        {"z and 9 ends of the tables", "\x82\x9a\x82\x58\x82\x79", "z9Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = ExactCopy(c.source);
        auto out = std::make_unique<char[]>(c.source.size() + 1);
        ToSingleByteText(in.get(), out.get());
        EXPECT_EQ(std::string(out.get()), c.expected);
        // In place gives the same.
        ToSingleByteText(in.get(), in.get());
        // The first call left its source untouched, so the same buffer can serve again. Writing
        // over it works because each character yields at most as many bytes as it took.
        EXPECT_EQ(std::string(in.get()), c.expected);
    }
}

TEST(ToSingleByteTextTest, EverySymbolOfTheTable) {
    // The 33 full-width symbols, in the table's order, and their ASCII counterparts.
    const std::string symbols =
        "\x81\x40\x81\x43\x81\x44\x81\x46\x81\x47\x81\x48\x81\x49\x81\x4f\x81\x51\x81\x5e\x81\x60"
        "\x81\x62\x81\x65\x81\x66\x81\x68\x81\x69\x81\x6a\x81\x6d\x81\x6e\x81\x6f\x81\x70\x81\x7b"
        "\x81\x7c\x81\x81\x81\x83\x81\x84\x81\x8f\x81\x90\x81\x93\x81\x94\x81\x95\x81\x96\x81\x97";
    auto in = ExactCopy(symbols);
    ToSingleByteText(in.get(), in.get());
    // Converting the run in one call also catches a symbol the table lacks: it would be dropped,
    // and the result would fall short of 33 characters.
    EXPECT_EQ(std::string(in.get()), " ,.:;?!^_/~|`'\"()[]{}+-=<>\\$%#&*@");
}

// A voiced mark merges only with a katakana that takes it, whether that base is half-width or
// already full-width: 0xB6 0xDE and 0x83 0x4A 0xDE both give 0x83 0x4B. In other places, as after
// hiragana or at the start, the mark becomes a character of its own.
TEST(ToFullWidthKanaTest, ConvertsAndMergesVoicedMarks) {
    // A half-width kana doubles in size, so 11 of them need 22 bytes and limit 20 holds 10. A
    // character that does not fit whole is left out, and a limit reached exactly counts as a cut
    // only if source remains.
    const std::vector<LimitedCase> cases = {
        {"voiced and semi-voiced", "\xb6\xde\xb7\xde\xca\xdf\xce\xdf", 40, 0,
         "\x83\x4b\x83\x4d\x83\x70\x83\x7c"},  // ガギパポ
        {"u with voiced mark stays two characters", "\xb3\xde", 40, 0, "\x83\x45\x81\x4a"},
        {"a with voiced mark", "\xb1\xde", 40, 0, "\x83\x41\x81\x4a"},
        {"full-width ka with half-width mark", "\x83\x4a\xde", 40, 0, "\x83\x4b"},
        {"lone voiced mark", "\xde", 40, 0, "\x81\x4a"},
        {"semi-voiced mark does not merge with ka", "\xb6\xdf", 40, 0, "\x83\x4a\x81\x4b"},
        {"hiragana ka does not merge", "\x82\xa9\xde", 40, 0, "\x82\xa9\x81\x4a"},
        {"ascii and kanji unchanged", "a" + kKanjiSjis + "1", 40, 0, "a" + kKanjiSjis + "1"},
        {"11 half-width kana under limit 20", Repeat("\xb1", 11), 20, 1, Repeat("\x83\x41", 10)},
        {"a kana never split", "a\xb1", 2, 1, "a"},
        {"limit reached exactly with source left", "ab", 1, 1, "a"},
        {"limit reached exactly at the end", "ab", 2, 0, "ab"},
        {"lone lead byte at the end", "a\x83", 20, 0, "a\x83"},
        {"lead byte takes any next byte",
         "\x83"
         "a",
         20, 0,
         "\x83"
         "a"},
        {"punctuation", "\xa1\xa2\xa3\xa4\xa5\xb0", 20, 0,
         "\x81\x42\x81\x75\x81\x76\x81\x41\x81\x45\x81\x5b"},
        {"limit 0", "a", 0, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [result, output] = RunLimited(ToFullWidthKana, c.source, c.limit);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(output, c.expected);
    }
}

// The two counts tell a caller how far to move on in source and output, and they can differ either
// way: 0xB1 takes one byte and gives two, while 0x83 0x4A 0xDE takes three and gives two.
TEST(ToFullWidthKanaCharTest, ReportsConsumedAndProduced) {
    struct Case {
        const char* name;
        std::string source;
        int consumed;
        int produced;
    };
    const std::vector<Case> cases = {
        {"ascii", "a", 1, 1},
        {"half-width", "\xb1", 1, 2},
        {"merged mark", "\xb6\xde", 2, 2},
        {"two-byte", kKanjiSjis, 2, 2},
        {"full-width merged", "\x83\x4a\xde", 3, 2},
        {"lone lead", "\x83", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = ExactCopy(c.source);
        // Two bytes are enough, since one step produces one character at most and adds no NUL.
        char out[2] = {};
        int consumed = 0;
        int produced = 0;
        ToFullWidthKanaChar(in.get(), out, consumed, produced);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(produced, c.produced);
    }
}

// Unlike ToSingleByteText, this function copies a character that has no half-width form instead of
// dropping it: 0x81 0x5F comes back as the same two bytes.
TEST(ToHalfWidthCharTest, ReportsConsumedAndProduced) {
    struct Case {
        const char* name;
        std::string source;
        std::string expected;
        int consumed;
        int produced;
    };
    const std::vector<Case> cases = {
        {"full-width A", "\x82\x60", "A", 2, 1},
        {"kanji copied", kKanjiSjis, kKanjiSjis, 2, 2},
        {"ascii", "a", "a", 1, 1},
        {"lone lead", "\x82", "\x82", 1, 1},
        {"symbol not in the table", "\x81\x5f", "\x81\x5f", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = ExactCopy(c.source);
        char out[2] = {};
        int consumed = 0;
        int produced = 0;
        ToHalfWidthChar(in.get(), out, consumed, produced);
        // The length has to come from produced, as a two-byte result fills the buffer and leaves
        // no terminator.
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(produced)), c.expected);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(produced, c.produced);
    }
}

// One flag column serves two functions that read it differently. For IsDoubleByteAt, true means
// the position is the last one, so even a lead byte cannot start a pair. For IsSpaceChar, true
// means the character is to be read as two bytes.
TEST(CharacterTestsTest, DoubleByteAndSpace) {
    struct Case {
        const char* name;
        std::string text;
        bool flag;
        bool doubleByte;  // IsDoubleByteAt(text, flag)
        bool space;       // IsSpaceChar(text, flag)
    };
    // With the flag on, only the ideographic space counts as space, so " a" does not; with it off,
    // only single-byte white space does. That is why the first two rows give opposite answers for
    // the same text.
    const std::vector<Case> cases = {
        {"ideographic space, flags off", kIdeographicSpace, false, true, false},
        {"ideographic space as two-byte", kIdeographicSpace, true, false, true},
        {"tab without flag", "\t", false, false, true},
        {"space without flag", " ", false, false, true},
        {"space with two-byte flag", " a", true, false, false},
        {"letter", "a", false, false, false},
        {"kanji", kKanjiSjis, false, true, false},
        {"lead byte at the last position", "\x82\xa0", true, false, false},
        {"lead byte before a non-trail byte", "\x82\x7f", false, false, false},
        {"carriage return", "\r", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = ExactCopy(c.text);
        EXPECT_EQ(IsDoubleByteAt(in.get(), c.flag), c.doubleByte);
        EXPECT_EQ(IsSpaceChar(in.get(), c.flag), c.space);
    }
}

// The string forms must return what the buffer functions write, cuts included: 40 kanji under
// limit 70 again give 3 + 64 + 3 = 70 bytes.
TEST(StringFormsTest, MatchTheBufferFunctions) {
    EXPECT_EQ(SjisToJisString("a" + kHiraganaA, 70), "a" + kToJis + kHiraganaAJis + kToAscii);
    EXPECT_EQ(SjisToJisString(Repeat(kKanjiSjis, 40), 70).size(), 70u);
    EXPECT_EQ(JisToSjisString(kToJis + kHiraganaAJis, 20), kHiraganaA);
    // The explicit length puts the NUL inside the string, since building it from the literal alone
    // would already stop at "ab". The conversion must end at that NUL.
    EXPECT_EQ(JisToSjisString(std::string("ab\0cd", 5), 20), "ab");
}

}  // namespace
