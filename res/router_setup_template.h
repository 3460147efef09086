#pragma once
// Dialog 216, the router settings page "ルーター対応設定" (CRouterSetup). The three radio
// buttons form one group in the order 1218, 1219, 1009 (page values 0, 1, 2), whatever their
// places on the page.

namespace n640::res {
struct DialogSource;
extern const DialogSource kRouterSetupTemplate;  // res/router_setup_template.cpp
}  // namespace n640::res

inline constexpr int IDD_ROUTER_SETUP = 216;
inline constexpr int IDC_PING_INTERVAL = 1217;        // edit, digits, at most 4
inline constexpr int IDC_WEB_PORT = 1016;             // drop-down list "80", "8060", "8080"
inline constexpr int IDC_GLOBAL_BY_UPNP = 1218;       // radio: from the UPnP router
inline constexpr int IDC_GLOBAL_BY_SITE = 1219;       // radio: from an external site
inline constexpr int IDC_GLOBAL_BY_SERVICE = 1009;    // radio: from the maker's service
inline constexpr int IDC_GLOBAL_URL_NOTE = 1226;      // static above the URL field
inline constexpr int IDC_GLOBAL_URL = 1017;           // edit, at most 100 bytes

