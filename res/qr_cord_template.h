#pragma once
// Dialog 102, the TOP page "TOP" (CQRCord): the access URL as text (the QR code and the logo
// have no control; the page paints them) and the two check boxes that add the optional pages.

namespace n640::res {
struct DialogSource;
extern const DialogSource kQrCordTemplate;  // res/qr_cord_template.cpp
}  // namespace n640::res

inline constexpr int IDD_QR_CORD = 102;
inline constexpr int IDC_ACCESS_URL = 1167;         // centred static: the access URL, clickable
inline constexpr int IDC_ADVANCED_GROUP = 1206;     // group box "高度な設定"
inline constexpr int IDC_ADVANCED_NOTE = 1204;      // static: when to check the boxes
inline constexpr int IDC_DETAILED_SETTINGS = 1235;  // check box "詳細な設定"
inline constexpr int IDC_ADVANCED_SETTINGS = 1008;  // check box "高度な設定"
