/*
 * Finds free loopback ports and provides temporary folders that delete themselves. A port is found
 * by binding a socket to port 0, reading back the number the system chose and closing the socket.
 * Nothing reserves the number after that, so it should be used soon.
 */
#include "tests/support/free_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace n640::testing {
namespace {

std::uint16_t FreePort(int type) {
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "bind");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

std::uint16_t FreeUdpPort() { return FreePort(SOCK_DGRAM); }
std::uint16_t FreeTcpPort() { return FreePort(SOCK_STREAM); }

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "n640-test-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so the string must be writable and is the real path
    // only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failures there instead of throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace n640::testing
