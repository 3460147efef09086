/*
 * Gives the texts of the string table compile-time numbers and gathers those numbers in one array,
 * kAllStringIds. res/string_table.cpp compares its table with that array while compiling, so a new
 * text takes three edits that agree: the constant, its place in the array by ascending number, and
 * an entry at the same place in the table. A constant left out of both lists still compiles, but
 * LoadString throws std::logic_error for it at run time. Gaps in the numbering, such as 111 to
 * 115, belong to no text and count as unknown numbers.
 */
#pragma once
// Numbers of the string-table texts. The numbers are fixed: the program's messages, tooltips
// and fallback error texts are known by them. Texts are loaded with LoadString
// (res/string_table.h).

#include <array>

inline constexpr int IDS_SOCKET_INIT_FAILED = 103;
// 104 and 105 are the texts for a search still running: what is being looked for, and a request to
// wait.
inline constexpr int IDS_SEARCHING_HOME_SERVER = 104;
inline constexpr int IDS_PLEASE_WAIT = 105;
// 106, 107 and 108 are one message cut into three lines. 106 ends in a comma in mid-sentence and
// 107 finishes that sentence, so they only make sense shown together and in this order.
inline constexpr int IDS_HOME_SERVER_NOT_FOUND = 106;
inline constexpr int IDS_CHECK_FIREWALL = 107;
inline constexpr int IDS_RUN_AGAIN_AFTER_CHECK = 108;
// The button and the caption hold the same word, but under two numbers, so one can be reworded
// without touching the other.
inline constexpr int IDS_QUIT_BUTTON = 109;
inline constexpr int IDS_QUIT_CAPTION = 110;
// The text says that pairing can only be released here, by clearing the tick. 224 says the same
// for RF terminals, so a change of that rule touches both.
inline constexpr int IDS_TIP_UNIT_PAIRING = 116;
// The text allows 20 half-width or 10 full-width characters. Both come to 20 bytes in CP932, where
// a full-width character takes two bytes.
inline constexpr int IDS_TIP_APPLIANCE_NAME = 118;
// Caption and body go together: 119 is for the title and 120 opens with the same sentence, then
// tells the user to wait some minutes, run the program again and look at the firewall.
inline constexpr int IDS_READ_FAILED_CAPTION = 119;
inline constexpr int IDS_READ_FAILED = 120;
// Same pairing as 119 and 120, but for data that did arrive and was found invalid. 122 tells the
// user that pressing the button ends the program, so whoever shows it has to keep that promise.
inline constexpr int IDS_RECORD_INVALID_CAPTION = 121;
inline constexpr int IDS_RECORD_INVALID = 122;
// 123 and 124 describe the two sides of one choice, address by DHCP or by hand; 128 and 129 do the
// same for the DNS servers.
inline constexpr int IDS_TIP_IP_DHCP = 123;
inline constexpr int IDS_TIP_IP_MANUAL = 124;
inline constexpr int IDS_TIP_IP_ADDRESS = 125;
inline constexpr int IDS_TIP_SUBNET_MASK = 126;
inline constexpr int IDS_TIP_GATEWAY = 127;
inline constexpr int IDS_TIP_DNS_AUTO = 128;
inline constexpr int IDS_TIP_DNS_MANUAL = 129;
inline constexpr int IDS_TIP_DNS_PRIMARY = 130;
inline constexpr int IDS_TIP_DNS_SECONDARY = 131;
// The text states a limit of 100 half-width characters for the server name, so it has to change
// together with the limit of the field.
inline constexpr int IDS_TIP_NTP_SERVER = 132;
// 133 and 134 are the two sides of one choice, a class A or class B private range between the home
// server and its units; the text of 133 marks class A as the recommended one.
inline constexpr int IDS_TIP_INTERNAL_CLASS_A = 133;
inline constexpr int IDS_TIP_INTERNAL_CLASS_B = 134;
// 140 to 143 each end in two CR LF pairs. Several of them can therefore be appended to one another
// and still read as separate paragraphs in a single message.
inline constexpr int IDS_ERR_POP_SERVER_EMPTY = 140;
// Besides reporting the empty field, the text names the accepted port range, 1 to 65535; 160 does
// so for SMTP.
inline constexpr int IDS_ERR_POP_PORT_EMPTY = 141;
inline constexpr int IDS_ERR_POP_USER_EMPTY = 142;
inline constexpr int IDS_ERR_POP_PASSWORD_EMPTY = 143;
// The limits told to the user are 100 half-width characters for the server and 50 each for user
// name and password; the port tip gives no range.
inline constexpr int IDS_TIP_POP_SERVER = 145;
inline constexpr int IDS_TIP_POP_PORT = 146;
inline constexpr int IDS_TIP_POP_USER = 147;
inline constexpr int IDS_TIP_POP_PASSWORD = 148;
// One tip serves all the destination fields: it speaks of up to five addresses with at most 100
// half-width characters, not of a particular field.
inline constexpr int IDS_TIP_DESTINATION = 150;
inline constexpr int IDS_ERR_DESTINATION_EMPTY = 151;
// Only destinations 1 to 3 are numbered in a row; 4 and 5 are 169 and 170. The number must not be
// computed from the index: 152 + 3 for destination 4 would give 155, the text about an empty
// subject.
inline constexpr int IDS_ERR_DESTINATION1_NO_AT = 152;
inline constexpr int IDS_ERR_DESTINATION2_NO_AT = 153;
inline constexpr int IDS_ERR_DESTINATION3_NO_AT = 154;
inline constexpr int IDS_ERR_SUBJECT_EMPTY = 155;
inline constexpr int IDS_ERR_SENDER_NAME_EMPTY = 156;
// 157 is for an address left empty and 158 for one that has text but no @, so the empty case has
// to be told apart first.
inline constexpr int IDS_ERR_SENDER_ADDRESS_EMPTY = 157;
inline constexpr int IDS_ERR_SENDER_ADDRESS_NO_AT = 158;
inline constexpr int IDS_ERR_SMTP_SERVER_EMPTY = 159;
inline constexpr int IDS_ERR_SMTP_PORT_EMPTY = 160;
// 161 and 162 allow 1 to 40 half-width or 1 to 20 full-width characters, which is 40 bytes in
// CP932 either way. The lower bound of 1 goes with the errors 155 and 156 for empty fields.
inline constexpr int IDS_TIP_SUBJECT = 161;
inline constexpr int IDS_TIP_SENDER_NAME = 162;
inline constexpr int IDS_TIP_SENDER_ADDRESS = 164;
inline constexpr int IDS_TIP_SMTP_SERVER = 165;
inline constexpr int IDS_TIP_SMTP_PORT = 166;
// 167 and 168 concern the SMTP-AUTH login, not the POP login of 147 and 148, though the wording
// and the limit of 50 half-width characters are alike.
inline constexpr int IDS_TIP_SMTP_USER = 167;
inline constexpr int IDS_TIP_SMTP_PASSWORD = 168;
// Continues 152 to 154 for destinations 4 and 5. The text of 170 has no closing line breaks,
// unlike that of 169, so anything appended after it runs on in the same line.
inline constexpr int IDS_ERR_DESTINATION4_NO_AT = 169;
inline constexpr int IDS_ERR_DESTINATION5_NO_AT = 170;
// Tells the user that building the data failed and asks for a check of the entries, so it suits a
// failure before anything is sent, while 175 is for a failed write.
inline constexpr int IDS_ENCODE_FAILED = 171;
inline constexpr int IDS_CANNOT_CONNECT = 172;
inline constexpr int IDS_UNEXPECTED_FAILURE = 173;
inline constexpr int IDS_WRITE_FAILED_CAPTION = 174;
inline constexpr int IDS_WRITE_FAILED = 175;
// 176 is the caption and 177 the body. The body says that the button ends the program, as 120 and
// 122 do.
inline constexpr int IDS_WRITE_DONE_CAPTION = 176;
inline constexpr int IDS_WRITE_DONE = 177;
// 179 to 182 end in blank lines and can be followed by further errors; 183 ends without them, so
// it reads properly only as the last part of a joined message.
inline constexpr int IDS_ERR_IP_ADDRESS = 179;
inline constexpr int IDS_ERR_SUBNET_MASK = 180;
inline constexpr int IDS_ERR_GATEWAY = 181;
inline constexpr int IDS_ERR_DNS_PRIMARY = 182;
inline constexpr int IDS_ERR_DNS_SECONDARY = 183;
inline constexpr int IDS_ERR_NTP_SERVER_EMPTY = 184;
// Explains the tick box that turns SMTP-AUTH on; the fields it governs have their tips at 167 and
// 168 and their errors at 190 and 191.
inline constexpr int IDS_TIP_SMTP_AUTH = 185;
// A tick means mail is permitted and no tick means it is forbidden. 209 uses the same sense, while
// the login list of 208 uses the opposite one.
inline constexpr int IDS_TIP_UNIT_MAIL = 186;
// 187 is for a terminal check in progress. 188 and 189 belong together after a failure: the first
// says what went wrong, the second what to check before running the program again.
inline constexpr int IDS_CHECKING_TERMINALS = 187;
inline constexpr int IDS_TERMINAL_DATA_NOT_READ = 188;
inline constexpr int IDS_CHECK_UNIT_CONNECTION = 189;
inline constexpr int IDS_ERR_SMTP_USER_EMPTY = 190;
inline constexpr int IDS_ERR_SMTP_PASSWORD_EMPTY = 191;
// The texts of 192 to 194 say just host name, user name and password, without naming dynamic DNS,
// so the user has to learn from the page shown which field is meant.
inline constexpr int IDS_ERR_DDNS_HOST_EMPTY = 192;
inline constexpr int IDS_ERR_DDNS_USER_EMPTY = 193;
inline constexpr int IDS_ERR_DDNS_PASSWORD_EMPTY = 194;
inline constexpr int IDS_ERR_DDNS_UPDATE_URL_EMPTY = 195;
inline constexpr int IDS_ERR_GLOBAL_ADDRESS_URL_EMPTY = 197;
// One text covers two failures, entries that differ and a password that breaks the conditions. It
// also tells the user to clear the tick box if no change of password is wanted.
inline constexpr int IDS_ERR_WEB_PASSWORD_MISMATCH = 198;
// States the rule that at least one login entry must remain. The text has no closing line breaks,
// so it is not made to be followed by another error.
inline constexpr int IDS_ERR_NO_LOGIN_TERMINAL = 199;
// 200 is the caption and 201 the body. The body also asks the user to switch the home server off
// and on and to wait one or two minutes before starting the program again.
inline constexpr int IDS_URI_READ_FAILED_CAPTION = 200;
inline constexpr int IDS_URI_READ_FAILED = 201;
// 202 promises tabs for IP address, DNS and router, 203 tabs for dynamic DNS, NTP and maintenance.
// Moving a page from one set to the other makes these texts untrue.
inline constexpr int IDS_TIP_DETAILED_TABS = 202;
inline constexpr int IDS_TIP_ADVANCED_TABS = 203;
inline constexpr int IDS_TIP_CHANGE_WEB_PASSWORD = 204;
inline constexpr int IDS_TIP_NEW_WEB_PASSWORD = 205;
inline constexpr int IDS_TIP_CONFIRM_WEB_PASSWORD = 206;
inline constexpr int IDS_TIP_LOGIN_RESTRICTION = 207;
// Here a tick forbids the login, the reverse of the mail tick boxes of 186 and 209, where a tick
// permits. The text adds that entries not registered cannot be ticked.
inline constexpr int IDS_TIP_LOGIN_TERMINALS = 208;
inline constexpr int IDS_TIP_ALL_UNITS_MAIL = 209;
// 210 and 211 are alternatives: the user's own provider is the usual way, and the maker's relay is
// offered for when mail cannot be sent through the provider.
inline constexpr int IDS_TIP_PROVIDER_SMTP = 210;
inline constexpr int IDS_TIP_RELAY_SMTP = 211;
// The range told is 1 to 1440 minutes, the upper end being 24 hours, and 0 turns the ping off. The
// router page shows the same range in its own static text, so both change together.
inline constexpr int IDS_TIP_PING_INTERVAL = 212;
// Names the ports 80, 8060 and 8080, the same three that kPortItems in
// res/router_setup_template.cpp puts in the drop-down list.
inline constexpr int IDS_TIP_WEB_PORT = 213;
// 214 and 215 describe two of the three sources of the global address; the third, the maker's
// site, is 240. The tips are thus not consecutive and cannot be found by adding a radio button's
// index to 214.
inline constexpr int IDS_TIP_GLOBAL_ADDRESS_AUTO = 214;
inline constexpr int IDS_TIP_GLOBAL_ADDRESS_EXTERNAL_SITE = 215;
inline constexpr int IDS_TIP_GLOBAL_ADDRESS_URL = 216;
inline constexpr int IDS_TIP_DDNS_NONE = 217;
inline constexpr int IDS_TIP_DDNS_DYNDNS = 218;
inline constexpr int IDS_TIP_DDNS_HOST = 219;
inline constexpr int IDS_TIP_DDNS_USER = 220;
inline constexpr int IDS_TIP_DDNS_PASSWORD = 221;
inline constexpr int IDS_TIP_DDNS_OTHER = 222;
inline constexpr int IDS_TIP_DDNS_UPDATE_URL = 223;
inline constexpr int IDS_TIP_RF_PAIRING = 224;
// The code in the text is not a fixed distance from the string number. 226 to 229 read 100 to 103,
// a distance of 126, while 231 to 239 read 104 to 112, a distance of 127.
inline constexpr int IDS_ERRORCODE_TOP_PAGE = 226;
inline constexpr int IDS_ERRORCODE_SEARCH = 227;
inline constexpr int IDS_ERRORCODE_TERMINAL_CHECK = 228;
inline constexpr int IDS_ERRORCODE_WEB_SECURITY_PAGE = 229;
// Breaks the run: its text carries code 099, below that of 226, which is why the distance changes
// from here on. Look the text up by number and do not calculate it.
inline constexpr int IDS_ERRORCODE_TERMINAL_REQUEST = 230;
inline constexpr int IDS_ERRORCODE_DEVICE_PAGE = 231;
inline constexpr int IDS_ERRORCODE_MAIL_SERVER_PAGE = 232;
inline constexpr int IDS_ERRORCODE_MAIL_SEND_PAGE = 233;
inline constexpr int IDS_ERRORCODE_IP_PAGE = 234;
inline constexpr int IDS_ERRORCODE_ROUTER_PAGE = 235;
inline constexpr int IDS_ERRORCODE_ADVANCED_IP_PAGE = 236;
inline constexpr int IDS_ERRORCODE_TIME_PAGE = 237;
inline constexpr int IDS_ERRORCODE_MAINTENANCE_PAGE = 238;
inline constexpr int IDS_ERRORCODE_APPLY = 239;
inline constexpr int IDS_TIP_GLOBAL_ADDRESS_MAKER_SITE = 240;
inline constexpr int IDS_TIP_MAIL_INTERVAL = 242;
// The mail this tip describes is sent when the sensor has not reacted within the set time, so it
// reports the absence of a signal.
inline constexpr int IDS_TIP_SILENCE_HOURS = 243;
// 244 and 245 share their first line about the period without mail and differ in the second, which
// asks for the start or the end of that period.
inline constexpr int IDS_TIP_QUIET_START = 244;
inline constexpr int IDS_TIP_QUIET_END = 245;

// Every number above, in ascending order; the string table holds exactly these texts.
inline constexpr std::array kAllStringIds = {IDS_SOCKET_INIT_FAILED,
                                             IDS_SEARCHING_HOME_SERVER,
                                             IDS_PLEASE_WAIT,
                                             IDS_HOME_SERVER_NOT_FOUND,
                                             IDS_CHECK_FIREWALL,
                                             IDS_RUN_AGAIN_AFTER_CHECK,
                                             IDS_QUIT_BUTTON,
                                             IDS_QUIT_CAPTION,
                                             IDS_TIP_UNIT_PAIRING,
                                             IDS_TIP_APPLIANCE_NAME,
                                             IDS_READ_FAILED_CAPTION,
                                             IDS_READ_FAILED,
                                             IDS_RECORD_INVALID_CAPTION,
                                             IDS_RECORD_INVALID,
                                             IDS_TIP_IP_DHCP,
                                             IDS_TIP_IP_MANUAL,
                                             IDS_TIP_IP_ADDRESS,
                                             IDS_TIP_SUBNET_MASK,
                                             IDS_TIP_GATEWAY,
                                             IDS_TIP_DNS_AUTO,
                                             IDS_TIP_DNS_MANUAL,
                                             IDS_TIP_DNS_PRIMARY,
                                             IDS_TIP_DNS_SECONDARY,
                                             IDS_TIP_NTP_SERVER,
                                             IDS_TIP_INTERNAL_CLASS_A,
                                             IDS_TIP_INTERNAL_CLASS_B,
                                             IDS_ERR_POP_SERVER_EMPTY,
                                             IDS_ERR_POP_PORT_EMPTY,
                                             IDS_ERR_POP_USER_EMPTY,
                                             IDS_ERR_POP_PASSWORD_EMPTY,
                                             IDS_TIP_POP_SERVER,
                                             IDS_TIP_POP_PORT,
                                             IDS_TIP_POP_USER,
                                             IDS_TIP_POP_PASSWORD,
                                             IDS_TIP_DESTINATION,
                                             IDS_ERR_DESTINATION_EMPTY,
                                             IDS_ERR_DESTINATION1_NO_AT,
                                             IDS_ERR_DESTINATION2_NO_AT,
                                             IDS_ERR_DESTINATION3_NO_AT,
                                             IDS_ERR_SUBJECT_EMPTY,
                                             IDS_ERR_SENDER_NAME_EMPTY,
                                             IDS_ERR_SENDER_ADDRESS_EMPTY,
                                             IDS_ERR_SENDER_ADDRESS_NO_AT,
                                             IDS_ERR_SMTP_SERVER_EMPTY,
                                             IDS_ERR_SMTP_PORT_EMPTY,
                                             IDS_TIP_SUBJECT,
                                             IDS_TIP_SENDER_NAME,
                                             IDS_TIP_SENDER_ADDRESS,
                                             IDS_TIP_SMTP_SERVER,
                                             IDS_TIP_SMTP_PORT,
                                             IDS_TIP_SMTP_USER,
                                             IDS_TIP_SMTP_PASSWORD,
                                             IDS_ERR_DESTINATION4_NO_AT,
                                             IDS_ERR_DESTINATION5_NO_AT,
                                             IDS_ENCODE_FAILED,
                                             IDS_CANNOT_CONNECT,
                                             IDS_UNEXPECTED_FAILURE,
                                             IDS_WRITE_FAILED_CAPTION,
                                             IDS_WRITE_FAILED,
                                             IDS_WRITE_DONE_CAPTION,
                                             IDS_WRITE_DONE,
                                             IDS_ERR_IP_ADDRESS,
                                             IDS_ERR_SUBNET_MASK,
                                             IDS_ERR_GATEWAY,
                                             IDS_ERR_DNS_PRIMARY,
                                             IDS_ERR_DNS_SECONDARY,
                                             IDS_ERR_NTP_SERVER_EMPTY,
                                             IDS_TIP_SMTP_AUTH,
                                             IDS_TIP_UNIT_MAIL,
                                             IDS_CHECKING_TERMINALS,
                                             IDS_TERMINAL_DATA_NOT_READ,
                                             IDS_CHECK_UNIT_CONNECTION,
                                             IDS_ERR_SMTP_USER_EMPTY,
                                             IDS_ERR_SMTP_PASSWORD_EMPTY,
                                             IDS_ERR_DDNS_HOST_EMPTY,
                                             IDS_ERR_DDNS_USER_EMPTY,
                                             IDS_ERR_DDNS_PASSWORD_EMPTY,
                                             IDS_ERR_DDNS_UPDATE_URL_EMPTY,
                                             IDS_ERR_GLOBAL_ADDRESS_URL_EMPTY,
                                             IDS_ERR_WEB_PASSWORD_MISMATCH,
                                             IDS_ERR_NO_LOGIN_TERMINAL,
                                             IDS_URI_READ_FAILED_CAPTION,
                                             IDS_URI_READ_FAILED,
                                             IDS_TIP_DETAILED_TABS,
                                             IDS_TIP_ADVANCED_TABS,
                                             IDS_TIP_CHANGE_WEB_PASSWORD,
                                             IDS_TIP_NEW_WEB_PASSWORD,
                                             IDS_TIP_CONFIRM_WEB_PASSWORD,
                                             IDS_TIP_LOGIN_RESTRICTION,
                                             IDS_TIP_LOGIN_TERMINALS,
                                             IDS_TIP_ALL_UNITS_MAIL,
                                             IDS_TIP_PROVIDER_SMTP,
                                             IDS_TIP_RELAY_SMTP,
                                             IDS_TIP_PING_INTERVAL,
                                             IDS_TIP_WEB_PORT,
                                             IDS_TIP_GLOBAL_ADDRESS_AUTO,
                                             IDS_TIP_GLOBAL_ADDRESS_EXTERNAL_SITE,
                                             IDS_TIP_GLOBAL_ADDRESS_URL,
                                             IDS_TIP_DDNS_NONE,
                                             IDS_TIP_DDNS_DYNDNS,
                                             IDS_TIP_DDNS_HOST,
                                             IDS_TIP_DDNS_USER,
                                             IDS_TIP_DDNS_PASSWORD,
                                             IDS_TIP_DDNS_OTHER,
                                             IDS_TIP_DDNS_UPDATE_URL,
                                             IDS_TIP_RF_PAIRING,
                                             IDS_ERRORCODE_TOP_PAGE,
                                             IDS_ERRORCODE_SEARCH,
                                             IDS_ERRORCODE_TERMINAL_CHECK,
                                             IDS_ERRORCODE_WEB_SECURITY_PAGE,
                                             IDS_ERRORCODE_TERMINAL_REQUEST,
                                             IDS_ERRORCODE_DEVICE_PAGE,
                                             IDS_ERRORCODE_MAIL_SERVER_PAGE,
                                             IDS_ERRORCODE_MAIL_SEND_PAGE,
                                             IDS_ERRORCODE_IP_PAGE,
                                             IDS_ERRORCODE_ROUTER_PAGE,
                                             IDS_ERRORCODE_ADVANCED_IP_PAGE,
                                             IDS_ERRORCODE_TIME_PAGE,
                                             IDS_ERRORCODE_MAINTENANCE_PAGE,
                                             IDS_ERRORCODE_APPLY,
                                             IDS_TIP_GLOBAL_ADDRESS_MAKER_SITE,
                                             IDS_TIP_MAIL_INTERVAL,
                                             IDS_TIP_SILENCE_HOURS,
                                             IDS_TIP_QUIET_START,
                                             IDS_TIP_QUIET_END};
