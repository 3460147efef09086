/*
 * Checks the settings pages' input and collects message numbers for what fails. The checks of a
 * page mostly run on after a failure, so one call can report several fields, and the order of the
 * push_back calls is the order of the list. The address helpers at the top serve CheckNetwork,
 * which decides first whether the mask is usable, since the subnet tests mean nothing without
 * that. Nothing here changes the model or keeps state between calls.
 */
#include "app/settings_rules.h"

#include <array>

#include "res/resource.h"

namespace {

// Messages for a filled destination without "@", destinations 1 to 5.
constexpr std::array<int, kDestinationCount> kNoAtMessages = {
    IDS_ERR_DESTINATION1_NO_AT, IDS_ERR_DESTINATION2_NO_AT, IDS_ERR_DESTINATION3_NO_AT,
    IDS_ERR_DESTINATION4_NO_AT, IDS_ERR_DESTINATION5_NO_AT};

// Tests presence only; neither the position of the "@" nor the text around it matters.
bool HasAt(const std::string& address) {
    return address.find('@') != std::string::npos;
}

}  // namespace

// ---- Addresses.

bool IsUsableMask(std::uint32_t mask) {
    // Both values have to be caught here, as the bit test below would accept them: for mask 0,
    // hostPart + 1 wraps to 0, and for all ones hostPart is already 0.
    if (mask == 0 || mask == 0xFFFFFFFFu) {
        return false;
    }
    const std::uint32_t hostPart = ~mask;
    return (hostPart & (hostPart + 1)) == 0;
}

bool IsReservedAddress(std::uint32_t address) {
    const std::uint32_t first = address >> 24;
    return first == 0 || first == 127 || first >= 224;
}

bool IsNetworkOrBroadcast(std::uint32_t address, std::uint32_t mask) {
    const std::uint32_t hostPart = ~mask;
    // With one host bit, the two tests below would refuse both addresses of the subnet.
    if (hostPart == 1) {
        return false;
    }
    return (address & hostPart) == 0 || (address & hostPart) == hostPart;
}

std::vector<int> CheckNetwork(const NetworkSettings& network) {
    std::vector<int> errors;
    if (network.dhcp == 0) {
        const std::uint32_t address = network.ipAddress;
        const std::uint32_t mask = network.subnetMask;
        const bool maskUsable = IsUsableMask(mask);
        if (IsReservedAddress(address) || (maskUsable && IsNetworkOrBroadcast(address, mask))) {
            errors.push_back(IDS_ERR_IP_ADDRESS);
        }
        if (!maskUsable) {
            errors.push_back(IDS_ERR_SUBNET_MASK);
        }
        const bool gatewayOutside = maskUsable && (network.gateway & mask) != (address & mask);
        if (network.gateway == 0 || network.gateway == address || gatewayOutside) {
            errors.push_back(IDS_ERR_GATEWAY);
        }
    }
    if (network.dnsAuto == 0) {
        if (IsReservedAddress(network.dnsPrimary)) {  // 0.0.0.0 among them
            errors.push_back(IDS_ERR_DNS_PRIMARY);
        }
        if (network.dnsSecondary != 0 && IsReservedAddress(network.dnsSecondary)) {
            errors.push_back(IDS_ERR_DNS_SECONDARY);
        }
    }
    return errors;
}

std::vector<int> CheckTimeServer(const NetworkSettings& network) {
    if (network.ntpServer.empty()) {
        return {IDS_ERR_NTP_SERVER_EMPTY};
    }
    return {};
}

// ---- Dynamic DNS and the global address.

std::vector<int> CheckDynamicDns(const DdnsSettings& ddns) {
    std::vector<int> errors;
    // Modes other than 1 and 2 need no fields and give an empty list.
    if (ddns.mode == 1) {
        if (ddns.hostName.empty()) {
            errors.push_back(IDS_ERR_DDNS_HOST_EMPTY);
        }
        if (ddns.userName.empty()) {
            errors.push_back(IDS_ERR_DDNS_USER_EMPTY);
        }
        if (ddns.password.empty()) {
            errors.push_back(IDS_ERR_DDNS_PASSWORD_EMPTY);
        }
    } else if (ddns.mode == 2 && ddns.updateUrl.empty()) {
        errors.push_back(IDS_ERR_DDNS_UPDATE_URL_EMPTY);
    }
    return errors;
}

std::vector<int> CheckGlobalAddress(const WebSettings& web) {
    if (web.globalAddressSource == 1 && web.globalAddressUrl.empty()) {
        return {IDS_ERR_GLOBAL_ADDRESS_URL_EMPTY};
    }
    return {};
}

// ---- Mail.

std::vector<int> CheckMailSend(const MailSendSettings& mailSend) {
    std::vector<int> errors;
    if (mailSend.subject.empty()) {
        errors.push_back(IDS_ERR_SUBJECT_EMPTY);
    }
    if (mailSend.senderName.empty()) {
        errors.push_back(IDS_ERR_SENDER_NAME_EMPTY);
    }
    bool anyDestination = false;
    for (std::size_t i = 0; i < mailSend.destination.size(); ++i) {
        const std::string& address = mailSend.destination[i];
        if (address.empty()) {
            continue;
        }
        // Set before the "@" test, so a filled but malformed destination gets its own message and
        // not also the one for having no destination.
        anyDestination = true;
        if (!HasAt(address)) {
            errors.push_back(kNoAtMessages[i]);
        }
    }
    if (!anyDestination) {
        errors.push_back(IDS_ERR_DESTINATION_EMPTY);
    }
    return errors;
}

std::vector<int> CheckMailServer(const MailSendSettings& mailSend, const PopSettings& pop,
                                 const MailServerForm& form) {
    std::vector<int> errors;
    if (mailSend.useProviderSmtp == 0) {
        return errors;
    }
    const auto check = [&errors](bool failed, int message) {
        if (failed) {
            errors.push_back(message);
        }
    };
    // Sender.
    check(mailSend.senderAddress.empty(), IDS_ERR_SENDER_ADDRESS_EMPTY);
    // The emptiness test keeps a blank sender address from producing two messages.
    check(!mailSend.senderAddress.empty() && !HasAt(mailSend.senderAddress),
          IDS_ERR_SENDER_ADDRESS_NO_AT);
    // SMTP.
    check(mailSend.smtpServer.empty(), IDS_ERR_SMTP_SERVER_EMPTY);
    // The ports are tested as typed, since the model's int cannot tell an empty field from 0.
    check(form.smtpPort.empty(), IDS_ERR_SMTP_PORT_EMPTY);
    // SMTP-AUTH, as the check box shows it.
    if (form.smtpAuth) {
        check(mailSend.smtpUser.empty(), IDS_ERR_SMTP_USER_EMPTY);
        check(mailSend.smtpPassword.empty(), IDS_ERR_SMTP_PASSWORD_EMPTY);
    }
    // POP before SMTP: optional, but all four fields once the server, user or password is
    // filled (the port is filled in every record).
    const bool popUntouched =
        pop.popServer.empty() && pop.popUser.empty() && pop.popPassword.empty();
    // With only the POP user filled, the server and password are reported, and the port too if its
    // field is blank.
    if (!popUntouched) {
        check(pop.popServer.empty(), IDS_ERR_POP_SERVER_EMPTY);
        check(form.popPort.empty(), IDS_ERR_POP_PORT_EMPTY);
        check(pop.popUser.empty(), IDS_ERR_POP_USER_EMPTY);
        check(pop.popPassword.empty(), IDS_ERR_POP_PASSWORD_EMPTY);
    }
    return errors;
}

// ---- Web security.

std::vector<int> CheckWebSecurity(const WebSecurityForm& form) {
    std::vector<int> errors;
    if (form.changePassword) {
        // Counts bytes, not characters. A wrong length and differing entries share one message.
        const std::size_t length = form.password.size();
        const bool accepted = length >= kMinWebPasswordBytes && length <= kMaxWebPasswordBytes &&
                              form.password == form.passwordConfirm;
        if (!accepted) {
            errors.push_back(IDS_ERR_WEB_PASSWORD_MISMATCH);
        }
    }
    // With three enabled terminals, checking two leaves one and passes; checking all three is
    // refused.
    if (form.loginRestricted &&
        (form.enabledTerminals == 0 || form.checkedTerminals == form.enabledTerminals)) {
        errors.push_back(IDS_ERR_NO_LOGIN_TERMINAL);
    }
    return errors;
}

// ---- The sensor mail timing dialog.

bool IsQuietPeriodWhole(int startPosition, int endPosition) {
    // Positions (0, 0) and (3, 5) pass, (0, 5) fails, and (-1, 0) fails because -1 is not 0.
    return (startPosition == 0) == (endPosition == 0);
}
