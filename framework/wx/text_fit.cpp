/*
 * Breaks text into lines by measured pixel width and finds the template controls whose text needs
 * more room than their rectangle gives. The two wrapping functions share one breaking loop and
 * differ only in what measures a line; a second walk sets a wrapped text beside its source to tell
 * added breaks from removed line ends. The misfit check measures static texts through that
 * wrapping and the other kinds through short-lived child widgets, then tries dialog units upwards
 * for a taller and a wider rectangle. Both measurements use the parent's font, so it must be set
 * before the check runs.
 */
#include "framework/wx/text_fit.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcscreen.h>
#include <wx/statbox.h>

#include <algorithm>
#include <memory>

#include "framework/wx/compact_style.h"
#include "framework/wx/wx_text.h"

namespace n640 {
namespace {

// The largest size, in dialog units, tried when looking for a rectangle that fits; it ends the
// searches when no size does.
constexpr int kWidestUnits = 1000;

// Digits and punctuation count as word characters too; among ASCII only the blank and the tab do
// not.
bool IsAsciiWordChar(wxUniChar c) {
    return c.IsAscii() && c != ' ' && c != '\t';
}

// The line breaking of WrapToWidth with `measure` giving a line's width in pixels.
template <typename Measure>
wxString WrapLines(const wxString& text, int width, const Measure& measure) {
    // Without a usable width every character would end up on a line of its own, so the text goes
    // back as it came.
    if (width <= 0) {
        return text;
    }
    wxString result;
    wxString line;
    // The '\0' switches off wxSplit's escape character, by default the backslash, so a backslash
    // before a line end stays plain text.
    const wxArrayString given = wxSplit(text, '\n', '\0');
    bool joined = false;  // the given line before this one was broken: this one goes on after it
    for (std::size_t p = 0; p < given.size(); ++p) {
        wxString source = given[p];
        if (joined) {
            source.Trim(false);  // its indent belonged to a line start it no longer has
            // With room for four equal characters, "abcdef\ng" breaks into "abcd" and "ef"; the
            // "g" then joins the rest as "ef g". Between Japanese characters no blank is put in.
            if (!line.empty() && !source.empty() && IsAsciiWordChar(line.Last()) &&
                IsAsciiWordChar(source[0])) {
                line << ' ';
            }
        }
        bool broken = false;  // a break fell inside this given line
        bool placed = false;  // a character of it is on the current line
        for (const wxUniChar c : source) {
            // An empty line takes its first character unmeasured, so a character wider than the
            // width still gets a line and no empty lines are produced for it.
            if (!line.empty() && measure(line + c) > width) {
                const int blank = line.Find(' ', true);
                // Going back to the last blank is right only when the break would split an ASCII
                // word. A blank at index 0 does not count, as breaking there would put out an
                // empty line.
                if (IsAsciiWordChar(c) && blank > 0 && IsAsciiWordChar(line.Last())) {
                    result << line.Left(static_cast<size_t>(blank)) << '\n';
                    line = line.Mid(static_cast<size_t>(blank) + 1);
                } else {
                    result << line << '\n';
                    line.clear();
                }
                // A break that comes before any character of this given line was placed only ends
                // the rest of the line before it, so it does not count as a break inside this one.
                broken = broken || placed;
                // The blank that reached the width is replaced by the break; kept, it would indent
                // the new line.
                if (c == ' ') {
                    continue;
                }
            }
            line << c;
            placed = true;
        }
        // A broken line's end is no second break: the next given line continues it (an empty
        // one keeps its paragraph break).
        joined = broken && p + 1 < given.size() && !given[p + 1].empty();
        // The last given line is not ended here: its text stays in the current line and is added
        // after the loop, so the result gets no extra line end.
        if (p + 1 < given.size() && !joined) {
            result << line << '\n';
            line.clear();
        }
    }
    result << line;
    return result;
}

// Width and height of `lines` ('\n' between lines) drawn line under line in `font`.
wxSize LinesExtent(const wxFont& font, const wxString& lines, int* lineHeight) {
    wxScreenDC dc;
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord line = 0;
    dc.GetMultiLineTextExtent(lines, &width, &height, &line);
    // At least 1, because the caller divides by this height.
    if (lineHeight != nullptr) {
        *lineHeight = std::max(line, 1);
    }
    return wxSize(width, height);
}

// Counts line ends plus one, so an empty text has one line and a trailing '\n' adds an empty one.
int LineCount(const wxString& text) {
    return static_cast<int>(text.Freq('\n')) + 1;
}

// What a static text needs at `width` pixels: its wrapped extent and line count.
struct StaticLayout {
    wxSize extent;
    int lines = 1;
    int lineHeight = 1;
};

// Wrapping and measuring both use the parent's font, so the breaks and the extent belong together.
StaticLayout LayOutStatic(const wxWindow& parent, const wxString& text, int width) {
    StaticLayout layout;
    const wxString wrapped = WrapToWidth(parent, text, width);
    layout.extent = LinesExtent(parent.GetFont(), wrapped, &layout.lineHeight);
    layout.lines = LineCount(wrapped);
    return layout;
}

// GTK's natural size of a widget the toolkit made (compact style applied). The toolkit asks
// GTK for at least its own default size (a button is 85 px wide by default); the backend
// places every widget at its template rectangle instead, so that request is taken away.
wxSize NaturalSize(wxWindow& widget) {
    GtkWidget* handle = widget.GetHandle();
    gtk_widget_set_size_request(handle, -1, -1);
    gint minimum = 0;
    gint naturalWidth = 0;
    gint naturalHeight = 0;
    gtk_widget_get_preferred_width(handle, &minimum, &naturalWidth);
    // The height is asked for at the natural width, the width returned with it; the minimum sizes
    // are not used.
    gtk_widget_get_preferred_height_for_width(handle, naturalWidth, &minimum, &naturalHeight);
    return wxSize(naturalWidth, naturalHeight);
}

// The natural size of the widget the backend makes for `control`, with `label`.
wxSize WidgetNeeds(wxWindow& parent, const ControlTemplate& control, const wxString& label) {
    std::unique_ptr<wxWindow> widget;
    switch (control.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* check = new wxCheckBox(&parent, wxID_ANY, label);
            if (control.kind == ControlKind::RadioButton) {
                UseRadioLook(*check);
            }
            widget.reset(check);
            break;
        }
        case ControlKind::PushButton:
            widget.reset(new wxButton(&parent, wxID_ANY, label));
            break;
        case ControlKind::GroupBox:
            widget.reset(new wxStaticBox(&parent, wxID_ANY, label));
            break;
        default:
            return wxSize(0, 0);
    }
    // The font decides the natural size, so it is set before measuring.
    widget->SetFont(parent.GetFont());
    const wxSize natural = NaturalSize(*widget);
    widget.reset();
    if (control.kind == ControlKind::GroupBox) {
        // The title is one line at the top of the frame; the frame's height holds its content.
        int lineHeight = 1;
        LinesExtent(parent.GetFont(), label, &lineHeight);
        return wxSize(natural.GetWidth(), lineHeight);
    }
    return natural;
}

// Kinds left out here are skipped by the misfit check. A kind added here also needs a case in
// WidgetNeeds, whose default answers 0 x 0 and so would never show as a misfit.
bool HasCheckedText(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::GroupBox:
        case ControlKind::PushButton:
            return true;
        default:
            return false;
    }
}

// Tries units upwards instead of dividing, so the answer agrees with the rounding of ToPixelsX. If
// 40 units gave 70 px and 41 gave 72 px, 71 px would need 41. Returns 0 when even the widest size
// is too small.
int UnitsForPixelsX(const DialogUnits& units, int pixels) {
    int cx = 0;
    while (units.ToPixelsX(cx) < pixels && cx < kWidestUnits) {
        ++cx;
    }
    return units.ToPixelsX(cx) >= pixels ? cx : 0;
}

int UnitsForPixelsY(const DialogUnits& units, int pixels) {
    int cy = 0;
    while (units.ToPixelsY(cy) < pixels && cy < kWidestUnits) {
        ++cy;
    }
    return units.ToPixelsY(cy) >= pixels ? cy : 0;
}

const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
            return "static";
        case ControlKind::CheckBox:
            return "check box";
        case ControlKind::RadioButton:
            return "radio button";
        case ControlKind::GroupBox:
            return "group box";
        case ControlKind::PushButton:
            return "button";
        default:
            return "control";
    }
}

std::string RectText(const DluRect& r) {
    std::string text(1, '(');
    for (const int value : {r.x, r.y, r.cx, r.cy}) {
        // Longer than the opening bracket means a number is already there, so the result reads
        // like "(7, 20, 50, 8)".
        if (text.size() > 1) {
            text += ", ";
        }
        text += std::to_string(value);
    }
    text += ')';
    return text;
}

}  // namespace

wxString WrapToWidth(const wxWindow& window, const wxString& text, int width) {
    return WrapLines(text, width, [&window](const wxString& line) {
        return window.GetTextExtent(line).GetWidth();
    });
}

// Measures on a screen DC, so no window is needed.
wxString WrapToWidth(const wxFont& font, const wxString& text, int width) {
    wxScreenDC dc;
    dc.SetFont(font);
    return WrapLines(text, width,
                     [&dc](const wxString& line) { return dc.GetTextExtent(line).GetWidth(); });
}

// Walks both texts at once; each pass moves on in at least one of them or gives up. For
// "abcdef\ng" shown as "abcd\nef g" the first entry has a break inside and its end not kept, the
// second has neither change. A match gives at least one entry, even for two empty texts, so an
// empty result can only mean a mismatch.
std::vector<GivenLineBreaks> CompareLineBreaks(const wxString& given, const wxString& shown) {
    std::vector<GivenLineBreaks> lines(1);
    bool lineStarted = false;  // a character of the current given line has been matched
    std::size_t j = 0;
    for (std::size_t i = 0; i < given.length();) {
        const wxUniChar g = given[i];
        const bool more = j < shown.length();
        if (g == '\n') {
            if (more && shown[j] == '\n') {
                ++j;  // the end kept
            } else {
                lines.back().endKept = false;  // joined to the next line
                while (i + 1 < given.length() && (given[i + 1] == ' ' || given[i + 1] == '\t')) {
                    ++i;  // its indent
                }
                if (more && shown[j] == ' ') {
                    ++j;  // the blank between two words
                }
            }
            lines.emplace_back();
            lineStarted = false;
            ++i;
        } else if (more && shown[j] == g) {
            lineStarted = true;
            ++i;
            ++j;
        } else if (more && shown[j] == '\n') {
            // A break met before the line's first matched character lies between two given lines,
            // not inside this one.
            lines.back().brokenInside = lines.back().brokenInside || lineStarted;
            ++j;
            if (g == ' ') {
                ++i;  // the blank at a break
            }
        } else {
            return {};
        }
    }
    // Text left over in the shown version means it holds more than the given one.
    if (j != shown.length()) {
        return {};
    }
    return lines;
}

std::vector<TextMisfit> FindTextMisfits(const DialogTemplate& tmpl, const DialogUnits& units,
                                        wxWindow& parent) {
    std::vector<TextMisfit> misfits;
    for (const ControlTemplate& control : tmpl.controls) {
        if (!HasCheckedText(control.kind) || control.text.empty()) {
            continue;
        }
        const wxString label = SjisToDisplay(control.text);
        const wxSize given = units.ToPixels(wxSize(control.rect.cx, control.rect.cy));
        TextMisfit misfit;
        misfit.controlId = control.id;
        misfit.kind = control.kind;
        misfit.text = std::string(label.utf8_str().data());
        misfit.rect = control.rect;
        misfit.given = given;
        // Both proposals start as the template's rectangle; below, only the height of one and the
        // width of the other are replaced.
        misfit.fitTaller = control.rect;
        misfit.fitWider = control.rect;
        int lineHeight = 1;
        if (control.kind == ControlKind::Static) {
            const StaticLayout layout = LayOutStatic(parent, label, given.GetWidth());
            misfit.needed = layout.extent;
            misfit.linesNeeded = layout.lines;
            lineHeight = layout.lineHeight;
            // The wrapped text can still be too wide, for instance when a single character exceeds
            // the width; then no height helps and cy becomes 0.
            const bool widthFits = layout.extent.GetWidth() <= given.GetWidth();
            misfit.fitTaller.cy = widthFits ? UnitsForPixelsY(units, layout.extent.GetHeight()) : 0;
            misfit.fitWider.cx = 0;
            // The text is wrapped anew for each width, since its height drops only when a line
            // disappears. The first width at which both directions fit is the smallest.
            for (int cx = control.rect.cx + 1; cx <= kWidestUnits; ++cx) {
                const int width = units.ToPixelsX(cx);
                const StaticLayout wider = LayOutStatic(parent, label, width);
                if (wider.extent.GetWidth() <= width &&
                    wider.extent.GetHeight() <= given.GetHeight()) {
                    misfit.fitWider.cx = cx;
                    break;
                }
            }
        } else {
            misfit.needed = WidgetNeeds(parent, control, label);
            misfit.linesNeeded = control.kind == ControlKind::GroupBox ? 1 : LineCount(label);
            LinesExtent(parent.GetFont(), label, &lineHeight);
            // These texts do not wrap, so growing one side helps only if the other already fits.
            // When both are too small, both proposals become 0.
            misfit.fitTaller.cy = misfit.needed.GetWidth() <= given.GetWidth()
                                      ? UnitsForPixelsY(units, misfit.needed.GetHeight())
                                      : 0;
            misfit.fitWider.cx = misfit.needed.GetHeight() <= given.GetHeight()
                                     ? UnitsForPixelsX(units, misfit.needed.GetWidth())
                                     : 0;
        }
        // Whole lines only: 40 px with lines of 17 px gives 2.
        misfit.linesGiven = given.GetHeight() / lineHeight;
        // The proposals were worked out for fitting controls as well, but only the misfits are
        // returned.
        if (misfit.needed.GetWidth() > given.GetWidth() ||
            misfit.needed.GetHeight() > given.GetHeight()) {
            misfits.push_back(misfit);
        }
    }
    return misfits;
}

std::string DescribeMisfit(const TextMisfit& misfit) {
    std::string text =
        std::string(KindName(misfit.kind)) + " " + std::to_string(misfit.controlId) + " \"" +
        misfit.text + "\": needs " + std::to_string(misfit.needed.GetWidth()) + " x " +
        std::to_string(misfit.needed.GetHeight()) + " px (" + std::to_string(misfit.linesNeeded) +
        " lines), its rectangle " + RectText(misfit.rect) + " gives " +
        std::to_string(misfit.given.GetWidth()) + " x " + std::to_string(misfit.given.GetHeight()) +
        " px (" + std::to_string(misfit.linesGiven) + " lines); fits as";
    // Tells whether a rectangle was already written, which decides between " or " and a plain
    // blank, and whether the closing "neither" is needed.
    bool any = false;
    if (misfit.fitTaller.cy != 0) {
        text += ' ';
        text += RectText(misfit.fitTaller);
        any = true;
    }
    if (misfit.fitWider.cx != 0) {
        text += std::string(any ? " or " : " ") + RectText(misfit.fitWider);
        any = true;
    }
    if (!any) {
        text += " neither a taller nor a wider rectangle alone";
    }
    return text;
}

}  // namespace n640
