#pragma once
// Dialog 133, the time settings page "時刻設定": the name of the NTP server from which the
// home server sets its built-in clock. The label under the field names the default server, a
// build-time setting (CMake cache variable N640_DEFAULT_NTP_SERVER, a public NTP server).

#include <string_view>

namespace n640::res {
struct DialogSource;
extern const DialogSource kNetNtpTemplate;  // res/net_ntp_template.cpp
}  // namespace n640::res

inline constexpr int IDD_NET_NTP = 133;
inline constexpr int IDC_NTP_SERVER = 1004;  // the server name, up to 100 bytes

// The default NTP server's host name as built (ASCII letters, digits, dots and hyphens).
std::string_view DefaultNtpServerName();
