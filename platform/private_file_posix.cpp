/*
 * Replaces or reads one whole file with plain POSIX calls. The write path settles the new mode
 * from what is at the path, fills and flushes a temporary in the same folder, renames it over the
 * file and then flushes that folder; the order matters, because the rename must only expose
 * content that is already on disk. The read path checks the file type by path, opens it, checks
 * the type again on the descriptor and then reads in chunks up to a cap. Both report failures as
 * one line built by the same helpers.
 */
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/posix_io.h"

namespace n640 {
namespace {

using posix::Descriptor;
using posix::WriteAll;

constexpr mode_t kPrivateMode = S_IRUSR | S_IWUSR;
constexpr int kTemporaryNameAttempts = 16;
constexpr std::size_t kReadChunk = 64 * 1024;

// The error number is a parameter, so callers can report a value they saved before later calls
// changed errno.
std::string Reason(const std::filesystem::path& path, const std::string& what, int error) {
    return path.string() + ": " + what + ": " + std::strerror(error);
}

// The link branch can only match a mode that came from lstat; stat and fstat report what a link
// leads to.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return "not a plain file";
}

std::string NotRegular(const std::filesystem::path& path, mode_t mode) {
    return path.string() + ": is " + KindOf(mode) + ", not a regular file";
}

// "<name>.<16 random hex digits>.tmp" beside `file`.
bool TemporaryNameFor(const std::filesystem::path& file, std::filesystem::path& temporary) {
    std::string suffix;
    if (!posix::RandomTemporarySuffix(suffix)) {
        return false;
    }
    temporary = file;
    // += extends the last name, where /= would start a new path level. Staying in the same folder
    // keeps the temporary on the same file system, which rename needs.
    temporary += suffix;
    return true;
}

// The mode the new file gets, or false (error set) when the path holds something that is not
// to be replaced.
bool ModeFor(const std::filesystem::path& file, mode_t& mode, std::string& error) {
    struct stat existing {};
    // lstat describes a link itself, so even a dangling link is seen here instead of being
    // reported as ENOENT.
    if (::lstat(file.c_str(), &existing) != 0) {
        if (errno == ENOENT) {
            mode = kPrivateMode;
            return true;
        }
        error = Reason(file, "cannot write", errno);
        return false;
    }
    // The rename will replace the link, so the mode of its target has no bearing and the new file
    // starts at 0600.
    if (S_ISLNK(existing.st_mode)) {
        mode = kPrivateMode;
        return true;
    }
    if (!S_ISREG(existing.st_mode)) {
        error = NotRegular(file, existing.st_mode);
        return false;
    }
    // The mask can only remove bits: 0644 & 0600 gives 0600, 0400 stays 0400, and 0755 becomes
    // 0600.
    mode = existing.st_mode & kPrivateMode;
    return true;
}

// A rename is durable only once the folder holding the entry is flushed too. A folder that
// cannot be opened for reading cannot be flushed by this process; that is not an error.
bool SyncFolder(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "r.bin" has an empty parent path, and open would fail on an empty
    // string.
    if (folder.empty()) {
        folder = ".";
    }
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return true;
    }
    // EINVAL means the file system does not support flushing a folder, so it is not counted as a
    // failed write.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
        error = Reason(file, "replaced, but its folder cannot be flushed", errno);
        return false;
    }
    return true;
}

}  // namespace

bool WritePrivateFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                      std::string& error) {
    mode_t mode = kPrivateMode;
    // Runs before anything is created, so a refused path leaves no temporary behind.
    if (!ModeFor(file, mode, error)) {
        return false;
    }
    // Create a temporary nobody can have prepared: a fresh name, created exclusively
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        if (!TemporaryNameFor(file, temporary)) {
            error = Reason(file, "cannot make a temporary name", errno);
            return false;
        }
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    kPrivateMode);
        // Only a name collision is worth another random name. Any other error, such as a folder
        // without write permission, would come back on each attempt, so the loop ends with errno
        // still describing it.
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = Reason(file, "cannot create a temporary file beside it", errno);
        return false;
    }
    Descriptor temp(fd);
    // Fill it, give it its mode and flush it
    const bool written =
        WriteAll(temp.Get(), bytes) && ::fchmod(temp.Get(), mode) == 0 && ::fsync(temp.Get()) == 0;
    // The && chain stops at its first failure, so errno belongs to that step; it is saved because
    // Close may change it. The flush comes last in the chain so that it covers the bytes and the
    // mode. Setting 0400 after the writing is no obstacle, as permissions are checked when a file
    // is opened.
    const int writeError = errno;
    const bool closed = temp.Close();
    if (!written || !closed) {
        // If the chain succeeded, the failure came from Close and errno is current; otherwise the
        // saved value is the real cause.
        error = Reason(file, "cannot write", written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    // Swap it in with one rename
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Reason(file, "cannot replace", errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(file, error);
}

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t limit,
                               LinkPolicy links) {
    FileReadResult result;
    const bool follow = links == LinkPolicy::Follow;
    // Look before opening: opening a device can have effects of its own
    struct stat info {};
    // With links refused, lstat reports the link itself, which then fails the regular file test
    // below.
    const int looked = follow ? ::stat(file.c_str(), &info) : ::lstat(file.c_str(), &info);
    if (looked != 0) {
        result.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        result.error = Reason(file, "cannot open", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegularFile;
        result.error = NotRegular(file, info.st_mode);
        return result;
    }
    // Open without blocking and check again what was opened: the path may have changed
    Descriptor fd(
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW)));
    if (!fd.IsOpen()) {
        const int openError = errno;
        // The path can change after the first look: ENOENT means the file has gone since, ELOOP
        // that a link now stands there while links are refused, and ENXIO is what opening a socket
        // gives.
        result.status = openError == ENOENT                        ? FileReadStatus::Missing
                        : openError == ELOOP || openError == ENXIO ? FileReadStatus::NotRegularFile
                                                                   : FileReadStatus::Failed;
        result.error = Reason(file, "cannot open", openError);
        return result;
    }
    if (::fstat(fd.Get(), &info) != 0) {
        // The status is not set here or after a failed read, because a new result already starts
        // as Failed.
        result.error = Reason(file, "cannot read", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegularFile;
        result.error = NotRegular(file, info.st_mode);
        return result;
    }
    // Read to the end, or one byte past the limit
    const std::size_t cap = limit == kNoFileSizeLimit ? limit : limit + 1;
    std::vector<std::uint8_t> bytes;
    // The reported size is only a hint for the allocation; the loop relies on read returning 0, so
    // a file that grows or shrinks meanwhile is still handled.
    bytes.reserve(std::min(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), cap));
    std::size_t size = 0;
    while (size < cap) {
        // Grows the buffer only when it is full, so read is never asked for 0 bytes, whose result
        // would look like the end of the file. For 100000 bytes the buffer goes to 65536, then
        // 131072.
        if (bytes.size() == size) {
            bytes.resize(size + std::min(kReadChunk, cap - size));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.error = Reason(file, "cannot read", errno);
            return result;
        }
        if (n == 0) {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    if (size > limit) {
        result.status = FileReadStatus::TooLarge;
        result.error = file.string() + ": larger than " + std::to_string(limit) + " bytes";
        return result;
    }
    // Cuts off the unused tail of the last chunk, so the result holds only bytes that were read.
    bytes.resize(size);
    result.status = FileReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace n640
