#pragma once
// A folder of private files that only the user running the program can change (the wizard's
// backups): opened once, without following a link at the folder or at its parent, and then
// used only through what was opened, so that nothing can be swapped between a check and a use.
//
// Opening (Open):
//   - The folder itself must be a folder and no symbolic link, owned by the user running the
//     program, and writable by nobody else (no group or other write bit). Its parent must be
//     no symbolic link either. Otherwise the folder is not used; the reason is one line
//     naming the path: "is a symbolic link", "belongs to another user", "others can write in
//     it", "not a folder".
//   - With FolderUse::Keep, levels of the path that are missing are created, mode 0700, each
//     through the one above it, then opened without following a link and checked as the
//     folder itself is (a link or a folder of another user put there in between is refused).
//     Levels above the parent that already exist are the user's own layout (a home or state
//     folder that may be a link) and are used as they are. A folder that passes but that
//     others may read or enter is made the owner's alone (mode bits 077 cleared on the
//     opened folder, never through a path).
//   - With FolderUse::Read nothing is created or changed; a missing folder is Missing.
//
// Within the folder (names are single file names, never paths):
//   - ListFiles: the names of the regular files; links, folders, FIFOs and the like are left out.
//   - WriteNewFile: a new file of mode 0600 that never replaces anything: the bytes are written
//     in full and flushed under a temporary name ("<name>.<16 random hex digits>.tmp"), then
//     the file takes `name` only if nothing (a file, a link, a folder) has it. Two writers of
//     one name: one gets it, the other NameTaken; neither loses its bytes.
//   - RemoveFile: removes `name` only when it is a regular file, never a link.
//
// Threads: one PrivateFolder is used by one thread at a time; any number of them (in any
// number of processes) may use the same folder at once.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace n640 {

enum class FolderUse {
    Keep,  // create what is missing, make it private
    Read,  // change nothing
};

enum class FolderOpenStatus {
    Ok,
    Missing,  // FolderUse::Read only: a level of the path does not exist
    Failed,   // refused or not usable; the reason is in `error`
};

enum class NewFileStatus {
    Created,
    NameTaken,  // something already has the name; it is left as it was
    Failed,     // the reason is in `error`; nothing is left behind
};

class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&&) noexcept;
    PrivateFolder& operator=(PrivateFolder&&) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Opens `folder` as described above; any folder opened before is closed first.
    FolderOpenStatus Open(const std::filesystem::path& folder, FolderUse use, std::string& error);
    bool IsOpen() const;
    // The path it was opened by (for messages, and for others to name its files).
    const std::filesystem::path& Path() const { return path_; }

    // False with `error` when the folder cannot be read.
    bool ListFiles(std::vector<std::string>& names, std::string& error) const;
    NewFileStatus WriteNewFile(const std::string& name, std::span<const std::uint8_t> bytes,
                             std::string& error);
    // True when `name` was a regular file and is gone.
    bool RemoveFile(const std::string& name);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::filesystem::path path_;
};

}  // namespace n640
