#pragma once
// The input rules of the settings pages, as pure functions over the settings model (and, where
// a page holds more than the model, over what the page shows). Each returns the string-table
// numbers of the messages of its failed checks, in the order the page lists them; an empty
// result accepts the input. The pages read their controls, call these, and show the list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/settings_model.h"

// ---- Addresses (IPv4, host byte order: the first octet in the high byte).

// Ones followed by zeros, neither all zeros nor all ones.
bool IsUsableMask(std::uint32_t mask);
// 0.0.0.0/8 ("this network"), 127.0.0.0/8 (loopback), 224.0.0.0/3 (multicast and reserved,
// with the limited broadcast): never the address of a host on the LAN.
bool IsReservedAddress(std::uint32_t address);
// The network or broadcast address of the subnet; a /31 has neither (point to point).
bool IsNetworkOrBroadcast(std::uint32_t address, std::uint32_t mask);

// The IP settings page: with a fixed address (`dhcp` 0), 179 for an address that is reserved
// or the network or broadcast address of its subnet (tested only with a usable mask), 180 for
// an unusable mask, 181 for a gateway that is 0.0.0.0, equals the address or lies outside the
// subnet (tested only with a usable mask); with DNS by hand (`dnsAuto` 0), 182 for a reserved
// preferred server (0.0.0.0 among them) and 183 for an alternate server that is not 0.0.0.0
// and reserved.
std::vector<int> CheckNetwork(const NetworkSettings& network);

// The time settings page: 184 when the NTP server is empty.
std::vector<int> CheckTimeServer(const NetworkSettings& network);

// The advanced IP page: DynDNS (mode 1) needs host, user and password (192, 193, 194, in that
// order); another service (mode 2) needs the update URL (195).
std::vector<int> CheckDynamicDns(const DdnsSettings& ddns);

// The router settings page: 197 when the global address comes from a site (source 1) whose URL
// is empty.
std::vector<int> CheckGlobalAddress(const WebSettings& web);

// The mail send page: an empty subject, an empty sender name, each filled destination without
// "@" (its own message, destinations 1 to 5), and no destination at all.
std::vector<int> CheckMailSend(const MailSendSettings& mailSend);

// What the mail server page shows beyond the model: the SMTP-AUTH check box and the two port
// fields as typed.
struct MailServerForm {
    bool smtpAuth = false;
    std::string smtpPort;
    std::string popPort;
};

// The mail server page, with the provider's SMTP server only (`useProviderSmtp` 1): the sender
// address empty or without "@", the SMTP server and port empty, with SMTP-AUTH the user and
// password empty, and, once the POP server, user or password is filled, each of the four POP
// fields empty. The POP port alone does not count: every record carries one (the factory
// settings 110), so a user who does not use POP before SMTP never has to clear it.
std::vector<int> CheckMailServer(const MailSendSettings& mailSend, const PopSettings& pop,
                                 const MailServerForm& form);

// The web password: 4 to 8 bytes, the same in both entries.
inline constexpr std::size_t kMinWebPasswordBytes = 4;
inline constexpr std::size_t kMaxWebPasswordBytes = 8;

// What the web security page shows: the password entries, and how many terminals of the list
// can be checked for removal (enabled) and are checked.
struct WebSecurityForm {
    bool changePassword = false;
    std::string password;
    std::string passwordConfirm;
    bool loginRestricted = false;
    int enabledTerminals = 0;
    int checkedTerminals = 0;
};

// The web security page: 198 when the password is to change and is not accepted; 199 when the
// login is restricted and no terminal would be left to log in (none enabled, or all checked).
std::vector<int> CheckWebSecurity(const WebSecurityForm& form);

// ---- The sensor mail timing dialog.

// A quiet period needs both ends or neither: false when exactly one of the two lists is at
// position 0 ("　 －　", no time). Any other position, also none (-1), counts as a time.
bool IsQuietPeriodWhole(int startPosition, int endPosition);
