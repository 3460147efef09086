/*
 * Plays the home server on a thread of its own: it waits for datagrams, notes where each came from
 * and was sent to, answers the first one from a test address and stores them all for the test to
 * inspect. The constructor sets the socket up completely before the thread starts, and the
 * destructor stops the thread before closing the socket. The list of probes is shared between the
 * threads and guarded by a mutex.
 */
#include "tests/discovery/udp_test_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace n640::testing {
namespace {

// Reads errno, so it has to be called directly after the call that failed.
[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

bool IsTestAddress(std::uint32_t address) {
    return (address >> 24) == 127 || (address & 0xFFFFFF00) == kNamespaceSubnet;
}

UdpTestPeer::UdpTestPeer(std::vector<Bytes> answers, std::uint32_t address, std::uint16_t port)
    : answers_(std::move(answers)) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        ThrowErrno("socket");
    }
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    local.sin_port = htons(port);
    socklen_t length = sizeof local;
    if (::setsockopt(fd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        // Saved first because close may change errno. The socket is closed here because the
        // destructor does not run when a constructor throws.
        const int error = errno;
        ::close(fd_);
        throw std::system_error(error, std::generic_category(), "peer socket");
    }
    // getsockname has overwritten local, so for a requested port 0 this is the port the system
    // chose.
    port_ = ntohs(local.sin_port);
    thread_ = std::thread(&UdpTestPeer::Serve, this);
}

UdpTestPeer::~UdpTestPeer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
}

std::size_t UdpTestPeer::ProbeCount() const {
    std::lock_guard lock(mutex_);
    return probes_.size();
}

std::vector<ReceivedProbe> UdpTestPeer::Probes() const {
    std::lock_guard lock(mutex_);
    return probes_;
}

void UdpTestPeer::Serve() {
    while (!stop_) {
        pollfd entry{fd_, POLLIN, 0};
        // The 10 ms limit lets the loop notice stop_ when no datagram comes.
        if (::poll(&entry, 1, 10) <= 0) {
            continue;
        }
        ReceivedProbe probe;
        // More room than the 16 bytes of a probe, so a longer datagram is not cut to a valid
        // length.
        probe.bytes.resize(64);
        sockaddr_in sender{};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        iovec data{probe.bytes.data(), probe.bytes.size()};
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // Does not block even if the datagram poll reported is gone, since a blocked thread would
        // hold up the destructor's join.
        const ssize_t received = ::recvmsg(fd_, &message, MSG_DONTWAIT);
        if (received < 0) {
            continue;
        }
        probe.bytes.resize(static_cast<std::size_t>(received));
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
                const auto* info = reinterpret_cast<const in_pktinfo*>(CMSG_DATA(header));
                probe.destination = ntohl(info->ipi_addr.s_addr);
            }
        }
        probe.source = ntohl(sender.sin_addr.s_addr);
        probe.sourcePort = ntohs(sender.sin_port);
        Answer(probe);
        std::lock_guard lock(mutex_);
        probes_.push_back(std::move(probe));
    }
}

void UdpTestPeer::Answer(const ReceivedProbe& probe) {
    // A sender outside the test addresses leaves answered_ false, so the script is kept for the
    // first probe from a test address.
    if (answered_ || !IsTestAddress(probe.source)) {
        return;
    }
    answered_ = true;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(probe.source);
    to.sin_port = htons(probe.sourcePort);
    for (const Bytes& answer : answers_) {
        ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
}

Bytes MakeAnswer(std::uint16_t level, std::uint8_t kind, std::uint16_t value) {
    // High byte first: level 256 becomes 0x01 0x00 and value 300 becomes 0x01 0x2C.
    return {'R',
            'E',
            'P',
            'L',
            'Y',
            static_cast<std::uint8_t>(level >> 8),
            static_cast<std::uint8_t>(level & 0xFF),
            kind,
            static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value & 0xFF),
            0,
            0,
            0,
            0,
            0,
            0};
}

}  // namespace n640::testing
