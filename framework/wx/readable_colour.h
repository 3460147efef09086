#pragma once
// Whether a colour reads on a background, by the contrast ratio of their relative luminances
// (sRGB, as accessibility guidelines measure it: 1:1 for equal colours up to 21:1 for black on
// white), and the colours the backend shows in place of a program's colour that would not
// read on the theme's background (a dark theme under a program that chose dark blue).

#include <wx/colour.h>

#include <vector>

namespace n640 {

// The least contrast ratio at which normal-sized text counts as readable.
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of an opaque sRGB colour: 0 (black) to 1 (white).
double RelativeLuminance(const wxColour& colour);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two: 1 to 21, either order.
double ContrastRatio(const wxColour& a, const wxColour& b);

// The lowest ratio of `colour` against any of `backgrounds`; 21 when there is none.
double LeastContrast(const wxColour& colour, const std::vector<wxColour>& backgrounds);

// True when `colour` reaches kReadableContrast on every one of `backgrounds`.
bool ReadsOn(const wxColour& colour, const std::vector<wxColour>& backgrounds);

// A link's colour on `backgrounds`: `link` (the theme's link colour) when it reads there, or
// else `link` moved towards `text` (the theme's text colour) by the least step of 1/20 that
// reads, so the link keeps its hue as far as it can; `text` itself when nothing between does.
wxColour ReadableLinkColour(const wxColour& link, const wxColour& text,
                            const std::vector<wxColour>& backgrounds);

}  // namespace n640
