#pragma once
// How the backend's widgets lay out the text of a control, and a check that the texts of a
// dialog template fit their rectangles in the real font.
//
// Static texts wrap by WrapToWidth (the backend's own wrapping, also used by the widgets) and
// are drawn line under line from the top; check boxes, radio buttons and push buttons keep
// their text on its lines (explicit line ends only) and need what GTK asks for them with the
// compact style; a group box needs its title on one line.

#include <wx/font.h>
#include <wx/string.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "framework/dialog_resource.h"
#include "framework/wx/dialog_units.h"

namespace n640 {

// Breaks `text` ('\n' ends a line) into lines that fit `width` pixels in `window`'s font:
// Japanese text breaks between any two characters; a run of ASCII breaks at its last blank
// when the line has one, else between characters. The text's own line ends are its only
// breaks while its lines fit. A line that does not fit is broken once, where it reaches the
// width, and its end is then no break: the next line goes on after it (its leading blanks
// dropped, one blank put between two ASCII words), so no short remainder stands alone. An
// empty line (a paragraph break) stays. A width of 0 or less leaves the text.
wxString WrapToWidth(const wxWindow& window, const wxString& text, int width);
// The same breaking measured in `font` (for text the toolkit shows itself, such as tooltips).
wxString WrapToWidth(const wxFont& font, const wxString& text, int width);

// How a shown text breaks the lines of the text it was made from (`given`, '\n' between its
// lines), one entry per given line: whether a break fell inside the line, and whether its end
// is still a break (always true for the last line). `shown` is `given` re-broken the way
// WrapToWidth breaks: breaks put in (a blank at a break may go), given line ends taken out (a
// blank may come between two joined lines, the second's leading blanks may go). Empty when
// `shown` is not such a re-breaking of `given`.
struct GivenLineBreaks {
    bool brokenInside = false;
    bool endKept = true;
};
std::vector<GivenLineBreaks> CompareLineBreaks(const wxString& given, const wxString& shown);

// A control whose text does not fit its rectangle.
struct TextMisfit {
    int controlId = kNoControlId;
    ControlKind kind = ControlKind::Static;
    std::string text;     // UTF-8, line ends as "\n"
    DluRect rect;         // the template's rectangle
    wxSize given;         // its size in pixels
    wxSize needed;        // what the text needs, in pixels, at the given width
    int linesNeeded = 1;  // lines the text takes at the given width
    int linesGiven = 1;   // whole lines the given height shows
    DluRect fitTaller;    // the smallest rectangle that fits by growing the height alone
                          // (cx unchanged); cy 0 when no height does
    DluRect fitWider;     // the smallest that fits by growing the width alone; cx 0 when
                          // none up to 1000 units does
};

// Lays out the texts of `tmpl` as the backend would show them, in children of `parent`
// (a shown or hidden window whose font is the template's dialog font; the children are
// destroyed again), with `units` turning dialog units into pixels. Returns the controls of
// the kinds static, check box, radio button, group box and push button whose text needs
// more lines or more width than their rectangle gives, in template order.
std::vector<TextMisfit> FindTextMisfits(const DialogTemplate& tmpl, const DialogUnits& units,
                                        wxWindow& parent);

// One line for a report: `kind id "text": needs W x H px (N lines), the rectangle
// (x, y, cx, cy) gives W x H px (M lines); fits as (...) or (...)`.
std::string DescribeMisfit(const TextMisfit& misfit);

}  // namespace n640
