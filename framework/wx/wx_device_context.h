#pragma once
// The framework's painting interface drawn onto a wx device context (a paint DC of a page or
// dialog, or a memory DC in tests). Bitmaps are copied pixel by pixel with nearest-neighbour
// stretching at the context's content scale (GDK_SCALE=2: two device pixels for each window
// pixel), so a monochrome picture stays two-coloured, exact and at its size in window pixels
// on any screen.

#include <wx/dc.h>

#include <vector>

#include "framework/ui_host.h"

namespace n640 {

class WxDeviceContext final : public IDeviceContext {
public:
    // `backgrounds`: the colours the window's background may be painted in (WindowView knows
    // them). A transparent copy whose other colours would not read on them keeps its
    // transparent colour as a plate behind them (a dark-blue logo keyed on light grey, in a
    // dark theme). None given: transparent pixels always show the window.
    explicit WxDeviceContext(wxDC& dc, std::vector<wxColour> backgrounds = {})
        : dc_(dc), backgrounds_(std::move(backgrounds)) {}

    void FillRect(const CRect& rect, COLORREF colour) override;
    void DrawBitmap(const Bitmap& bitmap, const CRect& source, const CRect& target,
                    const COLORREF* transparent) override;

private:
    bool KeepsPlate(const Bitmap& bitmap, const CRect& source, COLORREF transparent) const;

    wxDC& dc_;
    std::vector<wxColour> backgrounds_;
};

wxColour ToWxColour(COLORREF colour);

}  // namespace n640
