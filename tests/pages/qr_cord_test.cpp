// The TOP page against the home-server emulator: the access URL as text and as a QR code read
// back by a real decoder from what the page painted, the fallback without access text, the
// link, tooltips and logo.

#include "pages/qr_cord.h"

#include <memory>
#include <optional>
#include <string>

#include "pages/setup_wiz_sheet.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "tests/pages/qr_reading.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The cast to a reference throws std::bad_cast when page 0 has another type, so a wrong page order
// fails at once instead of giving a null pointer. The reference points into the sheet and must not
// outlive it.
CQRCord& Top(CPropertySheet& sheet) {
    return dynamic_cast<CQRCord&>(*sheet.GetPage(0));
}

// The bytes are built once, on the first call, and live until the program ends, so callers may
// keep the reference. The decoded QR data is compared with these same bytes.
const std::string& NoAddressMessage() {
    static const std::string text = Sjis("グローバルＩＰアドレスが取得できません");
    return text;
}

// The operation of `kind` drawn with its top left corner at (200, 130), if any.
std::optional<DrawOp> OpAtQrPosition(const RecordingDeviceContext& dc, DrawOp::Kind kind) {
    // The white fill and the bitmap share this corner, so the position alone would not tell them
    // apart. The first match is returned as a copy, which stays valid after the recording is gone.
    for (const DrawOp& op : dc.Ops()) {
        if (op.kind == kind && op.target.left == 200 && op.target.top == 130) {
            return op;
        }
    }
    return std::nullopt;
}

// Extends the wizard fixture with a server start for a chosen access text and a check that goes
// from the recorded paint operations to the pixels and then to the decoded text.
class QrCordTest : public WizardTest {
protected:
    void StartWithAccessText(const std::string& accessText) {
        HomeServerOptions options;
        options.accessText = accessText;
        StartServer(options);
    }

    // The QR square painted at (200, 130): checks its shape and returns what it reads as.
    std::optional<std::string> PaintedQrCode(CQRCord& top, int expectedSide = 0) {
        // One paint gives two views of the same result: the operations tell where and how things
        // were drawn, the canvas holds the pixels that are measured and decoded.
        const RecordingDeviceContext dc = host_.Paint(top);
        const std::optional<DrawOp> fill = OpAtQrPosition(dc, DrawOp::Kind::Fill);
        const std::optional<DrawOp> picture = OpAtQrPosition(dc, DrawOp::Kind::Bitmap);
        // Both operations are dereferenced below, so a missing one ends the check here.
        // ASSERT_TRUE cannot be used because it needs a function returning void.
        if (!fill || !picture) {
            ADD_FAILURE() << "no QR picture at (200, 130)";
            return std::nullopt;
        }
        const int side = picture->target.Width();
        // Zero accepts any side, since the QR version, and with it the side, depends on the length
        // of the text.
        if (expectedSide != 0) {
            EXPECT_EQ(side, expectedSide);
        }
        EXPECT_EQ(fill->colour, kWhite);
        EXPECT_EQ(fill->target, picture->target);
        EXPECT_EQ(picture->target.Height(), side);
        // Source and target have the same size, so the bitmap already holds the doubled modules
        // and is copied without stretching.
        EXPECT_EQ(picture->source, CRect(0, 0, side, side));
        EXPECT_TRUE(picture->monochrome);
        EXPECT_FALSE(picture->transparent);
        // Modules of 2 x 2 pixels: 16 white pixels of quiet zone, then 4 v + 17 modules.
        EXPECT_EQ((side / 2 - 16 - 17) % 4, 0) << side;
        ExpectQuietZoneAndSquareModules(dc.Canvas(), picture->target);
        return ReadQrCode(dc.Canvas(), picture->target);
    }

    // Kept apart as a void function so that ASSERT can stop at the first bad pixel instead of
    // reporting thousands. Such a failure only leaves this function; the caller still goes on to
    // decode.
    static void ExpectQuietZoneAndSquareModules(const Bitmap& canvas, const CRect& square) {
        int dark = 0;
        for (int y = 0; y < square.Height(); ++y) {
            for (int x = 0; x < square.Width(); ++x) {
                const COLORREF pixel = canvas.Pixel(square.left + x, square.top + y);
                ASSERT_TRUE(pixel == kWhite || pixel == kBlack) << x << "," << y;
                // The border is 16 pixels, or 8 modules, on each side. With a side of 90, columns
                // 0 to 15 and 74 to 89 must be white.
                const bool inQuietZone =
                    x < 16 || y < 16 || x >= square.Width() - 16 || y >= square.Height() - 16;
                if (inQuietZone) {
                    ASSERT_EQ(pixel, kWhite) << x << "," << y;
                }
                // Integer division rounds down to the top left pixel of the 2 x 2 cell: (37, 21)
                // is compared with (36, 20). Any module not doubled exactly shows up as a
                // difference inside its cell.
                const COLORREF cellCorner =
                    canvas.Pixel(square.left + x / 2 * 2, square.top + y / 2 * 2);
                ASSERT_EQ(pixel, cellCorner) << x << "," << y;
                dark += pixel == kBlack ? 1 : 0;
            }
        }
        // An entirely white square would pass each check in the loop, so at least one black pixel
        // is required.
        EXPECT_GT(dark, 0);
    }
};

TEST_F(QrCordTest, QrCodeIsPaintedDoubledAt200x130AndReadsAsTheUrl) {
    struct Case {
        const char* name;
        std::string accessText;
    };
    const Case cases[] = {
        {"address and port", "203.0.113.10:80"},
        {"host name, port and path", "n640.example.jp:8080/top"},
        {"query signs and capitals", "Home-1.example.net/?a=B&c=d%20"},
        {"41 bytes, the most uri_read keeps", "abcdefghijklmnopqrstuvwxyz.example.com:65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithAccessText(c.accessText);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            CQRCord& top = Top(sheet);
            const std::string url = "http://" + c.accessText;
            EXPECT_EQ(top.FullText(), url);
            EXPECT_EQ(top.ControlModelOf(IDC_ACCESS_URL)->Text(), url);
            EXPECT_EQ(PaintedQrCode(top), url);
            // Painting again draws the same and leaves the text as it is.
            EXPECT_EQ(PaintedQrCode(top), url);
            EXPECT_EQ(top.ControlModelOf(IDC_ACCESS_URL)->Text(), url);
            Quit(sheet);
        });
    }
}

TEST_F(QrCordTest, WithoutAccessTextTheMessageIsShownEncodedAndNeverOpened) {
    struct Case {
        const char* name;
        bool uriReadFails;  // else: the home server answers an empty text
    };
    const Case cases[] = {{"uri_read fails", true}, {"empty access text", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A host for each case starts with empty lists, so the message boxes can be counted
        // absolutely below.
        ScriptedUiHost caseHost;
        HomeServerOptions options;
        options.accessText = "";
        if (c.uriReadFails) {
            // The request itself fails here, while in the other case it succeeds with an empty
            // text. Both must lead to the same message on the page, but only the failure brings up
            // a box.
            options.statuses[HomeServerOperation::kUriRead] = 500;
        }
        StartServer(options);
        caseHost.ExpectSheet([&](CPropertySheet& sheet) {
            CQRCord& top = Top(sheet);
            EXPECT_EQ(top.FullText(), NoAddressMessage());
            EXPECT_EQ(top.ControlModelOf(IDC_ACCESS_URL)->Text(), NoAddressMessage());
            // The side is counted in modules: 29 for the code plus 8 of quiet zone on each side
            // gives 45. Doubled that is 90 pixels, hence the target from (200, 130) to (290, 220).
            EXPECT_EQ(top.PictureSide(), 29 + 16);  // version 3
            const RecordingDeviceContext dc = caseHost.Paint(top);
            const std::optional<DrawOp> picture = OpAtQrPosition(dc, DrawOp::Kind::Bitmap);
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->target, CRect(200, 130, 290, 220));
            EXPECT_EQ(ReadQrCode(dc.Canvas(), picture->target), NoAddressMessage());

            // After a failed uri_read a box has already been shown, so the click is judged by the
            // change in the count.
            const std::size_t boxes = caseHost.MessageBoxes().size();
            caseHost.Click(top, IDC_ACCESS_URL);
            EXPECT_TRUE(caseHost.OpenedUrls().empty());
            EXPECT_EQ(caseHost.MessageBoxes().size(), boxes);  // nothing reported
            // The answer has to be queued before the button is pressed, because cancelling raises
            // the quit question at once.
            caseHost.AnswerMessageBox(IDYES);
            caseHost.PressButton(sheet, IDCANCEL);
        });
        // The sheet is run directly so that the script given to caseHost above drives it; that
        // script must be in place before RunSheet.
        app_.SetSheetFactory(MakeWizardSheet);
        Seam(app_).RunSheet();
        const auto& shown = caseHost.MessageBoxes();
        // Asserted, not just expected, because shown[0] is read next. With the failure the order
        // is the error box, then the quit question.
        ASSERT_EQ(shown.size(), c.uriReadFails ? 2u : 1u);  // the last is the quit question
        if (c.uriReadFails) {
            EXPECT_EQ(shown[0].caption, LoadString(IDS_URI_READ_FAILED_CAPTION));
            EXPECT_EQ(shown[0].text, LoadString(IDS_URI_READ_FAILED));
        }
        EXPECT_TRUE(caseHost.Problems().empty());
    }
}

TEST_F(QrCordTest, ClickOpensOnlyAnHttpUrlOfPrintableCharacters) {
    struct Case {
        const char* name;
        std::string accessText;
        bool opened;
    };
    const Case cases[] = {
        {"address and port", "203.0.113.10:80", true},
        {"host and path", "n640.example.jp/top?x=1", true},
        {"a blank", "203.0.113.10 80", false},
        {"a control character", "203.0.113.10\t80", false},
        {"a byte over 0x7e", "n640.example.jp/\x8a\xbf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithAccessText(c.accessText);
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            // The fixture's host serves all the cases and its lists keep growing, so each click is
            // measured against the counts taken just before it.
            const std::size_t urls = host_.OpenedUrls().size();
            const std::size_t boxes = host_.MessageBoxes().size();
            host_.Click(Top(sheet), IDC_ACCESS_URL);
            if (c.opened) {
                ASSERT_EQ(host_.OpenedUrls().size(), urls + 1);
                EXPECT_EQ(host_.OpenedUrls().back(), "http://" + c.accessText);
            } else {
                EXPECT_EQ(host_.OpenedUrls().size(), urls);
            }
            // A refused address is ignored silently: neither a browser call nor a message box.
            EXPECT_EQ(host_.MessageBoxes().size(), boxes);
            Quit(sheet);
        });
    }
}

TEST_F(QrCordTest, UrlIsABlueUnderlinedLinkWithTheHandCursor) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        const ControlModel& url = *Top(sheet).ControlModelOf(IDC_ACCESS_URL);
        ASSERT_TRUE(url.Font().has_value());
        const FontSpec& font = *url.Font();
        EXPECT_EQ(font.face, Sjis("ＭＳ ゴシック"));
        EXPECT_EQ(font.height, 14);
        EXPECT_EQ(font.weight, 400);
        EXPECT_TRUE(font.underline);
        EXPECT_FALSE(font.italic);
        EXPECT_EQ(font.charset, 128);
        EXPECT_EQ(font.quality, DRAFT_QUALITY);
        EXPECT_EQ(url.TextColour(), RGB(0, 0, 255));
        EXPECT_EQ(url.Cursor(), CursorKind::Hand);
        EXPECT_TRUE(url.HasStyle(style::Notify));
        EXPECT_TRUE(url.HasStyle(style::CenterText));
        Quit(sheet);
    });
}

TEST_F(QrCordTest, CheckBoxesCarryTheirTipsAndTheRelaySetsTheWidth) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        CQRCord& top = Top(sheet);
        EXPECT_EQ(top.ControlModelOf(IDC_DETAILED_SETTINGS)->TooltipText(),
                  LoadString(IDS_TIP_DETAILED_TABS));
        EXPECT_EQ(top.ControlModelOf(IDC_ADVANCED_SETTINGS)->TooltipText(),
                  LoadString(IDS_TIP_ADVANCED_TABS));
        EXPECT_EQ(top.Tooltips().initialMs, 200);
        EXPECT_EQ(top.Tooltips().autoPopMs, 20000);
        // The width is looked at only after the mouse has moved over a control, since the relayed
        // move is what sets it; the delays above are already in place before that.
        host_.MouseMove(top, IDC_DETAILED_SETTINGS);
        EXPECT_EQ(top.Tooltips().maxWidth, 400);
        Quit(sheet);
    });
}

TEST_F(QrCordTest, SettingsAreReadOnceAndTheLogoIsPainted) {
    StartServer();
    RunSheet(MakeWizardSheet, [this](CPropertySheet& sheet) {
        // Leaving the first page and coming back activates it a second time, which must not send
        // the requests again; the counts after the sheet has closed prove it.
        host_.ChooseTab(sheet, 1);
        host_.ChooseTab(sheet, 0);
        const RecordingDeviceContext dc = host_.Paint(Top(sheet));
        ASSERT_FALSE(dc.Ops().empty());
        // The logo is expected to be the very first operation of the paint. The reference is valid
        // only as long as dc.
        const DrawOp& logo = dc.Ops()[0];
        EXPECT_EQ(logo.target, CRect(345, 0, 478, 14));
        EXPECT_TRUE(logo.transparent);
        EXPECT_EQ(logo.transparentColour, RGB(192, 192, 192));
        Quit(sheet);
    });
    EXPECT_EQ(Requests("read", 1), 1);
    EXPECT_EQ(Requests("uri_read", 1), 1);
}

}  // namespace
}  // namespace n640::testing
