/*
 * Converts the settings model to JSON and back, and the record's clock to text and back.
 * SettingsToJson assembles the document from one writer per group, in a fixed key order.
 * SettingsFromJson starts from FactorySettings and overwrites only what the document holds; the
 * first bad value throws RecordJsonError with its path. Model texts are CP932 bytes, and both
 * directions insist on exact conversion. The key names of a group's writer and of its reader must
 * stay the same, because a reader refuses keys it does not know.
 */
#include "tools/n640-record/record_json.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "platform/ipv4_address.h"
#include "platform/text_encoding.h"
#include "record/record_codec.h"

namespace n640 {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using std::size_t;

// `value` must not be negative: the cast would turn -1 into the largest size_t.
constexpr size_t Index(int value) {
    return static_cast<size_t>(value);
}

// ---- Writing JSON.

std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        // char may be signed. Without the cast a byte such as 0x87 would be negative, and so would
        // the index into the digits; with it, 0x87 gives 8 and 7.
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

// UTF-8 when the bytes come back unchanged from it, else the bytes in hex.
OrderedJson TextJson(const std::string& cp932) {
    std::string utf8 = Cp932ToUtf8(cp932);
    // Some characters have two CP932 codes, so a text can convert without an error and still come
    // back as other bytes. Comparing the bytes catches that, where checking for a failed
    // conversion would not.
    const std::optional<std::string> back = Utf8ToCp932Exact(utf8);
    if (back.has_value() && *back == cp932) {
        return utf8;
    }
    return OrderedJson{{"cp932", Hex(cp932)}};
}

// A hidden secret keeps its key with a null value. CompareSettings recognises secrets by that
// null, and ReadTextValue refuses it, so a document with hidden secrets cannot be read back as if
// they were empty.
OrderedJson SecretJson(const std::string& cp932, const ShowOptions& options) {
    return options.showSecrets ? TextJson(cp932) : OrderedJson(nullptr);
}

OrderedJson AddressJson(std::uint32_t address) {
    return FormatIpv4(address);
}

OrderedJson UnitJson(const SettingsModelGroups& model, int u) {
    const ChildUnitNames& names = model.unitNames[Index(u)];
    const ChildUnitState& state = model.unitState[Index(u)];
    OrderedJson entries = OrderedJson::array();
    for (int e = 0; e < kUnitEntryCount; ++e) {
        const size_t ei = Index(e);
        // Names come from two places: the first kApplianceCount entries from the unit's names, the
        // rest from extraEntryName. The second is indexed by the entry number itself, not counted
        // from kApplianceCount. ReadEntry makes the same choice and must be changed together with
        // this.
        const std::string& name =
            e < kApplianceCount ? names.applianceName[ei] : model.extraEntryName[Index(u)][ei];
        // A braced list whose items are all pairs starting with a string becomes a JSON object,
        // here one object per entry.
        entries.push_back({{"name", TextJson(name)},
                           {"mailInterval", state.mailInterval[ei]},
                           {"silenceHours", state.silenceHours[ei]},
                           {"quietStart", state.quietStart[ei]},
                           {"quietEnd", state.quietEnd[ei]}});
    }
    return {
        {"registered", names.registered}, {"mailEnabled", names.mailEnabled}, {"entries", entries}};
}

OrderedJson NetworkJson(const NetworkSettings& n) {
    return {{"dhcp", n.dhcp},
            {"ipAddress", AddressJson(n.ipAddress)},
            {"subnetMask", AddressJson(n.subnetMask)},
            {"gateway", AddressJson(n.gateway)},
            {"dnsAuto", n.dnsAuto},
            {"dnsPrimary", AddressJson(n.dnsPrimary)},
            {"dnsSecondary", AddressJson(n.dnsSecondary)},
            {"ntpServer", TextJson(n.ntpServer)},
            {"internalClassB", n.internalClassB}};
}

// The command subject is treated as a secret like the password: without showSecrets both are null.
OrderedJson PopJson(const PopSettings& p, const ShowOptions& options) {
    return {{"commandAddress", TextJson(p.commandAddress)},
            {"commandSubject", SecretJson(p.commandSubject, options)},
            {"popServer", TextJson(p.popServer)},
            {"popPort", p.popPort},
            {"popUser", TextJson(p.popUser)},
            {"popPassword", SecretJson(p.popPassword, options)},
            {"checkInterval", p.checkInterval}};
}

OrderedJson MailSendJson(const MailSendSettings& m, const ShowOptions& options) {
    // Empty destinations are written too, so positions are kept and the list has the full length
    // that ReadMailSend demands.
    OrderedJson destinations = OrderedJson::array();
    for (const std::string& destination : m.destination) {
        destinations.push_back(TextJson(destination));
    }
    return {{"destination", destinations},
            {"subject", TextJson(m.subject)},
            {"senderName", TextJson(m.senderName)},
            {"senderAddress", TextJson(m.senderAddress)},
            {"useProviderSmtp", m.useProviderSmtp},
            {"smtpServer", TextJson(m.smtpServer)},
            {"smtpPort", m.smtpPort},
            {"smtpUser", TextJson(m.smtpUser)},
            {"smtpPassword", SecretJson(m.smtpPassword, options)}};
}

OrderedJson DdnsJson(const DdnsSettings& d, const ShowOptions& options) {
    return {{"mode", d.mode},
            {"hostName", TextJson(d.hostName)},
            {"userName", TextJson(d.userName)},
            {"password", SecretJson(d.password, options)},
            {"updateUrl", TextJson(d.updateUrl)}};
}

OrderedJson WebJson(const WebSettings& w, const ShowOptions& options) {
    OrderedJson terminals = OrderedJson::array();
    for (int i = 0; i < kTerminalCount; ++i) {
        const size_t ti = Index(i);
        terminals.push_back({{"registered", w.terminalRegistered[ti]},
                             {"id", TextJson(w.terminalId[ti])},
                             {"name", TextJson(w.terminalName[ti])},
                             {"flag", w.terminalFlag[ti]}});
    }
    // webPort is a text in the model, while popPort and smtpPort are numbers. It is therefore
    // written as a JSON string, and ReadWebPort accepts nothing else.
    return {{"webPassword", SecretJson(w.webPassword, options)},
            {"pingInterval", w.pingInterval},
            {"webPort", TextJson(w.webPort)},
            {"loginRestricted", w.loginRestricted},
            {"globalAddressSource", w.globalAddressSource},
            {"globalAddressUrl", TextJson(w.globalAddressUrl)},
            {"terminals", terminals}};
}

// ---- Reading JSON.

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    // Because this never returns, callers can use a value right after its check without an else
    // branch.
    throw RecordJsonError(path + ": " + problem);
}

// An empty path is the document itself and adds no leading dot: "" and "network" give "network";
// that and "ipAddress" give "network.ipAddress".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Indexes in messages count from 0, so "units[1]" is the second unit.
std::string At(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// An object whose keys are all among `keys`.
void ExpectObject(const Json& value, const std::string& path,
                  std::initializer_list<const char*> keys) {
    if (!value.is_object()) {
        Fail(path.empty() ? "document" : path, "must be an object");
    }
    // A misspelt key has to fail here: Optional would simply not find the right one, and the
    // setting would silently keep its factory value.
    for (const auto& [key, unused] : value.items()) {
        bool known = false;
        for (const char* allowed : keys) {
            known = known || key == allowed;
        }
        if (!known) {
            Fail(Join(path, key), "unknown key");
        }
    }
}

// Elements are matched to units, entries and the like by position alone, so a shorter or longer
// list is refused instead of being filled up or cut.
void ExpectArray(const Json& value, const std::string& path, size_t size) {
    if (!value.is_array() || value.size() != size) {
        Fail(path, "must be an array of " + std::to_string(size) + " elements");
    }
}

// Calls read(value, path) when `object` has `key`.
template <typename Read>
void Optional(const Json& object, const std::string& path, const char* key, Read read) {
    // A missing key leaves the target as it is. A key with the value null counts as present and
    // goes to `read`, whose type check refuses it.
    if (object.contains(key)) {
        read(object.at(key), Join(path, key));
    }
}

long long ReadInteger(const Json& value, const std::string& path, long long low, long long high) {
    // Floating-point numbers and texts are refused even when they look whole: neither 80.0 nor
    // "80" is the integer 80.
    if (!value.is_number_integer()) {
        Fail(path, "must be an integer");
    }
    // Large unsigned values are caught before the conversion to long long: 18446744073709551615
    // would become -1 and pass a range such as -128..127. The bound lies above every `high` used
    // here, the largest being 65535, so no valid number is lost.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > 0x7FFFFFFFULL) {
        Fail(path, "must be between " + std::to_string(low) + " and " + std::to_string(high));
    }
    const long long number = value.get<long long>();
    if (number < low || number > high) {
        Fail(path, "must be between " + std::to_string(low) + " and " + std::to_string(high));
    }
    return number;
}

// The range is checked before the cast, so a caller's `low` and `high` must fit T; otherwise the
// cast could change an accepted value.
template <typename T>
void ReadNumber(const Json& object, const std::string& path, const char* key, T& target,
                long long low, long long high) {
    Optional(object, path, key, [&](const Json& value, const std::string& at) {
        target = static_cast<T>(ReadInteger(value, at, low, high));
    });
}

// The model keeps these fields as int, which would hold far more than a byte. This range is what
// keeps a larger number out of the model.
void ReadByte(const Json& object, const std::string& path, const char* key, int& target) {
    ReadNumber(object, path, key, target, 0, 255);
}

void ReadShort(const Json& object, const std::string& path, const char* key, int& target) {
    ReadNumber(object, path, key, target, 0, 65535);
}

// The reverse of Hex, but it accepts capital letters as well. Each pair gives one byte: "8a" is 8
// * 16 + 10 = 138. An odd number of digits or any other character gives no value, while an empty
// text gives an empty string, which is a valid result.
std::optional<std::string> ParseHex(const std::string& hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = hex[k];
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Accepts both forms that TextJson writes. A plain string must convert to CP932 exactly, otherwise
// it fails instead of getting substitute characters. Hex bytes are taken as they stand, which is
// how bytes with no exact UTF-8 form return to the model.
std::string ReadTextValue(const Json& value, const std::string& path) {
    std::string cp932;
    if (value.is_string()) {
        const std::optional<std::string> converted = Utf8ToCp932Exact(value.get<std::string>());
        if (!converted.has_value()) {
            Fail(path, "holds characters that CP932 cannot hold");
        }
        cp932 = *converted;
    } else if (value.is_object() && value.size() == 1 && value.contains("cp932") &&
               value.at("cp932").is_string()) {
        const std::optional<std::string> bytes = ParseHex(value.at("cp932").get<std::string>());
        if (!bytes.has_value()) {
            Fail(path + ".cp932", "must be hex digits, two per byte");
        }
        cp932 = *bytes;
    } else if (value.is_null()) {
        Fail(path, "is null (a secret hidden by 'show'; show it with --show-secrets)");
    } else {
        Fail(path, "must be a text or {\"cp932\": \"<hex>\"}");
    }
    if (cp932.find('\0') != std::string::npos) {
        Fail(path, "must not hold a NUL character");
    }
    return cp932;
}

void ReadText(const Json& object, const std::string& path, const char* key, std::string& target) {
    Optional(object, path, key,
             [&](const Json& value, const std::string& at) { target = ReadTextValue(value, at); });
}

// Four decimal octets 0..255 without leading zeros ("192.168.0.10").
std::optional<std::uint32_t> ParseAddress(const std::string& text) {
    std::uint32_t address = 0;
    size_t position = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (position >= text.size() || text[position] != '.') {
                return std::nullopt;
            }
            ++position;
        }
        const size_t start = position;
        unsigned value = 0;
        // Stopping after three digits keeps `value` at 999 or less, so it cannot overflow. A
        // fourth digit is left unread and then fails as a missing dot or as text after the last
        // octet.
        while (position < text.size() && text[position] >= '0' && text[position] <= '9' &&
               position - start < 3) {
            value = value * 10 + static_cast<unsigned>(text[position] - '0');
            ++position;
        }
        const size_t digits = position - start;
        // Refuses an empty octet ("1..2.3"), one above 255 and a leading zero ("010"); a single
        // "0" is allowed.
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) {
            return std::nullopt;
        }
        address = address << 8 | value;
    }
    if (position != text.size()) {
        return std::nullopt;
    }
    return address;
}

void ReadAddress(const Json& object, const std::string& path, const char* key,
                 std::uint32_t& target) {
    Optional(object, path, key, [&](const Json& value, const std::string& at) {
        // Stays empty for a value that is not a string, so a wrong type and a malformed address
        // end in the same message.
        std::optional<std::uint32_t> address;
        if (value.is_string()) {
            address = ParseAddress(value.get<std::string>());
        }
        if (!address.has_value()) {
            Fail(at, "must be an IPv4 address in dotted-decimal form");
        }
        target = *address;
    });
}

void ReadEntry(const Json& entry, const std::string& path, SettingsModelGroups& model, int u,
               int e) {
    ExpectObject(entry, path, {"name", "mailInterval", "silenceHours", "quietStart", "quietEnd"});
    ChildUnitState& state = model.unitState[Index(u)];
    const size_t ei = Index(e);
    std::string& name = e < kApplianceCount ? model.unitNames[Index(u)].applianceName[ei]
                                            : model.extraEntryName[Index(u)][ei];
    ReadText(entry, path, "name", name);
    // The ranges differ by field: mailInterval takes a signed 8-bit value, silenceHours an
    // unsigned one, and the two quiet times signed 16-bit values. Negative numbers are therefore
    // accepted in three of the four.
    ReadNumber(entry, path, "mailInterval", state.mailInterval[ei], -128, 127);
    ReadNumber(entry, path, "silenceHours", state.silenceHours[ei], 0, 255);
    ReadNumber(entry, path, "quietStart", state.quietStart[ei], -32768, 32767);
    ReadNumber(entry, path, "quietEnd", state.quietEnd[ei], -32768, 32767);
}

// The entries list must be complete, but the keys inside an entry are optional. An empty object {}
// thus holds an entry's place and keeps its factory values, so a document can set just one entry.
void ReadUnit(const Json& unit, const std::string& path, SettingsModelGroups& model, int u) {
    ExpectObject(unit, path, {"registered", "mailEnabled", "entries"});
    ReadByte(unit, path, "registered", model.unitNames[Index(u)].registered);
    ReadByte(unit, path, "mailEnabled", model.unitNames[Index(u)].mailEnabled);
    Optional(unit, path, "entries", [&](const Json& entries, const std::string& at) {
        ExpectArray(entries, at, kUnitEntryCount);
        for (int e = 0; e < kUnitEntryCount; ++e) {
            ReadEntry(entries.at(Index(e)), At(at, Index(e)), model, u, e);
        }
    });
}

void ReadNetwork(const Json& value, const std::string& path, NetworkSettings& n) {
    ExpectObject(value, path,
                 {"dhcp", "ipAddress", "subnetMask", "gateway", "dnsAuto", "dnsPrimary",
                  "dnsSecondary", "ntpServer", "internalClassB"});
    ReadByte(value, path, "dhcp", n.dhcp);
    ReadAddress(value, path, "ipAddress", n.ipAddress);
    ReadAddress(value, path, "subnetMask", n.subnetMask);
    ReadAddress(value, path, "gateway", n.gateway);
    ReadByte(value, path, "dnsAuto", n.dnsAuto);
    ReadAddress(value, path, "dnsPrimary", n.dnsPrimary);
    ReadAddress(value, path, "dnsSecondary", n.dnsSecondary);
    ReadText(value, path, "ntpServer", n.ntpServer);
    ReadByte(value, path, "internalClassB", n.internalClassB);
}

void ReadPop(const Json& value, const std::string& path, PopSettings& p) {
    ExpectObject(value, path,
                 {"commandAddress", "commandSubject", "popServer", "popPort", "popUser",
                  "popPassword", "checkInterval"});
    ReadText(value, path, "commandAddress", p.commandAddress);
    ReadText(value, path, "commandSubject", p.commandSubject);
    ReadText(value, path, "popServer", p.popServer);
    ReadShort(value, path, "popPort", p.popPort);
    ReadText(value, path, "popUser", p.popUser);
    ReadText(value, path, "popPassword", p.popPassword);
    ReadShort(value, path, "checkInterval", p.checkInterval);
}

void ReadMailSend(const Json& value, const std::string& path, MailSendSettings& m) {
    ExpectObject(value, path,
                 {"destination", "subject", "senderName", "senderAddress", "useProviderSmtp",
                  "smtpServer", "smtpPort", "smtpUser", "smtpPassword"});
    // Unlike the entries of a unit, no destination can be left out with {}: each element must be a
    // text, so giving the list replaces all the destinations.
    Optional(value, path, "destination", [&](const Json& list, const std::string& at) {
        ExpectArray(list, at, kDestinationCount);
        for (size_t i = 0; i < m.destination.size(); ++i) {
            m.destination[i] = ReadTextValue(list.at(i), At(at, i));
        }
    });
    ReadText(value, path, "subject", m.subject);
    ReadText(value, path, "senderName", m.senderName);
    ReadText(value, path, "senderAddress", m.senderAddress);
    ReadByte(value, path, "useProviderSmtp", m.useProviderSmtp);
    ReadText(value, path, "smtpServer", m.smtpServer);
    ReadShort(value, path, "smtpPort", m.smtpPort);
    ReadText(value, path, "smtpUser", m.smtpUser);
    ReadText(value, path, "smtpPassword", m.smtpPassword);
}

void ReadDdns(const Json& value, const std::string& path, DdnsSettings& d) {
    ExpectObject(value, path, {"mode", "hostName", "userName", "password", "updateUrl"});
    ReadByte(value, path, "mode", d.mode);
    ReadText(value, path, "hostName", d.hostName);
    ReadText(value, path, "userName", d.userName);
    ReadText(value, path, "password", d.password);
    ReadText(value, path, "updateUrl", d.updateUrl);
}

void ReadWebPort(const Json& value, const std::string& path, std::string& port) {
    Optional(value, path, "webPort", [&](const Json& text, const std::string& at) {
        // A value that is not a string becomes an empty text here and fails the check below, a
        // JSON number such as 80 included.
        const std::string digits = text.is_string() ? text.get<std::string>() : std::string();
        // The tests run from left to right, and std::stol comes last: it sees one to five digits
        // only, at most 99999, so it neither throws nor overflows. "65536" is refused by the final
        // comparison.
        const bool decimal = !digits.empty() && digits.size() <= 5 &&
                             digits.find_first_not_of("0123456789") == std::string::npos &&
                             std::stol(digits) <= 65535;
        if (!decimal) {
            Fail(at, "must be a decimal port number 0..65535 as a text, for example \"80\"");
        }
        // The text is stored as given, not rebuilt from the number, so leading zeros stay: "080"
        // remains "080".
        port = digits;
    });
}

void ReadTerminal(const Json& value, const std::string& path, WebSettings& w, size_t i) {
    ExpectObject(value, path, {"registered", "id", "name", "flag"});
    ReadByte(value, path, "registered", w.terminalRegistered[i]);
    ReadText(value, path, "id", w.terminalId[i]);
    ReadText(value, path, "name", w.terminalName[i]);
    ReadByte(value, path, "flag", w.terminalFlag[i]);
}

void ReadWeb(const Json& value, const std::string& path, WebSettings& w) {
    ExpectObject(value, path,
                 {"webPassword", "pingInterval", "webPort", "loginRestricted",
                  "globalAddressSource", "globalAddressUrl", "terminals"});
    ReadText(value, path, "webPassword", w.webPassword);
    ReadShort(value, path, "pingInterval", w.pingInterval);
    ReadWebPort(value, path, w.webPort);
    ReadByte(value, path, "loginRestricted", w.loginRestricted);
    ReadByte(value, path, "globalAddressSource", w.globalAddressSource);
    ReadText(value, path, "globalAddressUrl", w.globalAddressUrl);
    // As with units, all kTerminalCount places must be there, and {} leaves a terminal at its
    // factory values.
    Optional(value, path, "terminals", [&](const Json& list, const std::string& at) {
        ExpectArray(list, at, kTerminalCount);
        for (size_t i = 0; i < Index(kTerminalCount); ++i) {
            ReadTerminal(list.at(i), At(at, i), w, i);
        }
    });
}

// Years divisible by 100 are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1..12, because it indexes the table; ParseClock tests the month before it calls
// this.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

// The default record data goes through EncodeRecord and DecodeSettings, so the result is what a
// reader would get from such a record. If encoding returns anything but 0, nothing is decoded and
// the model is returned as constructed.
SettingsModelGroups FactorySettings() {
    std::vector<std::uint8_t> record(kRecordBufferSize);
    SettingsModelGroups model;
    if (EncodeRecord(SettingsRecordData{}, record.size(), record.data()) == 0) {
        DecodeSettings(record.data(), record.size(), model);
    }
    return model;
}

nlohmann::ordered_json SettingsToJson(const SettingsModelGroups& model,
                                      std::optional<std::uint16_t> version,
                                      std::optional<RecordClock> clock,
                                      const ShowOptions& options) {
    OrderedJson document = OrderedJson::object();
    // Version and clock appear only when given. CompareSettings passes neither, which keeps them
    // out of the comparison.
    if (version.has_value()) {
        // High byte, dot, low byte, each in decimal: 0x010A gives "1.10", not "1.A".
        document["recordVersion"] =
            std::to_string(*version >> 8) + "." + std::to_string(*version & 0xFF);
    }
    if (clock.has_value()) {
        document["pcClock"] = FormatClock(*clock);
    }
    OrderedJson units = OrderedJson::array();
    for (int u = 0; u < kChildUnitCount; ++u) {
        units.push_back(UnitJson(model, u));
    }
    document["units"] = units;
    // This one value for the whole document lives in the state of unit 0. The same field of the
    // other units is not written, and SettingsFromJson stores it back in unit 0 alone.
    document["allUnitsMail"] = model.unitState[0].allUnitsMail;
    document["network"] = NetworkJson(model.network);
    document["pop"] = PopJson(model.pop, options);
    document["mailSend"] = MailSendJson(model.mailSend, options);
    document["ddns"] = DdnsJson(model.ddns, options);
    document["web"] = WebJson(model.web, options);
    return document;
}

SettingsModelGroups SettingsFromJson(const nlohmann::json& document) {
    // Keys missing from the document keep these factory values, not those of any record a home
    // server currently holds.
    SettingsModelGroups model = FactorySettings();
    // recordVersion and pcClock are allowed so that a document from SettingsToJson is accepted,
    // but their values are not read here and have no effect on the model.
    ExpectObject(document, "",
                 {"recordVersion", "pcClock", "units", "allUnitsMail", "network", "pop", "mailSend",
                  "ddns", "web"});
    Optional(document, "", "units", [&](const Json& units, const std::string& path) {
        ExpectArray(units, path, kChildUnitCount);
        for (int u = 0; u < kChildUnitCount; ++u) {
            ReadUnit(units.at(Index(u)), At(path, Index(u)), model, u);
        }
    });
    ReadByte(document, "", "allUnitsMail", model.unitState[0].allUnitsMail);
    Optional(document, "", "network", [&](const Json& value, const std::string& path) {
        ReadNetwork(value, path, model.network);
    });
    Optional(document, "", "pop",
             [&](const Json& value, const std::string& path) { ReadPop(value, path, model.pop); });
    Optional(document, "", "mailSend", [&](const Json& value, const std::string& path) {
        ReadMailSend(value, path, model.mailSend);
    });
    Optional(document, "", "ddns", [&](const Json& value, const std::string& path) {
        ReadDdns(value, path, model.ddns);
    });
    Optional(document, "", "web",
             [&](const Json& value, const std::string& path) { ReadWeb(value, path, model.web); });
    return model;
}

// Zero padding gives each part a fixed width, so a clock with a year up to 9999 has the form
// ParseClock expects, for example 2024-03-05T07:08:09.
std::string FormatClock(const RecordClock& clock) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", clock.year, clock.month,
                  clock.day, clock.hour, clock.minute, clock.second);
    return text;
}

std::optional<RecordClock> ParseClock(const std::string& text) {
    // Exactly YYYY-MM-DDTHH:MM:SS.
    static constexpr char kPattern[] = "dddd-dd-ddTdd:dd:dd";
    // sizeof counts the terminating NUL of the pattern, hence the minus one: 19 characters. With
    // equal lengths the loop below can index both texts with the same `i`.
    if (text.size() != sizeof kPattern - 1) {
        return std::nullopt;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in the pattern stands for any digit; every other character must match itself, so a
        // lowercase "t" or a space between date and time is refused.
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    // The pattern check has already shown that these positions hold digits, at most four in a row,
    // so std::stoi cannot throw. The offsets below follow the pattern: the month, for instance,
    // starts at 5.
    const auto number = [&](size_t at, size_t length) {
        return std::stoi(text.substr(at, length));
    };
    const RecordClock clock{number(0, 4),  number(5, 2),  number(8, 2),
                            number(11, 2), number(14, 2), number(17, 2)};
    // The month is tested before DaysInMonth uses it as an index. 2024-02-29 passes and 2023-02-29
    // does not; second 60 is refused. Hour, minute and second need no lower limit, as the pattern
    // leaves no room for a minus sign.
    if (clock.year < 1 || clock.month < 1 || clock.month > 12 || clock.day < 1 ||
        clock.day > DaysInMonth(clock.year, clock.month) || clock.hour > 23 || clock.minute > 59 ||
        clock.second > 59) {
        return std::nullopt;
    }
    return clock;
}

}  // namespace n640
