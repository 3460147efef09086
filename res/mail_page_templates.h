#pragma once
// Dialogs 136 ("メール送信", CSendAdd) and 135 ("メールサーバー", CRcvSvr): the notification
// mail's subject, sender name and destinations, and the route and servers it goes out by.
// Control numbers are fixed; some repeat on other pages (1064 is the subject here and the
// SMTP-AUTH user name there), so each page's names say whose control they are.

namespace n640 {
struct DialogTemplate;
}

// Dialog 136, the mail send page.
inline constexpr int IDC_MAIL_DESTINATION1 = 1059;  // edits 1059 to 1063: destinations 1 to 5
inline constexpr int IDC_MAIL_DESTINATION5 = 1063;
inline constexpr int IDC_MAIL_SUBJECT = 1064;
inline constexpr int IDC_MAIL_SENDER_NAME = 1065;

// Dialog 135, the mail server page.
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

// The template of dialog 136 or 135, or null for other ids.
const n640::DialogTemplate* FindMailPageTemplate(int id);
