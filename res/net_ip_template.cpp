// Template of dialog 132, the IP settings page: how the home server gets its own address
// (DHCP or fixed address, subnet mask, gateway) and its DNS servers. Every control starts a
// group of its own.

#include "res/net_ip_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

// Group is on both radios of a pair, so Auto cannot clear the partner. A group runs up to the next
// control that has Group, and a frame with Group stands between the two buttons. Dropping it from
// IDC_IP_MANUAL alone would therefore join that button to the frame, not to IDC_IP_AUTOMATIC.
constexpr std::uint32_t kRadio = style::Auto | style::TabStop | style::Group;
// Labels carry Group without TabStop, so the Tab key stops at the address fields and skips their
// captions.
constexpr std::uint32_t kAddress = style::TabStop | style::Group;

// Each manual radio shares its y with the frame listed just before it (54 and 192), so it sits on
// the frame's top edge like a title. The first frame spans y 54 to 144 and its last field ends at
// 120 + 12 = 132; a further row needs a taller frame and the DNS block moved down.
constexpr ControlSource kControls[] = {
    {IDC_STATIC, ControlKind::Static, u8"IPアドレス", {24, 18, 33, 8}, style::Group},
    {IDC_IP_AUTOMATIC, ControlKind::RadioButton, u8"IPアドレス自動取得 (推奨)", {48, 36, 103, 10},
     kRadio},
    {IDC_STATIC, ControlKind::GroupBox, u8"", {42, 54, 186, 90}, style::Group},
    {IDC_IP_MANUAL, ControlKind::RadioButton, u8"IPアドレス手動設定", {48, 54, 80, 10}, kRadio},
    {IDC_STATIC, ControlKind::Static, u8"IPアドレス", {54, 72, 74, 8}, style::Group},
    {IDC_STATIC, ControlKind::Static, u8"サブネットマスク", {54, 96, 74, 8}, style::Group},
    {IDC_STATIC, ControlKind::Static, u8"デフォルトゲートウェイ", {54, 120, 74, 8}, style::Group},
    {IDC_IP_ADDRESS, ControlKind::IpAddress, u8"", {134, 72, 90, 12}, kAddress},
    {IDC_SUBNET_MASK, ControlKind::IpAddress, u8"", {134, 96, 90, 12}, kAddress},
    {IDC_GATEWAY, ControlKind::IpAddress, u8"", {134, 120, 90, 12}, kAddress},
    {IDC_STATIC, ControlKind::Static, u8"DNSサーバー", {24, 156, 47, 8}, style::Group},
    {IDC_DNS_AUTOMATIC, ControlKind::RadioButton, u8"DNSサーバーアドレス自動取得 (推奨)",
     {48, 174, 144, 10}, kRadio},
    {IDC_STATIC, ControlKind::GroupBox, u8"", {42, 192, 186, 78}, style::Group},
    {IDC_DNS_MANUAL, ControlKind::RadioButton, u8"DNSサーバーアドレス手動設定", {48, 192, 121, 10},
     kRadio},
    {IDC_STATIC, ControlKind::Static, u8"優先DNSサーバー", {54, 210, 74, 8}, style::Group},
    {IDC_STATIC, ControlKind::Static, u8"代替DNSサーバー", {54, 240, 74, 8}, style::Group},
    {IDC_DNS_PRIMARY, ControlKind::IpAddress, u8"", {134, 210, 90, 12}, kAddress},
    {IDC_DNS_SECONDARY, ControlKind::IpAddress, u8"", {134, 240, 90, 12}, kAddress},
};

}  // namespace

// The extern declaration in the header gives this constant external linkage. Without that include,
// a namespace-scope constexpr object would be local to this unit and other units could not link to
// it.
constexpr DialogSource kNetIpTemplate{
    .id = IDD_NET_IP,
    .caption = u8"Ｉ Ｐ設定",
    .cx = 275,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
