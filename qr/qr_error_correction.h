#pragma once
// Reed-Solomon error correction over GF(256) and the interleaving of a symbol's codewords.

#include <cstdint>

namespace n640::qr {

// Splits `data` (DataCodewords(version, level) bytes) into the blocks of `version` (1-40) at
// `level` (0-3), computes each block's error-correction codewords, and writes the final
// sequence to `codewords` (TotalCodewords(version) bytes): data codewords column by column
// across the blocks, then error-correction codewords column by column.
void InterleaveWithErrorCorrection(int version, int level, const std::uint8_t* data,
                                   std::uint8_t* codewords);

}  // namespace n640::qr
