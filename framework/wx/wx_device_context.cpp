#include "framework/wx/wx_device_context.h"

#include <wx/bitmap.h>
#include <wx/image.h>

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
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ToWxColour(colour)));
    dc_.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void WxDeviceContext::DrawBitmap(const Bitmap& bitmap, const CRect& source, const CRect& target,
                                 const COLORREF* transparent) {
    if (source.IsRectEmpty() || target.IsRectEmpty() || bitmap.Empty()) {
        return;
    }
    const int width = target.Width();
    const int height = target.Height();
    wxImage image(width, height, false);
    if (transparent != nullptr) {
        image.InitAlpha();
    }
    // Nearest neighbour: target pixel (x, y) takes source pixel (sx + x * sw / w, ...).
    for (int y = 0; y < height; ++y) {
        const int sy =
            source.top + static_cast<int>(static_cast<long long>(y) * source.Height() / height);
        for (int x = 0; x < width; ++x) {
            const int sx =
                source.left + static_cast<int>(static_cast<long long>(x) * source.Width() / width);
            const COLORREF pixel = bitmap.Pixel(sx, sy);
            image.SetRGB(x, y, static_cast<unsigned char>(GetRValue(pixel)),
                         static_cast<unsigned char>(GetGValue(pixel)),
                         static_cast<unsigned char>(GetBValue(pixel)));
            if (transparent != nullptr) {
                image.SetAlpha(x, y, pixel == *transparent ? 0 : 255);
            }
        }
    }
    dc_.DrawBitmap(wxBitmap(image), target.left, target.top, transparent != nullptr);
}

}  // namespace n640
