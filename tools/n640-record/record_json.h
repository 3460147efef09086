#pragma once
// The settings of a record as JSON, for n640-record: what the wizard reads from a record
// (DecodeSettings, app/settings_mapping.h) and what it writes (BuildRecordData).
//
// Layout (keys in this order; every key is optional when building):
//   "recordVersion": "2.7"                   shown only; ignored when building
//   "pcClock": "2024-01-02T03:04:05"         section 13, shown only; ignored when building
//   "units": [4 x {"registered", "mailEnabled",
//                  "entries": [15 x {"name", "mailInterval", "silenceHours",
//                                     "quietStart", "quietEnd"}]}]
//              entries 0..4 are the appliances, 5..14 the further entries
//   "allUnitsMail": 0/1                      unit 0's, the one the record carries
//   "network": {"dhcp", "ipAddress", "subnetMask", "gateway", "dnsAuto", "dnsPrimary",
//               "dnsSecondary", "ntpServer", "internalClassB"}
//   "pop": {"commandAddress", "commandSubject", "popServer", "popPort", "popUser",
//           "popPassword", "checkInterval"}
//   "mailSend": {"destination": [5 texts], "subject", "senderName", "senderAddress",
//                "useProviderSmtp", "smtpServer", "smtpPort", "smtpUser", "smtpPassword"}
//   "ddns": {"mode", "hostName", "userName", "password", "updateUrl"}
//   "web": {"webPassword", "pingInterval", "webPort", "loginRestricted",
//           "globalAddressSource", "globalAddressUrl",
//           "terminals": [10 x {"registered", "id", "name", "flag"}]}
//
// Values:
// - Texts are UTF-8 strings. A text whose CP932 bytes would not come back unchanged through
//   UTF-8 (bytes that are no CP932 character, or one of the duplicate codes) is written as
//   {"cp932": "<hex bytes>"}; building accepts both forms. A text must not hold a NUL byte and
//   must be expressible in CP932 (no substitution ever happens).
// - Secrets (pop.commandSubject, pop.popPassword, mailSend.smtpPassword, ddns.password,
//   web.webPassword) are shown as null unless asked for; building refuses null, so a record
//   is never rebuilt with a secret silently lost.
// - IPv4 addresses are dotted-decimal strings; the web port is a decimal string.
// - Numbers must fit the width the record carries them in: bytes 0..255, 16-bit numbers
//   0..65535, mailInterval -128..127 (-1 = stop), quietStart/quietEnd -32768..32767 (-1 =
//   none), ddns.mode 0..255. As in the wizard, flags are written 1 only for the value 1 and
//   texts longer than their item are cut silently.
// - Missing keys keep the factory settings (FactorySettings()). Unknown keys, arrays of the
//   wrong length and values of the wrong type are errors.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/settings_mapping.h"
#include "record/settings_record_data.h"

namespace n640 {

// A bad JSON settings document; what() names the key path ("units[2].entries[3].name: ...").
class RecordJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ShowOptions {
    bool showSecrets = false;
};

// The model groups of a new home server (the record a default SettingsRecordData encodes).
SettingsModelGroups FactorySettings();

// The JSON document of `model`; `version` (0x02mm) and `clock` are added when given.
nlohmann::ordered_json SettingsToJson(const SettingsModelGroups& model,
                                      std::optional<std::uint16_t> version,
                                      std::optional<RecordClock> clock,
                                      const ShowOptions& options = {});

// The model groups of a JSON document (see above). Throws RecordJsonError.
SettingsModelGroups SettingsFromJson(const nlohmann::json& document);

// "2024-01-02T03:04:05" <-> RecordClock. Parsing accepts exactly that form with a valid date
// (years 1..9999) and time; nullopt otherwise.
std::string FormatClock(const RecordClock& clock);
std::optional<RecordClock> ParseClock(const std::string& text);

}  // namespace n640
