/*
 * Holds the pixels row by row in one vector and writes them singly through SetPixel. Fill and
 * CopyBitmapPart both rely on it for the black-or-white conversion, and the copy also for clipping
 * at the target's edges.
 */
#include "framework/bitmap.h"

#include <algorithm>

namespace n640 {
namespace {

COLORREF ToMonochrome(COLORREF colour) {
    // Sums the channels unweighted: RGB(128,128,128) gives 384 and turns white, pure red gives 255
    // and turns black.
    const int brightness = GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
    return brightness >= 3 * 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

}  // namespace

// The vector's size is computed from the clamped members, so width_ and height_ must stay declared
// before pixels_.
Bitmap::Bitmap(int width, int height, bool monochrome)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      monochrome_(monochrome),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              RGB(255, 255, 255)) {}

COLORREF Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return RGB(0, 0, 0);
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(int x, int y, COLORREF colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = monochrome_ ? ToMonochrome(colour) : colour;
}

void Bitmap::Fill(const CRect& rect, COLORREF colour) {
    // Clipping first keeps a huge rectangle from looping over pixels that don't exist; right and
    // bottom are exclusive.
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width_);
    const int bottom = std::min(rect.bottom, height_);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            SetPixel(x, y, colour);
        }
    }
}

void CopyBitmapPart(const Bitmap& source, const CRect& from, Bitmap& target, const CRect& to,
                    const COLORREF* transparent) {
    if (from.IsRectEmpty() || to.IsRectEmpty()) {
        return;
    }
    // Stretching 2 rows to 4 takes source rows 0, 0, 1, 1; shrinking 4 to 2 takes 1 and 3. The 2LL
    // factor makes the products 64-bit.
    for (int ty = 0; ty < to.Height(); ++ty) {
        // Nearest neighbour: the source pixel whose area holds the target pixel's centre.
        const int sy =
            from.top + static_cast<int>((2LL * ty + 1) * from.Height() / (2LL * to.Height()));
        for (int tx = 0; tx < to.Width(); ++tx) {
            const int sx =
                from.left + static_cast<int>((2LL * tx + 1) * from.Width() / (2LL * to.Width()));
            // Skipped here because Pixel reads black outside the source, which would paint black
            // into the target.
            if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) {
                continue;
            }
            const COLORREF colour = source.Pixel(sx, sy);
            // Compares the source's own colour, before a monochrome target converts it.
            if (transparent != nullptr && colour == *transparent) {
                continue;
            }
            target.SetPixel(to.left + tx, to.top + ty, colour);
        }
    }
}

}  // namespace n640
