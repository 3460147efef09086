#pragma once
// Dialog 213, the web security page ("Webセキュリティ"): the change of the web password (a
// check box and two password entries) and the login restriction (a check box and the check
// list of the ten login-permitted terminals).

namespace n640::res {
struct DialogSource;
extern const DialogSource kWebAccessTemplate;  // res/web_access_template.cpp
}  // namespace n640::res

inline constexpr int IDD_WEB_ACCESS = 213;

inline constexpr int IDC_CHANGE_WEB_PASSWORD = 1230;   // check box "Webパスワードの変更"
inline constexpr int IDC_WEB_PASSWORD_RULE = 1231;     // static: the password rule
inline constexpr int IDC_WEB_PASSWORD_LABEL = 1232;    // static "パスワード"
inline constexpr int IDC_WEB_CONFIRM_LABEL = 1233;     // static "パスワード（確認用）"
inline constexpr int IDC_WEB_PASSWORD = 1220;          // password entry, new password
inline constexpr int IDC_WEB_PASSWORD_CONFIRM = 1221;  // password entry, the same again
inline constexpr int IDC_LOGIN_RESTRICTION = 1008;     // check box "ログイン制限する"
inline constexpr int IDC_LOGIN_REMOVE_NOTE = 1227;     // static: check what to remove
inline constexpr int IDC_LOGIN_LIST_TITLE = 1261;      // static: title of the list
inline constexpr int IDC_LOGIN_TERMINALS = 1215;       // check list of the ten terminal slots
