#pragma once
// Dialog units -> pixels. Dialog templates give positions and sizes in dialog units: a
// horizontal unit is a quarter of the dialog font's average character width, a vertical
// unit an eighth of its height. The base units come from our own measurement of the font,
// so the layout does not depend on how the toolkit converts.

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "framework/dialog_resource.h"

namespace n640 {

class DialogUnits {
public:
    // Base units in pixels (average character width and character height of the dialog
    // font). Both must be positive; values below 1 are taken as 1.
    DialogUnits(int baseX, int baseY);

    // Measures `font` on the screen: the width of the 52 letters A-Z a-z divided by 52
    // (rounded) and the font's character height. Needs the toolkit to be initialised.
    static DialogUnits FromFont(const wxFont& font);

    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }

    // Rounded to the nearest pixel, halves away from zero, as the classic conversion does.
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    wxPoint ToPixels(const wxPoint& units) const;
    wxSize ToPixels(const wxSize& units) const;
    wxRect ToPixels(const wxRect& units) const;

private:
    int baseX_;
    int baseY_;
};

// The dialog font: IPA P Gothic at 9 points (fonts-ipafont-gothic), the proportional face
// that stands for the classic Japanese user-interface font (proportional kana and letters,
// full-width kanji). Set it on a top-level window before creating its children.
wxFont DialogFont();

// The font the dialog base units are measured from: IPA Gothic at 9 points, the fixed-width
// face of the same package, whose letters are 6 px wide at 96 DPI like the classic dialog
// font's average (base units 6 x 13). The proportional face's letters average 7 px, which
// would stretch every template by a sixth.
wxFont DialogUnitFont();

// DialogUnits::FromFont(DialogUnitFont()): the base units of every template.
DialogUnits DialogBaseUnits();

// Maps a face name the program asks for to an installed face: the classic fixed-width gothic
// ("ＭＳ ゴシック") becomes IPA Gothic; the proportional and user-interface faces ("ＭＳ
// Ｐゴシック", "MS Shell Dlg", "MS UI Gothic") and an empty name become IPA P Gothic; others pass
// through.
wxString MapFaceName(const wxString& face);

// The toolkit font for a font the program names: face mapped as above (CP932 name), point
// size, or pixel height when no point size is given, weight, italic and underline. Returns
// `fallback` when the font cannot be made; with neither size given the fallback's size holds.
wxFont FontFromSpec(const FontSpec& spec, const wxFont& fallback);

}  // namespace n640
