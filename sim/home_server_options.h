#pragma once
// What an emulated home server looks like and how it misbehaves: the options of
// HomeServerEmulator (home_server_emulator.h) and of the n640-homeserver program.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "sim/home_server_protocol.h"

namespace n640 {

// The six HTTP operations; each is a POST to "/" + its name.
enum class HomeServerOperation {
    kRead,
    kUriRead,
    kSetting,
    kKrmnetUpdate,
    kKrmnetRead,
    kReleaseRf
};

inline constexpr std::array<HomeServerOperation, 6> kHomeServerOperations = {
    HomeServerOperation::kRead,       HomeServerOperation::kUriRead,
    HomeServerOperation::kSetting,    HomeServerOperation::kKrmnetUpdate,
    HomeServerOperation::kKrmnetRead, HomeServerOperation::kReleaseRf};

// "read", "uri_read", "setting", "krmnet_update", "krmnet_read", "release_rf".
std::string_view OperationName(HomeServerOperation operation);
// The operation of that exact name, or nullopt.
std::optional<HomeServerOperation> OperationFromName(std::string_view name);

// One request the emulator handled: a discovery datagram or an HTTP request.
struct HomeServerRequest {
    enum class Channel { kUdp, kHttp };
    Channel channel = Channel::kHttp;
    std::string peer;    // sender, "a.b.c.d:port"
    std::string method;  // HTTP method ("POST"); empty for UDP
    std::string target;  // HTTP path without the "/" ("read"); "probe" for UDP
    std::size_t requestBytes = 0;
    int status = 0;               // HTTP status sent; 0 for UDP
    std::size_t answerBytes = 0;  // body (HTTP) or datagram (UDP) sent back; 0 when none
    std::string note;             // why it was refused or ignored, or what it changed; may be empty
};

// One line for a log: "udp 127.0.0.1:40000 probe 16 bytes -> answered 16 bytes" or
// "http 127.0.0.1:40001 POST /setting 812 bytes -> 400 (record refused: ...)".
std::string FormatRequest(const HomeServerRequest& request);

// How the answers to `read` go wrong; the stored record itself stays as it is.
enum class ReadFault {
    kNone,
    kBadChecksum,      // the record with its checksum byte changed
    kTruncated,        // the first half of the record only, as a complete answer
    kDropMidway,       // the record's length is announced, half of it sent, then the
                       // connection is closed
    kReadBackDiffers,  // after a stored `setting`: the record with one byte of its clock
                       // section changed (checksum fixed, so it is still a valid record)
};

// "bad-checksum", "truncated", "drop-midway", "read-back-differs"; nullopt for others.
std::optional<ReadFault> ReadFaultFromName(std::string_view name);

struct HomeServerOptions {
    // IPv4 address in dotted decimal for both the UDP and the HTTP socket.
    std::string bindAddress = "127.0.0.1";
    // Discovery and HTTP ports; 0 lets the system pick a free port (see Start()).
    std::uint16_t udpPort = 12103;
    std::uint16_t httpPort = 80;
    // When set, the settings record lives in this file: read at Start(), created from
    // `initialRecord` when missing, replaced atomically by every accepted `setting`.
    std::optional<std::filesystem::path> stateFile;
    // The record to start with when there is no state file yet (or none at all). Empty:
    // the factory record (BuildFactoryRecord()). Must be a valid record otherwise.
    std::vector<std::uint8_t> initialRecord;
    // Kinds of child units 1..4; connected units have their five appliance entries present.
    std::array<UnitKind, kChildUnitCount> units = {UnitKind::kRfSensor, UnitKind::kPowerTap,
                                                   UnitKind::kRemoteControl, UnitKind::kNone};
    // When set, the child units with their entries as given, in place of `units`.
    std::optional<ChildUnits> childUnits;
    // Bytes answered to uri_read as they are (the wizard shows them after "http://").
    std::string accessText = "203.0.113.10:80";
    // krmnet_read reports the data ready (status byte 4) only this long after the last
    // krmnet_update; 0 means always ready, even before any update.
    std::chrono::milliseconds readyAfter{0};
    // Per operation: answer only after this long (cut short by Stop()).
    std::map<HomeServerOperation, std::chrono::milliseconds> delays;
    // Per operation: answer with this status and an empty body, without carrying the
    // operation out (a read gives no record, a setting stores nothing, ...).
    std::map<HomeServerOperation, int> statuses;
    // Do not answer discovery probes (they are still logged).
    bool silentDiscovery = false;
    // See ReadFault.
    ReadFault readFault = ReadFault::kNone;
    // Once a `setting` has been stored, answer nothing more: every later HTTP request is held
    // until Stop(), and probes go unanswered (a home server that went away after storing).
    bool silentAfterSetting = false;
    // Before its answer to a probe, send datagrams that a searcher must skip: 15 and 17 bytes,
    // a wrong signature, protocol level 257, an unknown kind, and the answer of another kind
    // of device (0x81).
    bool noisyDiscovery = false;
    // The 16-bit value carried in the discovery answer.
    std::uint16_t discoveryValue = 0;
    // Time source for readyAfter; null means SystemClock(). Must outlive the emulator.
    Clock* clock = nullptr;
    // Called once per handled request, after the answer was sent, from the emulator's own
    // threads, never two calls at once, in the order the answers went out. It may read the
    // emulator (RequestLog(), Record(), ...) but must not call Stop() or destroy it.
    std::function<void(const HomeServerRequest&)> onRequest;
};

}  // namespace n640
