#pragma once
// Everything through which the application reaches the world outside the process: the PC's
// interface table, the discovery ports, the home server's HTTP port and time limits, the
// single-instance lock's folder, the backup folder, socket start-up and the clock (terminal
// check, PC clock, the time of a backup).
//
// The defaults are the real program's: the system's interface table, discovery ports
// 12104/12103 with the limited broadcast when no interface is listed, HTTP port 80 with the
// 2 s attempt limit, the user's lock and backup folders and the system clock. Tests and the
// demo replace them with loopback tables, free ports, short limits and a manual clock, so that
// nothing they run ever sends beyond loopback; tests give temporary backup folders.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "discovery/reply.h"
#include "net/http.h"
#include "record/record_frame.h"
#include "platform/clock.h"
#include "platform/ipv4_address.h"
#include "platform/ipv4_interfaces.h"

struct AppEnvironment {
    // The PC's IPv4 interfaces as the search dialog lists them.
    n640::Ipv4InterfaceSource interfaceSource = n640::ReadIpv4Interfaces;
    // The discovery socket: its local port, the home server's port, the destination of the
    // single pass made when no interface is listed, and the clock that paces the search.
    ReplyOptions discovery;
    // Every request to the home server (terminal check, reading, writing).
    HttpOptions http;
    // Makes the client of one such request. Making it is where the framework can fail (for
    // want of memory, a CMemoryException); tests put such a failure here. The default makes a
    // CHttp with `http`.
    std::function<std::unique_ptr<CHttp>(const HttpOptions&)> makeHttpClient =
        [](const HttpOptions& options) { return std::make_unique<CHttp>(options); };
    // The buffer the record to be written is built in: the most the home server takes. A
    // record that does not fit fails the write (text 171). Tests make it smaller.
    std::size_t recordCapacity = kRecordBufferSize;
    // Folder of the single-instance lock file; empty: n640::DefaultLockFolder().
    std::filesystem::path lockFolder;
    // Folder of the backups that each write keeps of the record it replaces
    // (app/settings_backup.h); empty: n640::DefaultBackupFolder().
    std::filesystem::path backupFolder;
    // The backups are marked as the demo's (n640-setup --demo).
    bool demoBackups = false;
    // Socket start-up of the platform; false ends the run with text 103. Linux needs none.
    std::function<bool()> startSockets = [] { return true; };
    // Time of the terminal check's waits (the cancel waits for a running step), the PC's
    // local date and time that writing puts into the record and the time a backup is named
    // by (WallNow). Not owned.
    n640::Clock* clock = &n640::SystemClock();
    // Only a home server on loopback (127.0.0.0/8) is taken: the search skips answers from
    // any other sender (discovery.acceptSender), so no request can follow one off the machine.
    bool loopbackOnly = false;
    // When not 0: the home server's address typed by the user. Only an answer from it is taken.
    std::uint32_t typedHost = 0;
};

// The loopback address the demo's emulator listens on. Not 127.0.0.1: the interface table
// leaves that one out, as it does on a real PC.
inline constexpr std::uint32_t kDemoLoopbackAddress = n640::MakeIpv4(127, 0, 0, 2);

// True for 127.0.0.0/8.
constexpr bool IsLoopbackAddress(std::uint32_t address) { return (address >> 24) == 127; }

// An environment in which nothing leaves loopback: the interface table lists only
// `address` with the mask 255.255.255.255, so the search's single pass probes exactly
// `address` (its own directed broadcast), and the pass made when no interface is listed goes
// there too; discovery probes go to `udpPort` from a free local port, HTTP to `httpPort`.
// Everything else keeps its default. Throws std::invalid_argument unless `address` is in
// 127.0.0.0/8 and is not 127.0.0.1. The home server must answer from loopback (loopbackOnly).
inline AppEnvironment LoopbackEnvironment(std::uint32_t address, std::uint16_t udpPort,
                                          std::uint16_t httpPort) {
    if (!IsLoopbackAddress(address) || address == n640::kLoopbackAddress) {
        throw std::invalid_argument("not a loopback address other than 127.0.0.1: " +
                                    n640::FormatIpv4(address));
    }
    AppEnvironment environment;
    environment.interfaceSource = [address] {
        n640::Ipv4InterfaceTable table;
        table.status = n640::Ipv4InterfaceTable::Status::Ok;
        table.rows.push_back({address, 0xFFFFFFFF, "lo"});
        return table;
    };
    environment.discovery.localPort = 0;
    environment.discovery.remotePort = udpPort;
    environment.discovery.noInterfaceDestination = address;
    environment.http.port = httpPort;
    environment.loopbackOnly = true;
    environment.discovery.acceptSender = IsLoopbackAddress;
    return environment;
}

// `base` with the search pointed at the typed address `host` alone (n640-setup --host): the
// interface table lists only `host` with the mask 255.255.255.255, so the search's single
// pass sends its probe to `host` itself (unicast, the same packet, answer checks and time
// limit as a broadcast pass), the pass made when no interface is listed goes there too, and
// only an answer from `host` is taken: the search skips answers from anyone else and goes on
// until its time runs out, so no other device can end or take over the search. `httpPort`,
// when given, is the home server's HTTP port in place of `base`'s (an emulator run without
// root); the search keeps its own ports. Throws std::invalid_argument unless `host` is a
// unicast host address (n640::IsUnicastHostAddress), when `base` takes only loopback and
// `host` is not on loopback, or for the port 0.
inline AppEnvironment TypedHostEnvironment(AppEnvironment base, std::uint32_t host,
                                           std::optional<std::uint16_t> httpPort = std::nullopt) {
    if (!n640::IsUnicastHostAddress(host) || (base.loopbackOnly && !IsLoopbackAddress(host))) {
        throw std::invalid_argument("not an address the home server can have: " +
                                    n640::FormatIpv4(host));
    }
    if (httpPort == 0) {
        throw std::invalid_argument("not an HTTP port: 0");
    }
    if (httpPort) {
        base.http.port = *httpPort;
    }
    base.interfaceSource = [host] {
        n640::Ipv4InterfaceTable table;
        table.status = n640::Ipv4InterfaceTable::Status::Ok;
        table.rows.push_back({host, 0xFFFFFFFF, "host"});
        return table;
    };
    base.discovery.noInterfaceDestination = host;
    base.discovery.acceptSender = [host](std::uint32_t sender) { return sender == host; };
    base.typedHost = host;
    return base;
}
