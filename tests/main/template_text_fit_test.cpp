// Every dialog template of the program, laid out with the wx backend's real font and widgets:
// each static text, check box, radio button, group title and button must show its whole text
// in its rectangle. The templates are all those the resource lookup answers for, so a page
// added later is checked without a change here. A failure names the template, the control
// id and the text, what the text needs and the smallest rectangles that would fit it. Texts
// the program puts into template controls while it runs (the start-up dialogs' lines) are
// checked the same way from a table.

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "framework/dialog_resource.h"
#include "framework/wx/dialog_units.h"
#include "framework/wx/text_fit.h"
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

}  // namespace
}  // namespace n640::testing
