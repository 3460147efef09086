#pragma once
// Numbers of the wizard sheet's ten page dialogs, of the TOP page's controls, and of the
// pictures the pages draw. The TOP page's template is in res/top_page_template.cpp; every
// other page has a template unit of its own in res/.

// The ten pages, in the order the sheet holds them.
inline constexpr int IDD_QR_CORD = 102;       // "TOP"
inline constexpr int IDD_WEB_ACCESS = 213;    // "Webセキュリティ"
inline constexpr int IDD_CHILD_NAME = 130;    // "機器設定"
inline constexpr int IDD_SEND_ADD = 136;      // "メール送信"
inline constexpr int IDD_RCV_SVR = 135;       // "メールサーバー"
inline constexpr int IDD_NET_IP = 132;        // "Ｉ Ｐ設定"
inline constexpr int IDD_ROUTER_SETUP = 216;  // "ルーター対応設定"
inline constexpr int IDD_DYNAMIC_DNS = 214;   // "高度なＩ Ｐ設定"
inline constexpr int IDD_NET_NTP = 133;       // "時刻設定"
inline constexpr int IDD_MAINTENANCE = 218;   // "メンテナンス"

// Controls of the TOP page (102).
inline constexpr int IDC_ACCESS_URL = 1167;         // centred static: the access URL, clickable
inline constexpr int IDC_ADVANCED_GROUP = 1206;     // group box "高度な設定"
inline constexpr int IDC_ADVANCED_NOTE = 1204;      // static: when to check the boxes
inline constexpr int IDC_DETAILED_SETTINGS = 1235;  // check box "詳細な設定"
inline constexpr int IDC_ADVANCED_SETTINGS = 1008;  // check box "高度な設定"

// Pictures. The logo is a colour bitmap of 133 x 14 pixels whose light grey (192, 192, 192)
// pixels are background. The pointing hand over the URL is the framework's hand cursor
// (n640::CursorKind::Hand), which each backend draws with the desktop's own hand.
inline constexpr int IDB_LOGO = 175;
inline constexpr int IDC_HAND_CURSOR = 190;
inline constexpr int kLogoWidth = 133;
inline constexpr int kLogoHeight = 14;

namespace n640 {
struct DialogTemplate;
}

// The template of the TOP page (IDD_QR_CORD), or null for other ids.
const n640::DialogTemplate* FindTopPageTemplate(int id);
