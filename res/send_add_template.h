#pragma once
// Dialog 136, the mail send page "メール送信" (CSendAdd): the notification mail's subject,
// sender name and destinations. Control numbers are fixed; some repeat on other pages (1064 is
// the subject here and the SMTP-AUTH user name on the mail server page,
// res/rcv_svr_template.h), so each page's names say whose control they are.

namespace n640::res {
struct DialogSource;
extern const DialogSource kSendAddTemplate;  // res/send_add_template.cpp
}  // namespace n640::res

inline constexpr int IDD_SEND_ADD = 136;
inline constexpr int IDC_MAIL_DESTINATION1 = 1059;  // edits 1059 to 1063: destinations 1 to 5
inline constexpr int IDC_MAIL_DESTINATION5 = 1063;
inline constexpr int IDC_MAIL_SUBJECT = 1064;
inline constexpr int IDC_MAIL_SENDER_NAME = 1065;
