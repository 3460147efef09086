/*
 * Shifts a link colour towards the text colour until it reads on the given backgrounds. Linearised
 * channels are weighted into a luminance, and two luminances give a contrast ratio. The lowest
 * ratio decides, against kReadableContrast.
 */
#include "framework/wx/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace n640 {

namespace {

double Linear(unsigned char channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The difference is an int and may be negative: 255 to 0 at 0.05 gives 242.25, rounded to 242.
unsigned char Mix(unsigned char from, unsigned char to, double amount) {
    return static_cast<unsigned char>(std::lround(from + (to - from) * amount));
}

}  // namespace

double RelativeLuminance(const wxColour& colour) {
    return 0.2126 * Linear(colour.Red()) + 0.7152 * Linear(colour.Green()) +
           0.0722 * Linear(colour.Blue());
}

double ContrastRatio(const wxColour& a, const wxColour& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double LeastContrast(const wxColour& colour, const std::vector<wxColour>& backgrounds) {
    // White on black gives 1.05 / 0.05 = 21, the highest ratio, so an empty list counts as
    // readable.
    double least = 21.0;
    for (const wxColour& background : backgrounds) {
        least = std::min(least, ContrastRatio(colour, background));
    }
    return least;
}

bool ReadsOn(const wxColour& colour, const std::vector<wxColour>& backgrounds) {
    return LeastContrast(colour, backgrounds) >= kReadableContrast;
}

wxColour ReadableLinkColour(const wxColour& link, const wxColour& text,
                            const std::vector<wxColour>& backgrounds) {
    constexpr int kSteps = 20;
    // Amounts run from 0 to 0.95, so the first match stays closest to the link colour.
    for (int step = 0; step < kSteps; ++step) {
        const double amount = static_cast<double>(step) / kSteps;
        const wxColour mixed(Mix(link.Red(), text.Red(), amount),
                             Mix(link.Green(), text.Green(), amount),
                             Mix(link.Blue(), text.Blue(), amount));
        if (ReadsOn(mixed, backgrounds)) {
            return mixed;
        }
    }
    // Returned without a contrast test of its own.
    return text;
}

}  // namespace n640
