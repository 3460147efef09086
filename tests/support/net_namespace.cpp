/*
 * Builds private networks with the ip tool and runs code or whole programs inside them. A command
 * succeeds only if its process exits with 0, and NamespacePair chains such commands, keeping a
 * name just for a namespace it managed to create. Those names become paths under /run/netns, which
 * RunInNamespace and NamespaceProcess open and enter with setns. As setns moves the calling thread
 * alone, code of the test gets a thread of its own, while a program is moved in the forked child
 * before exec.
 */
#include "tests/support/net_namespace.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace n640::testing {
namespace {

// The result points into the strings of `argv`, which must therefore outlive it unchanged. execvp
// finds the end of the list by the closing null, so two arguments give three entries.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string NamespacePath(const std::string& name) {
    return "/run/netns/" + name;
}

// In a forked child: join the namespace (when given), wire the output, run the program.
[[noreturn]] void ExecChild(const std::string& nsPath, int outputFd, char* const* argv) {
    if (!nsPath.empty()) {
        const int ns = ::open(nsPath.c_str(), O_RDONLY | O_CLOEXEC);
        // 126 means the namespace could not be entered, 127 below that the program could not be
        // started. _exit keeps the child from running exit handlers and flushing stdio buffers
        // copied from the parent.
        if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0) {
            ::_exit(126);
        }
    }
    // dup2 clears close-on-exec on the copy, so the pipe's writing end lives on as standard output
    // although pipe2 opened it with O_CLOEXEC.
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(outputFd >= 0 ? outputFd : devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::execvp(argv[0], argv);
    ::_exit(127);
}

}  // namespace

bool RunQuiet(const std::vector<std::string>& argv) {
    // Built before the fork: in a program with several threads, the child could find the
    // allocator's lock held by a thread that it does not have.
    const std::vector<char*> pointers = ArgvPointers(argv);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        ExecChild({}, -1, pointers.data());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        return false;
    }
    // A program ended by a signal has no exit code, so WIFEXITED is asked first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

NamespacePair::NamespacePair() {
    static std::atomic<int> serial{0};
    // The process id keeps parallel test programs apart, the serial the pairs within one: the
    // first pair of process 4711 gets n640-test-4711-0-s and n640-test-4711-0-h.
    const std::string base =
        "n640-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    searcher_ = base + "-s";
    home_ = base + "-h";
    if (::geteuid() != 0 || !RunQuiet({"ip", "netns", "add", searcher_})) {
        searcher_.clear();
        home_.clear();
        return;
    }
    // searcher_ stays set here, so the destructor still deletes the first namespace.
    if (!RunQuiet({"ip", "netns", "add", home_})) {
        home_.clear();
        return;
    }
    // The chain stops at the first failure and leaves ok_ false. The link comes first because the
    // later commands name its ends; veth1 is created directly in the home namespace.
    ok_ = RunQuiet({"ip", "-n", searcher_, "link", "add", "veth0", "type", "veth", "peer", "name",
                    "veth1", "netns", home_}) &&
          RunQuiet({"ip", "-n", searcher_, "addr", "add", "10.231.0.1/24", "dev", "veth0"}) &&
          RunQuiet({"ip", "-n", home_, "addr", "add", "10.231.0.2/24", "dev", "veth1"}) &&
          RunQuiet({"ip", "-n", searcher_, "link", "set", "lo", "up"}) &&
          RunQuiet({"ip", "-n", home_, "link", "set", "lo", "up"}) &&
          RunQuiet({"ip", "-n", searcher_, "link", "set", "veth0", "up"}) &&
          RunQuiet({"ip", "-n", home_, "link", "set", "veth1", "up"});
}

NamespacePair::~NamespacePair() {
    // Deleting a namespace removes its end of the veth pair, and with it the other end.
    for (const std::string* name : {&searcher_, &home_}) {
        if (!name->empty()) {
            RunQuiet({"ip", "netns", "del", *name});
        }
    }
}

bool RunInNamespace(const std::string& name, const std::function<void()>& body) {
    bool joined = false;
    std::thread thread([&] {
        const int ns = ::open(NamespacePath(name).c_str(), O_RDONLY | O_CLOEXEC);
        joined = ns >= 0 && ::setns(ns, CLONE_NEWNET) == 0;
        // The thread stays in the namespace without the descriptor.
        if (ns >= 0) {
            ::close(ns);
        }
        if (joined) {
            body();
        }
    });
    thread.join();
    return joined;
}

// Started() tells only that the fork worked. When the child cannot join the namespace or start the
// program, it exits and WaitForLine sees the output end.
NamespaceProcess::NamespaceProcess(const std::string& name, const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    const std::vector<char*> pointers = ArgvPointers(argv);
    const std::string nsPath = NamespacePath(name);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ExecChild(nsPath, fds[1], pointers.data());
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return;
    }
    pid_ = pid;
    output_ = fds[0];
}

NamespaceProcess::~NamespaceProcess() {
    // The check matters: kill with -1 would signal every process the user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (output_ >= 0) {
        ::close(output_);
    }
}

// Lines before the match are dropped and text after it stays in pending_, so calls must follow the
// order of the output. With "a\nready\nb" pending, the prefix "ready" drops "a", returns true and
// keeps "b".
bool NamespaceProcess::WaitForLine(const std::string& prefix, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output_ >= 0) {
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line.starts_with(prefix)) {
                return true;
            }
        }
        // Worked out anew on each round, so output arriving in small pieces cannot stretch the
        // limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{output_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[512];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    return false;
}

}  // namespace n640::testing
