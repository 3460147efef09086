#pragma once
// Dialog 135, the mail server page "メールサーバー" (CRcvSvr): the route and servers the
// notification mail goes out by. Control numbers are fixed; some repeat on other pages (1064
// is the SMTP-AUTH user name here and the subject on the mail send page,
// res/send_add_template.h), so each page's names say whose control they are.

namespace n640::res {
struct DialogSource;
extern const DialogSource kRcvSvrTemplate;  // res/rcv_svr_template.cpp
}  // namespace n640::res

inline constexpr int IDD_RCV_SVR = 135;
inline constexpr int IDC_RELAY_ROUTE = 1010;     // radio, first of the group: the maker's relay
inline constexpr int IDC_PROVIDER_ROUTE = 1009;  // radio: the provider's SMTP server
inline constexpr int IDC_SENDER_ADDRESS_LABEL = 1236;
inline constexpr int IDC_SENDER_ADDRESS = 1017;
inline constexpr int IDC_SMTP_HEADING = 1194;
inline constexpr int IDC_SMTP_SERVER_LABEL = 1193;
inline constexpr int IDC_SMTP_SERVER = 1006;
inline constexpr int IDC_SMTP_PORT_LABEL = 1192;
inline constexpr int IDC_SMTP_PORT = 1005;
inline constexpr int IDC_SMTP_AUTH = 1008;  // check box
inline constexpr int IDC_SMTP_USER_LABEL = 1126;
inline constexpr int IDC_SMTP_USER = 1064;
inline constexpr int IDC_SMTP_PASSWORD_LABEL = 1127;
inline constexpr int IDC_SMTP_PASSWORD = 1007;
inline constexpr int IDC_POP_NOTE = 1228;
inline constexpr int IDC_POP_HEADING = 1199;
inline constexpr int IDC_POP_SERVER_LABEL = 1197;
inline constexpr int IDC_POP_SERVER = 1004;
inline constexpr int IDC_POP_PORT_LABEL = 1198;
inline constexpr int IDC_POP_PORT = 1056;
inline constexpr int IDC_POP_USER_LABEL = 1196;
inline constexpr int IDC_POP_USER = 1057;
inline constexpr int IDC_POP_PASSWORD_LABEL = 1195;
inline constexpr int IDC_POP_PASSWORD = 1058;

