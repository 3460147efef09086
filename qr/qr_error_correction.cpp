#include "qr/qr_error_correction.h"

#include <cstring>

#include "qr/qr_tables.h"

namespace n640::qr {
namespace {

// Remainder of block(x) * x^length divided by the generator of that length.
void Remainder(const std::uint8_t* block, int blockLength, int length, std::uint8_t* remainder) {
    const std::uint8_t* generator = kGenerators.exponent[length];
    std::memset(remainder, 0, length);
    for (int i = 0; i < blockLength; ++i) {
        const std::uint8_t factor = block[i] ^ remainder[0];
        std::memmove(remainder, remainder + 1, length - 1);
        remainder[length - 1] = 0;
        if (factor == 0)
            continue;
        const int factorLog = kField.log[factor];
        for (int j = 0; j < length; ++j) remainder[j] ^= kField.exp[factorLog + generator[j]];
    }
}

}  // namespace

void InterleaveWithErrorCorrection(int version, int level, const std::uint8_t* data,
                                   std::uint8_t* codewords) {
    const BlockLayout layout = BlockLayoutOf(version, level);
    const int dataTotal = DataCodewords(version, level);
    const int shortLength = layout.shortDataLength;
    std::uint8_t remainder[kMaxEcPerBlock];
    const std::uint8_t* block = data;
    for (int b = 0; b < layout.blocks; ++b) {
        const bool isLong = b >= layout.shortBlocks;
        const int length = shortLength + (isLong ? 1 : 0);
        // Data codeword i of every block sits in column i; the long blocks' extra last
        // codewords form one more column after the others.
        for (int i = 0; i < shortLength; ++i) codewords[i * layout.blocks + b] = block[i];
        if (isLong)
            codewords[shortLength * layout.blocks + (b - layout.shortBlocks)] = block[shortLength];
        Remainder(block, length, layout.ecLength, remainder);
        for (int j = 0; j < layout.ecLength; ++j) {
            codewords[dataTotal + j * layout.blocks + b] = remainder[j];
        }
        block += length;
    }
}

}  // namespace n640::qr
