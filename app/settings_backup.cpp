/*
 * Turns a backup's time, home server address, demo mark and sequence into a file name and back,
 * and saves, lists and prunes such files in one folder. A save opens the folder, lists what is
 * there, picks a free sequence for its second, writes the new file and then prunes that home
 * server's older ones. The name carries everything known about a backup, so building and parsing
 * names must change together. Listing for callers and both listings of a save go through ListIn,
 * which gives them one filter and one order.
 */
#include "app/settings_backup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "platform/ipv4_address.h"
#include "platform/private_folder.h"

namespace n640 {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

constexpr std::string_view kExtension = ".rec";
constexpr std::string_view kDemoMark = "_demo";
// Eight date digits, 'T', six time digits and 'Z'. The fixed offsets in ParseTime and the cut in
// ParseNameParts rely on this length.
constexpr std::size_t kTimeSize = 16;  // "20260405T060708Z"

// A time's UTC date and time of day in whole seconds.
struct UtcFields {
    int year;
    unsigned month, day;
    // long matches the %02ld conversions in BackupFileName and FormatBackupTime; a change of type
    // here needs both formats changed.
    long hour, minute, second;
};

UtcFields FieldsOf(system_clock::time_point time) {
    // floor rounds towards the past, so a time before 1970 still gets a time of day from 00:00:00
    // to 23:59:59: one second before the epoch is 23:59:59 of the day before.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto days = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss clock(seconds - days);
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()), clock.hours().count(), clock.minutes().count(),
            static_cast<long>(clock.seconds().count())};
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

std::optional<system_clock::time_point> ParseTime(std::string_view text) {
    // The length is tested first, so that the two separators can be indexed.
    if (text.size() != kTimeSize || text[8] != 'T' || text[15] != 'Z') {
        return std::nullopt;
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 4, 2);
    const auto day = Digits(text, 6, 2);
    const auto hour = Digits(text, 9, 2);
    const auto minute = Digits(text, 11, 2);
    const auto second = Digits(text, 13, 2);
    // Without the range checks an hour of 24 would roll over into the next day when the parts are
    // added up below.
    if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // sys_days would accept 31 April and give 1 May, a time the file name does not state.
    if (!date.ok()) {
        return std::nullopt;  // such as 31 April
    }
    return std::chrono::sys_days(date) + std::chrono::hours(*hour) +
           std::chrono::minutes(*minute) + std::chrono::seconds(*second);
}

// The sequence after the last '-': 2..kMostBackupSequences.
std::optional<int> ParseSequence(std::string_view digits) {
    // Four digits are enough for 1000 and keep the value in Digits far from overflowing. Sequence
    // 1 is refused below because a first save carries no suffix.
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    const auto sequence = Digits(digits, 0, digits.size());
    if (!sequence || *sequence < 2 || *sequence > kMostBackupSequences) {
        return std::nullopt;
    }
    return sequence;
}

std::optional<BackupName> ParseNameParts(std::string_view fileName) {
    // At least 16 + 1 + 4 characters, which keeps the index, the substr and the remove_suffix
    // below within the text.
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
    // The sequence comes off before the demo mark, the reverse of the order in which
    // BackupFileName appends them.
    if (const std::size_t dash = rest.rfind('-'); dash != std::string_view::npos) {
        const auto sequence = ParseSequence(rest.substr(dash + 1));
        if (!sequence) {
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

// Sequences compare as numbers, so 10 counts as newer than 2, which sorting the file names as text
// would not give. Address and demo mark settle the remaining ties.
auto Order(const BackupFile& backup) {
    return std::make_tuple(backup.name.time, backup.name.sequence, backup.name.address,
                           backup.name.demo);
}

bool SameHomeServer(const BackupName& a, const BackupName& b) {
    return a.address == b.address && a.demo == b.demo;
}

// The backups in the opened folder, newest first.
bool ListIn(const PrivateFolder& folder, std::vector<BackupFile>& backups, std::string& error) {
    backups.clear();
    std::vector<std::string> names;
    if (!folder.ListFiles(names, error)) {
        return false;
    }
    for (const std::string& file : names) {
        if (const auto name = ParseBackupFileName(file)) {
            backups.push_back({folder.Path() / file, *name});
        }
    }
    std::ranges::sort(backups, [](const BackupFile& a, const BackupFile& b) {
        return Order(a) > Order(b);
    });
    return true;
}

// Keeps `saved` and the newest kBackupsKept - 1 other backups of its home server; removes
// that home server's older ones.
void RemoveOldBackups(PrivateFolder& folder, const BackupName& saved) {
    std::vector<BackupFile> backups;
    std::string ignored;
    // The new backup is already written by now, so a failed listing just skips the pruning and the
    // save still succeeds.
    if (!ListIn(folder, backups, ignored)) {
        return;
    }
    // Starts at 1 for `saved`, which the loop passes over. With kBackupsKept at 20, the 19 newest
    // others bring the count to 20 and stay; the next makes it 21 and is removed, as are all after
    // it.
    std::size_t kept = 1;
    for (const BackupFile& backup : backups) {
        if (!SameHomeServer(backup.name, saved) || backup.name == saved) {
            continue;
        }
        if (++kept > kBackupsKept) {
            folder.RemoveFile(backup.path.filename().string());
        }
    }
}

// The first name for `name`'s second that no regular file in `taken` has.
void SkipTakenNames(const std::vector<BackupFile>& taken, BackupName& name) {
    const auto isTaken = [&] {
        return std::ranges::any_of(taken, [&](const BackupFile& b) { return b.name == name; });
    };
    // Ends at 1001 when all sequences are taken; the writing loop in SaveBackup then does not run
    // and the save fails.
    while (isTaken() && name.sequence <= kMostBackupSequences) {
        ++name.sequence;
    }
}

}  // namespace

std::string BackupFileName(const BackupName& name) {
    const UtcFields t = FieldsOf(name.time);
    char time[64];
    std::snprintf(time, sizeof time, "%04d%02u%02uT%02ld%02ld%02ldZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::string file = std::string(time) + "_" + FormatIpv4(name.address);
    if (name.demo) {
        file += kDemoMark;
    }
    if (name.sequence > 1) {
        file += "-" + std::to_string(name.sequence);
    }
    return file + std::string(kExtension);
}

// Parses the parts, then builds the name again and compares. "-02" parses as sequence 2 but is
// built as "-2", so that file is no backup and pruning leaves it alone.
std::optional<BackupName> ParseBackupFileName(std::string_view fileName) {
    // Only the names a save writes: one spelling for each backup (no leading zeros)
    const std::optional<BackupName> name = ParseNameParts(fileName);
    if (!name || BackupFileName(*name) != fileName) {
        return std::nullopt;
    }
    return name;
}

std::string FormatBackupTime(system_clock::time_point time) {
    const UtcFields t = FieldsOf(time);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

fs::path DefaultBackupFolder() {
    const fs::path tail = fs::path("n640-setup") / "backups";
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr) {
        const fs::path folder(state);
        // An empty or relative value is passed over and HOME is tried next.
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
    PrivateFolder opened;
    switch (opened.Open(folder, FolderUse::Read, error)) {
        case FolderOpenStatus::Missing:
            // A missing folder counts as an empty list, so no error text may accompany the true
            // result.
            error.clear();
            return true;
        case FolderOpenStatus::Failed:
            return false;
        case FolderOpenStatus::Ok:
            break;
    }
    return ListIn(opened, backups, error);
}

bool SaveBackup(const fs::path& folder, std::uint32_t address, bool demo,
                system_clock::time_point time, std::span<const std::uint8_t> record,
                fs::path& saved, std::string& error) {
    if (folder.empty()) {
        error = "no folder for backups (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    PrivateFolder opened;
    if (opened.Open(folder, FolderUse::Keep, error) != FolderOpenStatus::Ok) {
        return false;
    }
    std::vector<BackupFile> existing;
    if (!ListIn(opened, existing, error)) {
        return false;
    }
    // Names read back from the folder hold whole seconds. With a fraction left in, as in
    // 06:07:08.4, the comparisons in SkipTakenNames and RemoveOldBackups would never match.
    BackupName name{std::chrono::floor<std::chrono::seconds>(time), address, demo, 1};
    SkipTakenNames(existing, name);
    // Names taken since the listing (another saver, a link) are skipped, never replaced
    for (; name.sequence <= kMostBackupSequences; ++name.sequence) {
        const std::string file = BackupFileName(name);
        switch (opened.WriteNewFile(file, record, error)) {
            case NewFileStatus::Created:
                saved = folder / file;
                // Pruning waits until the new file exists, so a failed save costs no older backup.
                RemoveOldBackups(opened, name);
                return true;
            case NewFileStatus::NameTaken:
                // Continues the for loop, which moves on to the next sequence.
                continue;
            case NewFileStatus::Failed:
                return false;
        }
    }
    // The sequence is past its limit here, so the message names the second's first file instead.
    error = (folder / BackupFileName({name.time, address, demo, 1})).string() +
            ": too many backups in the same second";
    return false;
}

}  // namespace n640
