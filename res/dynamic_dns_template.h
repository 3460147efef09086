#pragma once
// Dialog 214, the advanced IP page "高度なＩ Ｐ設定": the dynamic DNS service the home server
// updates (none, DynDNS with host, user and password, or another service by its update URL)
// and the private address class the home server and its child units use between themselves.

namespace n640::res {
struct DialogSource;
extern const DialogSource kDynamicDnsTemplate;  // res/dynamic_dns_template.cpp
}  // namespace n640::res

inline constexpr int IDD_DYNAMIC_DNS = 214;

// Dynamic DNS: one radio group in this order (mode 0, 1, 2).
inline constexpr int IDC_DDNS_NONE = 1010;    // "ダイナミックDNSを使用しない"
inline constexpr int IDC_DDNS_DYNDNS = 1009;  // "DynDNSを使用する"
inline constexpr int IDC_DDNS_OTHER = 1216;  // "DynDNS以外のダイナミックDNSを使用する"
// DynDNS account: labels and edits.
inline constexpr int IDC_DDNS_HOST_LABEL = 1222;
inline constexpr int IDC_DDNS_HOST = 1004;  // up to 100 bytes
inline constexpr int IDC_DDNS_USER_LABEL = 1223;
inline constexpr int IDC_DDNS_USER = 1005;  // up to 50 bytes
inline constexpr int IDC_DDNS_PASSWORD_LABEL = 1224;
inline constexpr int IDC_DDNS_PASSWORD = 1006;  // up to 50 bytes, masked
// The other service: label and update URL.
inline constexpr int IDC_DDNS_URL_LABEL = 1225;
inline constexpr int IDC_DDNS_UPDATE_URL = 1007;  // up to 220 bytes
// Internal address class: one radio group (0 = class A, 1 = class B).
inline constexpr int IDC_INTERNAL_CLASS_A = 1011;
inline constexpr int IDC_INTERNAL_CLASS_B = 1012;
