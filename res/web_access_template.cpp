// Template of dialog 213, the web security page. Rectangles are wide enough for their texts in
// the dialog font (a full-width character is 8 dialog units wide); the note above the list takes
// two lines.

#include "res/web_access_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

constexpr std::uint32_t kPasswordEntry =
    style::Password | style::AutoHScroll | style::Border | style::TabStop | style::Disabled;

// clang-format off
constexpr ControlSource kControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, u8"", {12, 18, 152, 72}},
    {IDC_CHANGE_WEB_PASSWORD, ControlKind::CheckBox, u8"Webパスワードの変更", {18, 18, 94, 10},
     style::Auto | style::TabStop | style::Group},
    {IDC_WEB_PASSWORD_RULE, ControlKind::Static, u8"半角英数字で４文字以上、８文字以下",
     {18, 37, 140, 8}},
    {IDC_WEB_PASSWORD_LABEL, ControlKind::Static, u8"パスワード", {30, 49, 42, 8}},
    {IDC_WEB_PASSWORD, ControlKind::Edit, u8"", {74, 49, 54, 12}, kPasswordEntry},
    {IDC_WEB_CONFIRM_LABEL, ControlKind::Static, u8"パスワード\r\n（確認用）", {30, 67, 42, 18}},
    {IDC_WEB_PASSWORD_CONFIRM, ControlKind::Edit, u8"", {74, 67, 54, 12}, kPasswordEntry},
    {IDC_STATIC, ControlKind::Static, u8"許可された端末以外からのログインを禁止します。",
     {12, 108, 188, 8}},
    {IDC_STATIC, ControlKind::GroupBox, u8"", {12, 120, 258, 168}},
    {IDC_LOGIN_RESTRICTION, ControlKind::CheckBox, u8"ログイン制限する", {18, 120, 82, 10},
     style::Auto | style::TabStop | style::Group},
    {IDC_LOGIN_REMOVE_NOTE, ControlKind::Static,
     u8"ログイン許可端末一覧から削除したいものにチェックをしてください。", {18, 131, 246, 16}},
    {IDC_LOGIN_LIST_TITLE, ControlKind::Static,
     u8"ログイン許可端末一覧（過去にログインした機器の一覧です）", {18, 149, 228, 8}},
    {IDC_LOGIN_TERMINALS, ControlKind::CheckListBox, u8"", {18, 160, 246, 122},
     style::Border | style::VScroll | style::HScroll | style::TabStop},
};
// clang-format on

}  // namespace

constexpr DialogSource kWebAccessTemplate{
    .id = IDD_WEB_ACCESS,
    .caption = u8"Webセキュリティ",
    .cx = 282,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
