/*
 * Each drawing call is logged as requested, unclipped, and then applied to the canvas, so the
 * order of the log is the paint order.
 */
#include "framework/testing/recording_device_context.h"

namespace n640::testing {

RecordingDeviceContext::RecordingDeviceContext(int width, int height, COLORREF background)
    : canvas_(width, height, false) {
    // Painted straight onto the canvas, so the background never shows up as an operation.
    canvas_.Fill(CRect(0, 0, width, height), background);
}

void RecordingDeviceContext::FillRect(const CRect& rect, COLORREF colour) {
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.target = rect;
    op.colour = colour;
    ops_.push_back(op);
    canvas_.Fill(rect, colour);
}

void RecordingDeviceContext::DrawBitmap(const Bitmap& bitmap, const CRect& source,
                                        const CRect& target, const COLORREF* transparent) {
    DrawOp op;
    op.kind = DrawOp::Kind::Bitmap;
    op.target = target;
    op.source = source;
    op.bitmapWidth = bitmap.Width();
    op.bitmapHeight = bitmap.Height();
    op.monochrome = bitmap.Monochrome();
    op.transparent = transparent != nullptr;
    // The colour is copied because the pointer belongs to the caller; 0 is also black, so read
    // `transparent` first.
    op.transparentColour = transparent != nullptr ? *transparent : 0;
    ops_.push_back(op);
    CopyBitmapPart(bitmap, source, canvas_, target, transparent);
}

}  // namespace n640::testing
