#pragma once
// Dialog 132, the IP settings page "Ｉ Ｐ設定" (CNetIp). Every control starts a group of its
// own, so each radio button is alone in its group and the page checks and clears both buttons
// of a pair itself.

namespace n640::res {
struct DialogSource;
extern const DialogSource kNetIpTemplate;  // res/net_ip_template.cpp
}  // namespace n640::res

inline constexpr int IDD_NET_IP = 132;
inline constexpr int IDC_IP_AUTOMATIC = 1041;   // radio "IPアドレス自動取得 (推奨)"
inline constexpr int IDC_IP_MANUAL = 1042;      // radio "IPアドレス手動設定"
inline constexpr int IDC_IP_ADDRESS = 1048;     // IPv4 address control
inline constexpr int IDC_SUBNET_MASK = 1000;    // IPv4 address control
inline constexpr int IDC_GATEWAY = 1044;        // IPv4 address control
inline constexpr int IDC_DNS_AUTOMATIC = 1052;  // radio "DNSサーバーアドレス自動取得 (推奨)"
inline constexpr int IDC_DNS_MANUAL = 1050;     // radio "DNSサーバーアドレス手動設定"
inline constexpr int IDC_DNS_PRIMARY = 1011;    // IPv4 address control, 優先DNSサーバー
inline constexpr int IDC_DNS_SECONDARY = 1012;  // IPv4 address control, 代替DNSサーバー
