// Mask penalty and mask choice, against a plain cell-by-cell reading of the penalty rules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "qr/qr_encoder.h"
#include "qr/qr_matrix.h"

namespace n640::testing {
namespace {

using Modules = unsigned char[QrEncoder::kMaxSize][QrEncoder::kMaxSize];

// The penalty rules read literally, one cell at a time. `line(i, k)` is cell k of row or
// column i; cells beyond the edge are light.
int ReferencePenalty(const Modules& m, int n) {
    int penalty = 0;
    for (int pass = 0; pass < 2; ++pass) {
        auto cell = [&](int line, int k) {
            if (k < 0 || k >= n)
                return 0;
            return pass == 0 ? int(m[k][line]) : int(m[line][k]);
        };
        for (int line = 0; line < n; ++line) {
            // N1: each maximal run of five or more adds its length less 2.
            int run = 1;
            for (int k = 1; k <= n; ++k) {
                if (k < n && cell(line, k) == cell(line, k - 1)) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    penalty += run - 2;
                run = 1;
            }
            // N3: 1011101 with light neighbours, unless dark 2-4 cells out on both sides.
            for (int p = 0; p + 7 <= n; ++p) {
                const int pattern[7] = {1, 0, 1, 1, 1, 0, 1};
                bool match = cell(line, p - 1) == 0 && cell(line, p + 7) == 0;
                for (int k = 0; k < 7 && match; ++k) match = cell(line, p + k) == pattern[k];
                if (!match)
                    continue;
                const bool darkBefore = cell(line, p - 2) || cell(line, p - 3) || cell(line, p - 4);
                const bool darkAfter = cell(line, p + 8) || cell(line, p + 9) || cell(line, p + 10);
                if (!(darkBefore && darkAfter))
                    penalty += 40;
            }
        }
    }
    // N2: every 2 x 2 square of one colour.
    for (int x = 0; x + 1 < n; ++x) {
        for (int y = 0; y + 1 < n; ++y) {
            const int c = m[x][y];
            if (m[x + 1][y] == c && m[x][y + 1] == c && m[x + 1][y + 1] == c)
                penalty += 3;
        }
    }
    // N4: share of light modules.
    int light = 0;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) light += m[x][y] == 0;
    }
    return penalty + 10 * (std::abs(50 - 100 * light / (n * n)) / 5);
}

struct MatrixAndModules {
    qr::ModuleMatrix matrix;
    Modules modules = {};
};

// Random data in symbols whose lines take one, two and three words, at their edges.
TEST(QrPenaltyTest, MatchesTheRulesCellByCell) {
    auto work = std::make_unique<MatrixAndModules>();
    std::mt19937 random(640);
    std::uint8_t codewords[qr::kMaxCodewords];
    for (const int version : {1, 2, 3, 7, 11, 12, 20, 27, 28, 33, 40}) {
        for (int i = 0; i < qr::TotalCodewords(version); ++i) codewords[i] = random() & 0xFF;
        work->matrix.DrawFunctionPatterns(version);
        work->matrix.PlaceCodewords(codewords, qr::TotalCodewords(version));
        for (int mask = 0; mask < 8; ++mask) {
            SCOPED_TRACE(::testing::Message() << "version " << version << " mask " << mask);
            const int level = (version + mask) % 4;
            const int penalty = work->matrix.Penalty(level, mask);
            work->matrix.Render(level, mask, work->modules);
            EXPECT_EQ(penalty, ReferencePenalty(work->modules, qr::SymbolSize(version)));
        }
    }
}

// The automatic choice is the lowest reference penalty, the lower mask number on equal ones.
TEST(QrPenaltyTest, AutomaticMaskIsTheLowestPenalty) {
    struct Case {
        const char* name;
        std::string text;
        int level;
        bool hasTie;  // two masks share the lowest penalty
    };
    const Case cases[] = {
        {"digits", "0123456789", 1, false},
        {"access URL", "http://203.0.113.77:10080/mobile/index.html", 1, false},
        {"two masks share the lowest penalty", "http://192.0.2.39:8039/", 1, true},
        {"version 12", std::string(250, 'x'), 1, false},
        {"version 30", std::string(1200, 'y'), 1, false},
        {"version 40", std::string(2900, 'z'), 0, false},
    };
    auto encoder = std::make_unique<QrEncoder>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int penalties[8];
        for (int mask = 0; mask < 8; ++mask) {
            ASSERT_TRUE(encoder->Encode(c.level, 0, true, mask, c.text.data(), int(c.text.size())));
            penalties[mask] = ReferencePenalty(encoder->modules, encoder->symbolSize);
        }
        int best = 0;
        int ties = 0;
        for (int mask = 1; mask < 8; ++mask) {
            if (penalties[mask] < penalties[best])
                best = mask;
        }
        for (int mask = 0; mask < 8; ++mask) ties += penalties[mask] == penalties[best];
        EXPECT_EQ(ties > 1, c.hasTie);
        ASSERT_TRUE(encoder->Encode(c.level, 0, true, -1, c.text.data(), int(c.text.size())));
        EXPECT_EQ(encoder->mask, best);
    }
}

}  // namespace
}  // namespace n640::testing
