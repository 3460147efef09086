/*
 * Starts an emulator on loopback with demo units and a demo record when constructed, and stops it
 * when destroyed. The ports that Start returns are kept, and Environment builds the wizard's
 * settings from them.
 */
#include "main/demo_server.h"

#include "platform/ipv4_address.h"
#include "sim/demo_record.h"

DemoServer::DemoServer(std::optional<std::filesystem::path> stateFile,
                       std::map<n640::HomeServerOperation, std::chrono::milliseconds> delays) {
    n640::HomeServerOptions options;
    options.bindAddress = n640::FormatIpv4(kDemoLoopbackAddress);
    options.udpPort = 0;
    options.httpPort = 0;
    options.units = n640::kDemoUnits;
    options.childUnits = n640::DemoChildUnits();
    // Reads the child units assigned just above, so that assignment has to come first.
    options.initialRecord = n640::BuildDemoRecordFor(options.childUnits.value());
    options.stateFile = std::move(stateFile);
    options.delays = std::move(delays);
    server_ = std::make_unique<n640::HomeServerEmulator>(std::move(options));
    ports_ = server_->Start();
}

DemoServer::~DemoServer() {
    server_->Stop();
}

AppEnvironment DemoServer::Environment() const {
    AppEnvironment environment = LoopbackEnvironment(kDemoLoopbackAddress, ports_.udp, ports_.http);
    environment.demoBackups = true;
    return environment;
}
