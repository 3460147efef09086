#pragma once
// The framework's painting interface drawn onto a wx device context (a paint DC of a page or
// dialog, or a memory DC in tests). Bitmaps are copied pixel by pixel with nearest-neighbour
// stretching, so a monochrome picture stays two-coloured and exact at any whole scale.

#include <wx/dc.h>

#include "framework/ui_host.h"

namespace n640 {

class WxDeviceContext final : public IDeviceContext {
public:
    explicit WxDeviceContext(wxDC& dc) : dc_(dc) {}

    void FillRect(const CRect& rect, COLORREF colour) override;
    void DrawBitmap(const Bitmap& bitmap, const CRect& source, const CRect& target,
                    const COLORREF* transparent) override;

private:
    wxDC& dc_;
};

wxColour ToWxColour(COLORREF colour);

}  // namespace n640
