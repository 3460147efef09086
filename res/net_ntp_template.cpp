// Template of dialog 133, the time settings page. The default server's name comes from the
// build (N640_DEFAULT_NTP_SERVER, checked by CMake to be a plain host name).

#include "res/net_ntp_template.h"

#include "framework/constants.h"
#include "res/dialog_template.h"
#include "res/page_dialogs.h"

#ifndef N640_DEFAULT_NTP_SERVER
#error "N640_DEFAULT_NTP_SERVER is set by res/templates.cmake"
#endif

namespace {

using n640::ControlKind;
using n640::res::ControlSource;
using n640::res::DialogSource;
namespace style = n640::style;

// clang-format off
constexpr ControlSource kControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, u8"NTPサーバー", {18, 30, 240, 126}},
    {IDC_STATIC, ControlKind::Static,
     u8"ホームサーバーの内蔵時計をインターネットを経由して、自動的に正しい時刻に設定します。",
     {30, 48, 210, 18}},
    {IDC_STATIC, ControlKind::Static,
     u8"内蔵時計はメール送信時に使用します。初期NTPサーバー名を使用するか、プロバイダーから"
     u8"指示されたアドレスを入力してください。",
     {30, 72, 210, 18}},
    {IDC_STATIC, ControlKind::Static, u8"NTPサーバー名", {48, 102, 42, 8}},
    {IDC_NTP_SERVER, ControlKind::Edit, u8"", {96, 102, 108, 14},
     style::AutoHScroll | style::Border | style::TabStop | style::Group},
    {IDC_STATIC, ControlKind::Static, u8"初期NTPサーバー名：「" N640_DEFAULT_NTP_SERVER "」",
     {96, 121, 108, 8}},
    {IDC_STATIC, ControlKind::Static,
     u8"＊通常は初期NTPサーバー名のままで変更する必要がありません。", {48, 138, 180, 8}},
};
// clang-format on

constexpr DialogSource kNetNtpPage{
    .id = IDD_NET_NTP,
    .caption = u8"時刻設定",
    .cx = 275,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace

std::string_view DefaultNtpServerName() {
    return N640_DEFAULT_NTP_SERVER;
}

const n640::DialogTemplate* FindNetNtpTemplate(int id) {
    if (id != IDD_NET_NTP) {
        return nullptr;
    }
    static const n640::DialogTemplate built = n640::res::BuildDialogTemplate(kNetNtpPage);
    return &built;
}
