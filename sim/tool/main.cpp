// n640-homeserver: the home-server emulator as a program of its own.

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/command_line.h"
#include "sim/home_server_emulator.h"

namespace {

constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Blocks SIGINT and SIGTERM in every thread, so that the main thread can wait for them.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    n640::HomeServerCommandLine commandLine;
    std::string error;
    if (!n640::ParseHomeServerCommandLine(arguments, commandLine, error)) {
        std::cerr << "n640-homeserver: " << error << "\nTry 'n640-homeserver --help'.\n";
        return kExitUsage;
    }
    if (commandLine.help) {
        std::cout << n640::HomeServerHelpText();
        return 0;
    }
    // Before any thread starts, so that they all inherit the mask
    const sigset_t stopSignals = BlockStopSignals();
    // A client or reader that went away must not end the program
    std::signal(SIGPIPE, SIG_IGN);
    commandLine.options.onRequest = [](const n640::HomeServerRequest& request) {
        PrintLine(n640::FormatRequest(request));
    };
    const std::string address = commandLine.options.bindAddress;
    n640::HomeServerEmulator server(std::move(commandLine.options));
    try {
        const n640::HomeServerPorts ports = server.Start();
        PrintLine("listening udp " + address + ":" + std::to_string(ports.udp) + " http " +
                  address + ":" + std::to_string(ports.http));
    } catch (const std::exception& e) {
        std::cerr << "n640-homeserver: " << e.what() << "\n";
        return kExitCannotStart;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
