/*
 * Converts Japanese text between Shift-JIS and ISO-2022-JP, changes characters between full and
 * half width, and tests for two-byte characters and spaces. The converters walk the source one
 * character or escape sequence at a time, and where a limit applies they check the room for a
 * whole character before writing any of it, so a cut never splits one. The two directions rest on
 * the same pair arithmetic, used directly when writing JIS and through tables built at compile
 * time when reading it. The string forms at the end wrap the buffer functions, and no state
 * outlives a call.
 */
#include "record/japanese_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Byte = unsigned char;

constexpr Byte kEsc = 0x1B;

// The cast matters where char is signed: 0x83 would otherwise read as a negative number and miss
// every range test and table index.
Byte At(const char* text, std::size_t index) {
    return static_cast<Byte>(text[index]);
}

// Output under a byte limit. The destination holds limit + 1 bytes.
class LimitedOutput {
public:
    LimitedOutput(char* destination, int limit)
        : out_(destination), limit_(limit < 0 ? 0 : limit) {}

    int used() const { return used_; }
    // Put does not test the limit itself, so a caller asks here first. Keeping used_ at or below
    // limit_ leaves the last byte of the destination for the NUL that Finish writes.
    bool Fits(int extra, int reserved = 0) const { return reserved + used_ + extra <= limit_; }
    void Put(Byte byte) { out_[used_++] = static_cast<char>(byte); }
    void Put(const Byte* bytes, int count) {
        for (int i = 0; i < count; ++i) {
            Put(bytes[i]);
        }
    }
    void Finish() { out_[used_] = '\0'; }

private:
    char* out_;
    int limit_;
    int used_ = 0;
};

// One converted character (at most an escape sequence and two bytes).
struct Unit {
    std::array<Byte, 8> bytes{};
    int length = 0;
    void Add(Byte byte) { bytes[length++] = byte; }
    void AddEscape(Byte second, Byte third) {
        Add(kEsc);
        Add(second);
        Add(third);
    }
};

// Table 1: full-width digits and letters, lead byte 0x82.
bool FullWidthAlnumToAscii(Byte second, Byte& ascii) {
    // The three runs are not adjacent in Shift-JIS, so each needs its own base. For example 0x82
    // 0x61 gives 'A' + 1 = 'B'. A second byte in a gap returns false and leaves ascii untouched.
    if (second >= 0x4F && second <= 0x58) {
        ascii = static_cast<Byte>('0' + (second - 0x4F));
    } else if (second >= 0x60 && second <= 0x79) {
        ascii = static_cast<Byte>('A' + (second - 0x60));
    } else if (second >= 0x81 && second <= 0x9A) {
        ascii = static_cast<Byte>('a' + (second - 0x81));
    } else {
        return false;
    }
    return true;
}

// Table 2: full-width symbols with an ASCII counterpart, lead byte 0x81.
struct SymbolEntry {
    Byte second;
    Byte ascii;
};
constexpr std::array<SymbolEntry, 33> kFullWidthSymbols = {{
    {0x40, ' '}, {0x43, ','}, {0x44, '.'}, {0x46, ':'}, {0x47, ';'}, {0x48, '?'},  {0x49, '!'},
    {0x4F, '^'}, {0x51, '_'}, {0x5E, '/'}, {0x60, '~'}, {0x62, '|'}, {0x65, '`'},  {0x66, '\''},
    {0x68, '"'}, {0x69, '('}, {0x6A, ')'}, {0x6D, '['}, {0x6E, ']'}, {0x6F, '{'},  {0x70, '}'},
    {0x7B, '+'}, {0x7C, '-'}, {0x81, '='}, {0x83, '<'}, {0x84, '>'}, {0x8F, '\\'}, {0x90, '$'},
    {0x93, '%'}, {0x94, '#'}, {0x95, '&'}, {0x96, '*'}, {0x97, '@'},
}};

bool FullWidthSymbolToAscii(Byte second, Byte& ascii) {
    for (const SymbolEntry& entry : kFullWidthSymbols) {
        if (entry.second == second) {
            ascii = entry.ascii;
            return true;
        }
    }
    return false;
}

// Table 3: half-width katakana 0xA1-0xDF to full-width, as Shift-JIS pairs.
constexpr std::array<std::uint16_t, 63> kFullWidthKana = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,  // ｡｢｣､･ｦｧｨ
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,  // ｩｪｫｬｭｮｯｰ
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,  // ｱｲｳｴｵｶｷｸ
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,  // ｹｺｻｼｽｾｿﾀ
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,  // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,  // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,  // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,          // ﾙﾚﾛﾜﾝﾞﾟ
};

// A mark that cannot merge with the character before it is converted like any other half-width
// katakana: 0xDE is entry 61 of the table above, 0x814B's neighbour 0x814A.
constexpr Byte kHalfWidthVoicedMark = 0xDE;
constexpr Byte kHalfWidthSemiVoicedMark = 0xDF;

// Table 4: second bytes (lead 0x83) of the katakana that take a voiced or semi-voiced mark.
constexpr std::array<Byte, 20> kTakesVoicedMark = {0x4A, 0x4C, 0x4E, 0x50, 0x52, 0x54, 0x56,
                                                   0x58, 0x5A, 0x5C, 0x5E, 0x60, 0x63, 0x65,
                                                   0x67, 0x6E, 0x71, 0x74, 0x77, 0x7A};
// These five are also in the voiced table, because each has both forms: the voiced one directly
// after the plain character and the semi-voiced one after that, as in 0x836E, 0x836F, 0x8370.
constexpr std::array<Byte, 5> kTakesSemiVoicedMark = {0x6E, 0x71, 0x74, 0x77, 0x7A};

template <std::size_t N>
bool Contains(const std::array<Byte, N>& set, Byte value) {
    for (Byte entry : set) {
        if (entry == value) {
            return true;
        }
    }
    return false;
}

// Table 5: two-byte spaces.
constexpr std::array<std::uint16_t, 1> kDoubleByteSpaces = {0x8140};

// Byte classes as a table: the conversions test every byte.
constexpr std::uint8_t kLeadClass = 1;
constexpr std::uint8_t kTrailClass = 2;
// The two classes overlap, so they are separate bits: 0x81 is both a lead and a trail byte and
// gets 3. NUL has neither bit, so a pair test can never accept the end of the string as a second
// byte.
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const bool lead = IsSjisLeadByte(static_cast<unsigned char>(b));
        const bool trail = IsSjisTrailByte(static_cast<unsigned char>(b));
        table[static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>((lead ? kLeadClass : 0) | (trail ? kTrailClass : 0));
    }
    return table;
}();

bool IsLead(Byte byte) {
    return (kByteClass[byte] & kLeadClass) != 0;
}
bool IsTrail(Byte byte) {
    return (kByteClass[byte] & kTrailClass) != 0;
}

// JIS X 0208 pair -> Shift-JIS pair, by table: the first byte from j1, the second from j2 and
// the parity of j1 (the arithmetic of JisPairToSjis).
struct SjisPairTables {
    std::array<Byte, 256> first{};
    std::array<std::array<Byte, 256>, 2> second{};  // [parity of j1][j2]
};
constexpr SjisPairTables kSjisPair = [] {
    SjisPairTables t;
    for (int v = 0; v < 256; ++v) {
        const auto i = static_cast<std::size_t>(v);
        // The two formulas jump over the half-width katakana range: 0x5E gives 0x9F and 0x5F gives
        // 0xE0.
        t.first[i] = static_cast<Byte>((v < 0x5F ? (v + 0xE1) / 2 : (v + 0x161) / 2) & 0xFF);
        // An odd j1 fills the lower half of the second bytes, where 0x7F is skipped: 0x5F gives
        // 0x7E and 0x60 gives 0x80.
        t.second[1][i] = static_cast<Byte>((v < 0x60 ? v + 0x1F : v + 0x20) & 0xFF);
        // An even j1 fills the upper half, from 0x21 -> 0x9F to 0x7E -> 0xFC.
        t.second[0][i] = static_cast<Byte>((v + 0x7E) & 0xFF);
    }
    return t;
}();

char* PutEscape(char* out, char second, char third) {
    out[0] = static_cast<char>(kEsc);
    out[1] = second;
    out[2] = third;
    return out + 3;
}

// Reads an escape sequence: sets the mode when recognised, else fills unit with the bytes to copy.
int ReadEscape(const char* source, bool& twoByteMode, Unit& unit) {
    const Byte second = At(source, 1);
    // Stops before source[2] is read, which would lie beyond the NUL.
    if (second == 0) {
        unit.Add(kEsc);
        return 1;
    }
    const Byte third = At(source, 2);
    if (second == '$' && (third == '@' || third == 'B')) {
        twoByteMode = true;
        return 3;
    }
    if (second == '(' && (third == 'B' || third == 'H' || third == 'J')) {
        twoByteMode = false;
        return 3;
    }
    unit.Add(kEsc);
    unit.Add(second);
    if (third == 0) {
        return 2;
    }
    unit.Add(third);
    return 3;
}

}  // namespace

// One Shift-JIS lead byte covers two JIS rows, and the second byte tells which: below 0x9F is the
// odd row, from 0x9F up the even one. For 0x83 0x4A, 2 * 0x83 - 0xE0 = 0x26, less one is 0x25, and
// 0x4A - 0x1F = 0x2B, giving 0x25 0x2B.
void SjisPairToJis(unsigned char& first, unsigned char& second) {
    const int s1 = first;
    const int s2 = second;
    // The second offset closes the gap between the lead ranges: 0x9F ends at row 0x5E, and 0xE0
    // starts at 0x5F.
    int j1 = s1 <= 0x9F ? 2 * s1 - 0xE0 : 2 * s1 - 0x160;
    if (s2 < 0x9F) {
        --j1;
    }
    int j2 = 0;
    // Second bytes above the unused 0x7F move down by one more, so that 0x7E -> 0x5F and 0x80 ->
    // 0x60 stay consecutive.
    if (s2 < 0x7F) {
        j2 = s2 - 0x1F;
    } else if (s2 < 0x9F) {
        j2 = s2 - 0x20;
    } else {
        j2 = s2 - 0x7E;
    }
    first = static_cast<unsigned char>(j1 & 0xFF);
    second = static_cast<unsigned char>(j2 & 0xFF);
}

// Inverse of SjisPairToJis for pairs made of a valid lead and trail byte. For 0x25 0x2B the odd
// row gives 0x2B + 0x1F = 0x4A, and (0x25 + 0xE1) / 2 = 0x83.
void JisPairToSjis(unsigned char& first, unsigned char& second) {
    const int j1 = first;
    const int j2 = second;
    // The second byte depends on the unchanged first byte.
    int s2 = 0;
    if (j1 % 2 == 0) {
        s2 = j2 + 0x7E;
    } else {
        s2 = j2 < 0x60 ? j2 + 0x1F : j2 + 0x20;
    }
    const int s1 = j1 < 0x5F ? (j1 + 0xE1) / 2 : (j1 + 0x161) / 2;
    first = static_cast<unsigned char>(s1 & 0xFF);
    second = static_cast<unsigned char>(s2 & 0xFF);
}

int SjisToJis(const char* source, int limit, char* destination) {
    // With a smaller limit the end pointer computed below would lie before the destination.
    if (limit <= 3) {
        destination[0] = '\0';
        return 1;
    }
    const Byte* in = reinterpret_cast<const Byte*>(source);
    char* out = destination;
    // Units must end here: three bytes stay reserved for the closing ESC ( B.
    char* const end = destination + (limit - 3);
    // Tracks the mode the output is in, not the source. An escape goes out only when the next
    // character needs the other mode, so a run of two-byte characters shares one ESC $ B.
    bool twoByteMode = false;
    int result = 0;
    for (;;) {
        const Byte byte = *in;
        if (byte == 0) {
            break;
        }
        // In two-byte mode an ASCII byte must not take this short path: it falls through to the
        // single-byte branch below, which writes ESC ( B first.
        if (!twoByteMode && byte < 0x80) {
            if (out == end) {
                result = 1;
                break;
            }
            *out++ = static_cast<char>(byte);
            ++in;
            continue;
        }
        // byte is not NUL here, so in[1] is at worst the terminator.
        const Byte next = in[1];
        if (IsLead(byte) && IsTrail(next)) {
            // The escape and its pair are checked as one cost, so no escape is left without a
            // character. A single kanji needs a limit of 8: 5 bytes here and 3 for the closing
            // escape. With 7 the result is an empty string and 1.
            if (end - out < (twoByteMode ? 2 : 5)) {
                result = 1;
                break;
            }
            if (!twoByteMode) {
                out = PutEscape(out, '$', 'B');
                twoByteMode = true;
            }
            Byte j1 = byte;
            Byte j2 = next;
            // For a valid lead and trail byte both results are at least 0x21, so a converted pair
            // never contains a NUL or an ESC that JisToSjis would take for the end or a mode
            // change.
            SjisPairToJis(j1, j2);
            *out++ = static_cast<char>(j1);
            *out++ = static_cast<char>(j2);
            in += 2;
            continue;
        }
        // A single byte, or a lead byte without a trail byte together with the byte after it.
        const bool withNext = IsLead(byte) && next != 0;
        // A lead byte and the stray byte after it are written together or not at all. Leaving
        // two-byte mode costs three more bytes, separate from the three reserved for the end.
        if (end - out < (twoByteMode ? 3 : 0) + (withNext ? 2 : 1)) {
            result = 1;
            break;
        }
        if (twoByteMode) {
            out = PutEscape(out, '(', 'B');
            twoByteMode = false;
        }
        *out++ = static_cast<char>(byte);
        if (withNext) {
            *out++ = static_cast<char>(next);
        }
        in += withNext ? 2 : 1;
    }
    // Reached after a complete conversion and after a cut alike. out never passes end, so the
    // reserved three bytes hold this escape and the NUL still lands within limit + 1.
    if (twoByteMode) {
        out = PutEscape(out, '(', 'B');
    }
    *out = '\0';
    return result;
}

namespace {

// The conversion loop of JisToSjis. With kCheckLimit false the caller has made sure that the
// whole output fits (it is never longer than the source), and the limit checks drop out.
template <bool kCheckLimit>
int ConvertJisToSjis(const Byte* in, char* out, char* const end) {
    bool twoByteMode = false;
    for (;;) {
        Byte byte = *in;
        // Runs of one mode first, then what ends them.
        if (twoByteMode) {
            // Only the first byte of a pair is tested for ESC. The test of in[1] stops the loop at
            // a lone last byte, which would otherwise be paired with the NUL and carry in beyond
            // it.
            while (byte != 0 && byte != kEsc && in[1] != 0) {
                if (kCheckLimit && end - out < 2) {
                    *out = '\0';
                    return 1;
                }
                const Byte next = in[1];
                out[0] = static_cast<char>(kSjisPair.first[byte]);
                out[1] = static_cast<char>(kSjisPair.second[byte & 1][next]);
                out += 2;
                in += 2;
                byte = *in;
            }
        } else {
            while (byte != 0 && byte != kEsc) {
                if (kCheckLimit && out == end) {
                    *out = '\0';
                    return 1;
                }
                *out++ = static_cast<char>(byte);
                byte = *++in;
            }
        }
        if (byte == 0) {
            break;
        }
        if (byte == kEsc) {
            // The two designations every writer uses, without building a unit.
            if (in[1] == '$' && in[2] == 'B') {
                twoByteMode = true;
                in += 3;
                continue;
            }
            if (in[1] == '(' && in[2] == 'B') {
                twoByteMode = false;
                in += 3;
                continue;
            }
            Unit unit;
            const int consumed = ReadEscape(reinterpret_cast<const char*>(in), twoByteMode, unit);
            // A designation leaves the length at 0 and passes even when the output is full, so a
            // closing ESC ( B after text that exactly fits does not count as a cut.
            if (kCheckLimit && end - out < unit.length) {
                *out = '\0';
                return 1;
            }
            for (int i = 0; i < unit.length; ++i) {
                *out++ = static_cast<char>(unit.bytes[static_cast<std::size_t>(i)]);
            }
            in += consumed;
            continue;
        }
        // A lone last byte in two-byte mode is copied.
        if (kCheckLimit && out == end) {
            *out = '\0';
            return 1;
        }
        *out++ = static_cast<char>(byte);
        ++in;
    }
    *out = '\0';
    return 0;
}

}  // namespace

int JisToSjis(const char* source, int limit, char* destination) {
    const Byte* in = reinterpret_cast<const Byte*>(source);
    const std::size_t room = static_cast<std::size_t>(limit < 0 ? 0 : limit);
    char* const end = destination + room;
    // Pairs and single bytes keep their length and escapes shrink or stay equal, so a source
    // within the limit cannot overflow. A longer source may still fit: ten kanji between two
    // escapes are 26 bytes but give 20, and the checked form returns 0 for them at limit 20.
    if (std::strlen(source) <= room) {
        return ConvertJisToSjis<false>(in, destination, end);
    }
    return ConvertJisToSjis<true>(in, destination, end);
}

void ToHalfWidthChar(const char* source, char* destination, int& consumed, int& produced) {
    const Byte first = At(source, 0);
    // Any byte but NUL after a lead byte counts as its second byte here; the trail range is not
    // tested, unlike in SjisToJis.
    if (!IsSjisLeadByte(first) || At(source, 1) == 0) {
        destination[0] = static_cast<char>(first);
        consumed = 1;
        produced = 1;
        return;
    }
    // Both source bytes are held in locals before the first write, which is what lets destination
    // equal source.
    const Byte second = At(source, 1);
    Byte ascii = 0;
    const bool found = (first == 0x81 && FullWidthSymbolToAscii(second, ascii)) ||
                       (first == 0x82 && FullWidthAlnumToAscii(second, ascii));
    consumed = 2;
    if (found) {
        destination[0] = static_cast<char>(ascii);
        produced = 1;
        return;
    }
    destination[0] = static_cast<char>(first);
    destination[1] = static_cast<char>(second);
    produced = 2;
}

// out never overtakes in, because each step writes at most one byte and reads at least one; this
// makes the conversion in place work. For example 0x82 0x60 0xB1 '1' becomes "A1": the letter is
// converted and the katakana dropped.
void ToSingleByteText(const char* source, char* destination) {
    std::size_t in = 0;
    std::size_t out = 0;
    while (At(source, in) != 0) {
        const Byte byte = At(source, in);
        if (IsSjisLeadByte(byte)) {
            if (At(source, in + 1) == 0) {
                break;  // A lone lead byte at the end is dropped.
            }
            // Read both bytes before writing: destination may be source.
            char converted[2];
            int consumed = 0;
            int produced = 0;
            ToHalfWidthChar(source + in, converted, consumed, produced);
            in += 2;
            // The byte after the lead byte is known not to be NUL, so a produced count of 1 can
            // only mean that an ASCII counterpart was found. Two bytes mean there was none, and
            // the character is dropped.
            if (produced == 1) {
                destination[out++] = converted[0];
            }
        } else if (IsHalfWidthKanaByte(byte)) {
            ++in;
        } else {
            destination[out++] = static_cast<char>(byte);
            ++in;
        }
    }
    destination[out] = '\0';
}

void ToFullWidthKanaChar(const char* source, char* destination, int& consumed, int& produced) {
    const Byte first = At(source, 0);
    if (IsSjisLeadByte(first)) {
        destination[0] = static_cast<char>(first);
        consumed = 1;
        produced = 1;
        // Returning here also avoids the mark test below, which would read destination[1] before
        // anything was written to it when the lone byte is 0x83.
        if (At(source, 1) == 0) {
            return;
        }
        destination[1] = static_cast<char>(At(source, 1));
        consumed = 2;
        produced = 2;
    } else if (IsHalfWidthKanaByte(first)) {
        // The range test above keeps the index within 0 to 62, the 63 entries of the table.
        const std::uint16_t full = kFullWidthKana[first - 0xA1];
        destination[0] = static_cast<char>(full >> 8);
        destination[1] = static_cast<char>(full & 0xFF);
        consumed = 1;
        produced = 2;
    } else {
        destination[0] = static_cast<char>(first);
        consumed = 1;
        produced = 1;
        return;
    }
    // Voiced-mark merging applies to full-width katakana only.
    if (static_cast<Byte>(destination[0]) != 0x83) {
        return;
    }
    // The test works on what was written, so a full-width katakana followed by a half-width mark
    // merges too. Example: 0xCA 0xDF first gives 0x83 0x6E, then the mark turns 0x6E into 0x70,
    // with consumed 2 and produced 2.
    const Byte mark = At(source, static_cast<std::size_t>(consumed));
    const Byte kana = static_cast<Byte>(destination[1]);
    if (mark == kHalfWidthVoicedMark && Contains(kTakesVoicedMark, kana)) {
        destination[1] = static_cast<char>(kana + 1);
        ++consumed;
    } else if (mark == kHalfWidthSemiVoicedMark && Contains(kTakesSemiVoicedMark, kana)) {
        destination[1] = static_cast<char>(kana + 2);
        ++consumed;
    }
}

int ToFullWidthKana(const char* source, int limit, char* destination) {
    LimitedOutput out(destination, limit);
    int result = 0;
    std::size_t pos = 0;
    while (At(source, pos) != 0) {
        // Each character yields at least one byte, so a full output with source left is already a
        // cut.
        if (!out.Fits(1)) {
            result = 1;
            break;
        }
        char converted[2];
        int consumed = 0;
        int produced = 0;
        ToFullWidthKanaChar(source + pos, converted, consumed, produced);
        pos += static_cast<std::size_t>(consumed);
        // The size is known only after conversion, since a merged mark adds no output. With limit
        // 3, two half-width katakana give one full-width character and 1, because the second would
        // need byte 4.
        if (!out.Fits(produced)) {
            result = 1;
            break;
        }
        out.Put(reinterpret_cast<const Byte*>(converted), produced);
    }
    out.Finish();
    return result;
}

bool IsDoubleByteAt(const char* position, bool isLastByte) {
    return IsSjisLeadByte(At(position, 0)) && !isLastByte && IsSjisTrailByte(At(position, 1));
}

bool IsSpaceChar(const char* position, bool isDoubleByte) {
    if (isDoubleByte) {
        // The lead byte goes into the high half, matching the way the table writes its pairs. Both
        // bytes are read without a test, so the caller must already know that two are there.
        const std::uint16_t pair =
            static_cast<std::uint16_t>(At(position, 0) << 8 | At(position, 1));
        for (std::uint16_t space : kDoubleByteSpaces) {
            if (pair == space) {
                return true;
            }
        }
        return false;
    }
    const Byte byte = At(position, 0);
    // Tab to carriage return are the consecutive codes 0x09 to 0x0D. Comparing directly keeps the
    // answer independent of the locale.
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

std::string SjisToJisString(std::string_view sjis, int limit) {
    // The copy supplies the terminating NUL that a string_view need not have. Without a NUL in the
    // view, find returns npos and substr takes all of it.
    const std::string source(sjis.substr(0, sjis.find('\0')));
    std::vector<char> buffer(static_cast<std::size_t>(limit < 0 ? 0 : limit) + 1);
    // The 0 or 1 result is not passed on, so a caller that must know about a cut needs the buffer
    // form.
    SjisToJis(source.c_str(), limit, buffer.data());
    return std::string(buffer.data());
}

std::string JisToSjisString(std::string_view jis, int limit) {
    const std::string source(jis.substr(0, jis.find('\0')));
    // One byte more than the limit, for the NUL; a negative limit still gives a buffer of one
    // byte, so the terminator always has a place.
    std::vector<char> buffer(static_cast<std::size_t>(limit < 0 ? 0 : limit) + 1);
    JisToSjis(source.c_str(), limit, buffer.data());
    return std::string(buffer.data());
}
