#include "res/logo_bitmap.h"

#include <array>
#include <string_view>

#include "res/page_dialogs.h"

namespace {

constexpr COLORREF kBackground = RGB(192, 192, 192);
constexpr COLORREF kInk = RGB(0, 48, 128);
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kScale = 2;  // each glyph cell is 2 x 2 pixels: 7 rows fill the 14-pixel height
constexpr int kAdvance = (kGlyphWidth + 1) * kScale;

struct Glyph {
    char letter;
    std::array<std::string_view, kGlyphHeight> rows;  // '#' = ink
};

constexpr Glyph kGlyphs[] = {
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
};

const Glyph* FindGlyph(char letter) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) {
            return &glyph;
        }
    }
    return nullptr;
}

void DrawGlyph(n640::Bitmap& bitmap, const Glyph& glyph, int left) {
    for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
            if (glyph.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ==
                '#') {
                const int x = left + column * kScale;
                const int y = row * kScale;
                bitmap.Fill(CRect(x, y, x + kScale, y + kScale), kInk);
            }
        }
    }
}

}  // namespace

n640::Bitmap BuildLogoBitmap() {
    constexpr std::string_view kText = "KRM-N640";
    n640::Bitmap logo(kLogoWidth, kLogoHeight, false);
    logo.Fill(CRect(0, 0, kLogoWidth, kLogoHeight), kBackground);
    // Right-aligned, as the page puts the logo in its top right corner.
    const int textWidth = static_cast<int>(kText.size()) * kAdvance - kScale;
    int left = kLogoWidth - textWidth - 1;
    for (char letter : kText) {
        if (const Glyph* glyph = FindGlyph(letter)) {
            DrawGlyph(logo, *glyph, left);
        }
        left += kAdvance;
    }
    return logo;
}
