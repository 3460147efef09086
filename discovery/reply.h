#pragma once
// CReply: the discovery socket. A worker thread broadcasts the 16-byte probe on each local
// IPv4 network in turn and keeps the sender of the first answer that passes the check
// (reply_protocol.h). The search dialog starts it, polls GetResult on its timer and stops it.
//
// Timing of a search (clock injectable):
// - one pass per interface in table order, or one pass to 255.255.255.255 with no interface;
// - a pass makes at most 20 cycles and ends at the first cycle that begins 6 or more whole
//   seconds (of the clock, counted in whole seconds) after the pass began, so normally after
//   5 to 6 seconds, 10 to 12 cycles;
// - a cycle sends the probe to the pass's broadcast address; when the send fails it sleeps
//   100 ms, otherwise it makes 5 non-blocking receive attempts with a 100 ms sleep after each
//   one that brings no acceptable answer; an attempt takes every datagram waiting (up to 64),
//   so that a flood of datagrams from others cannot bury the home server's answer;
// - the stop request is looked at before each cycle and each receive attempt, so a stop
//   takes effect within about 100 ms.
// Datagrams of other lengths, rejected answers, answers from 0.0.0.0 and answers from senders
// the options do not accept are skipped; the search goes on until its time runs out.
//
// Threads: construction, StartSearch, StopSearch and destruction belong to one thread (the
// user-interface thread); GetResult and IsRunning may be called from any thread. Shared
// state is atomic; the found address is published (release) after the answer kind and
// value, so a reader that sees a non-zero address also sees the kind and value of that
// answer.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "discovery/ip_pair.h"
#include "discovery/reply_protocol.h"
#include "platform/clock.h"
#include "platform/ipv4_address.h"
#include "platform/udp_socket.h"

// What GetResult returns: the found address (0 = none yet), and the kind (0x80 until an
// answer is accepted) and value (0 until then) of the accepted answer.
struct ReplyResult {
    std::uint32_t address = 0;
    std::uint32_t kind = 0x80;
    std::uint16_t value = 0;
};

// Where a search sends and listens, and the clock it paces itself by. The defaults are the
// program's; tests and the demo give free ports, loopback destinations and a manual clock.
struct ReplyOptions {
    std::uint16_t localPort = kReplyLocalPort;    // bound on all local addresses; 0 = any
    std::uint16_t remotePort = kReplyRemotePort;  // the home server's port
    // Destination of the single pass made when the interface table is empty.
    std::uint32_t noInterfaceDestination = n640::kLimitedBroadcast;
    n640::Clock* clock = &n640::SystemClock();  // not owned; must outlive the object
    // The senders whose answers may be taken (for example only the address the user typed);
    // an answer from any other sender is skipped and the search goes on. Empty: any sender.
    // Called on the worker thread.
    std::function<bool(std::uint32_t sender)> acceptSender;
};

class CReply {
public:
    // Opens the socket on options.localPort with broadcasting allowed. A socket that cannot
    // be opened is not reported: every send then fails and searches find nothing.
    CReply();
    explicit CReply(const ReplyOptions& options);
    // Stops a running search and waits for the worker to end.
    ~CReply();
    CReply(const CReply&) = delete;
    CReply& operator=(const CReply&) = delete;

    // Starts the worker unless a search is running (then nothing happens). `flags` are the
    // filter flags (reply_protocol.h), `limit` the value the value test compares with,
    // `count` and `table` the interfaces to search (address, mask pairs). The table is
    // copied; count 0 or less, or a null table, searches the no-interface destination once.
    void StartSearch(std::uint32_t flags, std::uint16_t limit, std::int32_t count,
                     const IpPair* table);

    // Asks the worker to stop and waits until it has ended (about 100 ms at most). Returns
    // at once when no worker runs. The result stays readable afterwards.
    void StopSearch();

    // The current result, without waiting. The address is reset only by construction: it
    // stays readable after the worker has ended, and only a later search's accepted answer
    // replaces it.
    ReplyResult GetResult() const;

    // True from StartSearch until the worker has ended.
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }

    // The local port the socket is bound to (0 when it could not be opened).
    std::uint16_t LocalPort() const { return localPort_; }

private:
    void Worker();
    // Runs one pass; false when the search is over (answer found or stop requested).
    bool RunPass(std::uint32_t destination);
    // One cycle's receive attempts; false when the search is over.
    bool ReceiveAttempts();
    bool TakeAnswer();
    std::int64_t WholeSeconds() const;

    ReplyOptions options_;
    n640::UdpSocket socket_;
    std::uint16_t localPort_ = 0;
    ReplyDatagram probe_{};
    std::uint32_t flags_ = 0;
    std::uint16_t limit_ = 0;
    std::vector<IpPair> table_;
    std::thread worker_;

    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequest_{false};
    std::atomic<std::uint32_t> foundAddress_{0};
    std::atomic<std::uint32_t> answerKind_{0x80};
    std::atomic<std::uint16_t> answerValue_{0};
};
