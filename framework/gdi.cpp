/*
 * Implements fonts, bitmaps and device contexts in memory, and passes to the backend what has to
 * reach a window or measure text. Fills and copies first ask TargetBitmap for pixels, which a
 * memory DC can give, and otherwise use target_, the paint target of a window; with neither they
 * draw nothing. The three block copies end in Copy, which reads through SourceBitmap and so needs
 * a memory DC as its source. A DC keeps plain pointers to the selected bitmap and font, so both
 * must outlive its use.
 */
#include "framework/gdi.h"

#include "framework/constants.h"
#include "framework/framework.h"
#include "framework/ui_host.h"
#include "framework/wnd.h"

// ---- CFont.

BOOL CFont::CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/,
                       int weight, BYTE italic, BYTE underline, BYTE /*strikeOut*/, BYTE charset,
                       BYTE /*outPrecision*/, BYTE /*clipPrecision*/, BYTE quality,
                       BYTE /*pitchAndFamily*/, const std::string& face) {
    n640::FontSpec spec;
    spec.face = face;
    // The sign classically tells character height from cell height; here it is dropped and both
    // forms give the same size.
    spec.height = height < 0 ? -height : height;
    spec.weight = weight == 0 ? FW_NORMAL : weight;
    spec.italic = italic != 0;
    spec.underline = underline != 0;
    spec.charset = charset;
    spec.quality = quality;
    SetSpec(spec);
    return TRUE;
}

BOOL CFont::CreatePointFont(int pointSizeTenths, const std::string& face) {
    n640::FontSpec spec;
    spec.face = face;
    // Whole points only: 105 tenths become 10.
    spec.pointSize = pointSizeTenths / 10;
    SetSpec(spec);
    return TRUE;
}

void CFont::SetSpec(const n640::FontSpec& spec) {
    spec_ = spec;
    created_ = true;
}

BOOL CFont::DeleteObject() {
    const BOOL was = created_ ? TRUE : FALSE;
    spec_ = {};
    created_ = false;
    return was;
}

// ---- CBitmap.

BOOL CBitmap::CreateBitmap(int width, int height, UINT /*planes*/, UINT bitsPerPixel,
                           const void* bits) {
    // A refused call leaves the bitmap held before in place.
    if (bits != nullptr || width <= 0 || height <= 0) {
        return FALSE;
    }
    // Copies of a CBitmap share one pixel buffer. The new buffer detaches this object and leaves
    // the copies with the old one.
    bitmap_ = std::make_shared<n640::Bitmap>(width, height, bitsPerPixel == 1);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    bool monochrome = false;
    if (dc != nullptr && dc->IsMemoryDC()) {
        // Selecting null changes nothing and returns the current bitmap, so it serves as a query;
        // a null answer means the DC still holds its own monochrome bitmap. The cast picks the
        // bitmap overload over the font one.
        CBitmap* current = dc->SelectObject(static_cast<CBitmap*>(nullptr));
        monochrome =
            current == nullptr || current->Pixels() == nullptr || current->Pixels()->Monochrome();
        dc->SelectObject(current);
    }
    return CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    const n640::IResourceProvider* resources = n640::GetResourceProvider();
    if (resources == nullptr) {
        return FALSE;
    }
    std::optional<n640::Bitmap> loaded = resources->LoadBitmap(static_cast<int>(id));
    if (!loaded.has_value()) {
        return FALSE;
    }
    bitmap_ = std::make_shared<n640::Bitmap>(std::move(*loaded));
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    const BOOL was = bitmap_ != nullptr ? TRUE : FALSE;
    bitmap_.reset();
    return was;
}

CSize CBitmap::GetSize() const {
    return bitmap_ != nullptr ? CSize(bitmap_->Width(), bitmap_->Height()) : CSize();
}

// ---- CDC.

CDC::CDC() = default;

CDC::CDC(n640::IDeviceContext* target, CWnd* window) : target_(target), window_(window) {}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC* /*reference*/) {
    memory_ = true;
    // Without a window target, a memory DC whose selected bitmap has no pixels draws nowhere.
    target_ = nullptr;
    ownBitmap_.CreateBitmap(1, 1, 1, 1, nullptr);
    selected_ = nullptr;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    memory_ = false;
    selected_ = nullptr;
    ownBitmap_.DeleteObject();
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* previous = selected_;
    // Null is ignored, so passing back the null returned for the DC's own bitmap keeps the present
    // selection; only DeleteDC and CreateCompatibleDC clear it.
    if (bitmap != nullptr && memory_) {
        selected_ = bitmap;
    }
    return previous;
}

CFont* CDC::SelectObject(CFont* font) {
    CFont* previous = font_;
    font_ = font;
    return previous;
}

n640::Bitmap* CDC::TargetBitmap() {
    if (!memory_) {
        return nullptr;
    }
    // A selected bitmap that was not created, or was deleted since, gives null here; the DC's own
    // bitmap does not step in.
    return selected_ != nullptr ? selected_->Pixels() : ownBitmap_.Pixels();
}

const n640::Bitmap* CDC::SourceBitmap() const {
    if (!memory_) {
        return nullptr;
    }
    return selected_ != nullptr ? selected_->Pixels() : ownBitmap_.Pixels();
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) {
    if (n640::Bitmap* bitmap = TargetBitmap()) {
        bitmap->Fill(rect, colour);
    } else if (target_ != nullptr) {
        target_->FillRect(rect, colour);
    }
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
    FillSolidRect(CRect(x, y, x + width, y + height), colour);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (rop != WHITENESS && rop != BLACKNESS) {
        return FALSE;
    }
    FillSolidRect(x, y, width, height, rop == WHITENESS ? RGB(255, 255, 255) : RGB(0, 0, 0));
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
    n640::Bitmap* bitmap = TargetBitmap();
    if (bitmap == nullptr) {
        return 0;
    }
    bitmap->SetPixel(x, y, colour);
    // Reads back what the bitmap now holds instead of echoing the argument.
    return bitmap->Pixel(x, y);
}

COLORREF CDC::GetPixel(int x, int y) const {
    const n640::Bitmap* bitmap = SourceBitmap();
    return bitmap != nullptr ? bitmap->Pixel(x, y) : 0;
}

BOOL CDC::Copy(const CRect& to, CDC* source, const CRect& from, const COLORREF* transparent) {
    // A null source or a window DC has no pixels to read, so the copy fails before anything is
    // drawn.
    const n640::Bitmap* pixels = source != nullptr ? source->SourceBitmap() : nullptr;
    if (pixels == nullptr) {
        return FALSE;
    }
    if (n640::Bitmap* bitmap = TargetBitmap()) {
        n640::CopyBitmapPart(*pixels, from, *bitmap, to, transparent);
        return TRUE;
    }
    if (target_ != nullptr) {
        target_->DrawBitmap(*pixels, from, to, transparent);
        return TRUE;
    }
    return FALSE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                 DWORD rop) {
    if (rop != SRCCOPY) {
        return FALSE;
    }
    return Copy(CRect(x, y, x + width, y + height), source,
                CRect(sourceX, sourceY, sourceX + width, sourceY + height), nullptr);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, DWORD rop) {
    if (rop != SRCCOPY) {
        return FALSE;
    }
    // Scaling is asked for by the differing sizes of the two rectangles alone; BitBlt passes equal
    // ones.
    return Copy(CRect(x, y, x + width, y + height), source,
                CRect(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight), nullptr);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                         int sourceWidth, int sourceHeight, COLORREF transparent) {
    // The colour pointer is what tells Copy to leave pixels out; the other two copies pass null.
    return Copy(CRect(x, y, x + width, y + height), source,
                CRect(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight),
                &transparent);
}

int CDC::SetStretchBltMode(int /*mode*/) {
    // The mode asked for is ignored, so the answer is the same on each call.
    return COLORONCOLOR;
}

CSize CDC::GetTextExtent(const std::string& text) const {
    n640::FontSpec font;
    // The selected font wins if it was created, then the window's font, then a default FontSpec.
    if (font_ != nullptr && font_->IsCreated()) {
        font = font_->Spec();
    } else if (window_ != nullptr) {
        if (const CFont* windowFont = window_->GetFont()) {
            font = windowFont->Spec();
        }
    }
    n640::IUiHost* host = n640::GetUiHost();
    const int width = host != nullptr ? host->MeasureTextWidth(font, text) : 0;
    // The height is the font's nominal one and not a measure of the text; 12 stands in when the
    // spec has 0.
    const int height = font.height != 0 ? font.height : 12;
    return {width, height};
}

// The paint target is fetched once, at construction, so a DC made before the paint begins does not
// pick it up later.
CPaintDC::CPaintDC(CWnd* window)
    : CDC(window != nullptr ? window->CurrentPaintTarget() : nullptr, window) {}

CClientDC::CClientDC(CWnd* window) : CDC(nullptr, window) {}
