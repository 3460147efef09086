#include "app/settings_backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <tuple>

#include "platform/ipv4_address.h"
#include "platform/private_file.h"

namespace n640 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".rec";
constexpr std::string_view kDemoMark = "_demo";
constexpr std::size_t kTimeSize = 16;  // "20260405T060708Z"
constexpr int kMostSequences = 1000;

std::string Reason(const std::string& what, const fs::path& path, int error) {
    return path.string() + ": " + what + ": " + std::strerror(error);
}

std::tm UtcFields(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return fields;
}

// Exactly `count` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<std::chrono::system_clock::time_point> ParseTime(std::string_view text) {
    if (text.size() != kTimeSize || text[8] != 'T' || text[15] != 'Z') {
        return std::nullopt;
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 4, 2);
    const auto day = Digits(text, 6, 2);
    const auto hour = Digits(text, 9, 2);
    const auto minute = Digits(text, 11, 2);
    const auto second = Digits(text, 13, 2);
    if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = *year - 1900;
    fields.tm_mon = *month - 1;
    fields.tm_mday = *day;
    fields.tm_hour = *hour;
    fields.tm_min = *minute;
    fields.tm_sec = *second;
    const std::time_t seconds = timegm(&fields);
    if (seconds == static_cast<std::time_t>(-1) || fields.tm_mday != *day) {
        return std::nullopt;  // such as 31 April
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

// Every level of `folder` that is missing, created 0700; then the folder itself 0700 when it
// is the user's own.
bool EnsureFolder(const fs::path& folder, std::string& error) {
    fs::path level;
    for (const fs::path& part : folder) {
        level /= part;
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            error = Reason("cannot create the folder", level, errno);
            return false;
        }
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        error = Reason("cannot use the folder", folder, errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        error = folder.string() + ": not a folder";
        return false;
    }
    if (status.st_uid == ::geteuid() && (status.st_mode & 077) != 0) {
        ::chmod(folder.c_str(), 0700);
    }
    return true;
}

auto Order(const BackupFile& backup) {
    return std::make_tuple(backup.name.time, backup.name.sequence, backup.name.address,
                           backup.name.demo);
}

void RemoveOldBackups(const fs::path& folder, std::uint32_t address, bool demo) {
    std::vector<BackupFile> backups;
    std::string ignored;
    if (!ListBackups(folder, backups, ignored)) {
        return;
    }
    std::size_t kept = 0;
    for (const BackupFile& backup : backups) {
        if (backup.name.address != address || backup.name.demo != demo) {
            continue;
        }
        if (++kept > kBackupsKept) {
            ::unlink(backup.path.c_str());
        }
    }
}

}  // namespace

std::string BackupFileName(const BackupName& name) {
    const std::tm t = UtcFields(name.time);
    char time[32];
    std::snprintf(time, sizeof time, "%04d%02d%02dT%02d%02d%02dZ", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string file = std::string(time) + "_" + FormatIpv4(name.address);
    if (name.demo) {
        file += kDemoMark;
    }
    if (name.sequence > 1) {
        file += "-" + std::to_string(name.sequence);
    }
    return file + std::string(kExtension);
}

std::optional<BackupName> ParseBackupFileName(std::string_view fileName) {
    if (fileName.size() < kTimeSize + 1 + kExtension.size() || fileName[kTimeSize] != '_' ||
        !fileName.ends_with(kExtension)) {
        return std::nullopt;
    }
    BackupName name;
    const auto time = ParseTime(fileName.substr(0, kTimeSize));
    if (!time) {
        return std::nullopt;
    }
    name.time = *time;
    std::string_view rest = fileName.substr(kTimeSize + 1);
    rest.remove_suffix(kExtension.size());
    if (const std::size_t dash = rest.rfind('-'); dash != std::string_view::npos) {
        const std::string_view digits = rest.substr(dash + 1);
        const auto sequence = digits.size() <= 3 && !digits.starts_with('0')
                                  ? Digits(digits, 0, digits.size())
                                  : std::nullopt;
        if (!sequence || *sequence < 2) {
            return std::nullopt;
        }
        name.sequence = *sequence;
        rest = rest.substr(0, dash);
    }
    if (rest.ends_with(kDemoMark)) {
        name.demo = true;
        rest.remove_suffix(kDemoMark.size());
    }
    const auto address = ParseIpv4(rest);
    if (!address) {
        return std::nullopt;
    }
    name.address = *address;
    return name;
}

std::string FormatBackupTime(std::chrono::system_clock::time_point time) {
    const std::tm t = UtcFields(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

fs::path DefaultBackupFolder() {
    const fs::path tail = fs::path("n640-setup") / "backups";
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr) {
        const fs::path folder(state);
        if (folder.is_absolute()) {
            return folder / tail;
        }
    }
    if (const char* home = std::getenv("HOME"); home != nullptr) {
        const fs::path folder(home);
        if (folder.is_absolute()) {
            return folder / ".local" / "state" / tail;
        }
    }
    return {};
}

bool ListBackups(const fs::path& folder, std::vector<BackupFile>& backups, std::string& error) {
    backups.clear();
    std::error_code code;
    fs::directory_iterator entries(folder, code);
    if (code == std::errc::no_such_file_or_directory) {
        return true;
    }
    for (; !code && entries != fs::directory_iterator(); entries.increment(code)) {
        const fs::directory_entry& entry = *entries;
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) {
            continue;
        }
        if (const auto name = ParseBackupFileName(entry.path().filename().string())) {
            backups.push_back({entry.path(), *name});
        }
    }
    if (code) {
        error = folder.string() + ": cannot read the folder: " + code.message();
        return false;
    }
    std::ranges::sort(backups, [](const BackupFile& a, const BackupFile& b) {
        return Order(a) > Order(b);
    });
    return true;
}

bool SaveBackup(const fs::path& folder, std::uint32_t address, bool demo,
                std::chrono::system_clock::time_point time, std::span<const std::uint8_t> record,
                fs::path& saved, std::string& error) {
    if (folder.empty()) {
        error = "no folder for backups (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    if (!EnsureFolder(folder, error)) {
        return false;
    }
    BackupName name{std::chrono::floor<std::chrono::seconds>(time), address, demo, 1};
    fs::path file = folder / BackupFileName(name);
    struct stat existing {};
    while (::lstat(file.c_str(), &existing) == 0) {
        if (++name.sequence > kMostSequences) {
            error = file.string() + ": too many backups in the same second";
            return false;
        }
        file = folder / BackupFileName(name);
    }
    if (!WritePrivateFile(file, record, error)) {
        return false;
    }
    saved = file;
    RemoveOldBackups(folder, address, demo);
    return true;
}

}  // namespace n640
