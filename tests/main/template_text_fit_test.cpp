// Every dialog template of the program, laid out with the wx backend's real font and widgets:
// each static text, check box, radio button, group title and button must show its whole text
// in its rectangle. The templates are all those the resource lookup answers for, so a page
// added later is checked without a change here. A failure names the template, the control
// id and the text, what the text needs and the smallest rectangles that would fit it.

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/dialog_template.h"
#include "framework/wx/dialog_units.h"
#include "framework/wx/text_fit.h"
#include "platform/text_encoding.h"
#include "res/dialog_template.h"
#include "tests/main/gui_test.h"

namespace n640::testing {
namespace {

// Template numbers are 16-bit.
constexpr int kLastTemplateId = 0xFFFF;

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
    // As the backend: base units from the dialog font; a page shows in the sheet's dialog
    // font, a dialog in the font its template names.
    const DialogUnits units = DialogBaseUnits();
    const std::vector<const DialogTemplate*> templates = AllTemplates();
    ASSERT_FALSE(templates.empty());
    int checked = 0;
    for (const DialogTemplate* tmpl : templates) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "text fit");
        const bool page = (tmpl->styles & dialog_style::Child) != 0;
        frame->SetFont(page ? DialogFont() : FontFromSpec(tmpl->font, DialogFont()));
        auto* panel = new wxPanel(frame, wxID_ANY);
        for (const TextMisfit& misfit : FindTextMisfits(*tmpl, units, *panel)) {
            ADD_FAILURE() << "template " << tmpl->id << " \"" << Cp932ToUtf8(tmpl->caption)
                          << "\": " << DescribeMisfit(misfit);
        }
        frame->Destroy();
        ++checked;
    }
    RecordProperty("templates", checked);
    std::printf("base %d x %d\n", units.BaseX(), units.BaseY());
}

}  // namespace
}  // namespace n640::testing
