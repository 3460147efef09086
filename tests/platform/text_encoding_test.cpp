/*
 * Checks CP932 and UTF-8 conversion in both directions. Tables of hand-written bytes cover the
 * special cases, and the whole character set is compared with the output of the system's iconv
 * command. The set of codes comes from Cp932ToUtf8 itself, so its size is checked against a fixed
 * count before the comparison. Where iconv is missing or fails, the two comparison tests are
 * skipped. The last tests cover long input and two threads converting at once.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace n640 {
namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kFffd = "\xEF\xBF\xBD";

// Runs the system's iconv command on `input`; std::nullopt when it fails or is missing.
std::optional<std::string> RunIconvCommand(const std::string& from, const std::string& to,
                                           const std::string& input) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/n640-iconv-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return std::nullopt;
    }
    close(fd);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before iconv reads it.
    std::ofstream(path, std::ios::binary) << input;
    // The shell parses this line, so `from` and `to` must be plain encoding names. The input goes
    // through a file because it may hold zero bytes and quotes.
    const std::string command = "iconv -f " + from + " -t " + to + " " + path + " 2>/dev/null";
    std::optional<std::string> output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string text;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            // Appending by count keeps zero bytes, which a NUL-terminated append would stop at.
            text.append(buffer, n);
        }
        // The exit status arrives only here. A failed conversion may already have printed part of
        // its output, so the text counts only when the status is 0.
        if (pclose(pipe) == 0) {
            output = std::move(text);
        }
    }
    std::remove(path);
    return output;
}

// Every single byte and every lead/trail pair that CP932 maps to a character.
std::vector<std::string> MappedCp932Codes() {
    std::vector<std::string> codes;
    for (int b = 0; b < 0x100; ++b) {
        const std::string code(1, static_cast<char>(b));
        // A lead byte on its own also converts to one replacement, so it is left out here and
        // appears only as part of a pair.
        if (Cp932ToUtf8(code) != kFffd) {
            codes.push_back(code);
        }
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // The jump happens inside the body, so 0xE0 is handled in this same pass and the leads are
        // 0x81-0x9F and 0xE0-0xFC.
        if (lead == 0xA0) {
            lead = 0xE0;  // 0xA0-0xDF are single bytes, never lead bytes
        }
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            // Searching instead of comparing also rejects a pair that comes out as a replacement
            // followed by another character.
            if (Cp932ToUtf8(code).find(kFffd) == std::string::npos) {
                codes.push_back(code);
            }
        }
    }
    return codes;
}

TEST(Cp932ToUtf8Test, KnownCodes) {
    struct Case {
        const char* name;
        std::string cp932;
        std::string utf8;
    };
    // Decoding is not one-to-one: 0xED40 and 0xFA5C give the same kanji. The zero-byte case passes
    // its length because a plain literal would end at the NUL.
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii with backslash and tilde", "a\\b~", "a\\b~"},
        {"embedded zero byte", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"hiragana a", "\x82\xA0", "\xE3\x81\x82"},
        {"half-width katakana", "\xB6\xDE", "\xEF\xBD\xB6\xEF\xBE\x9E"},
        {"wave dash is the full-width tilde", "\x81\x60", "\xEF\xBD\x9E"},
        {"full-width reverse solidus", "\x81\x5F", "\xEF\xBC\xBC"},
        {"NEC row 13 nearly-equal", "\x87\x90", "\xE2\x89\x92"},
        {"NEC selected kanji", "\xED\x40", "\xE7\xBA\x8A"},
        {"IBM kanji", "\xFA\x5C", "\xE7\xBA\x8A"},
        {"user-defined area start", "\xF0\x40", "\xEE\x80\x80"},
        {"roman numeral one", "\x87\x54", "\xE2\x85\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(Cp932ToUtf8Test, InvalidBytesBecomeOneReplacementEachAndConversionGoesOn) {
    struct Case {
        const char* name;
        std::string cp932;
        std::string utf8;
    };
    // How much an error consumes depends on the second byte. 0x81 0xAD is a well-formed pair
    // without a character and gives one replacement for both bytes, while 0x81 before a blank
    // loses only the lead byte. Literals are split where a following letter would be read as part
    // of the hex escape.
    const Case cases[] = {
        {"0x80", "a\x80z", "a" + kFffd + "z"},
        {"0xA0", "\xA0", kFffd},
        {"0xFD 0xFE 0xFF", "\xFD\xFE\xFF", kFffd + kFffd + kFffd},
        {"unmapped pair counts once",
         "\x81\xAD"
         "a",
         kFffd + "a"},
        {"unmapped NEC gap counts once", "\x85\x40", kFffd},
        {"lead byte before a blank keeps the blank", "\x81 a", kFffd + " a"},
        {"lead byte before a control byte", "\x82\x0D\x0A", kFffd + "\r\n"},
        {"lead byte at the end", "ab\x82", "ab" + kFffd},
        {"valid text after an error", "\xFF\x82\xA0", kFffd + "\xE3\x81\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(Cp932ToUtf8Test, DisplayLeavesTheStoredBytesAlone) {
    // Holds a valid pair, an invalid byte and a lone lead byte, so the error paths run too.
    const std::string stored = "\x87\x90\xFF\x81";
    const std::string copy = stored;
    Cp932ToUtf8(stored);
    EXPECT_EQ(stored, copy);
}

TEST(Cp932ToUtf8Test, AgreesWithTheIconvCommandOnEveryMappedCode) {
    const std::vector<std::string> codes = MappedCp932Codes();
    // 128 ASCII and 63 half-width katakana; 6879 JIS X 0208 + 83 NEC row 13 + 374 NEC-selected
    // + 388 IBM extension pairs; 1880 user-defined pairs.
    EXPECT_EQ(codes.size(), 128u + 63u + 6879u + 83u + 374u + 388u + 1880u);
    // One string means one iconv run. It also checks that the converter stays in step, since a
    // pair misread by one byte would shift what follows.
    std::string all;
    for (const std::string& code : codes) {
        all += code;
    }
    const auto expected = RunIconvCommand("CP932", "UTF-8", all);
    if (!expected) {
        GTEST_SKIP() << "iconv command not available";
    }
    EXPECT_EQ(Cp932ToUtf8(all), *expected);
}

TEST(Utf8ToCp932Test, ConvertsWhatCp932Holds) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp932;
    };
    // Two cases do not survive a round trip: the wave dash comes back from 0x8160 as the
    // full-width tilde, and 0x8790 decodes to a character that is written as 0x81E0.
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "user@example.jp", "user@example.jp"},
        {"backslash stays 0x5C", "C:\\", "C:\\"},
        {"hiragana", "\xE3\x81\x82", "\x82\xA0"},
        {"full-width tilde", "\xEF\xBD\x9E", "\x81\x60"},
        {"wave dash also becomes 0x8160", "\xE3\x80\x9C", "\x81\x60"},
        {"duplicate code is written as the JIS one", "\xE2\x89\x92", "\x81\xE0"},
        {"half-width katakana", "\xEF\xBD\xB6", "\xB6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so the 0 below must have been written by the call.
        std::size_t dropped = 99;
        EXPECT_EQ(Utf8ToCp932(c.utf8, &dropped), c.cp932);
        EXPECT_EQ(dropped, 0u);
        EXPECT_EQ(Utf8ToCp932Exact(c.utf8), c.cp932);
    }
}

TEST(Utf8ToCp932Test, DropsWhatCp932CannotHoldAndNeverSubstitutes) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp932;
        std::size_t dropped;
    };
    // A well-formed character that CP932 lacks counts as one drop however many bytes it has, while
    // malformed input counts per byte: the emoji counts 1, the encoded surrogate 3.
    const Case cases[] = {
        {"accented letter", "caf\xC3\xA9!", "caf!", 1},
        {"emoji between kana", "\xE3\x81\x82\xF0\x9F\x98\x80\xE3\x81\x82", "\x82\xA0\x82\xA0", 1},
        {"hangul syllable",
         "a\xEA\xB0\x80"
         "b",
         "ab", 1},
        {"stray continuation byte",
         "a\x80"
         "b",
         "ab", 1},
        {"truncated sequence at the end", "a\xE3\x81", "a", 2},
        {"truncated sequence before ascii", "\xE3\x81z", "z", 2},
        {"overlong slash", "\xC0\xAF", "", 2},
        {"encoded surrogate", "\xED\xA0\x80", "", 3},
        {"byte 0xFF", "\xFFok", "ok", 1},
        {"only undrawable text", "\xC3\xA9\xC3\xA8", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t dropped = 0;
        EXPECT_EQ(Utf8ToCp932(c.utf8, &dropped), c.cp932);
        EXPECT_EQ(dropped, c.dropped);
        // A single drop is enough to make the exact variant return nothing.
        EXPECT_EQ(Utf8ToCp932Exact(c.utf8), std::nullopt);
    }
}

TEST(Utf8ToCp932Test, AgreesWithTheIconvCommandOnEveryMappedCharacter) {
    std::string utf8;
    // The result is compared with iconv and not with the codes, because duplicate codes come back
    // as a different one.
    for (const std::string& code : MappedCp932Codes()) {
        utf8 += Cp932ToUtf8(code);
    }
    const auto expected = RunIconvCommand("UTF-8", "CP932", utf8);
    if (!expected) {
        GTEST_SKIP() << "iconv command not available";
    }
    EXPECT_EQ(Utf8ToCp932(utf8), *expected);
}

TEST(TextEncodingTest, LongTextCrossesTheInternalBufferIntact) {
    std::string cp932;
    std::string utf8;
    for (int i = 0; i < 5000; ++i) {
        // Every seventh item is a single bad byte, which moves the following pairs between odd and
        // even offsets. The 5000 items make 9285 bytes of input and 15000 of output.
        cp932 += i % 7 == 0 ? std::string("\xFF") : std::string("\x82\xA0");
        utf8 += i % 7 == 0 ? kFffd : std::string("\xE3\x81\x82");
    }
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

TEST(TextEncodingTest, ThreadsConvertIndependently) {
    auto work = [] {
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(Cp932ToUtf8("\x82\xA0\xFF"), "\xE3\x81\x82" + kFffd);
            EXPECT_EQ(Utf8ToCp932("\xE3\x81\x82\xC3\xA9"), "\x82\xA0");
        }
    };
    std::thread other(work);
    work();
    // Must come before `other` goes out of scope, since destroying a joinable thread ends the
    // process.
    other.join();
}

}  // namespace
}  // namespace n640
