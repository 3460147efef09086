#pragma once
// An emulated KRM-N640 home server on a local address: it answers discovery probes over UDP
// and the six HTTP operations (read, uri_read, setting, krmnet_update, krmnet_read,
// release_rf), keeps a settings record (in memory or in a state file) and the child units
// given in its options. Used by the n640-homeserver program, by tests and by the wizard's
// demo mode, all in-process through this class.
//
//   HomeServerOptions options;
//   options.udpPort = 0;                       // any free port
//   options.httpPort = 0;
//   options.initialRecord = BuildDemoRecord(); // sim/demo_record.h
//   HomeServerEmulator server(options);
//   HomeServerPorts ports = server.Start();    // the real ports
//   ...
//   server.Stop();                             // or let the destructor do it
//
// Behaviour, per request:
// - UDP: a 16-byte datagram beginning "REPLY" with kind 0 or 1 in byte 7 is answered with
//   the 16-byte discovery answer (kind 0x80), sent to the datagram's source address and
//   port from the bound address. Everything else is ignored. Bound to an address of a LAN
//   interface (not loopback, not 0.0.0.0), the emulator also hears the probes broadcast to
//   that interface's network, as the appliance does: sent to its directed broadcast address
//   (for 192.168.1.10/24, 192.168.1.255) or to 255.255.255.255, arriving on that interface;
//   the limited broadcast only where the system lets a socket keep to one interface.
// - HTTP, POST /<operation>; any other path or method gives 404, a body over 17589 bytes
//   (stated or chunked) 413; a POST without Content-Length or chunked encoding has an empty
//   body:
//   read          200, the stored record;
//   uri_read      200, the access text;
//   setting       200 and the body becomes the stored record when it is a valid settings
//                 record exactly as long as the length it states; otherwise 400 and the
//                 old record stays; 500 when the state file cannot be written (the old
//                 record stays, in memory and on disk);
//   krmnet_update 200, starts a new collection (see HomeServerOptions::readyAfter);
//   krmnet_read   200, the 133-byte terminal data (status byte 4 when ready, else 3);
//   release_rf    200 and the entry is cleared for a two-byte body naming an RF sensor
//                 unit 1..4 and entry 1..5; 400 for every other body.
//   A delay set for an operation holds its answer back (Stop() cuts it short: 503); a
//   status set for an operation replaces its answer (empty body, operation not done).
//   Faults of the options: broken `read` answers (ReadFault), silence after a stored
//   `setting`, junk datagrams before each discovery answer.
//
// Threads: Start(), Stop() and the destructor from one owner thread. Record(), Units(),
// TerminalAnswer(), ReplaceRecord() and RequestLog() may be called from any thread while
// the server runs. Requests are served on the emulator's own threads: UDP on one thread that
// polls its sockets every 50 ms, HTTP on the HTTP server's pool.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "sim/home_server_options.h"
#include "sim/record_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace n640 {

struct HomeServerPorts {
    std::uint16_t udp = 0;
    std::uint16_t http = 0;
};

// Start() failed: bad bind address, a port in use, an unreadable or invalid state file.
class HomeServerStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HomeServerEmulator {
public:
    explicit HomeServerEmulator(HomeServerOptions options);
    ~HomeServerEmulator();  // Stop()
    HomeServerEmulator(const HomeServerEmulator&) = delete;
    HomeServerEmulator& operator=(const HomeServerEmulator&) = delete;

    // Loads or creates the record, binds both sockets and starts serving. Returns the bound
    // ports (the ones the system chose for port 0). Throws HomeServerStartError with a
    // one-line reason, leaving nothing bound. Only one Start() per object; a second call
    // throws std::logic_error.
    HomeServerPorts Start();

    // Stops serving: cuts pending delays short, closes both sockets, waits for the serving
    // threads (up to about a second for an idle kept-alive connection, two for a client
    // that stalled in the middle of a request). Idempotent.
    void Stop();

    bool IsRunning() const { return running_.load(); }
    HomeServerPorts Ports() const { return ports_; }

    // The stored settings record (empty before Start()).
    std::vector<std::uint8_t> Record() const;
    // Stores `record` as a posted `setting` would. False (nothing changed) when it is not a
    // valid record or cannot be written to the state file; `error` then tells why.
    bool ReplaceRecord(std::span<const std::uint8_t> record, std::string& error);

    // The child units as they are now (after releases).
    ChildUnits Units() const;
    // The terminal data krmnet_read would answer now.
    TerminalData TerminalAnswer() const;

    // Number of answers being held back by a delay right now.
    int HeldAnswers() const { return heldAnswers_.load(); }

    // The body of the latest `setting` request, whether it was stored or not; empty before
    // the first.
    std::vector<std::uint8_t> LastPostedRecord() const;

    // The most recent handled requests (up to 1000), in the order they arrived. A request is
    // logged once its answer has gone out, so a client that has its answer may find its
    // request not yet logged, never one logged after a later request of its own.
    std::vector<HomeServerRequest> RequestLog() const;

private:
    void OpenStore();
    void BindDiscovery(std::uint32_t address);
    void ListenForBroadcasts(std::uint32_t address);
    void BindHttp();
    void StartServing();
    void ServeDiscovery();
    void HandleDatagram(UdpSocket& from);
    void RegisterOperations();
    void HandleOperation(HomeServerOperation operation, const std::string& body,
                         httplib::Response& response);
    void CarryOut(HomeServerOperation operation, const std::string& body,
                  httplib::Response& response);
    void StoreRecord(const std::string& body, httplib::Response& response);
    void AnswerRead(httplib::Response& response);
    void SendDiscoveryNoise(std::uint32_t peer, std::uint16_t port);
    bool IsSilentNow() const;
    void ReleaseRfDevice(const std::string& body, httplib::Response& response);
    bool WaitOrStop(std::chrono::milliseconds delay);
    bool IsTerminalDataReady() const;
    // `arrival` is the request's place in the order of arrival (NextArrival()).
    void AddToLog(HomeServerRequest request, std::uint64_t arrival);
    std::uint64_t NextArrival() { return nextArrival_++; }

    HomeServerOptions options_;
    Clock& clock_;
    std::unique_ptr<RecordStore> store_;
    UdpSocket udp_;
    // Bound to the broadcast addresses of the network of a LAN address (see BindDiscovery);
    // probes arrive here, answers go out through udp_.
    std::vector<UdpSocket> broadcastUdp_;
    std::unique_ptr<httplib::Server> http_;
    std::thread udpThread_;
    std::thread httpThread_;
    HomeServerPorts ports_;
    bool started_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> listenEnded_{false};
    std::atomic<int> heldAnswers_{0};

    // Stop request, seen by the serving loops and by delayed answers.
    mutable std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;

    mutable std::mutex postedMutex_;
    std::vector<std::uint8_t> lastPosted_;
    std::atomic<bool> settingStored_{false};

    mutable std::mutex unitsMutex_;
    ChildUnits units_{};
    std::optional<Clock::TimePoint> lastUpdate_;

    std::mutex callbackMutex_;
    mutable std::mutex logMutex_;
    std::deque<std::pair<std::uint64_t, HomeServerRequest>> log_;  // by arrival
    std::atomic<std::uint64_t> nextArrival_{1};
};

}  // namespace n640
