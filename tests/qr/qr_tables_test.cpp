// The fixed tables against values printed in the QR Code standard.

#include "qr/qr_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace n640::qr {
namespace {

// The level index runs 0 to 3 in the order L, M, Q, H. Total less data is what remains for error
// correction: version 1 at L has 26 - 19 = 7 codewords.
TEST(QrTablesTest, CodewordCounts) {
    const struct {
        int version;
        int total;
        int data[4];  // L, M, Q, H
    } cases[] = {
        {1, 26, {19, 16, 13, 9}},
        {2, 44, {34, 28, 22, 16}},
        {3, 70, {55, 44, 34, 26}},
        {5, 134, {108, 86, 62, 46}},
        {7, 196, {156, 124, 88, 66}},
        {10, 346, {274, 216, 154, 122}},
        {40, 3706, {2956, 2334, 1666, 1276}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(TotalCodewords(c.version), c.total);
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(DataCodewords(c.version, level), c.data[level]);
    }
}

// Blocks after the short ones carry one more data codeword each. For 5-Q that is 2 * 15 + 2 * 16 =
// 62 data codewords, the count expected above, and with 4 * 18 for error correction the total is
// 134.
TEST(QrTablesTest, BlockGroups) {
    const struct {
        const char* name;
        int version;
        int level;
        BlockLayout
            layout;  // blocks, blocks of the first group, their data codewords, EC per block
    } cases[] = {
        {"1-H: one block", 1, 3, {1, 1, 9, 17}},
        {"5-Q: 2 x (33,15) + 2 x (34,16)", 5, 2, {4, 2, 15, 18}},
        {"5-H: 2 x (33,11) + 2 x (34,12)", 5, 3, {4, 2, 11, 22}},
        {"40-L: 19 x (148,118) + 6 x (149,119)", 40, 0, {25, 19, 118, 30}},
        {"40-H: 20 x (45,15) + 61 x (46,16)", 40, 3, {81, 20, 15, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BlockLayout layout = BlockLayoutOf(c.version, c.level);
        EXPECT_EQ(layout.blocks, c.layout.blocks);
        EXPECT_EQ(layout.shortBlocks, c.layout.shortBlocks);
        EXPECT_EQ(layout.shortDataLength, c.layout.shortDataLength);
        EXPECT_EQ(layout.ecLength, c.layout.ecLength);
    }
}

// The gap after the first centre can differ from the later ones, as in version 36: 18, then 26
// each time. Version 1 has no centres at all.
TEST(QrTablesTest, AlignmentCentres) {
    const struct {
        int version;
        std::vector<int> centres;
    } cases[] = {
        {1, {}},
        {2, {6, 18}},
        {7, {6, 22, 38}},
        {14, {6, 26, 46, 66}},
        {16, {6, 26, 50, 74}},
        {32, {6, 34, 60, 86, 112, 138}},
        {36, {6, 24, 50, 76, 102, 128, 154}},
        {39, {6, 26, 54, 82, 110, 138, 166}},
        {40, {6, 30, 58, 86, 114, 142, 170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const AlignmentCentres centres = AlignmentCentresOf(c.version);
        // Only the first count entries are meaningful; building a vector from them checks the
        // count as well as the values.
        EXPECT_EQ(std::vector<int>(centres.centre, centres.centre + centres.count), c.centres);
    }
}

TEST(QrTablesTest, GeneratorPolynomial) {
    // The 7-codeword generator: x^7 + a^87 x^6 + a^229 x^5 + a^146 x^4 + a^149 x^3 + a^238 x^2
    // + a^102 x + a^21.
    const std::vector<int> expected = {87, 229, 146, 149, 238, 102, 21};
    // Row 7 holds the exponents of a from x^6 down to the constant term; the leading coefficient,
    // 1, is not stored.
    EXPECT_EQ(std::vector<int>(kGenerators.exponent[7], kGenerators.exponent[7] + 7), expected);
}

}  // namespace
}  // namespace n640::qr
