#pragma once
// A device context for tests: records every drawing operation with its place and also draws
// it onto a canvas, so a test can check what was drawn where, and what the pixels became.

#include <vector>

#include "framework/bitmap.h"
#include "framework/ui_host.h"

namespace n640::testing {

struct DrawOp {
    enum class Kind { Fill, Bitmap };
    Kind kind = Kind::Fill;
    CRect target;         // where on the window
    COLORREF colour = 0;  // Fill: the colour
    CRect source;         // Bitmap: the part of the bitmap
    int bitmapWidth = 0;  // Bitmap: size and kind of the bitmap drawn
    int bitmapHeight = 0;
    bool monochrome = false;
    bool transparent = false;  // Bitmap: copied with a transparent colour
    COLORREF transparentColour = 0;
};

class RecordingDeviceContext final : public IDeviceContext {
public:
    // A canvas of the given size filled with `background`.
    explicit RecordingDeviceContext(int width = 640, int height = 640,
                                    COLORREF background = RGB(240, 240, 240));

    void FillRect(const CRect& rect, COLORREF colour) override;
    void DrawBitmap(const Bitmap& bitmap, const CRect& source, const CRect& target,
                    const COLORREF* transparent) override;

    const std::vector<DrawOp>& Ops() const { return ops_; }
    const Bitmap& Canvas() const { return canvas_; }

private:
    std::vector<DrawOp> ops_;
    Bitmap canvas_;
};

}  // namespace n640::testing
