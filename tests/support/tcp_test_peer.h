#pragma once
// A hostile or broken home server at the level of TCP, for answers that no HTTP server library
// gives: a reset instead of an answer, a connection closed without a word, bytes of any kind.
// It listens on 127.0.0.1 (a free port), takes one connection at a time, reads the request's
// head and body (Content-Length), and lets the test decide what to do with it by the request's
// path ("/read", "/setting", ...).
//
// Threads: the peer serves on a thread of its own; the behaviour runs there. Requests() may be
// read from any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace n640::testing {

struct TcpPeerAnswer {
    enum class Kind {
        Bytes,    // send `bytes`, then close
        Reset,    // close at once with a reset (no answer at all)
        Silence,  // send `bytes` (often none), then nothing more: read nothing, keep the
                  // connection until the peer ends (an answer that never ends)
    };
    Kind kind = Kind::Bytes;
    std::string bytes;
    // After this answer the peer stops listening: later connections are refused.
    bool stopListening = false;

    // "HTTP/1.1 <status> X" with an empty body (Content-Length: 0).
    static TcpPeerAnswer Status(int status);
    static TcpPeerAnswer ResetConnection();
};

class TcpTestPeer {
public:
    // `behaviour` gets the request's path and body and says what to answer.
    using Behaviour =
        std::function<TcpPeerAnswer(const std::string& path, const std::string& body)>;

    explicit TcpTestPeer(Behaviour behaviour);
    ~TcpTestPeer();  // stops serving and closes every connection it keeps
    TcpTestPeer(const TcpTestPeer&) = delete;
    TcpTestPeer& operator=(const TcpTestPeer&) = delete;

    std::uint16_t Port() const { return port_; }
    // The paths of the requests read so far, in order.
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Answer(int connection);

    Behaviour behaviour_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> kept_;  // connections held in silence (serving thread only)
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace n640::testing
