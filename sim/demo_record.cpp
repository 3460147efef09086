/*
 * Builds settings records in two stages: a SettingsRecordData is filled with values, then
 * EncodeSettingsRecord turns it into bytes. The factory data is the base, and the demo data lays
 * units, network, mail and web terminals over it. BuildDemoRecordFor adds a step between filling
 * and encoding, which blanks the names of absent entries. Japanese texts go through Sjis on their
 * way into the data, so the encoder is handed CP932 bytes. Calls share no changing state.
 */
#include "sim/demo_record.h"

#include <stdexcept>
#include <string_view>

#include "platform/ipv4_address.h"
#include "platform/text_encoding.h"
#include "preset/preset_table.h"
#include "record/record_codec.h"

namespace n640 {
namespace {

using Names = std::array<std::string_view, kApplianceEntries>;

// Names from the wizard's preset lists, so that its name boxes select them as they are.
constexpr Names kSensorPlaces = {"窓", "玄関", "リビング", "勝手口", "ドア"};
constexpr Names kTapNames = {"エアコン", "テレビ大", "照明", "炊飯器", "コタツ"};
constexpr Names kRemoteNames = {"エアコン", "照明", "テレビ", "コタツ", "電気スタンド"};

// Source texts are UTF-8; the record data holds Shift-JIS.
std::string Sjis(std::string_view utf8) {
    // The texts passed in are literals of this source, so a failed conversion is a programming
    // mistake and is thrown as logic_error, not reported to the caller as bad input.
    auto text = Utf8ToCp932Exact(utf8);
    if (!text) {
        throw std::logic_error("demo text without a CP932 form");
    }
    return *text;
}

// Points into the constant tables above, so the result stays valid. Null means no unit is
// connected, and FillUnits then leaves that place unregistered.
const Names* NamesFor(UnitKind kind) {
    switch (kind) {
        case UnitKind::kRfSensor:
            return &kSensorPlaces;
        case UnitKind::kPowerTap:
            return &kTapNames;
        case UnitKind::kRemoteControl:
            return &kRemoteNames;
        case UnitKind::kNone:
            break;
    }
    return nullptr;
}

void FillUnits(SettingsRecordData& data, const std::array<UnitKind, kChildUnitCount>& units) {
    for (int u = 0; u < kChildUnitCount; ++u) {
        const Names* names = NamesFor(units[u]);
        if (names == nullptr) {
            continue;
        }
        data.unitRegistered[u] = 1;
        for (int e = 0; e < kApplianceEntries; ++e) {
            data.entryName[u][e] = Sjis((*names)[e]);
        }
    }
    // Some variety in the per-appliance mail timing of the first RF sensor unit
    for (int u = 0; u < kChildUnitCount; ++u) {
        if (units[u] == UnitKind::kRfSensor) {
            // Entry indexes count from 0, so these lines touch RF devices 2, 5, 3 and 1 of the
            // unit.
            data.mailInterval[u][1] = 3;
            data.mailInterval[u][4] = -1;
            data.silenceHours[u][2] = 12;
            // Minutes since midnight: 22 * 60 = 1320 to 6 * 60 = 360. The start is greater than
            // the end, so the span runs over midnight.
            data.quietHours[u][0] = RecordQuietHours{22 * 60, 6 * 60};
            break;
        }
    }
}

void FillNetwork(SettingsRecordData& data) {
    data.addressing.dhcp = 0;
    data.addressing.ipAddress = MakeIpv4(192, 168, 1, 50);
    data.addressing.subnetMask = MakeIpv4(255, 255, 255, 0);
    data.addressing.gateway = MakeIpv4(192, 168, 1, 1);
    data.addressing.pingInterval = 10;
    data.dns.dnsAuto = 0;
    data.dns.dnsPrimary = MakeIpv4(192, 168, 1, 1);
    data.dns.dnsSecondary = 0;
}

void FillMail(SettingsRecordData& data) {
    // Plain ASCII has the same bytes in CP932, so the addresses need no Sjis call.
    data.mail.destination[0] = "family@example.jp";
    data.mail.destination[1] = "mobile@example.jp";
    data.mail.subject = Sjis("ホームサーバーからのお知らせ");
    data.mail.senderName = Sjis("ホームサーバー");
    data.mail.senderAddress = "homeserver@example.jp";
    data.mail.useProviderSmtp = 1;
    data.smtp.smtpServer = "smtp.example.jp";
    data.smtp.smtpPort = 587;
    // POP before SMTP is optional; a port of 0 shows as an empty, untouched POP group
    data.pop.popPort = 0;
}

void FillWeb(SettingsRecordData& data) {
    data.web.terminals[0] = RecordTerminal{1, "phone-0001", Sjis("お父さんの携帯"), 0};
    data.web.terminals[1] = RecordTerminal{1, "phone-0002", Sjis("お母さんの<br>携帯"), 0};
    // A name wider than the wizard's list, which then scrolls sideways
    data.web.terminals[2] = RecordTerminal{
        1, "tablet-0003",
        Sjis("リビングのタブレット（家族みんなで使う）<br>ソファーの横の充電台に置いてあります"),
        0};
}

}  // namespace

ChildUnits DemoChildUnits() {
    ChildUnits units = MakeChildUnits(kDemoUnits);
    // Only the presence flag changes. The unit keeps its kind, so BuildDemoRecordFor still
    // registers it and blanks just this one name.
    units[2].entryPresent[4] = false;
    units[0].entryPresent[4] = false;
    return units;
}

SettingsRecordData FactorySettingsData() {
    SettingsRecordData data;
    data.ntpServer = "ntp.nict.jp";
    // As the wizard writes it: a record read and written back unchanged stays the same
    data.preset = BuildPresetRecordTable(PresetTable());
    return data;
}

SettingsRecordData DemoSettingsData(const std::array<UnitKind, kChildUnitCount>& units) {
    // The NTP server and the preset table come from here; none of the fill steps below touches
    // them.
    SettingsRecordData data = FactorySettingsData();
    FillUnits(data, units);
    FillNetwork(data);
    FillMail(data);
    FillWeb(data);
    return data;
}

std::vector<std::uint8_t> EncodeSettingsRecord(const SettingsRecordData& data) {
    // The length is known only after encoding, so the buffer starts at full size and is cut to the
    // record's own length afterwards.
    std::vector<std::uint8_t> record(kRecordBufferSize);
    if (EncodeRecord(data, record.size(), record.data()) != 0) {
        throw std::runtime_error("the settings do not fit in a settings record");
    }
    record.resize(RecordLength(record.data(), record.size()));
    return record;
}

std::vector<std::uint8_t> BuildDemoRecordFor(const ChildUnits& units) {
    std::array<UnitKind, kChildUnitCount> kinds{};
    for (int u = 0; u < kChildUnitCount; ++u) {
        kinds[u] = units[u].kind;
    }
    // DemoSettingsData knows kinds only and names all five entries of a connected unit, so
    // presence has to be applied after it and before encoding. With DemoChildUnits, unit 1 loses
    // "ドア" and unit 3 loses "電気スタンド".
    SettingsRecordData data = DemoSettingsData(kinds);
    for (int u = 0; u < kChildUnitCount; ++u) {
        for (int e = 0; e < kApplianceEntries; ++e) {
            if (!units[u].entryPresent[e]) {
                data.entryName[u][e].clear();
            }
        }
    }
    return EncodeSettingsRecord(data);
}

std::vector<std::uint8_t> BuildFactoryRecord() {
    return EncodeSettingsRecord(FactorySettingsData());
}

std::vector<std::uint8_t> BuildDemoRecord(const std::array<UnitKind, kChildUnitCount>& units) {
    return EncodeSettingsRecord(DemoSettingsData(units));
}

}  // namespace n640
