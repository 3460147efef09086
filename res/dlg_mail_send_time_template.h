#pragma once
// Dialog 106, "センサー メール送信設定" (CDlgMailSendTime): the mail timing of one appliance of
// an RF sensor unit.

namespace n640::res {
struct DialogSource;
extern const DialogSource kDlgMailSendTimeTemplate;  // res/dlg_mail_send_time_template.cpp
}  // namespace n640::res

inline constexpr int IDD_MAIL_SEND_TIME = 106;
inline constexpr int IDC_MST_UNIT = 1301;         // label "子機１" .. "子機４"
inline constexpr int IDC_MST_APPLIANCE = 1302;    // label "機器１" .. "機器５"
inline constexpr int IDC_MST_NAME = 1004;         // the appliance's name, read-only
inline constexpr int IDC_MST_INTERVAL = 1016;     // list "送信頻度"
inline constexpr int IDC_MST_SILENCE = 1297;      // list "無反応検知"
inline constexpr int IDC_MST_QUIET_START = 1298;  // list, start of "送信禁止時間帯"
inline constexpr int IDC_MST_QUIET_END = 1299;    // list, end of "送信禁止時間帯"
inline constexpr int IDC_MST_SET = 1040;          // button "設　定"
inline constexpr int IDC_MST_CANCEL = 1303;       // button "キャンセル"
