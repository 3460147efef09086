/*
 * Replaces a file by filling a temporary neighbour, flushing it and renaming it into place, and
 * reads a file back under a size cap. The order of the steps carries the guarantee: the new bytes
 * are flushed before the rename makes them visible, and the folder is flushed after it. Both
 * functions set the caller's error text on failure and leave it untouched on success.
 */
#include "sim/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace n640 {
namespace {

std::string Reason(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

// write may accept only part of the buffer, so the loop goes on from `done`: when 4096 of 10000
// bytes went out, the next call offers the remaining 5904. A call interrupted by a signal is
// repeated, and an empty span succeeds without writing.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is durable only once the folder holding the entry is flushed too.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "state.bin" has an empty parent path, which open would reject; such a
    // file lies in the current folder.
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error) {
    const std::filesystem::path temp = file.string() + ".tmp";
    // Write and flush the new content beside the file
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = Reason("cannot create", temp, errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which may set errno itself, so that the message names the first failure.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = Reason("cannot write", temp, written ? errno : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    // Swap it in with one rename
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = Reason("cannot replace", file, errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(file);
    return true;
}

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::filesystem::path& file,
                                                       std::size_t limit, bool& missing,
                                                       std::string& error) {
    missing = false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = Reason("cannot open", file, errno);
        return std::nullopt;
    }
    // The one extra byte tells a file of exactly `limit` bytes from a longer one without asking
    // for its size: with a limit of 100, reaching 101 bytes means too long.
    std::vector<std::uint8_t> bytes(limit + 1);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = Reason("cannot read", file, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (size > limit) {
        error = file.string() + " is longer than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace n640
