/*
 * Paints colour fills and bitmap copies on a wx device context. A bitmap copy is first resampled
 * into a wxImage at device resolution and then drawn in one call. Source pixels in the transparent
 * colour become see-through, unless KeepsPlate finds from the contrast figures that the picture
 * reads better with that colour left in.
 */
#include "framework/wx/wx_device_context.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "framework/wx/readable_colour.h"

namespace n640 {

wxColour ToWxColour(COLORREF colour) {
    return wxColour(static_cast<unsigned char>(GetRValue(colour)),
                    static_cast<unsigned char>(GetGValue(colour)),
                    static_cast<unsigned char>(GetBValue(colour)));
}

void WxDeviceContext::FillRect(const CRect& rect, COLORREF colour) {
    if (rect.IsRectEmpty()) {
        return;
    }
    // wx outlines a rectangle with the current pen, so without this the fill would get a border in
    // whatever pen was set last.
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ToWxColour(colour)));
    dc_.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void WxDeviceContext::DrawBitmap(const Bitmap& bitmap, const CRect& source, const CRect& target,
                                 const COLORREF* transparent) {
    if (source.IsRectEmpty() || target.IsRectEmpty() || bitmap.Empty()) {
        return;
    }
    // The image has one pixel per device pixel, so the toolkit never stretches it.
    const double scale = dc_.GetContentScaleFactor() > 0 ? dc_.GetContentScaleFactor() : 1.0;
    // Rounded to whole device pixels: a target 33 wide at scale 1.5 gives 49.5, so 50. The minimum
    // of 1 keeps a tiny target from producing an empty image.
    const int width = std::max(1, static_cast<int>(std::lround(target.Width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(target.Height() * scale)));
    const bool seeThrough = transparent != nullptr && !KeepsPlate(bitmap, source, *transparent);
    // The false skips clearing the image, since the loops below set each pixel.
    wxImage image(width, height, false);
    if (seeThrough) {
        image.InitAlpha();
    }
    // Nearest neighbour: image pixel (x, y) takes source pixel (sx + x * sw / w, ...).
    for (int y = 0; y < height; ++y) {
        // The product is formed in long long so that it cannot overflow int. Three source rows
        // stretched to six are read as 0, 0, 1, 1, 2, 2, and since y stays below height the row
        // stays below source.bottom.
        const int sy =
            source.top + static_cast<int>(static_cast<long long>(y) * source.Height() / height);
        for (int x = 0; x < width; ++x) {
            const int sx =
                source.left + static_cast<int>(static_cast<long long>(x) * source.Width() / width);
            const COLORREF pixel = bitmap.Pixel(sx, sy);
            image.SetRGB(x, y, static_cast<unsigned char>(GetRValue(pixel)),
                         static_cast<unsigned char>(GetGValue(pixel)),
                         static_cast<unsigned char>(GetBValue(pixel)));
            if (seeThrough) {
                image.SetAlpha(x, y, pixel == *transparent ? 0 : 255);
            }
        }
    }
    // The scale tells wx how many image pixels make one window pixel: 200 image pixels at scale 2
    // cover 100 units of the target.
    dc_.DrawBitmap(wxBitmap(image, wxBITMAP_SCREEN_DEPTH, scale), target.left, target.top,
                   seeThrough);
}

// The plate stays when some colour of the copy does not read on the window's background and
// reads better on the plate.
bool WxDeviceContext::KeepsPlate(const Bitmap& bitmap, const CRect& source,
                                 COLORREF transparent) const {
    if (backgrounds_.empty()) {
        return false;
    }
    // A set, so that the contrast of a colour is worked out once however many pixels have it.
    std::set<COLORREF> inks;
    for (int y = std::max(0, source.top); y < std::min(source.bottom, bitmap.Height()); ++y) {
        for (int x = std::max(0, source.left); x < std::min(source.right, bitmap.Width()); ++x) {
            if (const COLORREF pixel = bitmap.Pixel(x, y); pixel != transparent) {
                inks.insert(pixel);
            }
        }
    }
    // Both minimums start equal, so a copy with no colour but the transparent one ends with
    // onPlate not above onBackground and keeps no plate.
    double onBackground = 21.0;
    double onPlate = 21.0;
    for (const COLORREF ink : inks) {
        onBackground = std::min(onBackground, LeastContrast(ToWxColour(ink), backgrounds_));
        onPlate = std::min(onPlate, ContrastRatio(ToWxColour(ink), ToWxColour(transparent)));
    }
    // The worst ink decides on each side. With 1.5 on the background, if that is under the limit,
    // a plate giving 9 is kept and one giving 1.2 is not.
    return onBackground < kReadableContrast && onPlate > onBackground;
}

}  // namespace n640
