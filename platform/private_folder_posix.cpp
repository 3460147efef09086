/*
 * Opens a folder one path level at a time, each through the descriptor of the level above, and
 * then does all work on its files relative to the descriptor that passed the checks. Open must
 * succeed first: it alone sets the handle, and the listing, writing and removing methods refuse to
 * run without it. The stored path serves for messages, not for reaching files, so renaming or
 * replacing the folder at that path does not redirect later calls. New files are written under a
 * temporary name and take their final name in a step that fails if the name is in use.
 */
#include "platform/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/posix_io.h"

namespace n640 {

// Owns the open folder. It exists only while a folder is open, so a null pointer to it is the
// closed state.
struct PrivateFolder::Handle {
    posix::Descriptor fd;
};

namespace {

namespace fs = std::filesystem;

constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
constexpr mode_t kOthersAll = S_IRWXG | S_IRWXO;
constexpr int kTemporaryNameAttempts = 16;

std::string Reason(const fs::path& path, const std::string& what, int error) {
    return path.string() + ": " + what + ": " + std::strerror(error);
}

// The mask drops the file type bits and leaves at most four octal digits, which fit the buffer
// with their terminator: 0100775 gives "0775".
std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why the opened folder at `path` must not be used; empty when it may.
std::string Unusable(const fs::path& path, const struct stat& status) {
    if (!S_ISDIR(status.st_mode)) {
        return path.string() + ": not a folder";
    }
    // Compares with the effective user, the one whose rights the program's file accesses are
    // checked against.
    if (status.st_uid != ::geteuid()) {
        return path.string() + ": belongs to another user (uid " +
               std::to_string(status.st_uid) + "); only a folder of one's own is used";
    }
    // Only write bits refuse a folder: 0775 & 0022 is 0020 and is refused, 0755 & 0022 is 0 and
    // passes. Read access for others is dealt with later in Open.
    if ((status.st_mode & kOthersWrite) != 0) {
        return path.string() + ": others can write in it (mode " + Octal(status.st_mode) +
               "); only a folder that its owner alone can change is used";
    }
    return {};
}

// Why `name` in the folder `parent` could not be opened as a folder.
std::string NotOpened(int parent, const std::string& name, const fs::path& path, int error) {
    struct stat status {};
    // Opening a link with O_DIRECTORY and O_NOFOLLOW can fail with the same error as opening a
    // plain file, so the entry itself is looked at to name the cause. If it has changed or gone by
    // now, the general message is used.
    if ((error == ENOTDIR || error == ELOOP) &&
        ::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode)) {
            return path.string() + ": is a symbolic link; only a folder of its own is used";
        }
        if (!S_ISDIR(status.st_mode)) {
            return path.string() + ": not a folder";
        }
    }
    return Reason(path, "cannot open the folder", error);
}

// One name within a folder: no path, no "." or "..".
bool IsEntryName(const std::string& name) {
    // The explicit length 2 makes the NUL part of the searched set. A name with a NUL inside would
    // be cut short by c_str(), and the system calls would act on a different entry.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// Looks at the entry itself, so a link to a regular file does not count. An entry that has
// vanished, or cannot be examined, gives false too.
bool IsRegularFile(int folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode);
}

// Gives the temporary `temporary` the name `name` unless something has it. 0 on success, else
// the errno (EEXIST: the name is taken).
int NameWithoutReplacing(int folder, const std::string& temporary, const std::string& name) {
    // The kernel tests for the name and renames in one step, so no other writer can take the name
    // in between.
    if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // These three errors say that this kind of rename is not supported. The rest, EEXIST among
    // them, are real answers and go to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    // A file system without that kind of rename: a second link, then the temporary goes
    if (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) {
        return errno;
    }
    ::unlinkat(folder, temporary.c_str(), 0);
    return 0;
}

}  // namespace

// These are defaulted here rather than in the header because destroying the handle needs the
// complete Handle type.
PrivateFolder::PrivateFolder() = default;
PrivateFolder::~PrivateFolder() = default;
PrivateFolder::PrivateFolder(PrivateFolder&&) noexcept = default;
PrivateFolder& PrivateFolder::operator=(PrivateFolder&&) noexcept = default;

bool PrivateFolder::IsOpen() const {
    return handle_ != nullptr;
}

FolderOpenStatus PrivateFolder::Open(const fs::path& folder, FolderUse use, std::string& error) {
    // Closing first means that a failed Open leaves the object closed, although the path already
    // names the new folder.
    handle_.reset();
    path_ = folder;
    std::vector<std::string> names;
    // Empty parts, as left by a trailing slash, and "." are dropped so that the last name is the
    // folder itself: "/home/u/state/backups/" gives home, u, state, backups. The strict rule below
    // counts from the end of this list.
    for (const fs::path& part : folder.relative_path()) {
        if (!part.empty() && part != ".") {
            names.push_back(part.string());
        }
    }
    // A path such as "/" or "." leaves no names, so there is no entry to open and check through a
    // parent.
    if (names.empty()) {
        error = folder.empty() ? std::string("no folder named")
                               : folder.string() + ": not a folder of its own";
        return FolderOpenStatus::Failed;
    }
    // A relative path has an empty root, and the walk then starts in the current folder.
    fs::path level = folder.root_path();
    posix::Descriptor current(
        ::open(level.empty() ? "." : level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.IsOpen()) {
        error = Reason(level.empty() ? fs::path(".") : level, "cannot open the folder", errno);
        return FolderOpenStatus::Failed;
    }
    bool created = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        level /= name;
        const bool last = i + 1 == names.size();
        // The folder, its parent and whatever this call creates are opened without following
        const bool strict = created || i + 2 >= names.size();
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (strict ? O_NOFOLLOW : 0);
        int fd = ::openat(current.Get(), name.c_str(), flags);
        if (fd < 0 && errno == ENOENT) {
            if (use == FolderUse::Read) {
                error = Reason(level, "cannot open the folder", ENOENT);
                return FolderOpenStatus::Missing;
            }
            // EEXIST is accepted because another process may have created the level since the open
            // failed. Whatever is there now still has to pass the open and the checks below.
            if (::mkdirat(current.Get(), name.c_str(), kFolderMode) != 0 && errno != EEXIST) {
                error = Reason(level, "cannot create the folder", errno);
                return FolderOpenStatus::Failed;
            }
            created = true;
            // O_NOFOLLOW is added explicitly, as the flags were worked out before this level
            // counted as created.
            fd = ::openat(current.Get(), name.c_str(), flags | O_NOFOLLOW);
        }
        if (fd < 0) {
            error = NotOpened(current.Get(), name, level, errno);
            return FolderOpenStatus::Failed;
        }
        // The parent is closed only now, after its last use. The new descriptor belongs to current
        // from here on, so the early returns below close it.
        current.Reset(fd);
        // Existing levels above the folder skip the owner and mode checks. The last level and
        // those from the first created one onward go through them.
        if (!created && !last) {
            continue;
        }
        // Only the user's own folder, that nobody else can change, holds the files
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            error = Reason(level, "cannot open the folder", errno);
            return FolderOpenStatus::Failed;
        }
        if (error = Unusable(level, status); !error.empty()) {
            return FolderOpenStatus::Failed;
        }
        // Runs after the write check, so a folder that others can write in is refused, not
        // repaired. Clearing the group and other bits turns 0755 into 0700. With FolderUse::Read
        // the mode is left as it is.
        if (last && use == FolderUse::Keep && (status.st_mode & kOthersAll) != 0 &&
            ::fchmod(fd, status.st_mode & 07700) != 0) {
            error = Reason(level, "cannot make the folder private", errno);
            return FolderOpenStatus::Failed;
        }
    }
    // Set only after each check has passed, so IsOpen is never true for a refused folder. Release
    // hands the descriptor over without closing it.
    handle_ = std::make_unique<Handle>();
    handle_->fd.Reset(current.Release());
    return FolderOpenStatus::Ok;
}

bool PrivateFolder::ListFiles(std::vector<std::string>& names, std::string& error) const {
    names.clear();
    if (!IsOpen()) {
        error = "no folder open";
        return false;
    }
    const int folder = handle_->fd.Get();
    // A descriptor of its own for the listing (closedir closes it); it shares the position
    // with the folder's, so the listing starts from the top
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (listing == nullptr) {
        // The message is built before the close below, which could change errno. The copy has to
        // be closed here because closedir takes it over only when fdopendir succeeds.
        error = Reason(path_, "cannot read the folder", errno);
        if (copy >= 0) {
            ::close(copy);
        }
        return false;
    }
    ::rewinddir(listing);
    int readError = 0;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each pass because the file check below may set it.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            readError = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && IsRegularFile(folder, name)) {
            names.push_back(name);
        }
    }
    ::closedir(listing);
    if (readError != 0) {
        error = Reason(path_, "cannot read the folder", readError);
        // A partial list is dropped, so a caller cannot take it for the whole folder.
        names.clear();
        return false;
    }
    return true;
}

NewFileStatus PrivateFolder::WriteNewFile(const std::string& name,
                                        std::span<const std::uint8_t> bytes, std::string& error) {
    // Used for messages only; the file itself is reached through the folder's descriptor and the
    // bare name.
    const fs::path file = path_ / name;
    if (!IsOpen() || !IsEntryName(name)) {
        error = file.string() + ": not a file name in an open folder";
        return NewFileStatus::Failed;
    }
    const int folder = handle_->fd.Get();
    // A temporary nobody can have prepared: a fresh name, created exclusively
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        std::string suffix;
        if (!posix::RandomTemporarySuffix(suffix)) {
            error = Reason(file, "cannot make a temporary name", errno);
            return NewFileStatus::Failed;
        }
        temporary = name + suffix;
        fd = ::openat(folder, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        // EEXIST leads to another random name; any other error ends the attempts and is reported
        // below.
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = Reason(file, "cannot create a temporary file beside it", errno);
        return NewFileStatus::Failed;
    }
    // Fill it, give it its mode and flush it
    posix::Descriptor temp(fd);
    // The mode is set explicitly because the process umask may have removed bits when the file was
    // created.
    const bool written = posix::WriteAll(temp.Get(), bytes) && ::fchmod(temp.Get(), kFileMode) == 0 &&
                         ::fsync(temp.Get()) == 0;
    // Saved before Close, which may overwrite the errno of the step that failed.
    const int writeError = errno;
    const bool closed = temp.Close();
    if (!written || !closed) {
        error = Reason(file, "cannot write", written ? errno : writeError);
        ::unlinkat(folder, temporary.c_str(), 0);
        return NewFileStatus::Failed;
    }
    // Take the name only while nothing has it
    if (const int named = NameWithoutReplacing(folder, temporary, name); named != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        // A taken name is an expected outcome with its own status, and error is not set for it.
        // The temporary is already removed at this point.
        if (named == EEXIST) {
            return NewFileStatus::NameTaken;
        }
        error = Reason(file, "cannot name the file", named);
        return NewFileStatus::Failed;
    }
    // The new name is durable only once the folder is flushed; EINVAL means that the file system
    // cannot flush folders. On a real failure the named file is removed again, so that Failed
    // leaves no file under the name.
    if (::fsync(folder) != 0 && errno != EINVAL) {
        error = Reason(file, "written, but its folder cannot be flushed", errno);
        ::unlinkat(folder, name.c_str(), 0);
        return NewFileStatus::Failed;
    }
    return NewFileStatus::Created;
}

bool PrivateFolder::RemoveFile(const std::string& name) {
    if (!IsOpen() || !IsEntryName(name)) {
        return false;
    }
    const int folder = handle_->fd.Get();
    // unlinkat with flags 0 removes the entry itself: it does not follow a link and does not
    // remove a folder.
    return IsRegularFile(folder, name) && ::unlinkat(folder, name.c_str(), 0) == 0;
}

}  // namespace n640
