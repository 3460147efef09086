// n640-homeserver: the home-server emulator as a program of its own.

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sim/command_line.h"
#include "sim/home_server_emulator.h"

namespace {

constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;

// Standard output, written by a thread of its own so that serving never waits for it: a
// reader that does not read (a full pipe) costs lines, never an answer. Lines queue up to a
// limit; beyond it they are counted and dropped, and the count is written once there is room.
class LineWriter {
public:
    LineWriter() : thread_([this] { Run(); }) {}
    ~LineWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void Print(std::string line) {
        {
            std::lock_guard lock(mutex_);
            if (lines_.size() >= kQueueLimit) {
                ++dropped_;
                return;
            }
            lines_.push_back(std::move(line) + "\n");
        }
        changed_.notify_all();
    }

private:
    static constexpr std::size_t kQueueLimit = 10000;

    void Run() {
        for (;;) {
            std::string text;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !lines_.empty() || dropped_ > 0; });
                if (dropped_ > 0) {
                    text = std::to_string(dropped_);
                    text.insert(text.begin(), '(');
                    text += " lines not written: output full)\n";
                    dropped_ = 0;
                } else if (!lines_.empty()) {
                    text = std::move(lines_.front());
                    lines_.pop_front();
                } else {
                    return;  // stopping, nothing left
                }
            }
            if (!WriteAll(text)) {
                return;
            }
        }
    }

    // Writes `text` to standard output, waiting for room in slices of 100 ms so that a stop
    // request is seen; false when the output is gone or a stop came while it stayed full.
    bool WriteAll(std::string_view text) {
        while (!text.empty()) {
            pollfd entry{STDOUT_FILENO, POLLOUT, 0};
            const int ready = ::poll(&entry, 1, 100);
            if (ready < 0 && errno != EINTR) {
                return false;
            }
            if (ready <= 0) {
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    return false;
                }
                continue;
            }
            if ((entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                return false;
            }
            // Room was reported: a pipe takes up to PIPE_BUF bytes at once without blocking.
            const std::size_t chunk = std::min<std::size_t>(text.size(), PIPE_BUF);
            const ssize_t written = ::write(STDOUT_FILENO, text.data(), chunk);
            if (written < 0) {
                if (errno == EINTR || errno == EAGAIN) {
                    continue;
                }
                return false;
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> lines_;
    std::size_t dropped_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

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
    LineWriter output;
    commandLine.options.onRequest = [&output](const n640::HomeServerRequest& request) {
        output.Print(n640::FormatRequest(request));
    };
    const std::string address = commandLine.options.bindAddress;
    n640::HomeServerEmulator server(std::move(commandLine.options));
    try {
        const n640::HomeServerPorts ports = server.Start();
        output.Print("listening udp " + address + ":" + std::to_string(ports.udp) + " http " +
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
