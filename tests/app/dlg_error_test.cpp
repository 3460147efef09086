// Dialog 165 and CDlgError.

#include "app/dlg_error.h"

#include "res/dlg_error_template.h"
#include "res/template_table.h"
#include "tests/app/dialog_fixture.h"

namespace n640::testing {
namespace {

// This reads the template as plain data from the table and opens no dialog, which is why it needs
// neither the fixture nor a scripted host.
TEST(ErrorDialogTemplate, HoldsTheCaptionSizeAndControls) {
    const DialogTemplate* tmpl = FindDialogTemplate(165);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(Cp932ToUtf8(tmpl->caption), "エラーが発生しました！！");
    EXPECT_EQ(tmpl->cx, 251);
    EXPECT_EQ(tmpl->cy, 135);
    EXPECT_EQ(tmpl->font.pointSize, 9);
    ASSERT_EQ(tmpl->controls.size(), 3u);

    // The label is taken by position because IDC_STATIC is the id that labels conventionally
    // share, so a search by id would not single one out.
    const ControlTemplate& label = tmpl->controls[0];
    EXPECT_EQ(label.id, IDC_STATIC);
    EXPECT_EQ(label.kind, ControlKind::Static);
    EXPECT_EQ(Cp932ToUtf8(label.text), "以下に表示された誤りを訂正してください。");

    const ControlTemplate* edit = tmpl->Find(1005);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->kind, ControlKind::Edit);
    EXPECT_EQ(edit->rect.cx, 228);
    EXPECT_EQ(edit->rect.cy, 90);
    // The mask is compared with itself after the AND, so all four bits must be set while further
    // style bits on the control are allowed.
    const std::uint32_t editStyles = style::Multiline | style::ReadOnly | style::Border |
                                     style::VScroll;
    EXPECT_EQ(edit->styles & editStyles, editStyles);

    const ControlTemplate* ok = tmpl->Find(IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->kind, ControlKind::PushButton);
    EXPECT_EQ(ok->text, "OK");
    EXPECT_TRUE((ok->styles & style::DefaultButton) != 0);
    // Every control lies inside the dialog.
    for (const ControlTemplate& control : tmpl->controls) {
        // Right and bottom edges are position plus size. The edit, 228 wide in a dialog of 251,
        // may therefore start at x = 23 at most, and with 90 of 135 units in height at y = 45 at
        // most.
        EXPECT_LE(control.rect.x + control.rect.cx, tmpl->cx);
        EXPECT_LE(control.rect.y + control.rect.cy, tmpl->cy);
    }
}

TEST(ErrorDialogTemplate, UnknownNumbersHaveNoTemplate) {
    EXPECT_EQ(FindDialogTemplate(164), nullptr);
    EXPECT_NE(FindDialogTemplate(143), nullptr);  // the start-up dialogs are found too
}

class DlgErrorTest : public UiTest {};

TEST_F(DlgErrorTest, ShowsTheTextReadOnlyAndClosesWithOkOrEscape) {
    const std::string text = Sjis("一行目\r\n\r\n二行目");
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "OK" : "Escape");
        CDlgError dialog;
        // The text is set before DoModal, and the script then finds it in the edit control.
        dialog.SetErrorText(text);
        host.ExpectDialog(165, [&](CDialog& d) {
            const ControlModel* edit = d.ControlModelOf(1005);
            // A fatal assertion inside the script returns from the lambda only, so the lines after
            // DoModal still run.
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->Text(), text);
            EXPECT_TRUE(edit->HasStyle(style::ReadOnly));
            host.Type(d, 1005, "x");  // the text cannot be edited
            EXPECT_EQ(edit->Text(), text);
            if (way == 0) {
                host.Click(d, IDOK);
            } else {
                host.Escape(d);
            }
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.ErrorText(), text);
    }
}

TEST_F(DlgErrorTest, IsOwnedByTheWindowThatRunsIt) {
    // Both dialogs use template 165, so the two expectations are told apart only by order: the
    // first script serves the outer dialog, the second the inner one.
    CDialog outer(*FindDialogTemplate(165));
    CDlgError inner;
    host.ExpectDialog(165, [&](CDialog& d) {
        // DoModal returns after the second script has clicked OK; only then is the outer dialog
        // closed by the next line.
        inner.DoModal();
        host.Click(d, IDOK);
    });
    host.ExpectDialog(165, [&](CDialog& d) {
        EXPECT_EQ(d.GetParent(), &outer);
        host.Click(d, IDOK);
    });
    outer.DoModal();
}

}  // namespace
}  // namespace n640::testing
