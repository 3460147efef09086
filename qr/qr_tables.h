#pragma once
// Fixed tables of QR Code model 2 symbols (ISO/IEC 18004): block structure, capacities,
// alignment pattern centres, GF(256) arithmetic, Reed-Solomon generators, format and
// version information. Everything here is built at compile time; nothing changes at run time.

#include <array>
#include <cstdint>

namespace n640::qr {

inline constexpr int kMaxVersion = 40;
inline constexpr int kMaxSize = 4 * kMaxVersion + 17;  // 177 modules per side
inline constexpr int kMaxDataBits = 23648;             // data capacity of version 40-L
inline constexpr int kMaxDataCodewords = kMaxDataBits / 8;
inline constexpr int kMaxCodewords = 3706;  // all codewords of version 40
inline constexpr int kMaxEcPerBlock = 30;
inline constexpr int kMaxAlignmentCentres = 7;

// Error-correction levels are numbered 0 = L, 1 = M, 2 = Q, 3 = H.
inline constexpr int kLevelCount = 4;

constexpr int SymbolSize(int version) {
    return 4 * version + 17;
}

// The three version groups share character-count lengths: 1-9, 10-26, 27-40.
constexpr int VersionGroup(int version) {
    return version <= 9 ? 0 : version <= 26 ? 1 : 2;
}
inline constexpr int kGroupFirstVersion[3] = {1, 10, 27};
inline constexpr int kGroupLastVersion[3] = {9, 26, 40};

// Error-correction codewords per block, [level][version] (index 0 unused).
inline constexpr std::uint8_t kEcPerBlock[kLevelCount][kMaxVersion + 1] = {
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

// Error-correction blocks of both groups together, [level][version] (index 0 unused).
inline constexpr std::uint8_t kBlockCount[kLevelCount][kMaxVersion + 1] = {
    {0, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Alignment patterns per row and column: none in version 1, then 2 to 7.
constexpr int AlignmentCentreCount(int version) {
    return version == 1 ? 0 : version / 7 + 2;
}

// All codewords of a symbol: its modules less the function modules, in whole bytes
// (the 0, 3, 4 or 7 bits left over are the remainder bits).
constexpr int TotalCodewords(int version) {
    const int size = SymbolSize(version);
    const int centres = AlignmentCentreCount(version);
    int modules = size * size;
    modules -= 3 * 64;           // finder patterns with their separators
    modules -= 2 * 15 + 1;       // format information and the dark module
    modules -= 2 * (size - 16);  // timing patterns
    if (centres > 0) {           // alignment patterns, less the cells they share with timing
        modules -= 25 * (centres * centres - 3) - 10 * (centres - 2);
    }
    if (version >= 7)
        modules -= 2 * 18;  // version information
    return modules / 8;
}

constexpr int DataCodewords(int version, int level) {
    return TotalCodewords(version) - kEcPerBlock[level][version] * kBlockCount[level][version];
}

// Block groups: the first group's blocks are one data codeword shorter than the second's.
struct BlockLayout {
    int blocks;           // blocks of both groups
    int shortBlocks;      // blocks of the first group
    int shortDataLength;  // data codewords per block of the first group
    int ecLength;         // error-correction codewords per block
};

constexpr BlockLayout BlockLayoutOf(int version, int level) {
    const int blocks = kBlockCount[level][version];
    const int total = TotalCodewords(version);
    const int ec = kEcPerBlock[level][version];
    return {blocks, blocks - total % blocks, total / blocks - ec, ec};
}

// Alignment pattern centre coordinates, as listed by the standard: 6 first, size - 7 last,
// equal even steps between (version 32 has the one irregular step of 26).
struct AlignmentCentres {
    int count = 0;
    int centre[kMaxAlignmentCentres] = {};
};

constexpr AlignmentCentres AlignmentCentresOf(int version) {
    AlignmentCentres result;
    result.count = AlignmentCentreCount(version);
    if (result.count == 0)
        return result;
    const int size = SymbolSize(version);
    const int intervals = result.count - 1;
    const int step = version == 32 ? 26 : (size - 13 + 2 * intervals - 1) / (2 * intervals) * 2;
    result.centre[0] = 6;
    for (int i = intervals; i >= 1; --i) result.centre[i] = size - 7 - (intervals - i) * step;
    return result;
}

// GF(256) with the primitive polynomial x^8 + x^4 + x^3 + x^2 + 1. The exponent table is
// doubled so that exp[log a + log b] needs no reduction.
struct GaloisField {
    std::uint8_t exp[512] = {};
    std::uint8_t log[256] = {};
};

constexpr GaloisField MakeGaloisField() {
    GaloisField field;
    int value = 1;
    for (int i = 0; i < 255; ++i) {
        field.exp[i] = static_cast<std::uint8_t>(value);
        field.exp[i + 255] = static_cast<std::uint8_t>(value);
        field.log[value] = static_cast<std::uint8_t>(i);
        value <<= 1;
        if (value & 0x100)
            value ^= 0x11D;
    }
    field.exp[510] = field.exp[0];
    field.exp[511] = field.exp[1];
    return field;
}

inline constexpr GaloisField kField = MakeGaloisField();

// Generator polynomials (x - a^0)(x - a^1)...(x - a^(n-1)) for n = 1..30, without the leading
// 1, highest power first, in exponent form.
struct Generators {
    std::uint8_t exponent[kMaxEcPerBlock + 1][kMaxEcPerBlock] = {};
    bool hasZeroCoefficient = false;
};

constexpr Generators MakeGenerators() {
    Generators result;
    for (int n = 1; n <= kMaxEcPerBlock; ++n) {
        std::uint8_t poly[kMaxEcPerBlock + 1] = {1};  // poly[i] = coefficient of x^(degree - i)
        for (int root = 0; root < n; ++root) {
            // Multiply by (x + a^root): each coefficient gains the one before it times a^root.
            for (int i = root + 1; i >= 1; --i) {
                const std::uint8_t prev = poly[i - 1];
                const std::uint8_t scaled = prev == 0 ? 0 : kField.exp[kField.log[prev] + root];
                poly[i] = static_cast<std::uint8_t>(poly[i] ^ scaled);
            }
        }
        for (int i = 0; i < n; ++i) {
            if (poly[i + 1] == 0)
                result.hasZeroCoefficient = true;
            result.exponent[n][i] = kField.log[poly[i + 1]];
        }
    }
    return result;
}

inline constexpr Generators kGenerators = MakeGenerators();
static_assert(!kGenerators.hasZeroCoefficient, "exponent form needs non-zero coefficients");

// Remainder of data * x^(bits of generator - 1) divided by generator over GF(2).
constexpr int BchRemainder(int data, int generator, int generatorDegree) {
    int value = data << generatorDegree;
    for (int bit = 31; bit >= generatorDegree; --bit) {
        if (value & (1 << bit))
            value ^= generator << (bit - generatorDegree);
    }
    return value;
}

// Format information, [level][mask]: level code (L 01, M 00, Q 11, H 10) and mask, then
// the BCH(15,5) remainder, XORed with 0x5412.
struct FormatTable {
    std::uint16_t bits[kLevelCount][8] = {};
};

constexpr FormatTable MakeFormatTable() {
    constexpr int kLevelCode[kLevelCount] = {1, 0, 3, 2};
    FormatTable table;
    for (int level = 0; level < kLevelCount; ++level) {
        for (int mask = 0; mask < 8; ++mask) {
            const int data = kLevelCode[level] << 3 | mask;
            table.bits[level][mask] =
                static_cast<std::uint16_t>((data << 10 | BchRemainder(data, 0x537, 10)) ^ 0x5412);
        }
    }
    return table;
}

inline constexpr FormatTable kFormatBits = MakeFormatTable();

// Version information (versions 7-40): the 6-bit version, then the BCH(18,6) remainder.
constexpr int VersionBits(int version) {
    return version << 12 | BchRemainder(version, 0x1F25, 12);
}

static_assert(TotalCodewords(1) == 26 && TotalCodewords(7) == 196 && TotalCodewords(40) == 3706);
static_assert(DataCodewords(40, 0) * 8 == kMaxDataBits);
static_assert(kFormatBits.bits[1][0] == 0x5412 && VersionBits(7) == 0x07C94);

}  // namespace n640::qr
