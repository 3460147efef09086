// Template of dialog 214, the advanced IP page. Radio groups in template order: 1010, 1009,
// 1216 (the edits between them do not start a group), then 1011, 1012.
//
// Rectangles are as wide as their texts in the dialog font as the desktop draws it; the two
// class buttons start at the left edge of the DynDNS buttons, as their texts need nearly the
// whole width of the group box.

#include "res/dynamic_dns_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

constexpr std::uint32_t kRadioFirst = style::Auto | style::TabStop | style::Group;
constexpr std::uint32_t kRadio = style::Auto;
constexpr std::uint32_t kEdit = style::AutoHScroll | style::Border | style::TabStop;

// clang-format off
constexpr ControlSource kControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, u8"ダイナミックDNS", {18, 18, 240, 150}},
    {IDC_DDNS_NONE, ControlKind::RadioButton, u8"ダイナミックDNSを使用しない", {24, 36, 114, 10},
     kRadioFirst},
    {IDC_DDNS_DYNDNS, ControlKind::RadioButton, u8"DynDNSを使用する", {24, 54, 83, 10}, kRadio},
    {IDC_DDNS_HOST_LABEL, ControlKind::Static, u8"ホスト名", {30, 66, 29, 8}},
    {IDC_DDNS_HOST, ControlKind::Edit, u8"", {72, 66, 174, 12}, kEdit},
    {IDC_DDNS_USER_LABEL, ControlKind::Static, u8"ユーザー名", {30, 85, 38, 8}},
    {IDC_DDNS_USER, ControlKind::Edit, u8"", {72, 85, 90, 12}, kEdit},
    {IDC_DDNS_PASSWORD_LABEL, ControlKind::Static, u8"パスワード", {30, 102, 35, 8}},
    {IDC_DDNS_PASSWORD, ControlKind::Edit, u8"", {72, 102, 90, 12}, kEdit | style::Password},
    {IDC_DDNS_OTHER, ControlKind::RadioButton, u8"DynDNS以外のダイナミックDNSを使用する",
     {24, 120, 163, 10}, kRadio},
    {IDC_DDNS_URL_LABEL, ControlKind::Static,
     u8"自動更新用URLを「http://」から入力してください。", {30, 132, 171, 8}},
    {IDC_DDNS_UPDATE_URL, ControlKind::Edit, u8"", {30, 144, 216, 12}, kEdit},
    {IDC_STATIC, ControlKind::GroupBox, u8"KRM-N640のホームサーバー⇔子機間で使用するIPアドレス",
     {18, 174, 240, 114}},
    {IDC_STATIC, ControlKind::Static,
     u8"KRM-N640のホームサーバー⇔子機間で使用します。LANで使用しているネットワークアドレスと"
     u8"異なるものを選択してください。",
     {30, 193, 216, 18}},
    {IDC_INTERNAL_CLASS_A, ControlKind::RadioButton,
     u8"クラスA(  10 .    0 .   0 .   0 ～   10 . 255 . 255 . 255 )   (推奨）", {24, 222, 232, 10},
     kRadioFirst},
    {IDC_INTERNAL_CLASS_B, ControlKind::RadioButton,
     u8"クラスB( 172 .  16 .   0 .   0 ～ 172 .   31 . 255 . 255 )", {24, 241, 207, 10}, kRadio},
    {IDC_STATIC, ControlKind::Static, u8"＊通常はクラスAの設定のままで変更する必要がありません。",
     {42, 265, 201, 8}},
};
// clang-format on

}  // namespace

constexpr DialogSource kDynamicDnsTemplate{
    .id = IDD_DYNAMIC_DNS,
    .caption = u8"高度なＩ Ｐ設定",
    .cx = 282,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
