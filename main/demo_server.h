#pragma once
// The demo's home server: an emulator inside the wizard's process, on the loopback address
// 127.0.0.2 with ports the system picks (Ports(); the program says them on start), holding
// the demo settings record (named appliances on an RF sensor unit, a power-tap unit and a
// remote-control unit; mail settings filled in).
// The wizard is pointed at it alone: its interface table lists only 127.0.0.2/32, the pass
// without interfaces goes there too, and HTTP goes to the emulator's port. Nothing leaves
// loopback. The record lives in memory, or in a state file that outlasts the run.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/app_environment.h"
#include "sim/home_server_emulator.h"

class DemoServer {
public:
    // Starts the emulator; throws n640::HomeServerStartError when it cannot bind or cannot use
    // the state file. With `stateFile` the record is kept in that file: read when it exists
    // (it must hold a valid record), created from the demo record when it does not, replaced
    // by every write the wizard makes. Without it the record lives in memory.
    // `delays`: operations the emulator answers only after the given time (a slow network).
    explicit DemoServer(std::optional<std::filesystem::path> stateFile = std::nullopt,
                        std::map<n640::HomeServerOperation, std::chrono::milliseconds> delays = {});
    ~DemoServer();  // stops the emulator
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // The wizard's environment for this server (the default lock and backup folders and
    // clock; the backups marked as the demo's).
    AppEnvironment Environment() const;
    // The ports the emulator listens on at 127.0.0.2.
    const n640::HomeServerPorts& Ports() const { return ports_; }

private:
    std::unique_ptr<n640::HomeServerEmulator> server_;
    n640::HomeServerPorts ports_;
};
