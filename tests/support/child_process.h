#pragma once
// A program run as a child process with its output on pipes, for tests of command-line
// tools: read its output line by line with a time limit, signal it, collect its exit status.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace n640::testing {

class ChildProcess {
public:
    // Starts `program` with `arguments`; throws std::system_error when it cannot.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    // Kills a child that still runs and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output without its line feed; nullopt at the end of the
    // output or when none is complete within `limit`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The same for standard error (what it takes is no longer in Errors()).
    std::optional<std::string> ReadErrorLine(
        std::chrono::milliseconds limit = std::chrono::seconds(10));
    void Signal(int signal);
    // Waits for the child to end (up to `limit`, then kills it) and returns its exit status,
    // or 128 + signal when a signal ended it.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Everything written to standard error (call after Wait()).
    std::string Errors();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string outBuffer_;
    std::string errBuffer_;
    std::optional<int> status_;
};

// The path of a program built in this tree (N640_TEST_BINARY_DIR/bin/<name>).
std::string BuiltProgram(const std::string& name);

}  // namespace n640::testing
