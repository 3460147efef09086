#pragma once
// Drawing under the classic names: fonts, bitmaps and device contexts.
//
// - CBitmap holds an n640::Bitmap (monochrome or colour) made by the program or loaded from
//   the resources.
// - A memory CDC (CreateCompatibleDC) draws into the bitmap selected into it; everything
//   happens in memory, here.
// - A CPaintDC, made inside OnPaint, draws on the window through the backend's
//   n640::IDeviceContext: fills and copies of bitmaps from a memory CDC. Outside a paint it
//   draws nothing.
// - A CClientDC only measures text (GetTextExtent) through the backend.
// Coordinates are pixels; out-of-range parts are clipped.

#include <memory>
#include <string>

#include "framework/bitmap.h"
#include "framework/dialog_resource.h"
#include "framework/win_types.h"

class CWnd;

namespace n640 {
class IDeviceContext;
}

class CFont {
public:
    CFont() = default;
    // Classic parameter list; width, escapement, orientation, strike-out and the precisions
    // are accepted and ignored. `face` is CP932.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charset, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const std::string& face);
    // `pointSizeTenths` in tenths of a point, as classically.
    BOOL CreatePointFont(int pointSizeTenths, const std::string& face);
    void SetSpec(const n640::FontSpec& spec);
    BOOL DeleteObject();
    bool IsCreated() const { return created_; }
    const n640::FontSpec& Spec() const { return spec_; }

private:
    n640::FontSpec spec_;
    bool created_ = false;
};

class CBitmap {
public:
    CBitmap() = default;
    // `bitsPerPixel` 1 makes a monochrome bitmap, anything else a colour one; every pixel starts
    // white (the initial contents `bits` are not supported and must be null).
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // Same kind as what `dc` holds: a memory DC gives its selected bitmap's kind (a fresh memory
    // DC holds a 1 x 1 monochrome one, so this gives monochrome); other DCs give colour.
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // Bitmap resource `id` from the resource provider. FALSE when there is none.
    BOOL LoadBitmap(UINT id);
    BOOL DeleteObject();
    bool IsCreated() const { return bitmap_ != nullptr; }
    CSize GetSize() const;
    n640::Bitmap* Pixels() { return bitmap_.get(); }
    const n640::Bitmap* Pixels() const { return bitmap_.get(); }

private:
    std::shared_ptr<n640::Bitmap> bitmap_;
};

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this a memory DC holding a 1 x 1 monochrome bitmap. `reference` is ignored.
    BOOL CreateCompatibleDC(CDC* reference);
    BOOL DeleteDC();
    bool IsMemoryDC() const { return memory_; }

    // Selects a bitmap into a memory DC; returns the one selected before (null for the DC's own
    // first bitmap). The DC draws into the bitmap's pixels, which the CBitmap keeps owning.
    CBitmap* SelectObject(CBitmap* bitmap);
    // Selects a font for GetTextExtent; returns the previous one (may be null).
    CFont* SelectObject(CFont* font);

    void FillSolidRect(const CRect& rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    // WHITENESS or BLACKNESS over the rectangle.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF GetPixel(int x, int y) const;
    // Plain copy (SRCCOPY only) from a memory DC.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                DWORD rop);
    // Stretched copy (nearest neighbour, SRCCOPY only) from a memory DC.
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, DWORD rop);
    // Copy that leaves out the source pixels of colour `transparent`.
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                        int sourceWidth, int sourceHeight, COLORREF transparent);
    int SetStretchBltMode(int mode);
    // Width and height in pixels of a CP932 text in the selected font (backend measure).
    CSize GetTextExtent(const std::string& text) const;

protected:
    // A DC drawing on a window (paint) or measuring only (target null).
    explicit CDC(n640::IDeviceContext* target, CWnd* window);

private:
    n640::Bitmap* TargetBitmap();
    const n640::Bitmap* SourceBitmap() const;
    BOOL Copy(const CRect& to, CDC* source, const CRect& from, const COLORREF* transparent);

    bool memory_ = false;
    CBitmap ownBitmap_;
    CBitmap* selected_ = nullptr;
    CFont* font_ = nullptr;
    n640::IDeviceContext* target_ = nullptr;
    CWnd* window_ = nullptr;
};

// Draws on `window` inside its OnPaint; outside a paint it draws nothing.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
};

// Measures text in the font of `window` (a control's font when the program selects it).
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
};
