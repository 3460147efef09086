#include "platform/single_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace n640 {
namespace {

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// A regular file of the current user: anything else in a shared folder could be another
// user's trap (a lock held on our behalf, a device, a named pipe).
bool IsOwnRegularFile(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace

std::filesystem::path DefaultLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) {
        const std::filesystem::path folder(runtime);
        std::error_code error;
        if (folder.is_absolute() && std::filesystem::is_directory(folder, error)) {
            return folder;
        }
    }
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : temp;
}

SingleInstanceLock::SingleInstanceLock(const std::string& name,
                                       const std::filesystem::path& folder) {
    if (!IsPlainName(name)) {
        return;
    }
    path_ = (folder.empty() ? DefaultLockFolder() : folder) / (name + ".lock");
    // O_NONBLOCK: opening a named pipe planted at the path must not hang the start.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0 || !IsOwnRegularFile(fd_)) {
        Release();
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        Release();
        status_ = busy ? Status::HeldElsewhere : Status::Unavailable;
        return;
    }
    status_ = Status::Acquired;
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

void SingleInstanceLock::Release() {
    if (fd_ >= 0) {
        close(fd_);  // closing the only descriptor releases the flock
        fd_ = -1;
    }
    status_ = Status::Unavailable;
}

}  // namespace n640
