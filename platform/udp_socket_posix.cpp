/*
 * Implements the UDP socket on the POSIX socket calls, with one descriptor kept in `handle_`,
 * where -1 means closed. Open comes first: it creates and binds the descriptor that the other
 * calls work on, and each of them checks for a closed socket before reaching the system. Failures
 * in the non-const calls leave their error number in `lastError_`, which a later success does not
 * clear.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/udp_socket.h"

namespace n640 {
namespace {

// Addresses and ports are in host order up to here and in network order after it: 0x7F000001 is
// stored as the bytes 7F 00 00 01, whatever the machine's byte order.
sockaddr_in ToSockaddr(std::uint32_t address, std::uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = htonl(address);
    result.sin_port = htons(port);
    return result;
}

}  // namespace

UdpSocket::~UdpSocket() {
    Close();
}

// The source is left at -1, so its destructor does not close the descriptor that now belongs to
// this object.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), lastError_(other.lastError_) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far must be closed before it is overwritten, or it would leak;
        // the self-assignment check keeps this from closing the one being moved.
        Close();
        handle_ = std::exchange(other.handle_, -1);
        lastError_ = other.lastError_;
    }
    return *this;
}

bool UdpSocket::Open(std::uint16_t localPort, std::uint32_t localAddress) {
    Close();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lastError_ = errno;
        return false;
    }
    const sockaddr_in local = ToSockaddr(localAddress, localPort);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Saved before close, which may set errno itself.
        lastError_ = errno;
        ::close(fd);
        return false;
    }
    // Stored only once bind has succeeded, so every failure leaves the object closed.
    handle_ = fd;
    return true;
}

void UdpSocket::Close() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

bool UdpSocket::SetBroadcast(bool enable) {
    const int value = enable ? 1 : 0;
    if (!IsOpen() || ::setsockopt(static_cast<int>(handle_), SOL_SOCKET, SO_BROADCAST, &value,
                                  sizeof value) != 0) {
        // errno means something only if setsockopt ran; on a closed socket the condition stops
        // before it, so EBADF is set by hand.
        lastError_ = IsOpen() ? errno : EBADF;
        return false;
    }
    return true;
}

bool UdpSocket::BindToInterface(const std::string& name) {
    if (!IsOpen() ||
        ::setsockopt(static_cast<int>(handle_), SOL_SOCKET, SO_BINDTODEVICE, name.c_str(),
                     static_cast<socklen_t>(name.size())) != 0) {
        lastError_ = IsOpen() ? errno : EBADF;
        return false;
    }
    return true;
}

std::uint16_t UdpSocket::LocalPort() const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (!IsOpen() || ::getsockname(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&local),
                                   &length) != 0) {
        // Being const, this records no error number.
        return 0;
    }
    return ntohs(local.sin_port);
}

long UdpSocket::SendTo(const void* data, std::size_t size, std::uint32_t address,
                       std::uint16_t port) {
    if (!IsOpen()) {
        lastError_ = EBADF;
        return -1;
    }
    const sockaddr_in remote = ToSockaddr(address, port);
    const ssize_t sent = ::sendto(static_cast<int>(handle_), data, size, MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
    if (sent < 0) {
        lastError_ = errno;
        return -1;
    }
    return static_cast<long>(sent);
}

long UdpSocket::ReceiveFrom(void* buffer, std::size_t capacity, std::uint32_t* address,
                            std::uint16_t* port) {
    if (!IsOpen()) {
        lastError_ = EBADF;
        return -1;
    }
    sockaddr_in remote{};
    socklen_t length = sizeof remote;
    // MSG_TRUNC makes the call report the datagram's real length when it was cut.
    const ssize_t received =
        ::recvfrom(static_cast<int>(handle_), buffer, capacity, MSG_DONTWAIT | MSG_TRUNC,
                   reinterpret_cast<sockaddr*>(&remote), &length);
    if (received < 0) {
        lastError_ = errno;
        return -1;
    }
    if (address != nullptr) {
        *address = ntohl(remote.sin_addr.s_addr);
    }
    if (port != nullptr) {
        *port = ntohs(remote.sin_port);
    }
    // 0 is a success here: a datagram with an empty payload.
    return static_cast<long>(received);
}

bool UdpSocket::WaitReadable(std::chrono::milliseconds timeout) const {
    if (!IsOpen()) {
        return false;
    }
    pollfd entry{static_cast<int>(handle_), POLLIN, 0};
    // A negative timeout makes poll wait without limit. A signal that interrupts the wait gives
    // -1, which reads as false just like a timeout.
    const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    return ready > 0 && (entry.revents & POLLIN) != 0;
}

}  // namespace n640
