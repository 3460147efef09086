#pragma once
// Helpers for the emulator's tests: HTTP posts as the wizard makes them, a UDP prober on
// loopback, and records valid or broken in known ways.

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/udp_socket.h"
#include "sim/home_server_options.h"

namespace n640::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::string AsString(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}
inline Bytes AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Options for a server on free loopback ports, units 3,2,1,0, factory record.
HomeServerOptions LoopbackOptions();

// POST /<operation> with "Content-Type: application/octet-stream" and `body`.
httplib::Result Post(std::uint16_t port, const std::string& operation,
                     const std::string& body = {});

// Sends raw bytes over TCP and returns what comes back until the server closes the
// connection (at most a few seconds): for requests no HTTP client would send.
std::string RawExchange(std::uint16_t port, const std::string& bytes);

// A UDP socket on 127.0.0.1 that sends probes and waits for answers.
class Prober {
public:
    Prober();
    void Send(std::uint16_t port, const Bytes& datagram);
    struct Datagram {
        Bytes bytes;
        std::uint32_t sender = 0;
        std::uint16_t senderPort = 0;
    };
    // The next datagram, or nullopt when none arrives within `limit`.
    std::optional<Datagram> Receive(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // True when a datagram is waiting right now.
    bool HasWaiting();

private:
    UdpSocket socket_;
};

// The probe the wizard sends: "REPLY", 01 00, kind, 01 00, six FF.
Bytes WizardProbe(std::uint8_t kind = 1);

// Sets the checksum byte so that the record's bytes sum to 0 modulo 256.
void FixChecksum(Bytes& record);

// A valid record that differs from the factory and the demo records.
Bytes OtherValidRecord();

}  // namespace n640::testing
