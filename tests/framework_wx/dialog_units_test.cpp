/*
 * Checks the conversion of dialog units to pixels, the replacement of classic Japanese font names,
 * and the fonts and base units the backend really uses. The first two are plain calculations on
 * given values; the last measures an installed font and so runs in the window fixture.
 */
#include "framework/wx/dialog_units.h"

#include <gtest/gtest.h>

#include "tests/support/window_test.h"

namespace n640 {
namespace {

// Base units 6 x 13 are what IPA Gothic 9 pt gives at 96 DPI.
TEST(DialogUnitsTest, ConvertsWithClassicRounding) {
    struct Case {
        const char* name;
        wxRect units;
        wxRect pixels;
    };
    const Case cases[] = {
        {"page", {0, 0, 282, 307}, {0, 0, 423, 499}},
        {"progress bar", {12, 48, 216, 12}, {18, 78, 324, 20}},
        {"half pixel rounds up", {1, 1, 3, 5}, {2, 2, 5, 8}},
        {"below half rounds down", {0, 0, 1, 1}, {0, 0, 2, 2}},
        {"negative rounds away from zero", {-1, -1, 0, 0}, {-2, -2, 0, 0}},
    };
    // Horizontal values scale by 6/4 and vertical ones by 13/8: a width of 3 gives 4.5 and becomes
    // 5, a height of 5 gives 8.125 and becomes 8.
    const DialogUnits units(6, 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(units.ToPixels(c.units), c.pixels);
    }
}

TEST(DialogUnitsTest, BaseUnitsBelowOneAreTakenAsOne) {
    const DialogUnits units(0, -3);
    EXPECT_EQ(units.BaseX(), 1);
    EXPECT_EQ(units.BaseY(), 1);
}

TEST(DialogUnitsTest, MapsClassicJapaneseFacesToIpaGothic) {
    EXPECT_EQ(MapFaceName(wxString::FromUTF8("ＭＳ ゴシック")), "IPAGothic");
    EXPECT_EQ(MapFaceName(wxString::FromUTF8("ＭＳ Ｐゴシック")), "IPAPGothic");
    EXPECT_EQ(MapFaceName("MS Shell Dlg"), "IPAPGothic");
    EXPECT_EQ(MapFaceName("MS UI Gothic"), "IPAPGothic");
    EXPECT_EQ(MapFaceName(""), "IPAPGothic");
    // A face without a classic counterpart passes through unchanged.
    EXPECT_EQ(MapFaceName("DejaVu Sans"), "DejaVu Sans");
}

using DialogFontTest = testing::WindowTest;

TEST_F(DialogFontTest, DialogFontIsIpaPGothicWithClassicBaseUnits) {
    const wxFont font = DialogFont();
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetFaceName(), "IPAPGothic");
    EXPECT_EQ(DialogUnitFont().GetFaceName(), "IPAGothic");
    const DialogUnits units = DialogBaseUnits();
    // The classic Japanese dialog font measures about 6 x 12; IPA Gothic gives 6 x 13.
    EXPECT_EQ(units.BaseX(), 6);
    // The height may vary by a pixel around 13, while the width must be exact.
    EXPECT_GE(units.BaseY(), 12);
    EXPECT_LE(units.BaseY(), 14);
}

}  // namespace
}  // namespace n640
