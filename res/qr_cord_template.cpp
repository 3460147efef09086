// Template of dialog 102, the TOP page: the access URL as text (the QR code and the logo have
// no control; the page paints them) and the two check boxes that add the optional pages.

#include "res/qr_cord_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

constexpr ControlSource kControls[] = {
    {IDC_STATIC,
     ControlKind::Static,
     u8"携帯カメラから下記QRコードを読み取り、表示されたURLにアクセスして操作を行ってください。",
     {78, 42, 126, 24}},
    {IDC_STATIC,
     ControlKind::Static,
     u8"QRコードに対応していない携帯電話をご利用の場合は、こちらのURLを入力してください。",
     {24, 158, 240, 16}},
    {IDC_ACCESS_URL, ControlKind::Static, u8"", {6, 174, 270, 12}, style::CenterText},
    {IDC_STATIC,
     ControlKind::Static,
     u8"※ ブロードバンドルーターの仕様によっては、同一の家庭内LANのパソコンから\r\n"
     u8"    Webアクセスできないことがあります。",
     {8, 192, 265, 18}},
    {IDC_ADVANCED_GROUP, ControlKind::GroupBox, u8"高度な設定", {102, 216, 156, 78}},
    {IDC_ADVANCED_NOTE,
     ControlKind::Static,
     u8"以下の設定が必要な場合にのみチェックしてください。\r\n通常は必要ありません。",
     {108, 228, 144, 24}},
    {IDC_DETAILED_SETTINGS,
     ControlKind::CheckBox,
     u8"詳細な設定",
     {120, 252, 54, 10},
     style::Auto | style::TabStop | style::Group},
    {IDC_ADVANCED_SETTINGS,
     ControlKind::CheckBox,
     u8"高度な設定",
     {192, 252, 54, 10},
     style::Auto | style::TabStop | style::Group},
    {IDC_STATIC, ControlKind::Static, u8"・Ｉ Ｐ設定\r\n・ルータ対応設定", {120, 264, 58, 22}},
    {IDC_STATIC,
     ControlKind::Static,
     u8"・高度なＩ Ｐ設定\r\n・時刻設定\r\n・メンテナンス",
     {192, 264, 53, 24}},
};

}  // namespace

constexpr DialogSource kQrCordTemplate{
    .id = IDD_QR_CORD,
    .caption = u8"TOP",
    .cx = 282,
    .cy = 307,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
