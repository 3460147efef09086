// What the wx backend tells screen readers: statics read their text, fields are named after
// their labels (and follow a label the program changes), painted pictures read their text.

#include "framework/wx/accessibility.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/all.h"
#include "framework/wx/ipv4_address_ctrl.h"
#include "framework/wx/wx_ui_host.h"
#include "tests/support/sjis.h"
#include "tests/support/window_test.h"

namespace n640 {
namespace {

using testing::Sjis;

wxString U(const char* utf8) {
    return wxString::FromUTF8(utf8);
}

// The ids count up from 1000, so kList is 1008. A new name goes at the end unless renumbering the
// later ones is acceptable.
enum : int { kIntro = 1000, kUserLabel, kUser, kGroup, kRowLabel, kCombo, kAddress, kBox, kList };

ControlTemplate Ctl(int id, ControlKind kind, DluRect rect, std::string_view text = {}) {
    return {id, kind, Sjis(text), rect, 0, {}};
}

// Positions matter here, not just ids: the group box spans 6..246 by 44..84 and encloses the row
// label, combo and check box, which share one row. Moving a control out of that row or box changes
// the name the test expects for it.
DialogTemplate NamedFieldsTemplate() {
    DialogTemplate t;
    t.id = 901;
    t.caption = Sjis("名前のテスト");
    t.cx = 260;
    t.cy = 160;
    t.font = {"MS Shell Dlg", 9};
    using K = ControlKind;
    // The address is picked below by its place in this list, index 7. Inserting or removing an
    // entry before it would put the accessible name on another control.
    t.controls = {
        Ctl(kIntro, K::Static, {6, 4, 240, 18}, "以下を入力してください。\r\n必要な場合のみ。"),
        Ctl(kUserLabel, K::Static, {6, 28, 50, 8}, "ユーザー名："),
        Ctl(kUser, K::Edit, {60, 26, 100, 12}),
        Ctl(kGroup, K::GroupBox, {6, 44, 240, 40}, "子機１：　"),
        Ctl(kRowLabel, K::Static, {12, 60, 30, 8}, "機器１"),
        Ctl(kCombo, K::DropDownCombo, {44, 58, 60, 60}),
        Ctl(kBox, K::CheckBox, {108, 58, 10, 10}),
        Ctl(kAddress, K::IpAddress, {6, 100, 100, 12}),
        Ctl(kList, K::CheckListBox, {120, 100, 100, 40}),
        Ctl(IDOK, K::PushButton, {200, 140, 50, 14}, "OK"),
    };
    // The address has no label beside it: the template names it.
    t.controls[7].accessibleName = Sjis("ＤＮＳサーバー");
    return t;
}

class NamedFieldsDialog : public CDialog {
public:
    NamedFieldsDialog() : CDialog(NamedFieldsTemplate()) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // CRect takes edges, so 300..340 by 10..50 is the 40 by 40 rectangle the test later finds
        // at the same pixel position, without dialog unit scaling.
        SetPictureText(1, CRect(300, 10, 340, 50), "http://203.0.113.7/");
        return TRUE;
    }
};

// The names of every accessible at or below `widget` that can take the focus.
std::vector<std::string> FocusableNames(GtkWidget* widget) {
    // Walks depth first: the widget's own name comes before those of its descendants. A missing
    // name is kept as an empty string, so a nameless focusable part fails the comparison instead
    // of vanishing.
    std::vector<std::string> names;
    if (gtk_widget_get_can_focus(widget)) {
        const gchar* name = atk_object_get_name(gtk_widget_get_accessible(widget));
        names.push_back(name != nullptr ? name : "");
    }
    if (GTK_IS_CONTAINER(widget)) {
        // The caller owns the returned list but not the widgets in it, so just the list is freed.
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c != nullptr; c = c->next) {
            for (const std::string& name : FocusableNames(GTK_WIDGET(c->data))) {
                names.push_back(name);
            }
        }
        g_list_free(children);
    }
    return names;
}

AtkRole RoleOf(wxWindow& window) {
    return atk_object_get_role(gtk_widget_get_accessible(window.GetHandle()));
}

class AccessibilityTest : public testing::WindowTest {
protected:
    // Gives null while the window has no view, so callers check the result before the first use of
    // a control.
    wxWindow* Widget(CWnd& window, int id) {
        WindowView* view = host_->ViewOf(window);
        return view != nullptr ? view->Widget(id) : nullptr;
    }
};

TEST_F(AccessibilityTest, StaticsReadTheirTextAndFieldsTheirLabels) {
    NamedFieldsDialog dialog;
    // Queued before DoModal, which blocks; the checks then run inside the modal loop, when the
    // dialog's widgets exist. EndDialog at the end of the block is what lets DoModal return.
    wxTheApp->CallAfter([&] {
        testing::PumpEvents();
        wxWindow* intro = Widget(dialog, kIntro);
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(RoleOf(*intro), ATK_ROLE_LABEL);
        // The CR LF pair in the template text must be read as one blank, not as a line break or as
        // two blanks.
        EXPECT_EQ(GetAccessibleName(*intro), U("以下を入力してください。 必要な場合のみ。"));

        struct Case {
            const char* name;
            int id;
            const char* expected;
        };
        // A name is built from the group caption and then the row label. The caption's trailing
        // ideographic space comes out as one plain blank between the two. The user name field lies
        // outside the group and gets its label alone.
        const Case cases[] = {
            {"edit", kUser, "ユーザー名："},
            {"combo in a group, sharing its row label", kCombo, "子機１： 機器１"},
            {"check box without text on the same row", kBox, "子機１： 機器１"},
            {"address named by the template", kAddress, "ＤＮＳサーバー"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            wxWindow* field = Widget(dialog, c.id);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(GetAccessibleName(*field), U(c.expected));
            // Whichever part takes the focus says the name too.
            for (const std::string& name : FocusableNames(field->GetHandle())) {
                EXPECT_EQ(wxString::FromUTF8(name), U(c.expected));
            }
        }
        // The edit is linked to its label.
        AtkRelationSet* relations = atk_object_ref_relation_set(
            gtk_widget_get_accessible(Widget(dialog, kUser)->GetHandle()));
        // The relation and its target array are borrowed from the relation set, so the set's
        // reference is released after the last look at them.
        AtkRelation* labelledBy =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
        ASSERT_NE(labelledBy, nullptr);
        GPtrArray* targets = atk_relation_get_target(labelledBy);
        ASSERT_EQ(targets->len, 1u);
        EXPECT_EQ(g_ptr_array_index(targets, 0),
                  gtk_widget_get_accessible(Widget(dialog, kUserLabel)->GetHandle()));
        g_object_unref(relations);

        // The program relabels the row: the static and the fields it names follow.
        host_->Deliver([&] { dialog.SetDlgItemText(kRowLabel, Sjis("エアコン")); });
        // No events are pumped after Deliver, so both names must already be current when it
        // returns.
        EXPECT_EQ(GetAccessibleName(*Widget(dialog, kRowLabel)), U("エアコン"));
        EXPECT_EQ(GetAccessibleName(*Widget(dialog, kCombo)), U("子機１： エアコン"));

        // The painted picture reads as an image with its text.
        wxWindow* picture = nullptr;
        // The picture has no control id to look up, so it is searched for by role among the
        // siblings of the intro text.
        for (wxWindow* child : Widget(dialog, kIntro)->GetParent()->GetChildren()) {
            if (RoleOf(*child) == ATK_ROLE_IMAGE) {
                picture = child;
            }
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(GetAccessibleName(*picture), "http://203.0.113.7/");
        EXPECT_EQ(picture->GetRect(), wxRect(300, 10, 40, 40));
        // The picture is there to be read, not operated, so Tab must not stop on it.
        EXPECT_FALSE(picture->AcceptsFocusFromKeyboard());
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
}  // namespace n640
