#include "app/settings_mapping.h"

#include <ctime>

#include "record/record_decoder.h"

namespace {

using std::size_t;

constexpr size_t Index(int value) {
    return static_cast<size_t>(value);
}

// One decoding step: the section it reads and whether it succeeded.
struct StepResult {
    int section = 0;
    bool ok = true;
};

// Entry name (u, e) of the model: applianceName for the appliances, extraEntryName beyond.
std::string& EntryName(SettingsModelGroups& model, int unit, int entry) {
    return entry < kApplianceCount ? model.unitNames[Index(unit)].applianceName[Index(entry)]
                                   : model.extraEntryName[Index(unit)][Index(entry)];
}

const std::string& EntryName(const SettingsModelGroups& model, int unit, int entry) {
    return entry < kApplianceCount ? model.unitNames[Index(unit)].applianceName[Index(entry)]
                                   : model.extraEntryName[Index(unit)][Index(entry)];
}

class SettingsDecoder {
public:
    SettingsDecoder(const std::uint8_t* record, size_t received, SettingsModelGroups& model)
        : record_(record), received_(received), model_(model) {}

    // Runs the steps in order; returns the section of the first failing step, or 0.
    int Run() {
        if (!UnitRegistration() || !UnitEntries() || !MailPermission() || !Addressing() || !Dns() ||
            !NtpServer() || !InternalClass() || !MailCommand() || !PopAccount() ||
            !NotificationMail() || !Smtp() || !AllUnitsMail() || !WebAndDdns()) {
            return failed_;
        }
        return 0;
    }

private:
    bool Fail(int section) {
        failed_ = section;
        return false;
    }

    bool UnitRegistration() {
        std::array<int, kRecordUnitCount> registered{};
        if (DecodeUnitRegistration(record_, received_, registered) != 0) {
            return Fail(1);
        }
        for (int u = 0; u < kChildUnitCount; ++u) {
            model_.unitNames[Index(u)].registered = registered[Index(u)];
        }
        return true;
    }

    bool UnitEntries() {
        for (int u = 0; u < kChildUnitCount; ++u) {
            for (int e = 0; e < kUnitEntryCount; ++e) {
                if (!UnitEntry(u, e)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Sections 20, 24, 25 and 4 for one entry, each value stored as soon as it is decoded.
    bool UnitEntry(int u, int e) {
        ChildUnitState& state = model_.unitState[Index(u)];
        if (DecodeMailInterval(record_, received_, u, e, state.mailInterval[Index(e)]) != 0) {
            return Fail(20);
        }
        if (DecodeSilenceHours(record_, received_, u, e, state.silenceHours[Index(e)]) != 0) {
            return Fail(24);
        }
        RecordQuietHours quiet;
        if (DecodeQuietHours(record_, received_, u, e, quiet) != 0) {
            return Fail(25);
        }
        state.quietStart[Index(e)] = quiet.start;
        state.quietEnd[Index(e)] = quiet.end;
        if (DecodeEntryName(record_, received_, u, e, EntryName(model_, u, e)) != 0) {
            return Fail(4);
        }
        return true;
    }

    bool MailPermission() {
        std::array<int, kRecordUnitCount> enabled{};
        if (DecodeMailPermission(record_, received_, enabled) != 0) {
            return Fail(15);
        }
        for (int u = 0; u < kChildUnitCount; ++u) {
            model_.unitNames[Index(u)].mailEnabled = enabled[Index(u)];
        }
        return true;
    }

    // Section 5: addressing now; the global address and ping values are kept for the end.
    bool Addressing() {
        if (DecodeAddressing(record_, received_, addressing_) != 0) {
            return Fail(5);
        }
        model_.network.dhcp = addressing_.dhcp;
        model_.network.ipAddress = addressing_.ipAddress;
        model_.network.subnetMask = addressing_.subnetMask;
        model_.network.gateway = addressing_.gateway;
        return true;
    }

    bool Dns() {
        RecordDns dns;
        if (DecodeDns(record_, received_, dns) != 0) {
            return Fail(6);
        }
        model_.network.dnsAuto = dns.dnsAuto;
        model_.network.dnsPrimary = dns.dnsPrimary;
        model_.network.dnsSecondary = dns.dnsSecondary;
        return true;
    }

    bool NtpServer() {
        return DecodeNtpServer(record_, received_, model_.network.ntpServer) == 0 || Fail(7);
    }

    // Section 8 completes the network group: what the write compares against is taken here.
    bool InternalClass() {
        if (DecodeInternalClass(record_, received_, model_.network.internalClassB) != 0) {
            return Fail(8);
        }
        model_.internalClassAsRead = model_.network.internalClassB;
        model_.networkAsRead = model_.network;
        return true;
    }

    bool MailCommand() {
        RecordMailCommand command;
        if (DecodeMailCommand(record_, received_, command) != 0) {
            return Fail(9);
        }
        model_.pop.commandAddress = command.commandAddress;
        model_.pop.commandSubject = command.commandSubject;
        return true;
    }

    bool PopAccount() {
        RecordPopAccount account;
        if (DecodePopAccount(record_, received_, account) != 0) {
            return Fail(10);
        }
        model_.pop.popServer = account.popServer;
        model_.pop.popPort = account.popPort;
        model_.pop.popUser = account.popUser;
        model_.pop.popPassword = account.popPassword;
        model_.pop.checkInterval = account.checkInterval;
        return true;
    }

    bool NotificationMail() {
        RecordNotificationMail mail;
        if (DecodeNotificationMail(record_, received_, mail) != 0) {
            return Fail(11);
        }
        MailSendSettings& send = model_.mailSend;
        send.destination = mail.destination;
        send.subject = mail.subject;
        send.senderName = mail.senderName;
        send.senderAddress = mail.senderAddress;
        send.useProviderSmtp = mail.useProviderSmtp;
        return true;
    }

    bool Smtp() {
        RecordSmtp smtp;
        if (DecodeSmtp(record_, received_, smtp) != 0) {
            return Fail(12);
        }
        MailSendSettings& send = model_.mailSend;
        send.smtpServer = smtp.smtpServer;
        send.smtpPort = smtp.smtpPort;
        send.smtpUser = smtp.smtpUser;
        send.smtpPassword = smtp.smtpPassword;
        return true;
    }

    // Only unit 0's value travels; the other units' copies are cleared.
    bool AllUnitsMail() {
        if (DecodeAllUnitsMail(record_, received_, model_.unitState[0].allUnitsMail) != 0) {
            return Fail(16);
        }
        for (int u = 1; u < kChildUnitCount; ++u) {
            model_.unitState[Index(u)].allUnitsMail = 0;
        }
        return true;
    }

    // Sections 17, 18, 19, then the values kept from section 5.
    bool WebAndDdns() {
        RecordDynamicDns ddns;
        if (DecodeDynamicDns(record_, received_, ddns) != 0) {
            return Fail(17);
        }
        model_.ddns = {ddns.mode, ddns.hostName, ddns.userName, ddns.password, ddns.updateUrl};
        if (DecodeWebPort(record_, received_, model_.web.webPort) != 0) {
            return Fail(18);
        }
        RecordWebAccess access;
        if (DecodeWebAccess(record_, received_, access) != 0) {
            return Fail(19);
        }
        StoreWebAccess(access);
        model_.web.globalAddressSource = addressing_.globalAddressSource;
        model_.web.globalAddressUrl = addressing_.globalAddressUrl;
        model_.web.pingInterval = addressing_.pingInterval;
        return true;
    }

    void StoreWebAccess(const RecordWebAccess& access) {
        WebSettings& web = model_.web;
        web.webPassword = access.webPassword;
        web.loginRestricted = access.loginRestricted;
        for (int i = 0; i < kTerminalCount; ++i) {
            const RecordTerminal& terminal = access.terminals[Index(i)];
            web.terminalRegistered[Index(i)] = terminal.registered;
            web.terminalId[Index(i)] = terminal.id;
            web.terminalName[Index(i)] = terminal.name;
            web.terminalFlag[Index(i)] = terminal.flag;
        }
    }

    const std::uint8_t* record_;
    size_t received_;
    SettingsModelGroups& model_;
    RecordAddressing addressing_;
    int failed_ = 0;
};

void FillUnits(const SettingsModelGroups& model, SettingsRecordData& data) {
    for (int u = 0; u < kChildUnitCount; ++u) {
        const size_t ui = Index(u);
        const ChildUnitState& state = model.unitState[ui];
        data.unitRegistered[ui] = model.unitNames[ui].registered;
        data.mailEnabled[ui] = model.unitNames[ui].mailEnabled;
        for (int e = 0; e < kUnitEntryCount; ++e) {
            const size_t ei = Index(e);
            data.entryName[ui][ei] = EntryName(model, u, e);
            data.mailInterval[ui][ei] = state.mailInterval[ei];
            data.silenceHours[ui][ei] = state.silenceHours[ei];
            data.quietHours[ui][ei] = {state.quietStart[ei], state.quietEnd[ei]};
        }
    }
    data.allUnitsMail = model.unitState[0].allUnitsMail;
}

void FillNetwork(const SettingsModelGroups& model, SettingsRecordData& data) {
    const NetworkSettings& network = model.network;
    data.addressing = {network.dhcp,
                       network.ipAddress,
                       network.subnetMask,
                       network.gateway,
                       model.web.globalAddressSource,
                       model.web.globalAddressUrl,
                       model.web.pingInterval};
    data.dns = {network.dnsAuto, network.dnsPrimary, network.dnsSecondary};
    data.ntpServer = network.ntpServer;
    data.internalClassB = network.internalClassB;
}

void FillMail(const SettingsModelGroups& model, SettingsRecordData& data) {
    const PopSettings& pop = model.pop;
    const MailSendSettings& send = model.mailSend;
    data.mailCommand = {pop.commandAddress, pop.commandSubject};
    data.pop = {pop.popServer, pop.popPort, pop.popUser, pop.popPassword, pop.checkInterval};
    data.mail = {send.destination, send.subject, send.senderName, send.senderAddress,
                 send.useProviderSmtp};
    data.smtp = {send.smtpServer, send.smtpPort, send.smtpUser, send.smtpPassword};
}

void FillWeb(const SettingsModelGroups& model, SettingsRecordData& data) {
    const DdnsSettings& ddns = model.ddns;
    const WebSettings& web = model.web;
    data.ddns = {ddns.mode, ddns.hostName, ddns.userName, ddns.password, ddns.updateUrl};
    data.webPort = web.webPort;
    data.web.webPassword = web.webPassword;
    data.web.loginRestricted = web.loginRestricted;
    for (int i = 0; i < kTerminalCount; ++i) {
        const size_t ti = Index(i);
        data.web.terminals[ti] = {web.terminalRegistered[ti], web.terminalId[ti],
                                  web.terminalName[ti], web.terminalFlag[ti]};
    }
}

}  // namespace

int DecodeSettings(const std::uint8_t* record, size_t received, SettingsModelGroups& model,
                   int* failedSection) {
    const int failed = SettingsDecoder(record, received, model).Run();
    if (failedSection != nullptr) {
        *failedSection = failed;
    }
    return failed == 0 ? 0 : 1;
}

RecordClock RecordClockFromLocalTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

RecordPresetTable BuildPresetRecordTable(
    const std::array<PresetAppliance, kPresetRecordCount>& table) {
    static_assert(kPresetRecordCount == kPresetRowCount);
    static_assert(kPresetDefaultCount == kPresetDefaultNameCount);
    static_assert(kPresetSensorCount == kPresetSensorPlaceCount);
    RecordPresetTable preset;
    for (size_t row = 0; row < table.size(); ++row) {
        preset.rows[row] = {table[row].tapName, table[row].number};
    }
    for (size_t k = 0; k < preset.defaultNames.size(); ++k) {
        preset.defaultNames[k] = table[k + 1].defaultName;
    }
    for (size_t k = 0; k < preset.sensorPlaces.size(); ++k) {
        preset.sensorPlaces[k] = table[k + 1].sensorPlace;
    }
    return preset;
}

SettingsRecordData BuildRecordData(const SettingsModelGroups& model,
                                   const RecordPresetTable& preset, const RecordClock& clock) {
    SettingsRecordData data;
    FillUnits(model, data);
    FillNetwork(model, data);
    FillMail(model, data);
    FillWeb(model, data);
    data.clock = clock;
    data.preset = preset;
    return data;
}
