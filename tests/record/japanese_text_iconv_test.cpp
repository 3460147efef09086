// The text conversions against iconv (Shift-JIS <-> ISO-2022-JP) wherever both define the
// result: every character of JIS X 0208 and mixed Japanese and ASCII text. Backslash and tilde
// are left out of the ASCII: iconv reads them in Shift-JIS as yen sign and overline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/japanese_text.h"
#include "tests/record/iconv_reference.h"

namespace {

// Uses EXPECT because ASSERT macros return without a value and so need a void function. After a
// failure the test goes on with empty text.
std::string ToSjis(const std::string& utf8) {
    auto sjis = IconvConvert(utf8, "UTF-8", "SHIFT_JIS");
    EXPECT_TRUE(sjis.has_value()) << utf8;
    return sjis.value_or("");
}

// Walks the whole two-byte range and lets iconv decide which pairs are characters. One character
// needs 3 + 2 + 3 = 8 bytes with its escapes, so neither limit can cut it.
TEST(TextIconvTest, EveryJisX0208CharacterBothWays) {
    int compared = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsSjisLeadByte(static_cast<unsigned char>(lead)) ||
                !IsSjisTrailByte(static_cast<unsigned char>(trail))) {
                continue;
            }
            const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            const auto jis = IconvConvert(sjis, "SHIFT_JIS", "ISO-2022-JP");
            if (!jis) {
                continue;  // not a JIS X 0208 character
            }
            SCOPED_TRACE(testing::Message() << std::hex << lead << " " << trail);
            const auto [toResult, ours] = RunLimited(SjisToJis, sjis, 70);
            ASSERT_EQ(toResult, 0);
            ASSERT_EQ(ours, *jis);
            // The way back is compared with iconv's own reading, not with the pair the loop
            // started from.
            const auto back = IconvConvert(*jis, "ISO-2022-JP", "SHIFT_JIS");
            ASSERT_TRUE(back.has_value());
            const auto [backResult, oursBack] = RunLimited(JisToSjis, *jis, 20);
            ASSERT_EQ(backResult, 0);
            ASSERT_EQ(oursBack, *back);
            ++compared;
        }
    }
    // Guards against an empty pass: if iconv refused every pair, the loop would skip them all and
    // no comparison would fail.
    EXPECT_GT(compared, 6800);  // JIS X 0208 has 6879 characters
}

// The comparison is byte for byte, so the escapes must stand exactly where iconv puts them, at
// each change between Japanese and ASCII. The limit of 300 is more than any of these texts needs,
// and the empty text must stay empty.
TEST(TextIconvTest, MixedJapaneseAndAsciiText) {
    const std::vector<std::string> texts = {
        "ホームサーバーの設定を完了しました。",
        "子機1: エアコン (リビング) 15W",
        "メール件名：ＨＯＭＥ ｓｅｒｖｅｒ 2024年12月",
        "user@example.jp 宛に送信",
        "「全データ送信」を押してください。ＡＢＣ＃１２３",
        "玄関ドア・勝手口・窓",
        "a",
        "",
    };
    for (const auto& utf8 : texts) {
        SCOPED_TRACE(utf8);
        const std::string sjis = ToSjis(utf8);
        const auto jis = IconvConvert(sjis, "SHIFT_JIS", "ISO-2022-JP");
        ASSERT_TRUE(jis.has_value());
        const auto [toResult, ours] = RunLimited(SjisToJis, sjis, 300);
        EXPECT_EQ(toResult, 0);
        EXPECT_EQ(ours, *jis);
        const auto [backResult, oursBack] = RunLimited(JisToSjis, *jis, 300);
        EXPECT_EQ(backResult, 0);
        EXPECT_EQ(oursBack, sjis);
    }
}

// Text another ISO-2022-JP writer produced with the older two-byte designation ESC $ @.
TEST(TextIconvTest, OlderDesignationReadsLikeIconv) {
    const std::string sjis = ToSjis("設定 ok 完了");
    auto jis = IconvConvert(sjis, "SHIFT_JIS", "ISO-2022-JP").value_or("");
    // Each pass changes the third byte of one ESC $ B, which then no longer matches, so searching
    // again from the start comes to an end.
    for (std::size_t pos = jis.find("\x1b$B"); pos != std::string::npos; pos = jis.find("\x1b$B")) {
        jis[pos + 2] = '@';
    }
    const auto reference = IconvConvert(jis, "ISO-2022-JP", "SHIFT_JIS");
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(RunLimited(JisToSjis, jis, 100).second, *reference);
}

TEST(TextIconvTest, HalfWidthKatakanaBecomeTheirFullWidthCounterparts) {
    // Half-width 0xA1-0xDF in order, and the full-width characters they stand for; the voiced
    // marks become the spacing marks.
    const std::string expected = ToSjis(
        "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
        "ハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
    for (int byte = 0xA1; byte <= 0xDF; ++byte) {
        SCOPED_TRACE(byte);
        const std::string source(1, static_cast<char>(byte));
        const auto [result, full] = RunLimited(ToFullWidthKana, source, 2);
        EXPECT_EQ(result, 0);
        // Each source byte owns two bytes of the expected text: 0xB1 is 16 past 0xA1, so its
        // character starts at offset 32, which is ア.
        EXPECT_EQ(full, expected.substr(static_cast<std::size_t>(byte - 0xA1) * 2, 2));
    }
}

// Each kana and its mark are two source bytes and merge into one two-byte character, so the 25
// pairs take 50 bytes before and after.
TEST(TextIconvTest, VoicedMarksMergeLikeTheCombinedCharacters) {
    const std::string halfWidth = ToSjis("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ");
    const std::string expected = ToSjis("ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ");
    EXPECT_EQ(RunLimited(ToFullWidthKana, halfWidth, 100), std::make_pair(0, expected));
}

TEST(TextIconvTest, FullWidthAlphanumericsBecomeAscii) {
    const std::string full = ToSjis(
        "０１２３４５６７８９ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ");
    // Source and destination are the same buffer. That works because each two-byte character
    // shrinks to one byte: 124 bytes become 62.
    auto text = ExactCopy(full);
    ToSingleByteText(text.get(), text.get());
    EXPECT_EQ(std::string(text.get()),
              "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

}  // namespace
