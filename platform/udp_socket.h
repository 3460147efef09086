#pragma once
// One IPv4 UDP socket: bind to a local port, allow broadcasting, send a datagram to an
// address and port, receive one datagram without blocking together with its sender.
//
// Addresses are 32-bit values in host order with the first octet in the most significant
// byte (127.0.0.1 is 0x7F000001); ports are plain numbers. Nothing here throws: failures
// are return values, and LastError() keeps the system's error number of the last failure.
//
// Threads: one object may be used by one thread at a time (the discovery worker owns it
// while a search runs). Opening and closing must not overlap a send or receive.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ipv4_address.h"

namespace n640 {

class UdpSocket {
public:
    UdpSocket() = default;  // not open
    ~UdpSocket();           // closes the socket
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Creates the socket and binds it to `localAddress`:`localPort` (port 0: the system
    // picks a free port; see LocalPort()). Closes a socket that was open before. Returns
    // false, leaving the object closed, when creating or binding fails.
    bool Open(std::uint16_t localPort, std::uint32_t localAddress = kAnyAddress);
    bool IsOpen() const { return handle_ >= 0; }
    void Close();

    // Allows (or forbids) sending to broadcast addresses (SO_BROADCAST). False when the
    // socket is not open or the option is refused.
    bool SetBroadcast(bool enable);

    // Takes only datagrams that arrive on the interface named `name` (Linux SO_BINDTODEVICE).
    // False when the socket is not open or the system refuses (it may need privileges).
    bool BindToInterface(const std::string& name);

    // The bound local port, 0 when not open.
    std::uint16_t LocalPort() const;

    // Sends `size` bytes as one datagram. Returns the number of bytes sent (the whole
    // datagram or nothing), or -1 on failure (not open, unreachable network, broadcast
    // not allowed, ...). Never blocks for long: the socket is non-blocking.
    long SendTo(const void* data, std::size_t size, std::uint32_t address, std::uint16_t port);

    // Takes one waiting datagram without blocking. Copies at most `capacity` bytes into
    // `buffer` and returns the datagram's full length, which is larger than `capacity` when
    // the datagram was cut (the rest is lost). Returns -1 when no datagram is waiting or on
    // failure. `address` and `port`, when not null, receive the sender.
    long ReceiveFrom(void* buffer, std::size_t capacity, std::uint32_t* address = nullptr,
                     std::uint16_t* port = nullptr);

    // Waits until a datagram can be received or `timeout` has passed; true when one waits.
    // For peers that serve in a loop; the discovery worker polls instead.
    bool WaitReadable(std::chrono::milliseconds timeout) const;

    // The system's error number of the last failed call (0 when none failed yet).
    int LastError() const { return lastError_; }

private:
    // The system's socket handle; wide enough for a Windows SOCKET as well.
    std::intptr_t handle_ = -1;
    int lastError_ = 0;
};

}  // namespace n640
