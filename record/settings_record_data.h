// SettingsRecordData: the values that travel in the home server's settings record, section by
// section, in the same form as the settings model holds them (Shift-JIS text, int flags,
// IPv4 addresses as 32-bit values with the first octet in the most significant byte).
//
// EncodeRecord applies every per-item rule when it writes (ISO-2022-JP conversion of names,
// subjects and sender names, byte limits of the other texts, flags written as 1 only for the
// value 1, the web port text turned into a number); the decoders apply the rules of the way back.
// So the application maps its model to and from these structures field by field, without any
// conversion of its own:
//   model -> SettingsRecordData -> EncodeRecord            (writing)
//   model -> SettingsRecordData -> DecodeRecord -> model   (reading; see record_decoder.h)
//
// A default-constructed SettingsRecordData holds the factory settings: it encodes into a valid
// version 2.7 record. Its values equal the defaults that the decoders supply for sections an
// older record lacks, plus DHCP and automatic DNS on, no unit registered, POP port 110, SMTP
// port 25, a mail check every 10 minutes. The preset appliance table (sections 21 to 23) is
// empty by default: the application fills it from its own table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kRecordUnitCount = 4;       // child units 0..3
inline constexpr int kRecordEntryCount = 15;     // entries 0..14 of a unit (0..4: appliances)
inline constexpr int kRecordTerminalCount = 10;  // login-permitted terminals
inline constexpr int kRecordDestinationCount = 5;
inline constexpr int kPresetRowCount = 18;  // preset table rows 0..17, row 0 empty
inline constexpr int kPresetDefaultNameCount = 5;
inline constexpr int kPresetSensorPlaceCount = 9;

// Factory values, which are also the decoders' defaults for what an older record lacks.
inline constexpr int kDefaultPingInterval = 3;
inline constexpr int kDefaultUseProviderSmtp = 1;
inline constexpr int kDefaultMailEnabled = 1;
inline constexpr int kDefaultAllUnitsMail = 1;
inline constexpr const char* kDefaultWebPort = "80";
inline constexpr std::int8_t kDefaultMailInterval = 1;
inline constexpr std::uint8_t kDefaultSilenceHours = 0;
inline constexpr std::int16_t kNoQuietTime = -1;

template <typename T>
using PerEntry = std::array<std::array<T, kRecordEntryCount>, kRecordUnitCount>;

template <typename T>
constexpr PerEntry<T> FilledPerEntry(T value) {
    PerEntry<T> table{};
    for (auto& unit : table) {
        unit.fill(value);
    }
    return table;
}

// Section 5: addressing, global address, ping.
struct RecordAddressing {
    int dhcp = 1;
    std::uint32_t ipAddress = 0;
    std::uint32_t subnetMask = 0;
    std::uint32_t gateway = 0;
    int globalAddressSource = 0;              // 0 = UPnP router, 1 = the URL below
    std::string globalAddressUrl;             // at most 100 bytes travel
    int pingInterval = kDefaultPingInterval;  // minutes, 16-bit in the record
    bool operator==(const RecordAddressing&) const = default;
};

// Section 6: DNS.
struct RecordDns {
    int dnsAuto = 1;
    std::uint32_t dnsPrimary = 0;
    std::uint32_t dnsSecondary = 0;
    bool operator==(const RecordDns&) const = default;
};

// Section 9: address and subject (full-width allowed) of mailed commands.
struct RecordMailCommand {
    std::string commandAddress;
    std::string commandSubject;
    bool operator==(const RecordMailCommand&) const = default;
};

// Section 10: POP account.
struct RecordPopAccount {
    std::string popServer;
    int popPort = 110;
    std::string popUser;
    std::string popPassword;
    int checkInterval = 10;  // minutes
    bool operator==(const RecordPopAccount&) const = default;
};

// Section 11: notification mail.
struct RecordNotificationMail {
    std::array<std::string, kRecordDestinationCount> destination;
    std::string subject;     // full-width allowed
    std::string senderName;  // full-width allowed
    std::string senderAddress;
    int useProviderSmtp = kDefaultUseProviderSmtp;
    bool operator==(const RecordNotificationMail&) const = default;
};

// Section 12: SMTP.
struct RecordSmtp {
    std::string smtpServer;
    int smtpPort = 25;
    std::string smtpUser;
    std::string smtpPassword;
    bool operator==(const RecordSmtp&) const = default;
};

// Section 13: the PC's local time when the record is made (written, never decoded).
struct RecordClock {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const RecordClock&) const = default;
};

// Section 17: dynamic DNS. mode: 0 none, 1 DynDNS, 2 update URL.
struct RecordDynamicDns {
    int mode = 0;
    std::string hostName;
    std::string userName;
    std::string password;
    std::string updateUrl;  // at most kUpdateUrlLimit bytes travel
    bool operator==(const RecordDynamicDns&) const = default;
};

// Section 19, one login-permitted terminal. registered and flag travel as their low byte.
struct RecordTerminal {
    int registered = 0;
    std::string id;
    std::string name;
    int flag = 0;
    bool operator==(const RecordTerminal&) const = default;
};

// Section 19: web access.
struct RecordWebAccess {
    std::string webPassword;
    int loginRestricted = 0;
    std::array<RecordTerminal, kRecordTerminalCount> terminals;
    bool operator==(const RecordWebAccess&) const = default;
};

// Section 25, one entry: minutes after midnight, -1 = none.
struct RecordQuietHours {
    std::int16_t start = kNoQuietTime;
    std::int16_t end = kNoQuietTime;
    bool operator==(const RecordQuietHours&) const = default;
};

// Sections 21 to 23: the preset appliance table. numbers[0..3] hold number 1..4 of a row.
struct RecordPresetRow {
    std::string tapName;  // row 0's is never sent
    std::array<std::uint16_t, 4> numbers{};
    bool operator==(const RecordPresetRow&) const = default;
};

struct RecordPresetTable {
    std::array<RecordPresetRow, kPresetRowCount> rows;
    std::array<std::string, kPresetDefaultNameCount> defaultNames;  // rows 1..5
    std::array<std::string, kPresetSensorPlaceCount> sensorPlaces;  // rows 1..9
    bool operator==(const RecordPresetTable&) const = default;
};

struct SettingsRecordData {
    // Declared so that the structure is not an aggregate: clang 14 crashes on aggregate
    // initialisation of the nested string arrays.
    SettingsRecordData() = default;

    std::array<int, kRecordUnitCount> unitRegistered{};  // section 1
    PerEntry<std::string> entryName;                     // sections 2, 3, 4 (Shift-JIS)
    RecordAddressing addressing;                         // section 5
    RecordDns dns;                                       // section 6
    std::string ntpServer;                               // section 7
    int internalClassB = 0;                              // section 8: 0 class A, 1 class B
    RecordMailCommand mailCommand;                       // section 9
    RecordPopAccount pop;                                // section 10
    RecordNotificationMail mail;                         // section 11
    RecordSmtp smtp;                                     // section 12
    RecordClock clock;                                   // section 13
    // Section 15.
    std::array<int, kRecordUnitCount> mailEnabled{kDefaultMailEnabled, kDefaultMailEnabled,
                                                  kDefaultMailEnabled, kDefaultMailEnabled};
    int allUnitsMail = kDefaultAllUnitsMail;  // section 16
    RecordDynamicDns ddns;                    // section 17
    std::string webPort = kDefaultWebPort;    // section 18, decimal text
    RecordWebAccess web;                      // section 19
    // Section 20: -1 = no mail.
    PerEntry<std::int8_t> mailInterval = FilledPerEntry(kDefaultMailInterval);
    RecordPresetTable preset;                                                    // sections 21-23
    PerEntry<std::uint8_t> silenceHours = FilledPerEntry(kDefaultSilenceHours);  // section 24
    PerEntry<RecordQuietHours> quietHours = FilledPerEntry(RecordQuietHours{});  // section 25
    bool operator==(const SettingsRecordData&) const = default;
};
