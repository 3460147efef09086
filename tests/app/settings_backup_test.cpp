// The backups the wizard keeps before each write: their names, the folder and file modes, the
// order they are listed in, and which ones are kept.

#include "app/settings_backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "platform/ipv4_address.h"
#include "tests/support/free_port.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::seconds;
using std::chrono::system_clock;
namespace fs = std::filesystem;

// 2026-04-05T06:07:08Z.
const system_clock::time_point kTime = system_clock::from_time_t(1775369228);
const std::uint32_t kHome = MakeIpv4(192, 168, 10, 5);

// Returns the permission bits together with the set-id and sticky bits, and cuts off the file
// type. Comparing with 0700 therefore also shows that no special bit is set. Links are followed.
// When stat fails, the check is recorded and the zeroed struct gives 0.
unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A file that cannot be opened gives an empty result and no failure of its own; the comparison
// with a non-empty record then reports it.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNames(const std::vector<BackupFile>& backups) {
    std::vector<std::string> names;
    for (const BackupFile& backup : backups) {
        names.push_back(backup.path.filename().string());
    }
    return names;
}

// Each row is checked in both directions, so formatting and parsing must be exact inverses. A name
// is the UTC time, the address, "_demo" for a demo record and "-n" for a sequence above 1.
// Sequence 1 is left out: the first backup of a second has no suffix, the next one ends in "-2".
TEST(BackupNames, SortByTimeAndSayWhatTheyHold) {
    struct Case {
        const char* name;
        BackupName backup;
        const char* file;
    };
    const Case cases[] = {
        {"home server", {kTime, kHome, false, 1}, "20260405T060708Z_192.168.10.5.rec"},
        {"demo", {kTime, MakeIpv4(127, 0, 0, 2), true, 1}, "20260405T060708Z_127.0.0.2_demo.rec"},
        {"second in the same second", {kTime, kHome, false, 2},
         "20260405T060708Z_192.168.10.5-2.rec"},
        {"demo, third", {kTime + seconds(1), MakeIpv4(127, 0, 0, 2), true, 3},
         "20260405T060709Z_127.0.0.2_demo-3.rec"},
        {"the epoch", {system_clock::from_time_t(0), MakeIpv4(10, 0, 0, 1), false, 1},
         "19700101T000000Z_10.0.0.1.rec"},
        {"the last sequence a save writes", {kTime, kHome, false, kMostBackupSequences},
         "20260405T060708Z_192.168.10.5-1000.rec"},
        {"29 February", {system_clock::from_time_t(1709164800), kHome, true, 10},
         "20240229T000000Z_192.168.10.5_demo-10.rec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BackupFileName(c.backup), c.file);
        EXPECT_EQ(ParseBackupFileName(c.file), c.backup);
    }
    // The form with dashes and colons is separate from the compact one in file names.
    EXPECT_EQ(FormatBackupTime(kTime), "2026-04-05T06:07:08Z");
}

// Parsing accepts only what formatting would write. Among the refusals are month 13, 31 April,
// hour 24, 29 February in the common year 2025, a letter O for a zero, leading zeros, a
// written-out "-1" and sequence 1001. This matters beyond listing: old backups are deleted by
// name, so a looser parser would put other people's files within reach of that.
TEST(BackupNames, OtherFileNamesAreNotBackups) {
    for (const char* name :
         {"", "notes.txt", "20260405T060708Z_192.168.10.5.rec.tmp",
          "20260405T060708Z_192.168.10.5.rec.0123456789abcdef.tmp", "20260405T060708_192.168.10.5.rec",
          "20260405T060708Z-192.168.10.5.rec", "20261305T060708Z_192.168.10.5.rec",
          "20260431T060708Z_192.168.10.5.rec", "20260405T246708Z_192.168.10.5.rec",
          "20260405T060708Z_192.168.10.rec", "20260405T060708Z_192.168.10.5-1.rec",
          "20260405T060708Z_192.168.10.5-02.rec", "20260405T060708Z_192.168.10.5_test.rec",
          "20260405T060708Z_192.168.10.5.REC", "2026O405T060708Z_192.168.10.5.rec",
          // Only the one spelling a save writes
          "20260405T060708Z_127.0.0.02.rec", "20260405T060708Z_127.000.000.002.rec",
          "20260405T060708Z_192.168.010.5_demo.rec", "20260405T060708Z_192.168.10.5-1001.rec",
          "20260405T060708Z_192.168.10.5-0002.rec", "20260405T060708Z_192.168.10.5-10000.rec",
          "20260405T060708Z_192.168.10.5-.rec", "20250229T060708Z_192.168.10.5.rec",
          "20260405T060708Z_192.168.10.5_demo_demo.rec", "20260405T060708Z_+192.168.10.5.rec"}) {
        EXPECT_FALSE(ParseBackupFileName(name).has_value()) << name;
    }
}

TEST(BackupFolder, FollowsTheStateFolderOfTheUser) {
    // The values are copied into strings because the pointers from getenv may not outlive the
    // setenv calls below. An empty optional means the variable was not set, which differs from set
    // but empty.
    const std::optional<std::string> state = std::getenv("XDG_STATE_HOME")
                                                 ? std::optional(std::getenv("XDG_STATE_HOME"))
                                                 : std::nullopt;
    const std::optional<std::string> home =
        std::getenv("HOME") ? std::optional(std::getenv("HOME")) : std::nullopt;
    struct Case {
        const char* name;
        const char* state;
        const char* home;
        const char* folder;
    };
    // With neither variable there is no place to fall back on and the path is empty. SaveBackup
    // refuses an empty path with a message of its own, as a later test shows.
    const Case cases[] = {
        {"state folder", "/s", "/h", "/s/n640-setup/backups"},
        {"no state folder", nullptr, "/h", "/h/.local/state/n640-setup/backups"},
        {"relative state folder is ignored", "s", "/h", "/h/.local/state/n640-setup/backups"},
        {"neither", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry removes the variable instead of setting it to an empty string.
        c.state != nullptr ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home != nullptr ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(DefaultBackupFolder(), fs::path(c.folder));
    }
    // Puts the environment back for the tests that follow in this process. The checks in the loop
    // are not fatal, so a failing case does not skip this.
    state ? ::setenv("XDG_STATE_HOME", state->c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

TEST(SaveBackup, WritesAPrivateFileInAPrivateFolder) {
    TempDir dir;
    // None of these three levels exists yet; the save has to create them all.
    const fs::path folder = dir.Path() / "state" / "n640-setup" / "backups";
    const Bytes record = {0x93, 0x6C, 0x02, 0x07, 0x00, 0x08, 0xFA, 0x00};
    fs::path saved;
    std::string error;
    // The 900 milliseconds are cut off, not rounded: the name ends in 060708, not 060709.
    ASSERT_TRUE(SaveBackup(folder, kHome, false, kTime + std::chrono::milliseconds(900), record,
                           saved, error))
        << error;
    EXPECT_EQ(saved, folder / "20260405T060708Z_192.168.10.5.rec");
    EXPECT_EQ(ReadFile(saved), record);
    EXPECT_EQ(ModeOf(saved), 0600u);
    // Every level the save created must be private, not just the innermost one.
    for (const fs::path& level : {dir.Path() / "state", folder.parent_path(), folder}) {
        EXPECT_EQ(ModeOf(level), 0700u) << level;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left";

    // A folder that others may read is made the user's alone.
    fs::permissions(folder, fs::perms(0755));
    // A folder that others may only read is repaired, unlike one they can write in, which is
    // refused in a later test. The time falls in the same second as the first save, so the plain
    // name is taken and the file gets "-2".
    ASSERT_TRUE(SaveBackup(folder, kHome, false, kTime, record, saved, error)) << error;
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(saved.filename(), "20260405T060708Z_192.168.10.5-2.rec") << "never over another";
}

TEST(SaveBackup, ListsNewestFirstAndKeepsTheNewestTwentyOfEachHomeServer) {
    TempDir dir;
    const fs::path& folder = dir.Path();
    std::ofstream(folder / "notes.txt") << "mine\n";
    const std::uint32_t other = MakeIpv4(192, 168, 20, 9);
    const std::uint32_t demo = MakeIpv4(127, 0, 0, 2);
    fs::path saved;
    std::string error;
    // These two are older than all the others and would be the first to go if the limit applied to
    // the folder as a whole.
    ASSERT_TRUE(SaveBackup(folder, other, false, kTime - seconds(100), Bytes{1}, saved, error));
    ASSERT_TRUE(SaveBackup(folder, demo, true, kTime - seconds(50), Bytes{2}, saved, error));
    // Saves at kTime + 0 to kTime + 20, one more than is kept, so the last save removes the first.
    for (int i = 0; i < 21; ++i) {
        ASSERT_TRUE(SaveBackup(folder, kHome, false, kTime + seconds(i), Bytes{3}, saved, error))
            << error;
    }
    std::vector<BackupFile> backups;
    ASSERT_TRUE(ListBackups(folder, backups, error)) << error;
    // Twenty of the home server plus one each of the two other addresses.
    ASSERT_EQ(backups.size(), 22u);
    EXPECT_EQ(backups.front().path.filename(), "20260405T060728Z_192.168.10.5.rec");
    // Index 19 is the twentieth and oldest one kept: kTime + 1 second, 060709. The front is kTime
    // + 20, 060728.
    EXPECT_EQ(backups[19].path.filename(), "20260405T060709Z_192.168.10.5.rec");
    // The oldest come last: 50 seconds before 06:07:08 is 06:06:18, and 100 seconds before is
    // 06:05:28.
    EXPECT_EQ(FileNames({backups.end() - 2, backups.end()}),
              (std::vector<std::string>{"20260405T060618Z_127.0.0.2_demo.rec",
                                        "20260405T060528Z_192.168.20.9.rec"}));
    EXPECT_FALSE(fs::exists(folder / "20260405T060708Z_192.168.10.5.rec")) << "the oldest";
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));

    // Two in the same second: the later one first.
    ASSERT_TRUE(SaveBackup(folder, kHome, false, kTime + seconds(20), Bytes{4}, saved, error));
    ASSERT_TRUE(ListBackups(folder, backups, error));
    // Equal times are ordered by sequence, the higher first, and the name without a suffix counts
    // as 1.
    EXPECT_EQ(FileNames({backups.begin(), backups.begin() + 2}),
              (std::vector<std::string>{"20260405T060728Z_192.168.10.5-2.rec",
                                        "20260405T060728Z_192.168.10.5.rec"}));
}

TEST(SaveBackup, AFolderThatCannotBeWrittenIsReportedAndLeavesNothing) {
    TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    struct Case {
        const char* name;
        fs::path folder;
        const char* says;
    };
    std::vector<Case> cases = {
        {"below a file", dir.Path() / "file" / "backups", "not a folder"},
        {"a file", dir.Path() / "file", "not a folder"},
        {"no folder at all", fs::path(), "no folder for backups"},
    };
    if (::geteuid() != 0) {  // permissions do not bind the superuser
        fs::create_directory(dir.Path() / "read-only");
        // Read and execute without write lets the folder be opened and listed, but no entry can be
        // made in it.
        fs::permissions(dir.Path() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"read-only folder", dir.Path() / "read-only", "read-only"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path saved;
        std::string error;
        EXPECT_FALSE(SaveBackup(c.folder, kHome, false, kTime, Bytes{1, 2}, saved, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // On failure the output path stays empty, so a caller cannot take it for a saved file.
        EXPECT_TRUE(saved.empty());
    }
    // Only the entries the test itself made may be there: the file, and the read-only folder when
    // not run as root.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()),
              ::geteuid() != 0 ? 2 : 1);
}

// Saves a record that is not a demo and expects success. A failure is recorded without stopping
// the test, and the path returned is then empty.
fs::path Save(const fs::path& folder, std::uint32_t address, system_clock::time_point time,
              const Bytes& record) {
    fs::path saved;
    std::string error;
    EXPECT_TRUE(SaveBackup(folder, address, false, time, record, saved, error)) << error;
    return saved;
}

// Lists the folder and keeps one address. Removing the others does not disturb the order, so the
// front is still the newest and the back the oldest.
std::vector<BackupFile> BackupsOf(const fs::path& folder, std::uint32_t address) {
    std::vector<BackupFile> backups;
    std::string error;
    EXPECT_TRUE(ListBackups(folder, backups, error)) << error;
    std::erase_if(backups, [&](const BackupFile& b) { return b.name.address != address; });
    return backups;
}

// Twenty backups named later than the clock (a clock that once ran ahead, or copied from such
// a PC): the one just saved stays, and the oldest of the others goes.
TEST(SaveBackup, TheBackupJustSavedIsNeverRemoved) {
    TempDir dir;
    const fs::path& folder = dir.Path();
    const auto later = kTime + std::chrono::hours(24 * 365);
    // These twenty fill the limit, and all are dated a year after the backup saved next.
    for (int i = 0; i < 20; ++i) {
        Save(folder, kHome, later + seconds(i), Bytes{1});
    }
    // By its name this is the oldest of 21. Removing simply the oldest would delete the very
    // backup the user was just promised.
    const fs::path saved = Save(folder, kHome, kTime, Bytes{2});
    EXPECT_EQ(ReadFile(saved), Bytes{2});
    const std::vector<BackupFile> backups = BackupsOf(folder, kHome);
    ASSERT_EQ(backups.size(), kBackupsKept);
    EXPECT_EQ(backups.back().path, saved);
    EXPECT_EQ(backups.front().name.time, later + seconds(19));
    // The 19 others run from later + 19 at index 0 to later + 1 at index 18; later + 0 is the one
    // that went.
    EXPECT_EQ(backups[18].name.time, later + seconds(1));
    EXPECT_FALSE(fs::exists(folder / BackupFileName({later, kHome, false, 1}))) << "the oldest";

    // The next save: the one saved before is now the oldest of the others and goes.
    const fs::path next = Save(folder, kHome, kTime + seconds(1), Bytes{3});
    EXPECT_TRUE(fs::exists(next));
    // The exemption holds only for the save in progress. The earlier backup has the oldest name
    // again and is removed like any other.
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_EQ(BackupsOf(folder, kHome).size(), kBackupsKept);
}

// Entries a save never writes are never counted, removed or changed: names of another
// spelling, links (also at the very name the save wants) and folders.
TEST(SaveBackup, OnlyTheFilesASaveWritesAreCountedOrRemoved) {
    TempDir dir;
    const fs::path folder = dir.Path() / "backups";
    // The target lies outside the folder, so a write that went through one of the links would show
    // in its content.
    std::ofstream(dir.Path() / "target") << "theirs";
    fs::create_directories(folder);
    // The mode of a newly created folder depends on the umask. Setting it here keeps a
    // group-writable folder from being refused before the test reaches its point.
    fs::permissions(folder, fs::perms(0700));
    const std::vector<std::string> foreign = {
        "20200101T000000Z_192.168.010.5.rec", "20200101T000000Z_192.168.10.05.rec",
        "20200101T000000Z_192.168.10.5-1.rec", "20200101T000000Z_192.168.10.5-0002.rec"};
    for (const std::string& name : foreign) {
        std::ofstream(folder / name) << "foreign";
    }
    // The name is valid and dated 2020, so if links were counted this one would be among the first
    // removed.
    fs::create_symlink(dir.Path() / "target", folder / "20200101T000001Z_192.168.10.5.rec");
    // This link sits at the exact name the first save would choose, which must then move on to
    // sequence 2.
    fs::create_symlink(dir.Path() / "target", folder / BackupFileName({kTime, kHome, false, 1}));
    fs::create_directory(folder / "20200101T000002Z_192.168.10.5.rec");

    const fs::path first = Save(folder, kHome, kTime, Bytes{7});
    EXPECT_EQ(first.filename(), "20260405T060708Z_192.168.10.5-2.rec") << "beside the link";
    // With the one above this makes 25 saves, so five removals take place while the foreign
    // entries lie in the folder.
    for (int i = 1; i < 25; ++i) {
        Save(folder, kHome, kTime + seconds(i), Bytes{7});
    }
    EXPECT_EQ(BackupsOf(folder, kHome).size(), kBackupsKept);
    for (const std::string& name : foreign) {
        // symlink_status does not follow links, so a link put in the place of the file would not
        // pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
    }
    EXPECT_TRUE(fs::is_symlink(folder / "20200101T000001Z_192.168.10.5.rec"));
    EXPECT_TRUE(fs::is_symlink(folder / BackupFileName({kTime, kHome, false, 1})));
    EXPECT_TRUE(fs::is_directory(folder / "20200101T000002Z_192.168.10.5.rec"));
    std::ifstream target(dir.Path() / "target");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "theirs");
}

TEST(SaveBackup, OneSecondHoldsAThousandBackupsOfAHomeServer) {
    TempDir dir;
    const fs::path& folder = dir.Path();
    // Sequences 1 to 999 are written directly rather than by saving, because each save would cut
    // the folder back to twenty.
    for (int sequence = 1; sequence < kMostBackupSequences; ++sequence) {
        std::ofstream(folder / BackupFileName({kTime, kHome, false, sequence})) << "older";
    }
    // Only sequence 1000 is free, the last one a save may use. Once written, it also triggers the
    // removal of the surplus.
    const fs::path last = Save(folder, kHome, kTime, Bytes{5});
    EXPECT_EQ(last.filename(), "20260405T060708Z_192.168.10.5-1000.rec");
    std::vector<BackupFile> backups = BackupsOf(folder, kHome);
    ASSERT_EQ(backups.size(), kBackupsKept);
    EXPECT_EQ(backups.front().path, last) << "listed, and newest";
    // Twenty are kept, counted down from 1000: 1000 - 19 = 981.
    EXPECT_EQ(backups.back().name.sequence, 981);

    // With every name of the second taken, nothing is saved and nothing removed.
    for (int sequence = 1; sequence < kMostBackupSequences; ++sequence) {
        std::ofstream(folder / BackupFileName({kTime, kHome, false, sequence})) << "older";
    }
    fs::path saved;
    std::string error;
    EXPECT_FALSE(SaveBackup(folder, kHome, false, kTime, Bytes{6}, saved, error));
    EXPECT_NE(error.find("too many backups in the same second"), std::string::npos) << error;
    // A save that fails must not clear out old backups: all 1000 are still listed, far above the
    // usual limit.
    EXPECT_EQ(BackupsOf(folder, kHome).size(), std::size_t(kMostBackupSequences));
}

// Two savers of one home server in the same second (two wizards, or a wizard and a script):
// each keeps its backup.
TEST(SaveBackup, TwoSaversInOneSecondEachKeepTheirs) {
    TempDir dir;
    const fs::path folder = dir.Path() / "backups";
    // Two times nine is 18, below the limit of twenty, so no removal can account for a missing
    // record.
    constexpr int kEach = 9;
    auto saver = [&](std::uint8_t who) {
        for (int i = 0; i < kEach; ++i) {
            fs::path saved;
            std::string error;
            // Saver and counter make each record unique. All use the same time, so the two threads
            // compete for the same names, and at first for creating the folder too.
            EXPECT_TRUE(SaveBackup(folder, kHome, false, kTime, Bytes{who, std::uint8_t(i)},
                                   saved, error))
                << error;
        }
    };
    std::thread first(saver, std::uint8_t{1});
    std::thread second(saver, std::uint8_t{2});
    first.join();
    second.join();
    // A set folds equal records together, so a backup that was lost or overwritten by the other
    // saver leaves fewer than 18.
    std::set<Bytes> kept;
    for (const BackupFile& backup : BackupsOf(folder, kHome)) {
        kept.insert(ReadFile(backup.path));
    }
    EXPECT_EQ(kept.size(), std::size_t(2 * kEach)) << "every record, each once";
}

// A folder that is a link, or has one as its parent, or that others own or can write in, is
// not used: saving and listing say why, and nothing there or behind the link changes.
TEST(SaveBackup, AFolderOthersCouldChangeIsNotUsed) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> make;
        const char* says;
    };
    // Makes the folder that must stay untouched. Its one file has a valid backup name, so a
    // listing that went ahead would have something to find.
    const auto shared = [](const fs::path& dir) {
        fs::create_directory(dir / "shared");
        fs::permissions(dir / "shared", fs::perms(0755));
        std::ofstream(dir / "shared" / "20260405T060708Z_192.168.10.5.rec") << "theirs";
        return dir / "shared";
    };
    const Case cases[] = {
        {"a link at the folder",
         [&](const fs::path& dir) {
             fs::create_directory_symlink(shared(dir), dir / "backups");
             return dir / "backups";
         },
         "is a symbolic link"},
        {"a link at its parent",
         [&](const fs::path& dir) {
             // Here the link is one level up and the folder below it does not exist; the save must
             // not create it behind the link.
             fs::create_directory_symlink(shared(dir), dir / "n640-setup");
             return dir / "n640-setup" / "backups";
         },
         "is a symbolic link"},
        {"another user's",
         [&](const fs::path& dir) {
             const fs::path folder = shared(dir);
             // Root can give the folder to another user id. An ordinary user cannot, and is
             // pointed at a folder that belongs to root instead.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(folder.c_str(), 54321, 54321), 0);
                 return folder;
             }
             return fs::path("/usr");  // root's
         },
         "belongs to another user"},
        {"mode 0777",
         [&](const fs::path& dir) {
             const fs::path folder = shared(dir);
             fs::permissions(folder, fs::perms::all);
             return folder;
         },
         "others can write in it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = c.make(dir.Path());
        const fs::path theirs = dir.Path() / "shared" / "20260405T060708Z_192.168.10.5.rec";
        // The mode is read after the case is set up, because one case changes it to 0777. It must
        // be the same afterwards, so a refused folder is not repaired on the side.
        const unsigned mode = ModeOf(dir.Path() / "shared");
        fs::path saved;
        std::string error;
        EXPECT_FALSE(SaveBackup(folder, kHome, false, kTime, Bytes{1}, saved, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(saved.empty());
        std::vector<BackupFile> backups;
        std::string listed;
        // Listing has to refuse for the same reason as saving, and not return an empty list as if
        // there were no backups.
        EXPECT_FALSE(ListBackups(folder, backups, listed));
        EXPECT_NE(listed.find(c.says), std::string::npos) << listed;
        EXPECT_EQ(ModeOf(dir.Path() / "shared"), mode);
        EXPECT_EQ(ReadFile(theirs), (Bytes{'t', 'h', 'e', 'i', 'r', 's'}));
        // One entry means that neither a backup nor a temporary file was added.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "shared"),
                                fs::directory_iterator()),
                  1);
    }
}

TEST(ListBackups, AMissingFolderHoldsNone) {
    TempDir dir;
    // The list starts with one entry, so the test shows that the call empties it and does not
    // merely leave it alone. A missing folder counts as success, since before the first save there
    // is none.
    std::vector<BackupFile> backups = {BackupFile{}};
    std::string error;
    EXPECT_TRUE(ListBackups(dir.Path() / "none", backups, error));
    EXPECT_TRUE(backups.empty());
}

}  // namespace
}  // namespace n640::testing
