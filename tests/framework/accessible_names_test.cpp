// Names a screen reader gives the controls of a template, found from the template's geometry.

#include "framework/accessible_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/test_templates.h"

namespace n640::testing {
namespace {

// Builds one control from a UTF-8 text, which Sjis turns into the encoding the templates hold.
// Rectangles read left, top, width, height, so {52, 8, 80, 12} reaches from 52 to 132 across and
// from 8 to 20 down. The id may stay unset because labels refer to controls by their index in the
// template, not by id.
ControlTemplate At(ControlKind kind, std::string utf8, DluRect rect, int id = kNoControlId) {
    return {id, kind, Sjis(utf8), rect, 0, {}};
}

// The names of every control, in UTF-8 ("" for a control without one).
std::vector<std::string> NamesOf(const DialogTemplate& tmpl) {
    // Holds one entry per control in the order of tmpl.controls; the rest of the function relies
    // on that shared index.
    const std::vector<AccessibleLabel> labels = FindAccessibleLabels(tmpl);
    std::vector<std::string> texts;
    // AccessibleNameOf is handed the controls' texts separately, so the initial ones are collected
    // here in control order; a gap would shift every later text to the wrong control.
    for (const ControlTemplate& control : tmpl.controls) {
        texts.push_back(control.text);
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Converting back to UTF-8 lets the names be compared with the plain literals of the
        // cases.
        names.push_back(Cp932ToUtf8(AccessibleNameOf(tmpl, i, labels[i], texts)));
    }
    return names;
}

// One layout and the names it must give. Statics, group boxes and controls that carry their own
// text need an entry too, which is "", or the positions no longer line up.
struct NamingCase {
    const char* name;
    std::vector<ControlTemplate> controls;
    std::vector<std::string> expected;  // one per control
};

// Each case isolates one rule for choosing among candidate texts: row before column, nearest
// first, group borders, distance, and what is put in front when a label alone would not tell two
// fields apart.
TEST(AccessibleNamesTest, FieldsAreNamedByTheirLabels) {
    // In the first case the static ends at 50 across and the edit starts at 52 with overlapping
    // heights, so they share a row. In the second both statics lie above the combo at 24, but one
    // ends at 22 and the other at 10, so the lower one wins. In the shared row case 送信時刻 serves
    // both edits; the statics starting at 60 and 92, like the edits below them, make the names
    // differ: "送信時刻 時" and "送信時刻 分".
    const std::vector<NamingCase> cases = {
        {"label to the left of an edit",
         {At(ControlKind::Static, "ユーザー名：", {10, 10, 40, 8}),
          At(ControlKind::Edit, "", {52, 8, 80, 12})},
         {"", "ユーザー名："}},
        {"label above a combo, the nearest of two",
         {At(ControlKind::Static, "説明の文です。", {10, 2, 120, 8}),
          At(ControlKind::Static, "サーバー名", {10, 14, 60, 8}),
          At(ControlKind::DropDownCombo, "", {10, 24, 80, 40})},
         {"", "", "サーバー名"}},
        {"a label on the row beats one above",
         {At(ControlKind::Static, "上の見出し", {52, 0, 60, 8}),
          At(ControlKind::Static, "ポート", {10, 12, 30, 8}),
          At(ControlKind::Edit, "", {52, 10, 30, 12})},
         {"", "", "ポート"}},
        {"a static above labels the first field below it, not the second",
         {At(ControlKind::Static, "アドレス", {10, 0, 60, 8}),
          At(ControlKind::IpAddress, "", {10, 10, 80, 12}),
          At(ControlKind::IpAddress, "", {10, 24, 80, 12})},
         {"", "アドレス", ""}},
        {"punctuation between fields labels nothing; a shared row label takes column heads",
         {At(ControlKind::Static, "時", {60, 0, 20, 8}),
          At(ControlKind::Static, "分", {92, 0, 20, 8}),
          At(ControlKind::Static, "送信時刻", {10, 12, 40, 8}),
          At(ControlKind::Edit, "", {60, 10, 20, 12}),
          At(ControlKind::Static, "：", {82, 12, 8, 8}),
          At(ControlKind::Edit, "", {92, 10, 20, 12})},
         {"", "", "", "送信時刻 時", "", "送信時刻 分"}},
        {"a repeated row label takes the group's title first",
         {At(ControlKind::GroupBox, "子機１：　", {0, 0, 120, 40}),
          At(ControlKind::Static, "機器１", {6, 14, 20, 8}),
          At(ControlKind::DropDownCombo, "", {30, 12, 80, 60}),
          At(ControlKind::GroupBox, "子機２：　", {130, 0, 120, 40}),
          At(ControlKind::Static, "機器１", {136, 14, 20, 8}),
          At(ControlKind::DropDownCombo, "", {160, 12, 80, 60})},
         {"", "", "子機１： 機器１", "", "", "子機２： 機器１"}},
        {"an untitled group is headed by its top text; a check box without text is a field",
         {At(ControlKind::GroupBox, "", {0, 0, 48, 60}),
          At(ControlKind::CheckBox, "子機1", {4, 6, 30, 10}),
          At(ControlKind::Static, "機器１", {4, 30, 24, 8}),
          At(ControlKind::CheckBox, "", {32, 30, 10, 8}),
          At(ControlKind::GroupBox, "", {60, 0, 48, 60}),
          At(ControlKind::CheckBox, "子機2", {64, 6, 30, 10}),
          At(ControlKind::Static, "機器１", {64, 30, 24, 8}),
          At(ControlKind::CheckBox, "", {92, 30, 10, 8})},
         {"", "", "", "子機1 機器１", "", "", "", "子機2 機器１"}},
        {"rows under headings: a repeated label takes the heading above it, further left",
         {At(ControlKind::Static, "送信（SMTP)サーバー", {4, 0, 60, 8}),
          At(ControlKind::Static, "サーバー名", {16, 12, 30, 8}),
          At(ControlKind::Edit, "", {50, 12, 60, 12}),
          At(ControlKind::Static, "ユーザー名", {100, 30, 30, 8}),
          At(ControlKind::Edit, "", {134, 30, 60, 12}),
          At(ControlKind::Static, "受信(POP)サーバー", {4, 48, 60, 8}),
          At(ControlKind::Static, "サーバー名", {16, 60, 30, 8}),
          At(ControlKind::Edit, "", {50, 60, 60, 12}),
          At(ControlKind::Static, "ユーザー名", {16, 78, 30, 8}),
          At(ControlKind::Edit, "", {50, 78, 60, 12})},
         {"", "", "送信（SMTP)サーバー サーバー名", "", "送信（SMTP)サーバー ユーザー名", "", "",
          "受信(POP)サーバー サーバー名", "", "受信(POP)サーバー ユーザー名"}},
        {"a field alone in a titled group is named by the title",
         {At(ControlKind::GroupBox, "ＤＮＳサーバー", {0, 0, 120, 30}),
          At(ControlKind::IpAddress, "", {10, 12, 80, 12})},
         {"", "ＤＮＳサーバー"}},
        {"a label outside the field's group does not name it",
         {At(ControlKind::Static, "外の文", {0, 12, 30, 8}),
          At(ControlKind::GroupBox, "", {40, 0, 120, 30}),
          At(ControlKind::Edit, "", {50, 10, 80, 12})},
         {"", "", ""}},
        {"a multi-line label reads as one line; texted buttons and boxes name themselves",
         {At(ControlKind::Static, "以下の誤りを\r\n訂正してください。", {10, 0, 120, 16}),
          At(ControlKind::Edit, "", {10, 18, 120, 60}),
          At(ControlKind::PushButton, "OK", {10, 80, 40, 14}),
          At(ControlKind::CheckBox, "高度な設定", {60, 80, 50, 10})},
         {"", "以下の誤りを 訂正してください。", "", ""}},
        {"a label too far to the left is not the field's",
         {At(ControlKind::Static, "遠い", {0, 10, 20, 8}),
          At(ControlKind::Edit, "", {150, 8, 40, 12})},
         {"", ""}},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole vectors also fails when the number of labels differs from the number of
        // controls.
        EXPECT_EQ(NamesOf(Template(1, c.controls)), c.expected);
    }
}

TEST(AccessibleNamesTest, TheLabelIsLinkedAndItsCurrentTextIsRead) {
    // The last static repeats 機器１ outside the group box. That repetition is what brings the
    // group's title into the edit's name; a label used once would stand alone.
    const DialogTemplate tmpl =
        Template(1, {At(ControlKind::GroupBox, "子機１：　", {0, 0, 120, 40}),
                     At(ControlKind::Static, "機器１", {6, 14, 20, 8}),
                     At(ControlKind::Edit, "", {30, 12, 80, 12}),
                     At(ControlKind::Static, "機器１", {200, 14, 20, 8})});
    const std::vector<AccessibleLabel> labels = FindAccessibleLabels(tmpl);
    // Must hold before the entries are indexed below, hence an assertion that stops the test.
    ASSERT_EQ(labels.size(), 4u);
    // The link goes to the static on the edit's row, index 1, while parts lists all texts of the
    // name in reading order: the title at 0, then the label at 1.
    EXPECT_EQ(labels[2].label, 1u);
    EXPECT_EQ(labels[2].parts, (std::vector<std::size_t>{0, 1}));
    // A static is not a field, so its entry stays in the default state.
    EXPECT_EQ(labels[1], AccessibleLabel{});
    // The program relabels the row: the name follows.
    const std::vector<std::string> texts = {Sjis("子機１：　"), Sjis("エアコン"), "", ""};
    // The parts were fixed from the template, so the title stays in front although エアコン is not a
    // repeated text. The title's trailing wide space is dropped and one plain space joins the two.
    EXPECT_EQ(Cp932ToUtf8(AccessibleNameOf(tmpl, 2, labels[2], texts)), "子機１： エアコン");
}

TEST(AccessibleNamesTest, TheTemplatesOwnNameWins) {
    // Same geometry as the first naming case, so the static would label this edit if it had no
    // name of its own.
    ControlTemplate edit = At(ControlKind::Edit, "", {52, 8, 80, 12});
    edit.accessibleName = Sjis("送信者名");
    const DialogTemplate tmpl =
        Template(1, {At(ControlKind::Static, "ユーザー名：", {10, 10, 40, 8}), edit});
    const std::vector<AccessibleLabel> labels = FindAccessibleLabels(tmpl);
    // With a name of its own the edit gets no parts at all, so a later change of the static cannot
    // alter what is read.
    EXPECT_TRUE(labels[1].parts.empty());
    EXPECT_EQ(Cp932ToUtf8(AccessibleNameOf(tmpl, 1, labels[1], {tmpl.controls[0].text, ""})),
              "送信者名");
}

// An edit's text is its value and not its name, so it needs a label even when filled. A button's
// text normally names it, but "..." says nothing and counts as no name. Statics and group boxes
// are never fields, so an empty one needs no label.
TEST(AccessibleNamesTest, OnlyControlsWithoutTextOfTheirOwnNeedALabel) {
    EXPECT_TRUE(NeedsLabel(ControlKind::Edit, "abc"));
    EXPECT_TRUE(NeedsLabel(ControlKind::CheckListBox, ""));
    EXPECT_TRUE(NeedsLabel(ControlKind::CheckBox, ""));
    EXPECT_TRUE(NeedsLabel(ControlKind::PushButton, "..."));
    EXPECT_FALSE(NeedsLabel(ControlKind::PushButton, Sjis("メール設定")));
    EXPECT_FALSE(NeedsLabel(ControlKind::Static, ""));
    EXPECT_FALSE(NeedsLabel(ControlKind::GroupBox, ""));
}

// Groups are lists of control indices. They depend on the order, kinds and styles of the controls;
// the rectangles here are all empty.
TEST(AccessibleNamesTest, OptionGroupsFollowTemplateGroupsAndPairLoneButtons) {
    const auto radio = [](std::uint32_t styles) {
        return ControlTemplate{kNoControlId, ControlKind::RadioButton, "", {}, styles, {}};
    };
    const auto other = [](ControlKind kind, std::uint32_t styles = 0) {
        return ControlTemplate{kNoControlId, kind, "", {}, styles, {}};
    };
    // A button with these styles opens a template group; one with style::Auto alone continues the
    // group before it.
    constexpr std::uint32_t kFirst = style::Group | style::Auto;
    struct Case {
        const char* name;
        std::vector<ControlTemplate> controls;
        std::vector<std::vector<std::size_t>> groups;
    };
    // In the first case the edit at index 1 does not end the group, giving {0, 2}. Two groups of
    // one button each merge across frames and statics, but not across a field such as the address
    // control. Merging needs a lone button on both sides: in the fifth case 0 stays alone because
    // 1 already has 2 in its group.
    const Case cases[] = {
        {"one template group with an edit inside",
         {radio(kFirst), other(ControlKind::Edit), radio(style::Auto),
          other(ControlKind::Static, style::Group)},
         {{0, 2}}},
        {"lone buttons with a frame and statics between pair up",
         {radio(kFirst), other(ControlKind::GroupBox, style::Group), radio(kFirst),
          other(ControlKind::Static, style::Group)},
         {{0, 2}}},
        {"a field between lone buttons splits them",
         {radio(kFirst), other(ControlKind::IpAddress, style::Group), radio(kFirst)},
         {{0}, {2}}},
        {"two template groups stay two",
         {radio(kFirst), radio(style::Auto), radio(kFirst), radio(style::Auto)},
         {{0, 1}, {2, 3}}},
        {"a lone button before a larger group stays alone",
         {radio(kFirst), radio(kFirst), radio(style::Auto)},
         {{0}, {1, 2}}},
        {"no radio buttons", {other(ControlKind::Edit), other(ControlKind::CheckBox)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogTemplate tmpl;
        // Only the controls are filled in; the template's other members keep their defaults.
        tmpl.controls = c.controls;
        EXPECT_EQ(FindOptionGroups(tmpl), c.groups);
    }
}

}  // namespace
}  // namespace n640::testing
