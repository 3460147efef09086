#include "qr/qr_matrix.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace n640::qr {
namespace {

using Word = ModuleMatrix::Word;
constexpr int kWords = ModuleMatrix::kWords;
constexpr int kWordBits = 64;

// The eight data mask conditions on column x and row y.
constexpr bool MaskHolds(int mask, int x, int y) {
    switch (mask) {
        case 0:
            return (x + y) % 2 == 0;
        case 1:
            return y % 2 == 0;
        case 2:
            return x % 3 == 0;
        case 3:
            return (x + y) % 3 == 0;
        case 4:
            return (y / 2 + x / 3) % 2 == 0;
        case 5:
            return (x * y) % 2 + (x * y) % 3 == 0;
        case 6:
            return ((x * y) % 2 + (x * y) % 3) % 2 == 0;
        default:
            return ((x + y) % 2 + (x * y) % 3) % 2 == 0;
    }
}

// Every mask repeats after 12 rows and after 12 columns, so 12 lines of each kind cover a symbol.
constexpr int kMaskPeriod = 12;

struct MaskLines {
    Word rows[8][kMaskPeriod][kWords] = {};  // bit x of row y % 12
    Word cols[8][kMaskPeriod][kWords] = {};  // bit y of column x % 12
};

constexpr MaskLines MakeMaskLines() {
    MaskLines lines;
    for (int mask = 0; mask < 8; ++mask) {
        for (int line = 0; line < kMaskPeriod; ++line) {
            for (int bit = 0; bit < kWords * kWordBits; ++bit) {
                const Word one = Word{1} << (bit % kWordBits);
                if (MaskHolds(mask, bit, line)) {
                    lines.rows[mask][line][bit / kWordBits] |= one;
                }
                if (MaskHolds(mask, line, bit)) {
                    lines.cols[mask][line][bit / kWordBits] |= one;
                }
            }
        }
    }
    return lines;
}

constexpr MaskLines kMaskLines = MakeMaskLines();

// Eight cells, 0 or 1, for each value of eight bits (bit i gives cell i).
struct CellBytes {
    unsigned char cells[256][8] = {};
};

constexpr CellBytes MakeCellBytes() {
    CellBytes table;
    for (int value = 0; value < 256; ++value) {
        for (int bit = 0; bit < 8; ++bit) table.cells[value][bit] = (value >> bit) & 1;
    }
    return table;
}

constexpr CellBytes kCellBytes = MakeCellBytes();

struct Cell {
    int x;
    int y;
};

// Cell of format bit `bit` (0-14, least significant first) in copy 0 (around the top-left
// finder) or copy 1 (split between the other two finders). Copy 0 steps over the timing
// row and column.
Cell FormatCell(int bit, int copy, int size) {
    if (copy == 1)
        return bit <= 7 ? Cell{size - 1 - bit, 8} : Cell{8, size - 15 + bit};
    if (bit <= 5)
        return {8, bit};
    if (bit <= 7)
        return {8, bit + 1};
    if (bit == 8)
        return {7, 8};
    return {14 - bit, 8};
}

void SetBit(Word* line, int index) {
    line[index / kWordBits] |= Word{1} << (index % kWordBits);
}

void PutBit(Word* line, int index, bool value) {
    const int shift = index % kWordBits;
    Word& word = line[index / kWordBits];
    word = (word & ~(Word{1} << shift)) | (Word{value} << shift);
}

void OrBit(Word* line, int index, unsigned value) {
    line[index / kWordBits] |= Word{value} << (index % kWordBits);
}

bool GetBit(const Word* line, int index) {
    return (line[index / kWordBits] >> (index % kWordBits)) & 1;
}

// One line of W words, for scoring whole rows and columns with shifts.
template <int W>
struct Line {
    Word w[W];
};

template <int W>
Line<W> Load(const Word* words) {
    Line<W> line;
    for (int i = 0; i < W; ++i) line.w[i] = words[i];
    return line;
}

template <int W>
Line<W> operator&(Line<W> a, const Line<W>& b) {
    for (int i = 0; i < W; ++i) a.w[i] &= b.w[i];
    return a;
}

template <int W>
Line<W> operator|(Line<W> a, const Line<W>& b) {
    for (int i = 0; i < W; ++i) a.w[i] |= b.w[i];
    return a;
}

template <int W>
Line<W> operator^(Line<W> a, const Line<W>& b) {
    for (int i = 0; i < W; ++i) a.w[i] ^= b.w[i];
    return a;
}

template <int W>
Line<W> operator~(Line<W> a) {
    for (int i = 0; i < W; ++i) a.w[i] = ~a.w[i];
    return a;
}

// Bit p of the result is bit p + k of `a` (the module k places further on); k is 1-63.
template <int W>
Line<W> Ahead(const Line<W>& a, int k) {
    Line<W> r;
    for (int i = 0; i < W; ++i) {
        r.w[i] = a.w[i] >> k;
        if (i + 1 < W)
            r.w[i] |= a.w[i + 1] << (kWordBits - k);
    }
    return r;
}

// Bit p of the result is bit p - k of `a` (the module k places back); k is 1-63. Cells
// before the edge come in as light.
template <int W>
Line<W> Behind(const Line<W>& a, int k) {
    Line<W> r;
    for (int i = 0; i < W; ++i) {
        r.w[i] = a.w[i] << k;
        if (i > 0)
            r.w[i] |= a.w[i - 1] >> (kWordBits - k);
    }
    return r;
}

// Bit count without a library call (a portable build has no population-count instruction).
inline int CountBits(Word v) {
    v -= (v >> 1) & 0x5555555555555555;
    v = (v & 0x3333333333333333) + ((v >> 2) & 0x3333333333333333);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((v * 0x0101010101010101) >> 56);
}

template <int W>
int Count(const Line<W>& a) {
    int n = 0;
    for (int i = 0; i < W; ++i) n += CountBits(a.w[i]);
    return n;
}

template <int W>
bool Any(const Line<W>& a) {
    Word any = 0;
    for (int i = 0; i < W; ++i) any |= a.w[i];
    return any != 0;
}

// Bits 0 to n - 1 set (none when n <= 0).
template <int W>
Line<W> FirstBits(int n) {
    Line<W> r;
    for (int i = 0; i < W; ++i) {
        const int bits = n - i * kWordBits;
        r.w[i] = bits <= 0 ? 0 : bits >= kWordBits ? ~Word{0} : (Word{1} << bits) - 1;
    }
    return r;
}

// Where a line's patterns may start: runs of five, finder-like patterns of seven, 2 x 2 squares.
template <int W>
struct Starts {
    Line<W> run;
    Line<W> finder;
    Line<W> square;
};

// N1 and N3 of one row or column; bits beyond the symbol are light.
template <int W>
int LinePenalty(const Line<W>& line, const Starts<W>& starts) {
    // N1: a maximal run of length L >= 5 has L - 4 uniform windows of five, plus 2 for its start.
    const Line<W> same = ~(line ^ Ahead(line, 1));
    const Line<W> run5 = same & Ahead(same, 1) & Ahead(same, 2) & Ahead(same, 3) & starts.run;
    int penalty = Count(run5) + 2 * Count(run5 & ~Behind(run5, 1));
    // N3: dark light dark dark dark light dark, light on both sides, not dark further out on both.
    const Line<W> finder = line & ~Ahead(line, 1) & Ahead(line, 2) & Ahead(line, 3) &
                           Ahead(line, 4) & ~Ahead(line, 5) & Ahead(line, 6) & ~Behind(line, 1) &
                           ~Ahead(line, 7) & starts.finder;
    if (Any(finder)) {
        const Line<W> darkBefore = Behind(line, 2) | Behind(line, 3) | Behind(line, 4);
        const Line<W> darkAfter = Ahead(line, 8) | Ahead(line, 9) | Ahead(line, 10);
        penalty += 40 * Count(finder & ~(darkBefore & darkAfter));
    }
    return penalty;
}

// N2: 2 x 2 squares of one colour with their top-left cell in `upper`.
template <int W>
int SquarePenalty(const Line<W>& upper, const Line<W>& lower, const Starts<W>& starts) {
    const Line<W> same = ~(upper ^ lower);
    const Line<W> squares = same & Ahead(same, 1) & ~(upper ^ Ahead(upper, 1)) & starts.square;
    return 3 * Count(squares);
}

template <int W>
int SymbolPenalty(const Word (*rows)[kWords], const Word (*cols)[kWords], int size) {
    const Starts<W> starts{FirstBits<W>(size - 4), FirstBits<W>(size - 6), FirstBits<W>(size - 1)};
    int penalty = 0;
    int dark = 0;
    Line<W> row = Load<W>(rows[0]);
    for (int y = 0; y < size; ++y) {
        penalty += LinePenalty(row, starts);
        dark += Count(row);
        if (y + 1 < size) {
            const Line<W> below = Load<W>(rows[y + 1]);
            penalty += SquarePenalty(row, below, starts);
            row = below;
        }
    }
    for (int x = 0; x < size; ++x) penalty += LinePenalty(Load<W>(cols[x]), starts);
    // N4: distance of the light share from one half, in steps of five percent.
    const int all = size * size;
    const int lightPercent = 100 * (all - dark) / all;
    return penalty + 10 * (std::abs(50 - lightPercent) / 5);
}

}  // namespace

void ModuleMatrix::DrawFunctionPatterns(int version) {
    size_ = SymbolSize(version);
    words_ = (size_ + kWordBits - 1) / kWordBits;
    const std::size_t bytes = sizeof(Word) * kWords * size_;
    for (auto* lines : {functionRows_, functionCols_, darkRows_, darkCols_, dataRows_, dataCols_}) {
        std::memset(lines, 0, bytes);
    }
    DrawFinder(3, 3);
    DrawFinder(size_ - 4, 3);
    DrawFinder(3, size_ - 4);
    ReserveFormat();
    if (version >= 7)
        DrawVersion(version);
    const AlignmentCentres centres = AlignmentCentresOf(version);
    for (int i = 0; i < centres.count; ++i) {
        for (int j = 0; j < centres.count; ++j) {
            // Centres that fall on a finder pattern have no alignment pattern.
            if (!IsFunction(centres.centre[i], centres.centre[j])) {
                DrawAlignment(centres.centre[i], centres.centre[j]);
            }
        }
    }
    DrawTiming();
}

void ModuleMatrix::SetFunction(int x, int y, bool dark) {
    SetBit(functionRows_[y], x);
    SetBit(functionCols_[x], y);
    PutBit(darkRows_[y], x, dark);
    PutBit(darkCols_[x], y, dark);
}

bool ModuleMatrix::IsFunction(int x, int y) const {
    return GetBit(functionRows_[y], x);
}

// Finder pattern (distance 0-3 from the centre) with its light separator ring (distance 4).
void ModuleMatrix::DrawFinder(int centreX, int centreY) {
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = centreX + dx;
            const int y = centreY + dy;
            if (x < 0 || x >= size_ || y < 0 || y >= size_)
                continue;
            const int distance = std::max(std::abs(dx), std::abs(dy));
            SetFunction(x, y, distance != 2 && distance != 4);
        }
    }
}

void ModuleMatrix::DrawAlignment(int centreX, int centreY) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            SetFunction(centreX + dx, centreY + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    }
}

// Bit 3i + j of the version information at column i, row size - 11 + j, and mirrored.
void ModuleMatrix::DrawVersion(int version) {
    const int bits = VersionBits(version);
    for (int bit = 0; bit < 18; ++bit) {
        const bool dark = (bits >> bit) & 1;
        const int across = bit / 3;
        const int along = size_ - 11 + bit % 3;
        SetFunction(across, along, dark);
        SetFunction(along, across, dark);
    }
}

void ModuleMatrix::DrawTiming() {
    for (int i = 8; i < size_ - 8; ++i) {
        SetFunction(i, 6, i % 2 == 0);
        SetFunction(6, i, i % 2 == 0);
    }
}

void ModuleMatrix::ReserveFormat() {
    for (int copy = 0; copy < 2; ++copy) {
        for (int bit = 0; bit < 15; ++bit) {
            const Cell cell = FormatCell(bit, copy, size_);
            SetFunction(cell.x, cell.y, false);
        }
    }
    SetFunction(8, size_ - 8, true);  // the dark module
}

void ModuleMatrix::PlaceCodewords(const std::uint8_t* codewords, int count) {
    const int totalBits = count * 8;
    int bit = 0;
    for (int right = size_ - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;  // the vertical timing pattern has no data beside it
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < size_; ++step) {
            const int y = upward ? size_ - 1 - step : step;
            for (int x = right; x >= right - 1; --x) {
                if (IsFunction(x, y) || bit >= totalBits)
                    continue;
                const unsigned value = (codewords[bit >> 3] >> (7 - (bit & 7))) & 1;
                OrBit(dataRows_[y], x, value);
                OrBit(dataCols_[x], y, value);
                ++bit;
            }
        }
    }
    assert(bit == totalBits);
}

void ModuleMatrix::ApplyMask(int level, int mask) {
    const Line<kWords> width = FirstBits<kWords>(size_);
    const auto& pattern = kMaskLines;
    // Row i and column i use the mask lines of the same phase.
    for (int i = 0; i < size_; ++i) {
        const int phase = i % kMaskPeriod;
        for (int w = 0; w < words_; ++w) {
            maskedRows_[i][w] =
                (darkRows_[i][w] |
                 (dataRows_[i][w] ^ (pattern.rows[mask][phase][w] & ~functionRows_[i][w]))) &
                width.w[w];
            maskedCols_[i][w] =
                (darkCols_[i][w] |
                 (dataCols_[i][w] ^ (pattern.cols[mask][phase][w] & ~functionCols_[i][w]))) &
                width.w[w];
        }
    }
    const int format = kFormatBits.bits[level][mask];
    for (int copy = 0; copy < 2; ++copy) {
        for (int bit = 0; bit < 15; ++bit) {
            if (!((format >> bit) & 1))
                continue;
            const Cell cell = FormatCell(bit, copy, size_);
            SetBit(maskedRows_[cell.y], cell.x);
            SetBit(maskedCols_[cell.x], cell.y);
        }
    }
}

int ModuleMatrix::Penalty(int level, int mask) {
    ApplyMask(level, mask);
    switch (words_) {
        case 1:
            return SymbolPenalty<1>(maskedRows_, maskedCols_, size_);
        case 2:
            return SymbolPenalty<2>(maskedRows_, maskedCols_, size_);
        default:
            return SymbolPenalty<3>(maskedRows_, maskedCols_, size_);
    }
}

void ModuleMatrix::Render(int level, int mask, unsigned char (&modules)[kMaxSize][kMaxSize]) {
    ApplyMask(level, mask);
    std::memset(modules, 0, sizeof modules);
    // Eight cells at a time; bits past the symbol's edge are 0.
    for (int x = 0; x < size_; ++x) {
        for (int y = 0; y < size_; y += 8) {
            const unsigned bits = (maskedCols_[x][y / kWordBits] >> (y % kWordBits)) & 0xFF;
            std::memcpy(&modules[x][y], kCellBytes.cells[bits], std::min(8, size_ - y));
        }
    }
}

}  // namespace n640::qr
