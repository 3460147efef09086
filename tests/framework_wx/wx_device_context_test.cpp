// Painting through WxDeviceContext into memory: pictures at the content scale of what they are
// drawn on (a window of a desktop at GDK_SCALE=2 has two device pixels for each window pixel),
// and transparent copies that keep their plate where their ink would not read.

#include "framework/wx/wx_device_context.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "tests/support/window_test.h"

namespace n640 {
namespace {

using WxDeviceContextTest = testing::WindowTest;

// "#RRGGBB", so that a failed comparison shows the colours.
std::string Css(const wxColour& colour) {
    return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

std::string PixelOf(const wxImage& image, int x, int y) {
    return Css(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
}

// A canvas of `width` x `height` window pixels at `scale` device pixels each, cleared to
// `background`, painted by `paint`; the device pixels.
template <typename Paint>
wxImage PaintOn(int width, int height, double scale, const wxColour& background,
                const std::vector<wxColour>& backgrounds, Paint paint) {
    wxBitmap canvas;
    canvas.CreateWithDIPSize(wxSize(width, height), scale, 24);
    wxMemoryDC dc(canvas);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    WxDeviceContext target(dc, backgrounds);
    paint(target);
    dc.SelectObject(wxNullBitmap);
    return canvas.ConvertToImage();
}

TEST_F(WxDeviceContextTest, PicturesAreDrawnAtTheContentScaleWithEveryDevicePixel) {
    // Three source pixels onto two window pixels: at scale 2 the four device pixels take
    // source pixels 0, 0, 1 and 2 (nearest at device resolution); a picture made in window
    // pixels and stretched by the toolkit would show 0, 0, 1, 1.
    Bitmap stripe(3, 1, false);
    stripe.SetPixel(0, 0, RGB(255, 0, 0));
    stripe.SetPixel(1, 0, RGB(0, 255, 0));
    stripe.SetPixel(2, 0, RGB(0, 0, 255));
    // A monochrome 2 x 2 checker doubled, as the QR code is painted.
    Bitmap checker(2, 2, true);
    checker.SetPixel(0, 0, RGB(0, 0, 0));
    checker.SetPixel(1, 1, RGB(0, 0, 0));

    const wxImage image =
        PaintOn(10, 6, 2.0, wxColour(0, 128, 0), {}, [&](WxDeviceContext& target) {
            target.DrawBitmap(stripe, CRect(0, 0, 3, 1), CRect(0, 0, 2, 1), nullptr);
            target.DrawBitmap(checker, CRect(0, 0, 2, 2), CRect(4, 0, 8, 4), nullptr);
        });
    ASSERT_EQ(image.GetWidth(), 20);
    ASSERT_EQ(image.GetHeight(), 12);

    const wxColour red(255, 0, 0);
    const wxColour green(0, 255, 0);
    const wxColour blue(0, 0, 255);
    const wxColour stripeRow[] = {red, red, green, blue};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(::testing::Message() << "stripe x=" << x << " y=" << y);
            EXPECT_EQ(PixelOf(image, x, y), Css(stripeRow[x]));
        }
    }
    EXPECT_EQ(PixelOf(image, 4, 0), Css(wxColour(0, 128, 0))) << "nothing drawn past the target";
    // Window pixels 4..7 = device pixels 8..15; each module 2 window = 4 device pixels.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(::testing::Message() << "checker x=" << x << " y=" << y);
            const bool dark = (x / 4) == (y / 4);
            EXPECT_EQ(PixelOf(image, 8 + x, y), dark ? "#000000" : "#FFFFFF");
        }
    }
}

TEST_F(WxDeviceContextTest, TransparentCopiesKeepTheirPlateWhereTheirInkWouldNotRead) {
    const COLORREF plate = RGB(192, 192, 192);
    const wxColour logoBlue(0, 48, 128);  // the logo's ink
    struct Case {
        const char* name;
        wxColour ink;
        wxColour background;                // what the canvas is painted in
        std::vector<wxColour> backgrounds;  // what the window says its background may be
        bool keepsPlate;
    };
    const wxColour light(0xF1, 0xF0, 0xEE);
    const wxColour dark(0x33, 0x33, 0x33);
    const Case cases[] = {
        {"light theme: the ink reads, the plate goes",
         logoBlue,
         light,
         {light, wxColour(255, 255, 255)},
         false},
        {"dark theme: the ink reads only on the plate",
         logoBlue,
         dark,
         {dark, wxColour(0x2D, 0x2D, 0x2D)},
         true},
        {"one dark background among light ones", logoBlue, light, {light, dark}, true},
        {"background not known: transparent as asked", logoBlue, dark, {}, false},
        {"yellow ink on mid grey: the plate would read worse",
         wxColour(255, 255, 0),
         wxColour(150, 150, 150),
         {wxColour(150, 150, 150)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap logo(2, 1, false);
        logo.SetPixel(0, 0, plate);
        logo.SetPixel(1, 0, RGB(c.ink.Red(), c.ink.Green(), c.ink.Blue()));
        const wxImage image =
            PaintOn(4, 2, 1.0, c.background, c.backgrounds, [&](WxDeviceContext& target) {
                target.DrawBitmap(logo, CRect(0, 0, 2, 1), CRect(0, 0, 2, 1), &plate);
            });
        EXPECT_EQ(PixelOf(image, 0, 0), Css(c.keepsPlate ? wxColour(192, 192, 192) : c.background));
        EXPECT_EQ(PixelOf(image, 1, 0), Css(c.ink));
    }
}

}  // namespace
}  // namespace n640
