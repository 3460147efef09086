#pragma once
// The module matrix of one symbol while it is built: function patterns, codeword placement,
// data masks, format information and the mask penalty.
//
// Every row and every column is kept as a bit set (bit x of row y, bit y of column x), so a
// mask is applied and scored a whole line at a time. Dark is 1.

#include <cstdint>

#include "qr/qr_tables.h"

namespace n640::qr {

class ModuleMatrix {
public:
    using Word = std::uint64_t;
    static constexpr int kWords = 3;  // 192 bits hold the 177 modules of the largest line

    // Clears the matrix and draws the function patterns of `version` (1-40): finder patterns
    // with separators, reserved (light) format cells, the dark module, version information
    // from version 7, alignment patterns and timing patterns.
    void DrawFunctionPatterns(int version);

    // Places `count` codewords most significant bit first in the two-column zigzag from the
    // bottom-right corner, skipping function modules. Needs DrawFunctionPatterns first;
    // `count` is the version's total codeword count. Cells left over stay light.
    void PlaceCodewords(const std::uint8_t* codewords, int count);

    // Penalty of the symbol with `mask` (0-7) and its format information for `level` (0-3),
    // over the whole symbol (rules N1 to N4).
    int Penalty(int level, int mask);

    // Writes the symbol with `mask` and its format information into `modules` [x][y], 1 = dark;
    // cells beyond the symbol's size become 0.
    void Render(int level, int mask, unsigned char (&modules)[kMaxSize][kMaxSize]);

    int Size() const { return size_; }

private:
    void SetFunction(int x, int y, bool dark);
    bool IsFunction(int x, int y) const;
    void DrawFinder(int centreX, int centreY);
    void DrawAlignment(int centreX, int centreY);
    void DrawVersion(int version);
    void DrawTiming();
    void ReserveFormat();
    void ApplyMask(int level, int mask);

    int size_ = 0;
    int words_ = 1;  // words in use per line
    // Function module cells, their colours, and the unmasked data bits; as rows and as columns.
    Word functionRows_[kMaxSize][kWords] = {};
    Word functionCols_[kMaxSize][kWords] = {};
    Word darkRows_[kMaxSize][kWords] = {};
    Word darkCols_[kMaxSize][kWords] = {};
    Word dataRows_[kMaxSize][kWords] = {};
    Word dataCols_[kMaxSize][kWords] = {};
    // The symbol with the mask and format information last applied.
    Word maskedRows_[kMaxSize][kWords] = {};
    Word maskedCols_[kMaxSize][kWords] = {};
};

}  // namespace n640::qr
