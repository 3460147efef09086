/*
 * Checks the contrast arithmetic and the choice of a link colour built on it. ContrastRatio
 * compares two colours, ReadsOn and LeastContrast apply that to a list of backgrounds, and
 * ReadableLinkColour uses the list to keep, adjust or give up the link's own colour. All of it is
 * plain calculation on colours, so no window is opened.
 */
#include "framework/wx/readable_colour.h"

#include <gtest/gtest.h>

#include <vector>

namespace n640 {
namespace {

TEST(ReadableColourTest, ContrastRatiosAreThoseOfTheAccessibilityGuidelines) {
    struct Case {
        const char* name;
        wxColour a;
        wxColour b;
        double ratio;
    };
    // Published reference values: the extremes, and the greys on either side of 4.5:1.
    const Case cases[] = {
        {"black on white", wxColour(0, 0, 0), wxColour(255, 255, 255), 21.0},
        {"white on black (either order)", wxColour(255, 255, 255), wxColour(0, 0, 0), 21.0},
        {"equal colours", wxColour(45, 45, 45), wxColour(45, 45, 45), 1.0},
        {"#777777 on white", wxColour(0x77, 0x77, 0x77), wxColour(255, 255, 255), 4.48},
        {"#767676 on white", wxColour(0x76, 0x76, 0x76), wxColour(255, 255, 255), 4.54},
        {"blue on white", wxColour(0, 0, 255), wxColour(255, 255, 255), 8.59},
        {"red on white", wxColour(255, 0, 0), wxColour(255, 255, 255), 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance must stay well below 0.06, the gap between the two greys (4.48 and 4.54),
        // or the table could not tell which side of the limit each is on.
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
    }
    EXPECT_FALSE(ReadsOn(wxColour(0x77, 0x77, 0x77), {wxColour(255, 255, 255)}));
    EXPECT_TRUE(ReadsOn(wxColour(0x76, 0x76, 0x76), {wxColour(255, 255, 255)}));
    // The worst background decides: 0x76 grey has 4.54 on white but only about 3.9 on 0xEE grey,
    // so the pair fails.
    EXPECT_FALSE(
        ReadsOn(wxColour(0x76, 0x76, 0x76), {wxColour(255, 255, 255), wxColour(0xEE, 0xEE, 0xEE)}))
        << "every background counts";
    EXPECT_TRUE(ReadsOn(wxColour(0, 0, 0), {})) << "no background: nothing to read against";
}

TEST(ReadableColourTest, LinkColourReadsOnEveryBackgroundAndKeepsItsHue) {
    // The light and dark variants of the desktop's usual theme: link, text, and the three
    // colours a notebook page's background may be painted in.
    const wxColour lightLink(0x1B, 0x6A, 0xCB);
    const wxColour lightText(0x2E, 0x34, 0x36);
    const std::vector<wxColour> light = {wxColour(0xF1, 0xF0, 0xEE), wxColour(0xF6, 0xF5, 0xF4),
                                         wxColour(0xFF, 0xFF, 0xFF)};
    const wxColour darkLink(0x35, 0x84, 0xE4);
    const wxColour darkText(0xEE, 0xEE, 0xEC);
    const std::vector<wxColour> dark = {wxColour(0x33, 0x33, 0x33), wxColour(0x35, 0x35, 0x35),
                                        wxColour(0x2D, 0x2D, 0x2D)};

    // The lowest contrast here is about 4.6, on 0xF1F0EE, so the link must come back untouched
    // rather than be darkened further.
    EXPECT_EQ(ReadableLinkColour(lightLink, lightText, light), lightLink) << "reads as it is";

    // A precondition for the checks below: if this link already read on the dark backgrounds,
    // returning it unchanged would satisfy them. Its worst case is the lightest of the three, 0x35
    // grey, at about 3.3.
    ASSERT_LT(LeastContrast(darkLink, dark), kReadableContrast) << "the dark theme's own link";
    const wxColour shown = ReadableLinkColour(darkLink, darkText, dark);
    EXPECT_GE(LeastContrast(shown, dark), kReadableContrast);
    // The result has to stop part of the way to the text colour. The text is nearly grey, with
    // blue (0xEC) below green (0xEE), so going all the way would also break the blue, green, red
    // order that the link starts with.
    EXPECT_NE(shown, darkText);
    EXPECT_GT(shown.Blue(), shown.Green()) << "still blue";
    EXPECT_GT(shown.Green(), shown.Red());

    // Mid grey: neither the link nor anything on the way to the text reads.
    const std::vector<wxColour> grey = {wxColour(119, 119, 119)};
    // The fallback is the text colour itself, even though 128 on 119 hardly differs: the caller
    // gets a colour back, not a promise that it reads.
    EXPECT_EQ(ReadableLinkColour(wxColour(0, 0, 255), wxColour(128, 128, 128), grey),
              wxColour(128, 128, 128));
}

}  // namespace
}  // namespace n640
