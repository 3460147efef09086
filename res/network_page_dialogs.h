#pragma once
// Control numbers of the IP settings page (dialog 132, "Ｉ Ｐ設定") and the router settings
// page (dialog 216, "ルーター対応設定"), and the lookup of their templates
// (res/net_ip_template.cpp, res/router_setup_template.cpp).

namespace n640 {
struct DialogTemplate;
}

// IP settings page (132). Every control starts a group of its own, so each radio button is
// alone in its group and the page checks and clears both buttons of a pair itself.
inline constexpr int IDC_IP_AUTOMATIC = 1041;   // radio "IPアドレス自動取得 (推奨)"
inline constexpr int IDC_IP_MANUAL = 1042;      // radio "IPアドレス手動設定"
inline constexpr int IDC_IP_ADDRESS = 1048;     // IPv4 address control
inline constexpr int IDC_SUBNET_MASK = 1000;    // IPv4 address control
inline constexpr int IDC_GATEWAY = 1044;        // IPv4 address control
inline constexpr int IDC_DNS_AUTOMATIC = 1052;  // radio "DNSサーバーアドレス自動取得 (推奨)"
inline constexpr int IDC_DNS_MANUAL = 1050;     // radio "DNSサーバーアドレス手動設定"
inline constexpr int IDC_DNS_PRIMARY = 1011;    // IPv4 address control, 優先DNSサーバー
inline constexpr int IDC_DNS_SECONDARY = 1012;  // IPv4 address control, 代替DNSサーバー

// Router settings page (216). The three radio buttons form one group in the order 1218,
// 1219, 1009 (page values 0, 1, 2), whatever their places on the page.
inline constexpr int IDC_PING_INTERVAL = 1217;        // edit, digits, at most 4
inline constexpr int IDC_WEB_PORT = 1016;             // drop-down list "80", "8060", "8080"
inline constexpr int IDC_GLOBAL_BY_UPNP = 1218;       // radio: from the UPnP router
inline constexpr int IDC_GLOBAL_BY_SITE = 1219;       // radio: from an external site
inline constexpr int IDC_GLOBAL_BY_SERVICE = 1009;    // radio: from the maker's service
inline constexpr int IDC_GLOBAL_URL_NOTE = 1226;      // static above the URL field
inline constexpr int IDC_GLOBAL_URL = 1017;           // edit, at most 100 bytes

// The template of the IP settings page (IDD_NET_IP), or null for other ids.
const n640::DialogTemplate* FindNetIpTemplate(int id);
// The template of the router settings page (IDD_ROUTER_SETUP), or null for other ids.
const n640::DialogTemplate* FindRouterSetupTemplate(int id);
