// Template of dialog 216, the router settings page: the ping interval, the web server port and
// how the home server learns its global address. The three radio buttons are one group in the
// order 1218, 1219, 1009 (so their page values are 0, 1, 2), though 1009 stands between the
// other two on the page.

#include "res/router_setup_template.h"

#include <string_view>

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

constexpr std::u8string_view kPortItems[] = {u8"80", u8"8060", u8"8080"};

constexpr std::uint32_t kRadio = style::Auto | style::TabStop;

constexpr ControlSource kControls[] = {
    {IDC_STATIC, ControlKind::Static, u8"ping送信間隔", {14, 42, 48, 9}},
    {IDC_PING_INTERVAL, ControlKind::Edit, u8"", {66, 42, 18, 12},
     style::Border | style::Number | style::AutoHScroll | style::TabStop},
    {IDC_STATIC, ControlKind::Static, u8"分", {88, 46, 8, 9}},
    {IDC_STATIC, ControlKind::Static, u8"0～1440(分)", {120, 54, 47, 8}},
    {IDC_STATIC, ControlKind::Static, u8"＊送信間隔に0を入力すると送信を行いません。",
     {114, 42, 157, 9}},
    {IDC_STATIC, ControlKind::Static, u8"Webサーバーポート番号", {18, 96, 84, 9}},
    {IDC_WEB_PORT, ControlKind::DropDownList, u8"", {106, 96, 40, 30},
     style::Sort | style::VScroll | style::TabStop, kPortItems},
    {IDC_STATIC, ControlKind::GroupBox, u8"グローバルIPアドレスの取得", {12, 150, 258, 102}},
    {IDC_GLOBAL_BY_UPNP, ControlKind::RadioButton, u8"UPｎP対応ブロードバンドルーターから取得する",
     {24, 168, 173, 12}, kRadio | style::Group},
    {IDC_GLOBAL_BY_SITE, ControlKind::RadioButton, u8"インターネット上の外部サイトから取得する",
     {24, 204, 157, 12}, kRadio},
    {IDC_GLOBAL_BY_SERVICE, ControlKind::RadioButton, u8"オルバンタのサーバーから取得する",
     {24, 186, 135, 10}, kRadio},
    {IDC_GLOBAL_URL_NOTE, ControlKind::Static,
     u8"グローバルIPが取得できるURLを「http://」から入力してください。", {30, 216, 220, 9},
     style::Group | style::Disabled},
    {IDC_GLOBAL_URL, ControlKind::Edit, u8"", {30, 228, 228, 12},
     style::Border | style::AutoHScroll | style::TabStop | style::Disabled},
};

}  // namespace

constexpr DialogSource kRouterSetupTemplate{
    .id = IDD_ROUTER_SETUP,
    .caption = u8"ルーター対応設定",
    .cx = 282,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
