// Template of dialog 133, the time settings page. The default server's name comes from the
// build (N640_DEFAULT_NTP_SERVER, checked by CMake to be a plain host name).

#include "res/net_ntp_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

#ifndef N640_DEFAULT_NTP_SERVER
#error "N640_DEFAULT_NTP_SERVER is set by res/templates.cmake"
#endif

namespace n640::res {
namespace {

// The default server's label stands under the field (x = 96) and is at least as wide as its
// text (counted as 8 units per full-width and 4 per ASCII character, more than the dialog font
// takes); a long name moves it to the left, so that it stays inside the group box.
constexpr int kDefaultNameLength = sizeof(N640_DEFAULT_NTP_SERVER) - 1;
constexpr int kDefaultLabelWidth = 10 * 8 + (3 + kDefaultNameLength) * 4 + 8;
constexpr int kGroupInnerRight = 252;
constexpr n640::DluRect kDefaultLabelRect{
    kDefaultLabelWidth <= kGroupInnerRight - 96 ? 96 : kGroupInnerRight - kDefaultLabelWidth, 121,
    kDefaultLabelWidth, 8};
static_assert(kDefaultLabelRect.x >= 30, "N640_DEFAULT_NTP_SERVER is too long for its label");

// clang-format off
constexpr ControlSource kControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, u8"NTPサーバー", {18, 30, 240, 126}},
    {IDC_STATIC, ControlKind::Static,
     u8"ホームサーバーの内蔵時計をインターネットを経由して、自動的に正しい時刻に設定します。",
     {30, 48, 210, 18}},
    {IDC_STATIC, ControlKind::Static,
     u8"内蔵時計はメール送信時に使用します。初期NTPサーバー名を使用するか、プロバイダーから"
     u8"指示されたアドレスを入力してください。",
     {30, 72, 210, 24}},
    {IDC_STATIC, ControlKind::Static, u8"NTPサーバー名", {40, 102, 54, 8}},
    {IDC_NTP_SERVER, ControlKind::Edit, u8"", {96, 102, 108, 14},
     style::AutoHScroll | style::Border | style::TabStop | style::Group},
    {IDC_STATIC, ControlKind::Static, u8"初期NTPサーバー名：「" N640_DEFAULT_NTP_SERVER "」",
     kDefaultLabelRect},
    {IDC_STATIC, ControlKind::Static,
     u8"＊通常は初期NTPサーバー名のままで変更する必要がありません。", {48, 138, 180, 16}},
};
// clang-format on

}  // namespace

constexpr DialogSource kNetNtpTemplate{
    .id = IDD_NET_NTP,
    .caption = u8"時刻設定",
    .cx = 275,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res

std::string_view DefaultNtpServerName() {
    return N640_DEFAULT_NTP_SERVER;
}
