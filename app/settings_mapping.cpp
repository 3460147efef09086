/*
 * Copies the settings between the model and SettingsRecordData, in both directions and without
 * converting a value. Writing runs through BuildRecordData, whose Fill functions each cover one
 * part of the data. Reading runs through DecodeSettings, which lets DecodeRecord work on a local
 * SettingsRecordData and calls StoreDecoded only after success. StoreDecoded mirrors the Fill
 * functions, so a field added to one side needs its counterpart on the other, or a read followed
 * by a write loses it.
 */
#include "app/settings_mapping.h"

#include <ctime>

#include "record/record_decoder.h"

namespace {

using std::size_t;

// Makes the int loop counters usable as array subscripts. There is no range check, and a negative
// value would wrap to a huge index, so callers pass counters that start at 0.
constexpr size_t Index(int value) {
    return static_cast<size_t>(value);
}

// Entry name (u, e) of the model: applianceName for the appliances, extraEntryName beyond.
std::string& EntryName(SettingsModelGroups& model, int unit, int entry) {
    // The subscript is not rebased for the second table: entry 4 is applianceName[4], and entry 5
    // is extraEntryName[unit][5], not slot 0.
    return entry < kApplianceCount ? model.unitNames[Index(unit)].applianceName[Index(entry)]
                                   : model.extraEntryName[Index(unit)][Index(entry)];
}

const std::string& EntryName(const SettingsModelGroups& model, int unit, int entry) {
    // Must split at the same entry as the overload above. This one serves FillUnits and the other
    // StoreDecoded, so a different split would write a name from one table and read it back into
    // another.
    return entry < kApplianceCount ? model.unitNames[Index(unit)].applianceName[Index(entry)]
                                   : model.extraEntryName[Index(unit)][Index(entry)];
}

// The way back of the Fill functions below: every decoded value of `data` into the model.
void StoreDecoded(const SettingsRecordData& data, SettingsModelGroups& model) {
    for (int u = 0; u < kChildUnitCount; ++u) {
        const size_t ui = Index(u);
        ChildUnitState& state = model.unitState[ui];
        model.unitNames[ui].registered = data.unitRegistered[ui];
        model.unitNames[ui].mailEnabled = data.mailEnabled[ui];
        for (int e = 0; e < kUnitEntryCount; ++e) {
            const size_t ei = Index(e);
            EntryName(model, u, e) = data.entryName[ui][ei];
            state.mailInterval[ei] = data.mailInterval[ui][ei];
            state.silenceHours[ei] = data.silenceHours[ui][ei];
            state.quietStart[ei] = data.quietHours[ui][ei].start;
            state.quietEnd[ei] = data.quietHours[ui][ei].end;
        }
        // Only unit 0's value travels; the other units' copies are cleared.
        state.allUnitsMail = u == 0 ? data.allUnitsMail : 0;
    }
    // A reference, so these assignments change the model itself; the snapshots below depend on
    // that.
    NetworkSettings& network = model.network;
    network.dhcp = data.addressing.dhcp;
    network.ipAddress = data.addressing.ipAddress;
    network.subnetMask = data.addressing.subnetMask;
    network.gateway = data.addressing.gateway;
    network.dnsAuto = data.dns.dnsAuto;
    network.dnsPrimary = data.dns.dnsPrimary;
    network.dnsSecondary = data.dns.dnsSecondary;
    network.ntpServer = data.ntpServer;
    network.internalClassB = data.internalClassB;
    // What the write compares against.
    model.networkAsRead = network;
    // Both snapshots come after the last assignment to network. A field assigned below them would
    // leave networkAsRead holding something other than the decoded value.
    model.internalClassAsRead = network.internalClassB;

    PopSettings& pop = model.pop;
    pop.commandAddress = data.mailCommand.commandAddress;
    pop.commandSubject = data.mailCommand.commandSubject;
    pop.popServer = data.pop.popServer;
    pop.popPort = data.pop.popPort;
    pop.popUser = data.pop.popUser;
    pop.popPassword = data.pop.popPassword;
    pop.checkInterval = data.pop.checkInterval;

    MailSendSettings& send = model.mailSend;
    send.destination = data.mail.destination;
    send.subject = data.mail.subject;
    send.senderName = data.mail.senderName;
    send.senderAddress = data.mail.senderAddress;
    send.useProviderSmtp = data.mail.useProviderSmtp;
    send.smtpServer = data.smtp.smtpServer;
    send.smtpPort = data.smtp.smtpPort;
    send.smtpUser = data.smtp.smtpUser;
    send.smtpPassword = data.smtp.smtpPassword;

    // The values go in by position, in the order DdnsSettings declares its members. Four of the
    // five are strings, so a swapped pair would still compile.
    model.ddns = {data.ddns.mode, data.ddns.hostName, data.ddns.userName, data.ddns.password,
                  data.ddns.updateUrl};
    // Assigned field by field, not replaced as a whole, because accessUri has no counterpart in
    // the data and has to survive the read.
    WebSettings& web = model.web;
    web.webPort = data.webPort;
    web.webPassword = data.web.webPassword;
    web.loginRestricted = data.web.loginRestricted;
    for (int i = 0; i < kTerminalCount; ++i) {
        const RecordTerminal& terminal = data.web.terminals[Index(i)];
        web.terminalRegistered[Index(i)] = terminal.registered;
        web.terminalId[Index(i)] = terminal.id;
        web.terminalName[Index(i)] = terminal.name;
        web.terminalFlag[Index(i)] = terminal.flag;
    }
    // These three values sit in the addressing part of the data although the model keeps them with
    // the web settings; FillNetwork, not FillWeb, sends them back.
    web.globalAddressSource = data.addressing.globalAddressSource;
    web.globalAddressUrl = data.addressing.globalAddressUrl;
    web.pingInterval = data.addressing.pingInterval;
}

// Copies every entry of every unit, whether or not the unit is registered, so the names and
// timings of an unregistered unit are kept in the data as well.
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
    // The values of units 1 to 3 are ignored: with 0 in unit 0 and 1 in unit 2, the data gets 0.
    data.allUnitsMail = model.unitState[0].allUnitsMail;
}

void FillNetwork(const SettingsModelGroups& model, SettingsRecordData& data) {
    const NetworkSettings& network = model.network;
    // Filled by position. The three addresses share one type in the model, so exchanging two of
    // them would go unnoticed by the compiler.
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
    // The one PopSettings group feeds two parts of the data, mailCommand and pop; likewise send
    // below is divided between mail and smtp.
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
        // Unused terminals are copied too, so each entry keeps its position: slot 3 of the model
        // is slot 3 of the data, even when slots 0 to 2 are not registered.
        data.web.terminals[ti] = {web.terminalRegistered[ti], web.terminalId[ti],
                                  web.terminalName[ti], web.terminalFlag[ti]};
    }
}

}  // namespace

// Starts from the model's own values, so a field the decoder leaves alone goes back unchanged. The
// preset table and clock can be empty here because StoreDecoded reads neither.
int DecodeSettings(const std::uint8_t* record, size_t received, SettingsModelGroups& model,
                   int* failedSection) {
    // The record's decoding is DecodeRecord's alone; the model only maps to and from its data.
    SettingsRecordData data = BuildRecordData(model, RecordPresetTable{}, RecordClock{});
    // Returning here, before StoreDecoded, is what keeps a failed record out of the model: until
    // then only the local data has been changed.
    if (DecodeRecord(record, received, data, failedSection) != 0) {
        return 1;
    }
    StoreDecoded(data, model);
    return 0;
}

RecordClock RecordClockFromLocalTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 become year 2026, month 1. The
    // other fields need no offset.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

SettingsRecordData BuildRecordData(const SettingsModelGroups& model,
                                   const RecordPresetTable& preset, const RecordClock& clock) {
    SettingsRecordData data;
    // The four Fill functions write separate members and read only the model, so their order does
    // not matter.
    FillUnits(model, data);
    FillNetwork(model, data);
    FillMail(model, data);
    FillWeb(model, data);
    data.clock = clock;
    data.preset = preset;
    return data;
}
