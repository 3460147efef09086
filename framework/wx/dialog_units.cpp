/*
 * Converts dialog template units to pixels and builds the fonts that go with them. DialogBaseUnits
 * measures the unit font on the screen, and the resulting DialogUnits scales horizontal values by
 * a quarter of the base width and vertical ones by an eighth of the base height. FontFromSpec
 * turns a program's font request into a toolkit font, passing its face name through MapFaceName
 * first.
 */
#include "framework/wx/dialog_units.h"

#include <wx/dcscreen.h>

#include <algorithm>
#include <cstdlib>

#include "framework/wx/wx_text.h"

namespace n640 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLength = 52;

// value * numerator / denominator, rounded half away from zero (denominator > 0).
int MulDivRounded(int value, int numerator, int denominator) {
    // Widened before multiplying, so the product of two ints cannot overflow.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    // Integer division truncates towards zero, so a negative product is negated, rounded and
    // negated back: -3 * 6 / 4 is -4.5 and gives -5, as 3 * 6 / 4 gives 5.
    const long long rounded =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(rounded);
}

}  // namespace

DialogUnits::DialogUnits(int baseX, int baseY)
    : baseX_(std::max(baseX, 1)), baseY_(std::max(baseY, 1)) {}

DialogUnits DialogUnits::FromFont(const wxFont& font) {
    wxScreenDC dc;
    dc.SetFont(font);
    const wxSize extent = dc.GetTextExtent(kAlphabet);
    // Adding half the divisor rounds to nearest: a width of 338 is 6.5 per letter and gives 7,
    // while 337 gives 6.
    const int average = (extent.GetWidth() + kAlphabetLength / 2) / kAlphabetLength;
    return DialogUnits(average, dc.GetCharHeight());
}

int DialogUnits::ToPixelsX(int units) const {
    return MulDivRounded(units, baseX_, 4);
}
int DialogUnits::ToPixelsY(int units) const {
    return MulDivRounded(units, baseY_, 8);
}

wxPoint DialogUnits::ToPixels(const wxPoint& units) const {
    return wxPoint(ToPixelsX(units.x), ToPixelsY(units.y));
}

wxSize DialogUnits::ToPixels(const wxSize& units) const {
    return wxSize(ToPixelsX(units.GetWidth()), ToPixelsY(units.GetHeight()));
}

// Position and size are rounded separately, so the right edge may differ from a converted right
// edge. With a base width of 6, x 1 and width 1 become 2 and 2, ending at 4, though 2 units alone
// are 3 pixels.
wxRect DialogUnits::ToPixels(const wxRect& units) const {
    return wxRect(ToPixels(units.GetPosition()), ToPixels(units.GetSize()));
}

wxFont DialogFont() {
    return wxFont(wxFontInfo(9).FaceName("IPAPGothic"));
}

wxFont DialogUnitFont() {
    return wxFont(wxFontInfo(9).FaceName("IPAGothic"));
}

// Measures again at each call; nothing is cached.
DialogUnits DialogBaseUnits() {
    return DialogUnits::FromFont(DialogUnitFont());
}

wxString MapFaceName(const wxString& face) {
    // The program names the classic Japanese faces; the IPA faces are the installed stand-ins:
    // the fixed-width gothic for the fixed-width one, the proportional gothic for the
    // proportional and user-interface faces (and for none).
    static const wxString kFixedFaces[] = {wxString::FromUTF8("ＭＳ ゴシック"),
                                           wxString::FromUTF8("MS Gothic")};
    static const wxString kProportionalFaces[] = {
        wxString::FromUTF8("ＭＳ Ｐゴシック"), wxString::FromUTF8("MS PGothic"),
        wxString::FromUTF8("MS Shell Dlg"), wxString::FromUTF8("MS Shell Dlg 2"),
        wxString::FromUTF8("MS UI Gothic")};
    // Names are compared exactly, letter case included.
    for (const wxString& fixed : kFixedFaces) {
        if (face == fixed) {
            return "IPAGothic";
        }
    }
    for (const wxString& proportional : kProportionalFaces) {
        if (face == proportional) {
            return "IPAPGothic";
        }
    }
    return face.empty() ? wxString("IPAPGothic") : face;
}

wxFont FontFromSpec(const FontSpec& spec, const wxFont& fallback) {
    // A point size wins over a height, and the fallback's size serves when neither is given. The
    // sign of the height is dropped, so -12 and 12 both ask for 12 pixels.
    wxFontInfo info = spec.pointSize > 0 ? wxFontInfo(spec.pointSize)
                      : spec.height != 0 ? wxFontInfo(wxSize(0, std::abs(spec.height)))
                                         : wxFontInfo(fallback.GetPointSize());
    info.FaceName(MapFaceName(SjisToWx(spec.face)))
        .Underlined(spec.underline)
        .Italic(spec.italic)
        .Weight(spec.weight > 0 ? spec.weight : wxFONTWEIGHT_NORMAL);
    const wxFont font(info);
    return font.IsOk() ? font : fallback;
}

}  // namespace n640
