/*
 * Draws the logo text pixel by pixel from a small built-in letter table, without a font or an
 * image resource. BuildLogoBitmap paints the background first, then walks the text from left to
 * right, looks up each letter with FindGlyph and has DrawGlyph stamp its ink cells. The bitmap is
 * returned by value and no state is kept between calls.
 */
#include "res/logo_bitmap.h"

#include <array>
#include <string_view>

namespace {

// Must stay the exact grey the pages treat as transparent, or the logo shows as a box.
constexpr COLORREF kBackground = RGB(192, 192, 192);
constexpr COLORREF kInk = RGB(0, 48, 128);
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// Each glyph cell is 2 pixels wide and 2 high, the columns overlapping by one pixel: bold,
// narrow letters 6 x 14 pixels. The text stays short (55 pixels) because the page shows only
// the left part of the logo when it is narrower than 345 + 133 pixels.
constexpr int kCellWidth = 2;
constexpr int kCellHeight = 2;
// A letter covers 6 pixels, so a step of 7 leaves one blank column. The eight letters start at 1,
// 8, up to 50, and the last ends at pixel 55.
constexpr int kAdvance = kGlyphWidth + 2;

struct Glyph {
    char letter;
    std::array<std::string_view, kGlyphHeight> rows;  // '#' = ink
};

// Each row needs exactly five characters, as DrawGlyph reads columns 0 to 4 of it.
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
                // Columns step by one pixel although a cell is two wide, which gives the overlap:
                // column 4 covers left + 4 and left + 5. Rows do not overlap, and row 6 ends at
                // 14, the full logo height.
                const int x = left + column;
                const int y = row * kCellHeight;
                bitmap.Fill(CRect(x, y, x + kCellWidth, y + kCellHeight), kInk);
            }
        }
    }
}

}  // namespace

n640::Bitmap BuildLogoBitmap() {
    constexpr std::string_view kText = "KRM-N640";
    n640::Bitmap logo(kLogoWidth, kLogoHeight, false);
    logo.Fill(CRect(0, 0, kLogoWidth, kLogoHeight), kBackground);
    int left = 1;
    for (char letter : kText) {
        if (const Glyph* glyph = FindGlyph(letter)) {
            DrawGlyph(logo, *glyph, left);
        }
        // Advances even when no glyph was found, so an unknown character leaves a gap.
        left += kAdvance;
    }
    return logo;
}
