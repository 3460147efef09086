#pragma once
// Everything through which the application reaches the world outside the process: the PC's
// interface table, the discovery ports, the home server's HTTP port and time limits, the
// single-instance lock's folder, socket start-up and the clock of the terminal check.
//
// The defaults are the real program's: the system's interface table, discovery ports
// 12104/12103 with the limited broadcast when no interface is listed, HTTP port 80 with the
// 2 s attempt limit, the user's lock folder and the system clock. Tests and the demo replace
// them with loopback tables, free ports, short limits and a manual clock, so that nothing
// they run ever sends beyond loopback.

#include <filesystem>
#include <functional>

#include "discovery/reply.h"
#include "net/http.h"
#include "platform/clock.h"
#include "platform/ipv4_interfaces.h"

struct AppEnvironment {
    // The PC's IPv4 interfaces as the search dialog lists them.
    n640::Ipv4InterfaceSource interfaceSource = n640::ReadIpv4Interfaces;
    // The discovery socket: its local port, the home server's port, the destination of the
    // single pass made when no interface is listed, and the clock that paces the search.
    ReplyOptions discovery;
    // Every request to the home server (terminal check, reading, writing).
    HttpOptions http;
    // Folder of the single-instance lock file; empty: n640::DefaultLockFolder().
    std::filesystem::path lockFolder;
    // Socket start-up of the platform; false ends the run with text 103. Linux needs none.
    std::function<bool()> startSockets = [] { return true; };
    // Time of the terminal check's waits (the cancel waits for a running step). Not owned.
    n640::Clock* clock = &n640::SystemClock();
};
