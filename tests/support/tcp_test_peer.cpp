/*
 * Plays a server on plain sockets with one serving thread. That thread accepts a connection, reads
 * the request, notes its path, asks the behaviour for an answer and carries it out before it
 * accepts the next. The socket listens before the thread starts, so clients can connect as soon as
 * the constructor returns. The listener and the kept connections belong to the serving thread
 * until the destructor has joined it; the mutex guards only the list of paths.
 */
#include "tests/support/tcp_test_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace n640::testing {
namespace {

// The longest single wait for input before the loops look at their stop flag or deadline again.
constexpr int kPollMs = 20;
constexpr auto kRequestLimit = std::chrono::seconds(5);
// Checked before each read, so the data can pass it by up to 4095 bytes.
constexpr std::size_t kRequestBytesLimit = 1 << 20;

// Reads until the head and the body its Content-Length announces are in, the peer closes, or
// the time limit passes. Returns the head and body as read.
std::string ReadRequest(int connection) {
    std::string data;
    const auto deadline = std::chrono::steady_clock::now() + kRequestLimit;
    // As the largest possible size, npos keeps the loop reading until the head is complete and the
    // real total is known.
    std::size_t needed = std::string::npos;
    while (data.size() < needed && data.size() < kRequestBytesLimit &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd entry{connection, POLLIN, 0};
        if (::poll(&entry, 1, kPollMs) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
        // Searched in all the data so far, because the blank line may be split between two reads.
        const std::size_t headEnd = data.find("\r\n\r\n");
        if (needed == std::string::npos && headEnd != std::string::npos) {
            std::size_t length = 0;
            const std::size_t field = data.find("Content-Length:");
            if (field != std::string::npos && field < headEnd) {
                // 15 is the length of "Content-Length:", and strtoul skips the space after it.
                // With the head's end at 60 and a length of 5, 69 bytes are needed. Without the
                // field the body counts as empty.
                length = std::strtoul(data.c_str() + field + 15, nullptr, 10);
            }
            needed = headEnd + 4 + length;
        }
    }
    return data;
}

// "/read" from "POST /read HTTP/1.1".
std::string PathOf(const std::string& request) {
    const std::size_t first = request.find(' ');
    const std::size_t second = request.find(' ', first + 1);
    // With no space at all, first + 1 wraps to 0 and the second search fails as well.
    if (first == std::string::npos || second == std::string::npos) {
        return {};
    }
    return request.substr(first + 1, second - first - 1);
}

// Returns what was read, which is shorter than announced if the client closed early or the time
// ran out.
std::string BodyOf(const std::string& request) {
    const std::size_t headEnd = request.find("\r\n\r\n");
    return headEnd == std::string::npos ? std::string() : request.substr(headEnd + 4);
}

void SendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only a part, hence the loop. MSG_NOSIGNAL turns a vanished client into an
        // error; SIGPIPE would end the test program.
        const ssize_t n =
            ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

TcpPeerAnswer TcpPeerAnswer::Status(int status) {
    TcpPeerAnswer answer;
    answer.bytes = "HTTP/1.1 " + std::to_string(status) +
                   " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    return answer;
}

TcpPeerAnswer TcpPeerAnswer::ResetConnection() {
    TcpPeerAnswer answer;
    answer.kind = Kind::Reset;
    return answer;
}

TcpTestPeer::TcpTestPeer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in `address` is 0, so the system picks a free one and getsockname reports it.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("TcpTestPeer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

TcpTestPeer::~TcpTestPeer() {
    stop_ = true;
    // Must come before the closing below, as the serving thread uses listener_ and kept_ without a
    // lock.
    thread_.join();
    for (const int connection : kept_) {
        ::close(connection);
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

std::vector<std::string> TcpTestPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TcpTestPeer::Serve() {
    while (!stop_ && listener_ >= 0) {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, kPollMs) <= 0) {
            continue;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            Answer(connection);
        }
    }
}

void TcpTestPeer::Answer(int connection) {
    const std::string request = ReadRequest(connection);
    const std::string path = PathOf(request);
    {
        // Noted before the answer, so a client that has its answer finds its path in Requests().
        // The lock is released before the behaviour runs, which may thus call Requests() itself.
        std::lock_guard lock(mutex_);
        requests_.push_back(path);
    }
    const TcpPeerAnswer answer = behaviour_(path, BodyOf(request));
    if (answer.stopListening) {
        // Before the answer goes out: a client that connects again once it has its answer
        // must find nobody listening, not a backlog that is reset later.
        ::close(listener_);
        // Also ends the loop in Serve and keeps the destructor from closing the descriptor again.
        listener_ = -1;
    }
    switch (answer.kind) {
        case TcpPeerAnswer::Kind::Bytes:
            SendAll(connection, answer.bytes);
            ::close(connection);
            break;
        case TcpPeerAnswer::Kind::Reset: {
            const linger abort{1, 0};  // a close with a reset, not a farewell
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            ::close(connection);
            break;
        }
        case TcpPeerAnswer::Kind::Silence:
            SendAll(connection, answer.bytes);
            // Left open for the destructor, while Serve goes on with other clients.
            kept_.push_back(connection);
            break;
    }
}

}  // namespace n640::testing
