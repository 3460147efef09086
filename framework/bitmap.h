#pragma once
// A bitmap in memory: monochrome (1 bit per pixel) or colour. The drawing classes
// (framework/gdi.h) draw into these; a backend copies them to the screen.
//
// A monochrome pixel is black or white: a colour stored into it becomes white when its
// brightness (r + g + b) is at least 3 * 128, black otherwise, so Pixel() of a monochrome
// bitmap only ever returns RGB(0,0,0) or RGB(255,255,255). Coordinates outside the bitmap are
// ignored by the setters and read as black.

#include <cstdint>
#include <vector>

#include "framework/win_types.h"

namespace n640 {

class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the size given, every pixel white. Negative sizes count as 0.
    Bitmap(int width, int height, bool monochrome);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Monochrome() const { return monochrome_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    COLORREF Pixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);
    // Fills the part of `rect` that lies inside the bitmap.
    void Fill(const CRect& rect, COLORREF colour);

    bool operator==(const Bitmap&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    bool monochrome_ = false;
    std::vector<COLORREF> pixels_;
};

// Copies `source` (the part `from`) into `target` (the part `to`). Sizes that differ stretch
// by nearest neighbour, so a monochrome picture stays two-coloured and pixel exact. With
// `transparent` set, source pixels of that colour are not copied.
void CopyBitmapPart(const Bitmap& source, const CRect& from, Bitmap& target, const CRect& to,
                    const COLORREF* transparent = nullptr);

}  // namespace n640
