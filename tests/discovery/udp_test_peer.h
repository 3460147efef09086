#pragma once
// A stand-in home server for discovery tests, written on plain POSIX sockets (not on the
// socket class under test). It listens on a free UDP port of 0.0.0.0, records every probe
// with the address it was sent to, and answers the first probe with a scripted list of
// datagrams, sent once and in order to the probe's sender (only when that sender is a test
// address, see IsTestAddress).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace n640::testing {

using Bytes = std::vector<std::uint8_t>;

struct ReceivedProbe {
    Bytes bytes;
    std::uint32_t destination = 0;  // the address the probe was sent to (host order)
    std::uint32_t source = 0;       // sender address (host order)
    std::uint16_t sourcePort = 0;
};

class UdpTestPeer {
public:
    // Binds `address`:`port` (port 0: a free port) and starts listening. Throws
    // std::system_error when the socket cannot be set up.
    explicit UdpTestPeer(std::vector<Bytes> answers = {}, std::uint32_t address = 0,
                         std::uint16_t port = 0);
    ~UdpTestPeer();
    UdpTestPeer(const UdpTestPeer&) = delete;
    UdpTestPeer& operator=(const UdpTestPeer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::size_t ProbeCount() const;
    std::vector<ReceivedProbe> Probes() const;

private:
    void Serve();
    void Answer(const ReceivedProbe& probe);

    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::vector<Bytes> answers_;
    bool answered_ = false;  // only the serving thread touches it
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedProbe> probes_;
    std::thread thread_;
};

// The subnet the namespace test gives its two hosts (10.231.0.0/24).
inline constexpr std::uint32_t kNamespaceSubnet = 0x0AE70000;

// Addresses a test may send to: loopback (127.0.0.0/8) and the namespace test subnet. The
// peer never answers anyone else.
bool IsTestAddress(std::uint32_t address);

// A 16-byte discovery answer: "REPLY", level, kind, value (both big-endian), six zeros.
Bytes MakeAnswer(std::uint16_t level, std::uint8_t kind, std::uint16_t value);

}  // namespace n640::testing
