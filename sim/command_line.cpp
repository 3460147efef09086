/*
 * Turns the emulator's arguments into an options structure, or into a one-line complaint at the
 * first argument that does not fit. The main loop splits each argument into name and value, sorts
 * it into flag, valued option or unknown, and passes valued options on to be checked and stored.
 * The small parsers below return an empty result or false for bad input and leave the wording to
 * their caller. Arguments are applied as they are met, so after a failure the result may already
 * hold the earlier ones.
 */
#include "sim/command_line.h"

#include <arpa/inet.h>

#include <charconv>
#include <optional>

namespace n640 {
namespace {

// Ten minutes; the upper bound for both --delay and --ready-after-ms.
constexpr long kMaxDelayMs = 600000;

// Accepts a decimal number only when it fills the whole text and lies within low to high, both
// included. from_chars skips no blanks and takes no plus sign, and it stops at the first foreign
// character, so "80x" fails because `end` falls short of the text's end. A number too large for
// long comes back as an error, not as a wrapped value.
std::optional<long> ParseNumber(std::string_view text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// inet_pton wants a terminated string, which a string_view does not promise, hence the copy. It
// takes dotted decimal only, so a host name such as "localhost" is refused.
bool IsIpv4Address(std::string_view text) {
    in_addr address{};
    return ::inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

std::optional<std::array<UnitKind, kChildUnitCount>> ParseUnits(std::string_view text) {
    std::array<UnitKind, kChildUnitCount> units{};
    for (int u = 0; u < kChildUnitCount; ++u) {
        const std::size_t comma = text.find(',');
        // Without a comma, substr gets npos as its length and yields all the remaining text, which
        // is how the last field is read.
        const std::string_view field = text.substr(0, comma);
        const auto kind = ParseNumber(field, 0, 3);
        // Every field but the last must be followed by a comma, and the last must not be. With
        // four units, "3,2,1" fails at the third field, where the comma is missing, and
        // "3,2,1,0,1" at the fourth, where there is one too many. An empty field, as in "3,,1,0",
        // already fails as a number.
        if (!kind || (u < kChildUnitCount - 1) == (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        units[u] = static_cast<UnitKind>(*kind);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return units;
}

// "OP=NUMBER" for --delay and --status.
bool ParseOperationValue(std::string_view text, long low, long high, HomeServerOperation& operation,
                         long& value) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const auto parsedOperation = OperationFromName(text.substr(0, equals));
    const auto parsedValue = ParseNumber(text.substr(equals + 1), low, high);
    // Both halves are checked before either output is written, so a refused text leaves the
    // caller's variables unchanged.
    if (!parsedOperation || !parsedValue) {
        return false;
    }
    operation = *parsedOperation;
    value = *parsedValue;
    return true;
}

// Applies one option with its value; returns the complaint, empty when it was accepted.
std::string ApplyOption(std::string_view name, std::string_view value, HomeServerOptions& options) {
    HomeServerOperation operation{};
    long number = 0;
    if (name == "--bind") {
        if (!IsIpv4Address(value)) {
            return "expects an IPv4 address such as 127.0.0.1";
        }
        options.bindAddress = std::string(value);
    } else if (name == "--udp-port" || name == "--http-port") {
        const auto port = ParseNumber(value, 0, 65535);
        if (!port) {
            return "expects a port number from 0 (any free port) to 65535";
        }
        (name == "--udp-port" ? options.udpPort : options.httpPort) =
            static_cast<std::uint16_t>(*port);
    } else if (name == "--state") {
        if (value.empty()) {
            return "expects a file name";
        }
        options.stateFile = std::filesystem::path(value);
    } else if (name == "--units") {
        const auto units = ParseUnits(value);
        if (!units) {
            return "expects four unit kinds separated by commas, each 0 (none), 1 "
                   "(remote-control), 2 (power-tap) or 3 (RF sensor), such as 3,2,1,0";
        }
        options.units = *units;
    } else if (name == "--access-text") {
        options.accessText = std::string(value);
    } else if (name == "--ready-after-ms") {
        const auto ms = ParseNumber(value, 0, kMaxDelayMs);
        if (!ms) {
            return "expects milliseconds from 0 to " + std::to_string(kMaxDelayMs);
        }
        options.readyAfter = std::chrono::milliseconds(*ms);
    } else if (name == "--delay") {
        if (!ParseOperationValue(value, 0, kMaxDelayMs, operation, number)) {
            return "expects OPERATION=MILLISECONDS (0 to " + std::to_string(kMaxDelayMs) +
                   "), OPERATION one of read, uri_read, setting, krmnet_update, krmnet_read, "
                   "release_rf";
        }
        // Stored per operation, so the option may be repeated for different operations; for the
        // same one the last value wins.
        options.delays[operation] = std::chrono::milliseconds(number);
    } else if (name == "--read-fault") {
        const auto fault = ReadFaultFromName(value);
        if (!fault) {
            return "expects one of bad-checksum, truncated, drop-midway, read-back-differs";
        }
        options.readFault = *fault;
    } else {  // --status
        // This branch takes whatever name the chain above did not match, so it relies on the
        // caller having asked TakesValue first. A name added there without a branch here would be
        // read as a status. The range starts at 200 because 1xx codes are interim in HTTP and do
        // not complete an answer.
        if (!ParseOperationValue(value, 200, 599, operation, number)) {
            return "expects OPERATION=STATUS (200 to 599), OPERATION one of read, uri_read, "
                   "setting, krmnet_update, krmnet_read, release_rf";
        }
        options.statuses[operation] = static_cast<int>(number);
    }
    return {};
}

// A new flag also needs its own case in the selection in ParseHomeServerCommandLine, where any
// flag not named sets silentDiscovery.
bool IsFlag(std::string_view name) {
    return name == "--silent-discovery" || name == "--silent-after-setting" ||
           name == "--noisy-discovery" || name == "--help";
}

// Must list the same names as the branches of ApplyOption.
bool TakesValue(std::string_view name) {
    for (const std::string_view known :
         {"--bind", "--udp-port", "--http-port", "--state", "--units", "--access-text",
          "--ready-after-ms", "--delay", "--status", "--read-fault"}) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseHomeServerCommandLine(const std::vector<std::string_view>& arguments,
                                HomeServerCommandLine& result, std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view name = arguments[i];
        std::optional<std::string_view> value;
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string_view::npos) {
            // Only the first "=" separates name from value, so "--delay=read=500" gives "--delay"
            // and "read=500", the same as "--delay read=500" in two arguments. An empty value, as
            // in "--state=", still counts as given and is left to ApplyOption to judge.
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (IsFlag(name)) {
            if (value) {
                error = std::string(name) + " takes no value";
                return false;
            }
            bool& flag = name == "--help"                   ? result.help
                         : name == "--silent-after-setting" ? result.options.silentAfterSetting
                         : name == "--noisy-discovery"      ? result.options.noisyDiscovery
                                                            : result.options.silentDiscovery;
            // Parsing goes on after --help too, so a bad argument behind it still makes the call
            // fail.
            flag = true;
            continue;
        }
        if (!TakesValue(name)) {
            error = std::string(name) + (name.starts_with("--")
                                             ? " is not an option of n640-homeserver"
                                             : ": unexpected argument (options begin with --)");
            return false;
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                error = std::string(name) + " needs a value";
                return false;
            }
            // Advancing `i` here keeps the loop from reading the value as an option of its own.
            // The next argument is taken whatever it looks like: "--access-text --help" sets the
            // text to "--help".
            value = arguments[++i];
        }
        if (const std::string complaint = ApplyOption(name, *value, result.options);
            !complaint.empty()) {
            // Complaints are worded to follow the option's name, as in "--state expects a file
            // name".
            error = std::string(name) + " " + complaint;
            return false;
        }
    }
    return true;
}

// The text is one fixed literal, so its defaults, operation names and fault names do not follow
// the code: changing an option means editing it here as well.
std::string HomeServerHelpText() {
    return R"(Usage: n640-homeserver [OPTION]...
Emulates a KRM-N640 home server: answers discovery probes over UDP and the six HTTP
operations (read, uri_read, setting, krmnet_update, krmnet_read, release_rf).

  --bind ADDR            IPv4 address for UDP and HTTP (default 127.0.0.1; anything but a
                         loopback address makes the emulator reachable from the network;
                         bound to the address of a LAN interface it also answers the
                         wizard's broadcast search on that interface's network)
  --udp-port N           discovery port (default 12103; 0 = any free port)
  --http-port N          HTTP port (default 80; 0 = any free port)
  --state FILE           keep the settings record in FILE, created with factory settings
                         when missing (default: in memory, factory settings)
  --units K1,K2,K3,K4    kinds of child units 1 to 4: 0 none, 1 remote-control,
                         2 power-tap, 3 RF sensor (default 3,2,1,0)
  --access-text TEXT     text answered to uri_read (default 203.0.113.10:80)
  --ready-after-ms N     krmnet_read reports the data ready only N ms after a
                         krmnet_update (default 0: always ready)
  --delay OP=MS          answer operation OP only after MS milliseconds (repeatable)
  --status OP=CODE       answer operation OP with HTTP status CODE and an empty body,
                         without carrying it out (repeatable)
  --silent-discovery     do not answer discovery probes
  --noisy-discovery      send junk and foreign datagrams before each discovery answer
  --read-fault FAULT     break the answers to read: bad-checksum, truncated (half the
                         record), drop-midway (connection closed after half the record),
                         read-back-differs (one byte changed once a setting was stored)
  --silent-after-setting once a setting has been stored, answer nothing more
  --help                 show this text and exit

On start it prints "listening udp ADDR:PORT http ADDR:PORT" with the real ports, then one
line per request. SIGINT or SIGTERM stop it. Exit status: 0 after a clean stop, 1 when it
cannot start (port in use, unreadable or invalid state file), 2 for a bad command line.
)";
}

}  // namespace n640
