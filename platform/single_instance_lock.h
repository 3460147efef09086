#pragma once
// A named lock that at most one process of the user holds at a time, for "only one wizard
// runs". The operating system releases it when the holder ends in any way (exit, crash,
// kill), so a stale lock never blocks a later start.
//
// Linux: an exclusive, non-blocking flock() on the file "<folder>/<name>.lock". The file is
// opened with O_CLOEXEC (programs the wizard starts, such as a browser, never inherit the
// lock) and O_NOFOLLOW (a symbolic link planted at that path is not followed), and is used
// only when it is a regular file owned by the current user, so no other user can hold the
// lock for us in a shared folder. The file is left in place when the lock is released;
// removing it could let two processes lock two different files.
//
// Threads: an object is used by one thread at a time. Two objects of the same process for
// the same path exclude each other as two processes do.

#include <filesystem>
#include <string>

namespace n640 {

class SingleInstanceLock {
public:
    enum class Status {
        Acquired,       // this object holds the lock
        HeldElsewhere,  // another process (or another object) holds it
        Unavailable,    // the lock file cannot be used (no folder, not ours, a link, ...)
    };

    // Tries once, without waiting, to take the lock `name` in `folder`. `name` is a plain
    // file name part (no '/', not "." or ".."); other names give Unavailable. An empty
    // `folder` means DefaultLockFolder().
    SingleInstanceLock(const std::string& name, const std::filesystem::path& folder = {});
    // Releases the lock (closes the file).
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    Status GetStatus() const { return status_; }
    bool IsHeld() const { return status_ == Status::Acquired; }
    // The lock file's path (empty when the name was refused).
    const std::filesystem::path& Path() const { return path_; }

    // Releases the lock now (the status becomes Unavailable); later calls do nothing.
    void Release();

private:
    Status status_ = Status::Unavailable;
    std::filesystem::path path_;
    int fd_ = -1;
};

// Where locks live by default: $XDG_RUNTIME_DIR when it names an absolute folder (private
// to the user), otherwise the system's temporary folder.
std::filesystem::path DefaultLockFolder();

}  // namespace n640
