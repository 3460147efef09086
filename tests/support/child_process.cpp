/*
 * Runs a program with its standard output and standard error on separate pipes and gives timed
 * access to both. Each pipe has its own buffer, where text read past one line waits for the next
 * call. The exit status stays unset until Wait has reaped the child; Signal and the destructor
 * check it, so they do not signal a process id that may already belong to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the child the
// test's environment.
extern char** environ;

namespace n640::testing {
namespace {

void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The next line from `fd`, gathered in `buffer`, within `limit`.
std::optional<std::string> ReadLineFrom(int fd, std::string& buffer,
                                        std::chrono::milliseconds limit) {
    // Fixed once for the whole call, so output that trickles in without a line feed cannot extend
    // the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The buffer is searched before the pipe is read, because one read can bring several
        // lines: "a\nb\nc" gives "a", then "b" on the next call, and "c" stays until its line feed
        // comes.
        if (const auto end = buffer.find('\n'); end != std::string::npos) {
            std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        // The time left is checked before poll, which would take a negative timeout as waiting
        // without limit.
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // At the end of the output, an unfinished last line stays in the buffer and is not
        // returned.
        if (n <= 0) {
            return std::nullopt;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the child. The copies that dup2 makes as
    // its standard streams do not inherit the flag and stay open.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ThrowSystemError("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int error =
        ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write ends are closed next. If they stayed open, the pipes would never report
    // their end after the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
    if (error != 0) {
        // posix_spawn returns its error number instead of setting errno, from which
        // ThrowSystemError reads it.
        errno = error;
        ThrowSystemError("posix_spawn");
    }
}

ChildProcess::~ChildProcess() {
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
    return ReadLineFrom(out_, outBuffer_, limit);
}

std::optional<std::string> ChildProcess::ReadErrorLine(std::chrono::milliseconds limit) {
    return ReadLineFrom(err_, errBuffer_, limit);
}

void ChildProcess::Signal(int signal) {
    if (!status_) {
        ::kill(pid_, signal);
    }
}

int ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        int raw = 0;
        const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // Exit code 3 gives 3, and SIGKILL, signal 9, gives 137. That is also the usual result
            // after the limit: the loop kills the child and goes round until waitpid has reaped
            // it.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        } else if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return *status_;
}

std::string ChildProcess::Errors() {
    // Starts with what ReadErrorLine read but did not return. A moved-from string has no specified
    // content, hence the clear.
    std::string errors = std::move(errBuffer_);
    errBuffer_.clear();
    char buffer[4096];
    pollfd entry{err_, POLLIN, 0};
    // Normally ends when the pipe closes; the second's limit covers another process that holds the
    // pipe open silently.
    while (::poll(&entry, 1, 1000) > 0) {
        const ssize_t n = ::read(err_, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        errors.append(buffer, static_cast<std::size_t>(n));
    }
    return errors;
}

std::string BuiltProgram(const std::string& name) {
    const char* dir = std::getenv("N640_TEST_BINARY_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/bin/" + name;
}

}  // namespace n640::testing
