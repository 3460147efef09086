#pragma once
// Two network namespaces joined by a veth pair, for tests that need a real LAN of their own:
// the "searcher" host 10.231.0.1/24 and the "home" host 10.231.0.2/24, each with its
// loopback up. Needs root and the ip tool; Ok() tells whether the setup worked. The
// namespaces and their links are deleted with the object.

#include <functional>
#include <string>
#include <vector>

namespace n640::testing {

class NamespacePair {
public:
    NamespacePair();
    ~NamespacePair();
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Searcher() const { return searcher_; }
    const std::string& Home() const { return home_; }

private:
    std::string searcher_;
    std::string home_;
    bool ok_ = false;
};

// Runs `argv` without a shell, output discarded; returns true when it exits with 0.
bool RunQuiet(const std::vector<std::string>& argv);

// Runs `body` on a new thread that has joined namespace `name` (sockets it opens, and
// threads it starts, live there). Returns false, without running `body`, when the
// namespace cannot be joined.
bool RunInNamespace(const std::string& name, const std::function<void()>& body);

// A program started inside a namespace, with its standard output readable line by line;
// ended with SIGTERM (and waited for) when the object goes.
class NamespaceProcess {
public:
    NamespaceProcess(const std::string& name, const std::vector<std::string>& argv);
    ~NamespaceProcess();
    NamespaceProcess(const NamespaceProcess&) = delete;
    NamespaceProcess& operator=(const NamespaceProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads output lines until one starts with `prefix` (true) or the output ends or
    // `timeoutMs` passes (false).
    bool WaitForLine(const std::string& prefix, int timeoutMs);

private:
    int pid_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace n640::testing
