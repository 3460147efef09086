/*
 * Drives the emulator from outside over loopback, by HTTP, raw TCP and UDP, and prepares records
 * for it. The functions that send take the port as an argument, because a server made with
 * LoopbackOptions has no fixed one. A Prober keeps one socket for its lifetime, so answers to what
 * Send sends come back to the socket that Receive reads.
 */
#include "tests/sim/sim_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/ipv4_address.h"
#include "record/record_codec.h"
#include "sim/demo_record.h"

namespace n640::testing {

HomeServerOptions LoopbackOptions() {
    HomeServerOptions options;
    // Port 0 lets the system pick a free port, so tests can run side by side; the real numbers are
    // known only once the server has started.
    options.udpPort = 0;
    options.httpPort = 0;
    return options;
}

httplib::Result Post(std::uint16_t port, const std::string& operation, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(10));
    return client.Post("/" + operation, body, "application/octet-stream");
}

std::string RawExchange(std::uint16_t port, const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopbackAddress);
    address.sin_port = htons(port);
    // The test of fd comes first so that connect is not called without a socket, and only a
    // descriptor that was opened is closed.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("cannot connect");
    }
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    pollfd entry{fd, POLLIN, 0};
    // The 5000 ms start anew at each wait, so they bound the silence between two chunks. Running
    // out of time returns what has arrived so far.
    while (::poll(&entry, 1, 5000) > 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

Prober::Prober() {
    if (!socket_.Open(0, kLoopbackAddress)) {
        throw std::runtime_error("cannot open the prober's socket");
    }
}

void Prober::Send(std::uint16_t port, const Bytes& datagram) {
    socket_.SendTo(datagram.data(), datagram.size(), kLoopbackAddress, port);
}

std::optional<Prober::Datagram> Prober::Receive(std::chrono::milliseconds limit) {
    if (!socket_.WaitReadable(limit)) {
        return std::nullopt;
    }
    Datagram datagram;
    // The vector needs its full size before the call, which writes straight into it; afterwards it
    // is cut to the length received, for example from 2048 to 16.
    datagram.bytes.resize(2048);
    const long length = socket_.ReceiveFrom(datagram.bytes.data(), datagram.bytes.size(),
                                            &datagram.sender, &datagram.senderPort);
    if (length < 0) {
        return std::nullopt;
    }
    datagram.bytes.resize(static_cast<std::size_t>(length));
    return datagram;
}

bool Prober::HasWaiting() {
    return socket_.WaitReadable(std::chrono::milliseconds(0));
}

Bytes WizardProbe(std::uint8_t kind) {
    return {'R',  'E',  'P',  'L',  'Y',  0x01, 0x00, kind,
            0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}

void FixChecksum(Bytes& record) {
    // The old checksum must not count in the sum. The record needs at least seven bytes for this
    // index to exist.
    record[6] = 0;
    unsigned sum = 0;
    for (const std::uint8_t byte : record) {
        sum += byte;
    }
    // A sum of 300 leaves 44 and gives 212. A sum of 512 leaves 0, and the outer modulo turns 256
    // into 0.
    record[6] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
}

Bytes OtherValidRecord() {
    SettingsRecordData data = DemoSettingsData();
    data.ntpServer = "ntp.example.jp";
    data.web.webPassword = "changed";
    return EncodeSettingsRecord(data);
}

}  // namespace n640::testing
