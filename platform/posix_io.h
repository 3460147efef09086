#pragma once
// Helpers the POSIX sources of this layer share (not for other layers): a descriptor closed on
// every path out, whole writes, and unpredictable temporary names.

#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

namespace n640::posix {

// Closes a descriptor on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closes the one held and holds `fd`.
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    // Hands the descriptor over; this one holds none.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; false (errno set) when the close reports an error.
    bool Close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

// Writes every byte (short writes and EINTR retried); false with errno set.
inline bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// ".<16 random hex digits>.tmp", the tail of a temporary name nobody can have prepared; false
// with errno set when the system gives no random bytes.
inline bool RandomTemporarySuffix(std::string& suffix) {
    std::array<std::uint8_t, 8> random{};
    std::size_t got = 0;
    while (got < random.size()) {
        const ssize_t n = ::getrandom(random.data() + got, random.size() - got, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    suffix = ".";
    for (const std::uint8_t byte : random) {
        suffix += kHex[byte >> 4];
        suffix += kHex[byte & 0xF];
    }
    suffix += ".tmp";
    return true;
}

}  // namespace n640::posix
