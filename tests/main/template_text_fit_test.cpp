// Every dialog template of the program, laid out with the wx backend's real font and widgets:
// each static text, check box, radio button, group title and button must show its whole text
// in its rectangle, and a static text is broken only at its own line ends while its lines fit,
// never twice (a line too long for its rectangle is broken once and goes on into the next). The templates are all those the resource lookup answers for, so a page
// added later is checked without a change here. A failure names the template, the control
// id and the text, what the text needs and the smallest rectangles that would fit it. Texts
// the program puts into template controls while it runs (the start-up dialogs' lines) are
// checked the same way from a table.

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/dcscreen.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "framework/dialog_resource.h"
#include "framework/wx/dialog_units.h"
#include "framework/wx/text_fit.h"
#include "framework/wx/wx_text.h"
#include "platform/text_encoding.h"
#include "res/dlg_con_state_template.h"
#include "res/dlg_prog_template.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/template_table.h"
#include "tests/support/window_test.h"

namespace n640::testing {
namespace {

// Template numbers are 16-bit.
constexpr int kLastTemplateId = 0xFFFF;

// Texts the program puts into controls of a template while it runs (string table numbers);
// each is checked in place of the template's own text.
struct RunTimeText {
    int templateId;
    int controlId;
    int stringId;
};
constexpr RunTimeText kRunTimeTexts[] = {
    {IDD_DLG_PROG, IDC_PROG_LINE2, IDS_SEARCHING_HOME_SERVER},
    {IDD_DLG_PROG, IDC_PROG_LINE3, IDS_PLEASE_WAIT},
    {IDD_DLG_PROG, IDC_PROG_LINE1, IDS_HOME_SERVER_NOT_FOUND},
    {IDD_DLG_PROG, IDC_PROG_LINE2, IDS_CHECK_FIREWALL},
    {IDD_DLG_PROG, IDC_PROG_LINE3, IDS_RUN_AGAIN_AFTER_CHECK},
    {IDD_DLG_PROG, IDC_PROG_BUTTON, IDS_QUIT_BUTTON},
    {IDD_DLG_CON_STATE, IDC_CON_STATE_LINE2, IDS_CHECKING_TERMINALS},
    {IDD_DLG_CON_STATE, IDC_CON_STATE_LINE3, IDS_PLEASE_WAIT},
    {IDD_DLG_CON_STATE, IDC_CON_STATE_LINE1, IDS_TERMINAL_DATA_NOT_READ},
    {IDD_DLG_CON_STATE, IDC_CON_STATE_LINE2, IDS_CHECK_FIREWALL},
    {IDD_DLG_CON_STATE, IDC_CON_STATE_LINE3, IDS_CHECK_UNIT_CONNECTION},
    {IDD_DLG_CON_STATE, IDC_CON_STATE_BUTTON, IDS_QUIT_BUTTON},
};

// The font the backend shows `tmpl` in: a page the sheet's dialog font, a dialog the font its
// template names.
wxFont ShownFont(const DialogTemplate& tmpl) {
    return (tmpl.styles & dialog_style::Child) != 0 ? DialogFont()
                                                    : FontFromSpec(tmpl.font, DialogFont());
}

// The misfits of `tmpl` laid out in a hidden window of its font.
std::vector<TextMisfit> MisfitsOf(const DialogTemplate& tmpl, const DialogUnits& units) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "text fit");
    frame->SetFont(ShownFont(tmpl));
    auto* panel = new wxPanel(frame, wxID_ANY);
    std::vector<TextMisfit> misfits = FindTextMisfits(tmpl, units, *panel);
    frame->Destroy();
    return misfits;
}

std::vector<const DialogTemplate*> AllTemplates() {
    std::vector<const DialogTemplate*> templates;
    for (int id = 1; id <= kLastTemplateId; ++id) {
        if (const DialogTemplate* found = FindDialogTemplate(id)) {
            templates.push_back(found);
        }
    }
    return templates;
}

TEST(TemplateTextFitTest, EveryTextFitsItsRectangle) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    // As the backend: base units from the unit font, texts in the template's shown font.
    const DialogUnits units = DialogBaseUnits();
    const std::vector<const DialogTemplate*> templates = AllTemplates();
    ASSERT_FALSE(templates.empty());
    for (const DialogTemplate* tmpl : templates) {
        for (const TextMisfit& misfit : MisfitsOf(*tmpl, units)) {
            ADD_FAILURE() << "template " << tmpl->id << " \"" << Cp932ToUtf8(tmpl->caption)
                          << "\": " << DescribeMisfit(misfit);
        }
    }
    for (const RunTimeText& shown : kRunTimeTexts) {
        const DialogTemplate* found = FindDialogTemplate(shown.templateId);
        ASSERT_NE(found, nullptr) << shown.templateId;
        DialogTemplate tmpl;
        tmpl.id = found->id;
        tmpl.caption = found->caption;
        tmpl.font = found->font;
        tmpl.styles = found->styles;
        const ControlTemplate* control = found->Find(shown.controlId);
        ASSERT_NE(control, nullptr) << shown.controlId;
        tmpl.controls = {*control};
        tmpl.controls.front().text = LoadString(shown.stringId);
        for (const TextMisfit& misfit : MisfitsOf(tmpl, units)) {
            ADD_FAILURE() << "template " << tmpl.id << " \"" << Cp932ToUtf8(tmpl.caption)
                          << "\", text " << shown.stringId
                          << " at run time: " << DescribeMisfit(misfit);
        }
    }
}

wxString Utf8(const char* text) {
    return wxString::FromUTF8(text);
}

int WidthOf(const wxString& text) {
    wxScreenDC dc;
    dc.SetFont(DialogFont());
    return dc.GetTextExtent(text).GetWidth();
}

TEST(TemplateTextFitTest, LinesBreakOnlyWhereTheTextDoesAndNeverTwice) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    struct Case {
        const char* name;
        const char* text;
        const char* widthOf;  // the rectangle is as wide as this text
        const char* shown;
    };
    // Kanji all take the same width, so where a break falls does not depend on the font.
    const Case cases[] = {
        {"lines that fit keep their breaks alone", "一二三\n四五", "一二三四五六", "一二三\n四五"},
        {"a line that fits exactly is not broken", "一二三\n四五六", "一二三", "一二三\n四五六"},
        {"a long line is broken once and goes on into the next", "一二三四五\n六七八",
         "一二三", "一二三\n四五六\n七八"},
        {"the joined line breaks where it reaches the width", "一二三四\n五六七八九",
         "一二三", "一二三\n四五六\n七八九"},
        {"a later line that fits keeps its end", "一二三四\n五\n六七", "一二三",
         "一二三\n四五\n六七"},
        {"an empty line keeps its paragraph break", "一二三四\n\n五", "一二三",
         "一二三\n四\n\n五"},
        {"the next line's indent goes when it is joined", "一二三四\n    五六", "一二三",
         "一二三\n四五六"},
        {"two ASCII words joined keep a blank between them", "aa aa aa\naa", "aa aa",
         "aa aa\naa aa"},
        {"no width leaves the text", "一二三四\n五", "", "一二三四\n五"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = c.widthOf[0] == '\0' ? 0 : WidthOf(Utf8(c.widthOf));
        const wxString shown = WrapToWidth(DialogFont(), Utf8(c.text), width);
        EXPECT_EQ(shown.utf8_string(), c.shown);
    }
}

TEST(TemplateTextFitTest, LineBreaksAreComparedWithTheGivenLines) {
    struct Case {
        const char* name;
        const char* given;
        const char* shown;
        std::vector<std::pair<bool, bool>> lines;  // broken inside, end kept
    };
    const Case cases[] = {
        {"unchanged", "ab\ncd", "ab\ncd", {{false, true}, {false, true}}},
        {"broken and joined", "abcd\nef", "ab\ncdef", {{true, false}, {false, true}}},
        {"broken twice", "abcd\nef", "ab\ncd\nef", {{true, true}, {false, true}}},
        {"a blank at a break goes", "ab cd", "ab\ncd", {{true, true}}},
        {"an indent goes at a join", "ab cd\n  ef", "ab\ncd ef", {{true, false}, {false, true}}},
        {"another text", "abcd", "abce", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<bool, bool>> lines;
        for (const GivenLineBreaks& line : CompareLineBreaks(Utf8(c.given), Utf8(c.shown))) {
            lines.emplace_back(line.brokenInside, line.endKept);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// Every static text of every template, broken at its rectangle's width as the backend shows
// it: its own lines alone while they fit, and no line both broken inside and ended by a break
// (the sensor mail dialog's notes are longer than their rectangles on this desktop).
TEST(TemplateTextFitTest, StaticTextsBreakOnlyAtTheirLineEndsWhileTheyFit) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    const DialogUnits units = DialogBaseUnits();
    for (const DialogTemplate* tmpl : AllTemplates()) {
        const wxFont font = ShownFont(*tmpl);
        wxScreenDC dc;
        dc.SetFont(font);
        for (const ControlTemplate& control : tmpl->controls) {
            if (control.kind != ControlKind::Static || control.text.empty()) {
                continue;
            }
            wxString given = SjisToDisplay(control.text);
            given.Replace("\r\n", "\n");
            SCOPED_TRACE("template " + std::to_string(tmpl->id) + ": " + given.utf8_string());
            const int width = units.ToPixelsX(control.rect.cx);
            const wxString shown = WrapToWidth(font, given, width);
            bool linesFit = true;
            for (const wxString& line : wxSplit(given, '\n', '\0')) {
                linesFit = linesFit && dc.GetTextExtent(line).GetWidth() <= width;
            }
            if (linesFit) {
                EXPECT_EQ(shown.utf8_string(), given.utf8_string());
                continue;
            }
            const std::vector<GivenLineBreaks> lines = CompareLineBreaks(given, shown);
            ASSERT_FALSE(lines.empty()) << shown.utf8_string();
            for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
                EXPECT_FALSE(lines[k].brokenInside && lines[k].endKept)
                    << "line " << k + 1 << " broken twice: " << shown.utf8_string();
            }
        }
    }
}

}  // namespace
}  // namespace n640::testing
