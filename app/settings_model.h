#pragma once
// The settings model: the one in-memory copy of the home server's settings. The application
// holds one SettingsModel for the run; the wizard's sheet hands it to its pages, each of which
// loads what it shows from it and stores what it edits into it (ui/property_page_common.h).
//
// Texts are CP932 (Shift-JIS) bytes exactly as shown on screen. Numbers the record carries as
// 8- or 16-bit values are held as int, except the per-appliance mail timing fields of
// ChildUnitState, which keep the record's widths. IPv4 addresses are 32-bit values with the
// first octet in the most significant byte. Every number starts at 0, every text empty.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kChildUnitCount = 4;    // child units 0..3 (1..4 on screen)
inline constexpr int kUnitEntryCount = 15;   // entries per unit: 0..4 appliances, 5..14 further
inline constexpr int kApplianceCount = 5;    // appliances per unit (entries 0..4)
inline constexpr int kDestinationCount = 5;  // notification mail destinations
inline constexpr int kTerminalCount = 10;    // login-permitted terminals
inline constexpr std::size_t kTerminalAnswerSize = 133;  // bytes of the terminal answer

// Unit kinds of ChildUnitState::unitKind; any other value means no unit.
inline constexpr int kUnitKindRemote = 1;
inline constexpr int kUnitKindPowerTap = 2;
inline constexpr int kUnitKindRfSensor = 3;

// One per child unit: registration, appliance names, mail permission.
struct ChildUnitNames {
    int registered = 0;  // 1 = registered with the home server; pages grey out other units
    std::array<std::string, kUnitEntryCount> applianceName;  // slots 0..4 used, 5..14 unused
    int mailEnabled = 0;  // 1 = the home server may send mail about this unit

    bool operator==(const ChildUnitNames&) const = default;
};

// Addressing, DNS, NTP server and the internal address class of the home server.
struct NetworkSettings {
    int dhcp = 0;  // 1 = address obtained automatically
    std::uint32_t ipAddress = 0;
    std::uint32_t subnetMask = 0;
    std::uint32_t gateway = 0;
    int dnsAuto = 0;  // 1 = DNS server addresses obtained automatically
    std::uint32_t dnsPrimary = 0;
    std::uint32_t dnsSecondary = 0;
    std::string ntpServer;
    int internalClassB = 0;  // 0 = class A (10.0.0.0/8), 1 = class B (172.16.0.0/12)

    bool operator==(const NetworkSettings&) const = default;
};

// The mail account the home server reads commands from (POP).
struct PopSettings {
    std::string commandAddress;
    std::string commandSubject;  // doubles as password; may hold full-width text
    std::string popServer;
    int popPort = 0;  // 16-bit in the record
    std::string popUser;
    std::string popPassword;
    int checkInterval = 0;  // minutes; 16-bit in the record

    bool operator==(const PopSettings&) const = default;
};

// Notification mail: destinations, subject, sender, SMTP.
struct MailSendSettings {
    std::array<std::string, kDestinationCount> destination;
    std::string subject;     // may hold full-width text
    std::string senderName;  // may hold full-width text
    std::string senderAddress;
    int useProviderSmtp = 0;  // 1 = the provider's SMTP server, 0 = the maker's relay
    std::string smtpServer;
    int smtpPort = 0;      // 16-bit in the record
    std::string smtpUser;  // SMTP-AUTH is on when user and password are both non-empty
    std::string smtpPassword;

    bool operator==(const MailSendSettings&) const = default;
};

// One per child unit: terminal state from the child-terminal check (unitKind,
// entryRegistered, entryKeep) and the per-appliance sensor mail timing.
struct ChildUnitState {
    int unitKind = 0;  // kUnitKindRemote, kUnitKindPowerTap, kUnitKindRfSensor; else no unit
    std::array<int, kUnitEntryCount> entryRegistered{};  // 1 = entry present
    std::array<int, kUnitEntryCount> entryKeep{};        // RF unit: 1 = keep the device registered
    int allUnitsMail = 0;  // only unit 0's value is meaningful and travels in the record
    std::array<std::int8_t, kUnitEntryCount> mailInterval{};   // 0, 1, 3, 6, 12 hours; -1 = stop
    std::array<std::uint8_t, kUnitEntryCount> silenceHours{};  // 1..12 hours, 0 = off
    std::array<std::int16_t, kUnitEntryCount> quietStart{};    // minutes after midnight, -1 = none
    std::array<std::int16_t, kUnitEntryCount> quietEnd{};      // minutes after midnight, -1 = none

    bool operator==(const ChildUnitState&) const = default;
};

// Dynamic DNS.
struct DdnsSettings {
    int mode = 0;  // 0 = none, 1 = DynDNS, 2 = another service driven by updateUrl
    std::string hostName;
    std::string userName;
    std::string password;
    std::string updateUrl;

    bool operator==(const DdnsSettings&) const = default;
};

// Web access, router options, login-permitted terminals, access URL.
struct WebSettings {
    std::string webPassword;
    int pingInterval = 0;     // minutes, 0 = no ping; 16-bit in the record
    std::string webPort;      // decimal text: "80", "8060" or "8080"
    int loginRestricted = 0;  // 1 = only the listed terminals may log in
    std::array<std::string, kTerminalCount> terminalName;  // a line break is written "<br>"
    int globalAddressSource = 0;                           // 0 = UPnP router, 1 = globalAddressUrl
    std::string globalAddressUrl;
    std::array<int, kTerminalCount> terminalRegistered{};  // 1 = entry in use
    std::array<std::string, kTerminalCount> terminalId;
    std::array<int, kTerminalCount> terminalFlag{};  // carried unchanged; no page edits it
    std::string accessUri;  // the home server's access text; only reading sets it

    bool operator==(const WebSettings&) const = default;
};

using UnitNamesArray = std::array<ChildUnitNames, kChildUnitCount>;
using UnitStateArray = std::array<ChildUnitState, kChildUnitCount>;
// [unit][entry]: names of entries 5..14 (slots 0..4 unused); no page shows them.
using ExtraEntryNameTable = std::array<std::array<std::string, kUnitEntryCount>, kChildUnitCount>;

// The whole model: every group the settings record carries, plus what reading remembers for
// the write. Reading fills it (app/settings_mapping.h), the child-terminal check fills the
// terminal fields of unitState, pages edit it, writing encodes it.
struct SettingsModel {
    ExtraEntryNameTable extraEntryName;
    UnitNamesArray unitNames;
    NetworkSettings network;
    PopSettings pop;
    MailSendSettings mailSend;
    UnitStateArray unitState;
    DdnsSettings ddns;
    WebSettings web;
    NetworkSettings networkAsRead;  // network as decoded (set once section 8 is decoded)
    int internalClassAsRead = 0;    // internalClassB as decoded

    bool operator==(const SettingsModel&) const = default;
};

// ---- How a page's copy goes back into the model (pure).

// The unit names a page edits: `registered` and `mailEnabled` of every unit always; the 15
// names of a unit only when the page's `registered` is 1 (an unregistered unit's names are
// greyed out on the page, and the names read stay).
void StoreUnitNames(UnitNamesArray& model, const UnitNamesArray& page);

// The web settings a page edits: every field but `accessUri`, which only reading the home
// server's access text sets.
void StoreWebSettings(WebSettings& model, const WebSettings& page);

// True when at least one destination is non-empty, subject and sender name are non-empty and,
// when the provider's SMTP server is used, its name is non-empty.
bool IsMailConfigured(const MailSendSettings& mailSend);
