#pragma once
// Backups of the settings record: before each write the wizard keeps the record it read from
// the home server, so that the settings it replaces can be put back (n640-record push) and
// compared (n640-record diff, backups).
//
// Where: one folder, by default $XDG_STATE_HOME/n640-setup/backups ($XDG_STATE_HOME only when
// it is an absolute path; otherwise ~/.local/state). It is opened as a private folder
// (platform/private_folder.h): missing levels are created 0700, the folder is made the user's
// alone when others may read it, and it is not used at all when it or its parent is a
// symbolic link, when it belongs to another user or when others can write in it (the wizard
// then asks, with that reason, before sending without a backup). Every file is written, listed
// and removed through the folder as opened.
//
// Files: one per write, mode 0600, named by the time of the write in UTC and the home server's
// address, so that names sort by time:
//   20260405T060708Z_192.168.10.5.rec        a home server
//   20260405T060708Z_127.0.0.2_demo.rec      the demo's home server (n640-setup --demo)
//   20260405T060708Z_192.168.10.5-2.rec      a second backup in the same second (2..1000)
// A backup is a regular file whose name is exactly as a save writes it (the address dotted
// without leading zeros); anything else in the folder (other names, "127.0.0.02", links,
// folders) is never read, counted or removed.
//
// Saving: the new file takes its name without replacing anything: a name taken by anything,
// also by another saver in the same instant, passes to the next sequence, so two savers of
// one second each keep theirs.
//
// Keeping: after each save, the backup just saved and the newest kBackupsKept - 1 other
// backups of that home server (the same address and the same demo mark) are kept and its
// older ones removed, so that the new backup is never removed (also when others carry later
// times, from a clock that ran ahead) and writing to one home server, or the demo, never
// removes another's backups.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace n640 {

inline constexpr std::size_t kBackupsKept = 20;
// The most backups of one home server in one second (sequences 1..1000).
inline constexpr int kMostBackupSequences = 1000;

// What a backup's file name says.
struct BackupName {
    std::chrono::system_clock::time_point time;  // whole seconds, UTC
    std::uint32_t address = 0;                   // the home server's IPv4 address
    bool demo = false;                           // made by the demo
    int sequence = 1;  // 2..kMostBackupSequences for later saves in the same second

    bool operator==(const BackupName&) const = default;
};

// The file name of `name` (see above); the time is cut to whole seconds.
std::string BackupFileName(const BackupName& name);
// The name of a backup file, or nullopt for a file name that is not one (exactly as
// BackupFileName writes it).
std::optional<BackupName> ParseBackupFileName(std::string_view fileName);

// "2026-04-05T06:07:08Z".
std::string FormatBackupTime(std::chrono::system_clock::time_point time);

// $XDG_STATE_HOME/n640-setup/backups or $HOME/.local/state/n640-setup/backups; empty when
// neither variable names an absolute path.
std::filesystem::path DefaultBackupFolder();

struct BackupFile {
    std::filesystem::path path;
    BackupName name;
};

// The backups in `folder`, newest first (by time, then sequence, then address). A folder that
// does not exist holds none. False with `error` set when the folder cannot be read or is not
// to be used (see above); nothing is created or changed.
bool ListBackups(const std::filesystem::path& folder, std::vector<BackupFile>& backups,
                 std::string& error);

// Saves `record` as a backup of the home server at `address`, made at `time`, in `folder`
// (created when missing), then removes that home server's oldest backups beyond kBackupsKept
// (see above). On success `saved` is the new file. On failure returns false with `error`, one
// line naming the path and the reason; nothing is left behind (a failed removal of an old
// backup is no failure).
bool SaveBackup(const std::filesystem::path& folder, std::uint32_t address, bool demo,
                std::chrono::system_clock::time_point time, std::span<const std::uint8_t> record,
                std::filesystem::path& saved, std::string& error);

}  // namespace n640
