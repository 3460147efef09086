// Painting through the device-context interface (memory bitmaps, stretched, plain and
// transparent copies) and tooltips.

#include <gtest/gtest.h>

#include "framework/testing/scripted_ui_host.h"
#include "tests/framework/logging_dialog.h"

namespace n640::testing {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Used both to fill the logo's left half and as the transparent colour of the copy. The two have
// to be equal, or the grey would be painted.
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Resources with one 4 x 2 colour bitmap: a grey (transparent) left half, a red right half.
class LogoResources : public IResourceProvider {
public:
    const DialogTemplate* FindDialogTemplate(int) const override { return nullptr; }
    std::optional<Bitmap> LoadBitmap(int id) const override {
        if (id != 175) {
            return std::nullopt;
        }
        Bitmap logo(4, 2, false);
        // The right and bottom edges are exclusive: this covers columns 0 and 1, the next fill
        // columns 2 and 3.
        logo.Fill(CRect(0, 0, 2, 2), kGrey);
        logo.Fill(CRect(2, 0, 4, 2), kRed);
        return logo;
    }
    std::optional<std::string> LoadText(int id) const override {
        if (id == 202) {
            return Sjis("タブが追加されます。");
        }
        return std::nullopt;
    }
};

// Paints as the program's pages do: a logo with a transparent colour, and a monochrome picture
// built pixel by pixel, doubled with a stretching copy and copied onto a white square.
class PaintingDialog : public LoggingDialog {
public:
    PaintingDialog() : LoggingDialog(Template(30, {Control(1235, ControlKind::CheckBox)})) {}

    BOOL OnInitDialog() override {
        LoggingDialog::OnInitDialog();
        // Reads from the installed resource provider, so a test that wants the logo has to install
        // one before Open().
        logo.LoadBitmap(175);
        // One plane with one bit per pixel makes the bitmap monochrome. No initial bits are given,
        // so the fill below is what sets its contents.
        picture.CreateBitmap(3, 3, 1, 1, nullptr);
        memory.CreateCompatibleDC(nullptr);
        // The bitmap stays selected for the dialog's whole life, because OnPaint copies from this
        // context. picture is declared before memory, so the context is destroyed before the
        // bitmap it holds.
        memory.SelectObject(&picture);
        memory.FillSolidRect(0, 0, 3, 3, kWhite);
        memory.SetPixel(1, 1, kBlack);
        memory.SetPixel(2, 0, RGB(40, 40, 40));  // dark: black in a monochrome bitmap
        return TRUE;
    }

    void OnPaint() override {
        CPaintDC dc(this);
        CDC logoDc;
        logoDc.CreateCompatibleDC(&dc);
        logoDc.SelectObject(&logo);
        dc.TransparentBlt(20, 0, 4, 2, &logoDc, 0, 0, 4, 2, kGrey);

        CBitmap doubled;
        CDC doubledDc;
        doubledDc.CreateCompatibleDC(&dc);
        // A fresh memory context holds a monochrome bitmap, so a bitmap compatible with it is
        // monochrome too. Passing dc instead would follow the window's colour format.
        doubled.CreateCompatibleBitmap(&doubledDc, 6, 6);
        doubledDc.SelectObject(&doubled);
        // 3 x 3 stretched to 6 x 6 turns each source pixel into a 2 x 2 block.
        doubledDc.StretchBlt(0, 0, 6, 6, &memory, 0, 0, 3, 3, SRCCOPY);
        dc.FillSolidRect(10, 10, 6, 6, kWhite);
        dc.BitBlt(10, 10, 6, 6, &doubledDc, 0, 0, SRCCOPY);
        // The bitmap is local to this call, so the fact is kept in a member for the test to read
        // later.
        doubledMonochrome = doubled.Pixels()->Monochrome();
    }

    CBitmap logo;
    CBitmap picture;
    CDC memory;
    bool doubledMonochrome = false;
};

TEST(DrawingTest, PaintRecordsWhatIsDrawnWhere) {
    ScriptedUiHost host;
    LogoResources resources;
    SetResourceProvider(&resources);
    PaintingDialog dialog;
    dialog.Open();
    RecordingDeviceContext dc = host.Paint(dialog, 40, 20);
    // The provider is a local object behind a global setting. It is cleared before the first
    // ASSERT, which could leave the test early and let the setting point to a dead object.
    SetResourceProvider(nullptr);

    // The transparent copy, the fill and the plain copy. The stretch is not among them, since it
    // drew into a memory context and not into the window.
    ASSERT_EQ(dc.Ops().size(), 3u);
    const DrawOp& logo = dc.Ops()[0];
    EXPECT_EQ(logo.kind, DrawOp::Kind::Bitmap);
    EXPECT_EQ(logo.target, CRect(20, 0, 24, 2));
    EXPECT_TRUE(logo.transparent);
    EXPECT_EQ(logo.transparentColour, kGrey);
    EXPECT_EQ(dc.Ops()[1].kind, DrawOp::Kind::Fill);
    EXPECT_EQ(dc.Ops()[1].target, CRect(10, 10, 16, 16));
    EXPECT_EQ(dc.Ops()[2].target, CRect(10, 10, 16, 16));
    EXPECT_TRUE(dc.Ops()[2].monochrome);
    EXPECT_TRUE(dialog.doubledMonochrome);

    const Bitmap& canvas = dc.Canvas();
    // The colour of a canvas pixel that nothing has painted.
    const COLORREF background = RGB(240, 240, 240);
    EXPECT_EQ(canvas.Pixel(20, 0), background);  // grey of the logo is transparent
    // Canvas column 22 is the logo's column 2, the first red one.
    EXPECT_EQ(canvas.Pixel(22, 1), kRed);
    // Every module is 2 x 2 pixels: (1,1) black at 12..13, (2,0) black at 14..15 / 10..11.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Integer division leads back to the source pixel: x = 3, y = 2 gives (1,1), black; x
            // = 4, y = 1 gives (2,0), the dark grey pixel, which has to come out as pure black.
            const bool black = (x / 2 == 1 && y / 2 == 1) || (x / 2 == 2 && y / 2 == 0);
            EXPECT_EQ(canvas.Pixel(10 + x, 10 + y), black ? kBlack : kWhite) << x << "," << y;
        }
    }
}

TEST(DrawingTest, PaintDcOutsideAPaintDrawsNothing) {
    ScriptedUiHost host;
    PaintingDialog dialog;
    // No provider is installed here, so bitmap 175 cannot be found; opening the dialog has to work
    // all the same.
    dialog.Open();
    CPaintDC dc(&dialog);
    dc.FillSolidRect(0, 0, 5, 5, kRed);  // no target: nothing happens, nothing breaks
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
}

TEST(DrawingTest, InvalidateAsksTheBackendToRepaint) {
    ScriptedUiHost host;
    PaintingDialog dialog;
    dialog.Open();
    dialog.GetDlgItem(1235)->Invalidate();
    dialog.Invalidate();
    // Invalidating a control counts towards its dialog: one for the check box and one for the
    // dialog itself.
    EXPECT_EQ(host.InvalidateCount(dialog), 2);
    EXPECT_NE(dialog.TakeWindowChanges() & window_change::Paint, 0u);
}

TEST(DrawingTest, TextExtentComesFromTheBackend) {
    ScriptedUiHost host;
    PaintingDialog dialog;
    dialog.Open();
    CClientDC dc(dialog.GetDlgItem(1235));
    dc.SelectObject(dialog.GetDlgItem(1235)->GetFont());
    EXPECT_EQ(dc.GetTextExtent(Sjis("未登録")).cx, 36);  // 6 bytes, 6 pixels each
}

// A page-like dialog with tooltips relayed from PreTranslateMessage.
class TipDialog : public LoggingDialog {
public:
    TipDialog() : LoggingDialog(Template(31, {Control(1235, ControlKind::CheckBox)})) {}
    BOOL OnInitDialog() override {
        LoggingDialog::OnInitDialog();
        tips.Create(this);
        tips.SetDelayTime(TTDT_INITIAL, 200);
        tips.SetDelayTime(TTDT_AUTOPOP, 20000);
        // The text is given as resource id 202 and looked up during this call; the test removes
        // the provider right after Open() and still finds the text.
        tips.AddTool(GetDlgItem(1235), 202u);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        // Mouse move, left button down and left button up have consecutive message numbers, so the
        // range covers these three.
        if (msg->message >= WM_MOUSEMOVE && msg->message <= WM_LBUTTONUP) {
            tips.RelayEvent(msg);
            // Set again with every relayed message, so only the first one changes anything: from
            // -1 to 400.
            tips.SetMaxTipWidth(400);
        }
        return LoggingDialog::PreTranslateMessage(msg);
    }
    CToolTipCtrl tips;
};

TEST(DrawingTest, TooltipsKeepTheirTextsDelaysAndWidth) {
    ScriptedUiHost host;
    LogoResources resources;
    SetResourceProvider(&resources);
    TipDialog dialog;
    dialog.Open();
    SetResourceProvider(nullptr);
    EXPECT_EQ(dialog.ControlModelOf(1235)->TooltipText(), Sjis("タブが追加されます。"));
    EXPECT_EQ(dialog.Tooltips().initialMs, 200);
    EXPECT_EQ(dialog.Tooltips().autoPopMs, 20000);
    EXPECT_EQ(dialog.Tooltips().maxWidth, -1);
    host.MouseMove(dialog, 1235);
    EXPECT_EQ(dialog.tips.RelayedCount(), 1);
    EXPECT_EQ(dialog.Tooltips().maxWidth, 400);
    // Taking the changes also clears them, so the check below sees only what the second mouse move
    // caused.
    dialog.TakeWindowChanges();
    host.MouseMove(dialog, 1235);  // same width again: nothing to update
    EXPECT_EQ(dialog.TakeWindowChanges() & window_change::Tooltips, 0u);
}

}  // namespace
}  // namespace n640::testing
