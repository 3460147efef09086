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

unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BackupFileName(c.backup), c.file);
        EXPECT_EQ(ParseBackupFileName(c.file), c.backup);
    }
    EXPECT_EQ(FormatBackupTime(kTime), "2026-04-05T06:07:08Z");
}

TEST(BackupNames, OtherFileNamesAreNotBackups) {
    for (const char* name :
         {"", "notes.txt", "20260405T060708Z_192.168.10.5.rec.tmp",
          "20260405T060708Z_192.168.10.5.rec.0123456789abcdef.tmp", "20260405T060708_192.168.10.5.rec",
          "20260405T060708Z-192.168.10.5.rec", "20261305T060708Z_192.168.10.5.rec",
          "20260431T060708Z_192.168.10.5.rec", "20260405T246708Z_192.168.10.5.rec",
          "20260405T060708Z_192.168.10.rec", "20260405T060708Z_192.168.10.5-1.rec",
          "20260405T060708Z_192.168.10.5-02.rec", "20260405T060708Z_192.168.10.5_test.rec",
          "20260405T060708Z_192.168.10.5.REC", "2026O405T060708Z_192.168.10.5.rec"}) {
        EXPECT_FALSE(ParseBackupFileName(name).has_value()) << name;
    }
}

TEST(BackupFolder, FollowsTheStateFolderOfTheUser) {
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
    const Case cases[] = {
        {"state folder", "/s", "/h", "/s/n640-setup/backups"},
        {"no state folder", nullptr, "/h", "/h/.local/state/n640-setup/backups"},
        {"relative state folder is ignored", "s", "/h", "/h/.local/state/n640-setup/backups"},
        {"neither", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.state != nullptr ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home != nullptr ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(DefaultBackupFolder(), fs::path(c.folder));
    }
    state ? ::setenv("XDG_STATE_HOME", state->c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

TEST(SaveBackup, WritesAPrivateFileInAPrivateFolder) {
    TempDir dir;
    const fs::path folder = dir.Path() / "state" / "n640-setup" / "backups";
    const Bytes record = {0x93, 0x6C, 0x02, 0x07, 0x00, 0x08, 0xFA, 0x00};
    fs::path saved;
    std::string error;
    ASSERT_TRUE(SaveBackup(folder, kHome, false, kTime + std::chrono::milliseconds(900), record,
                           saved, error))
        << error;
    EXPECT_EQ(saved, folder / "20260405T060708Z_192.168.10.5.rec");
    EXPECT_EQ(ReadFile(saved), record);
    EXPECT_EQ(ModeOf(saved), 0600u);
    for (const fs::path& level : {dir.Path() / "state", folder.parent_path(), folder}) {
        EXPECT_EQ(ModeOf(level), 0700u) << level;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left";

    // A folder that allows others more is made the user's alone.
    fs::permissions(folder, fs::perms::all);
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
    ASSERT_TRUE(SaveBackup(folder, other, false, kTime - seconds(100), Bytes{1}, saved, error));
    ASSERT_TRUE(SaveBackup(folder, demo, true, kTime - seconds(50), Bytes{2}, saved, error));
    for (int i = 0; i < 21; ++i) {
        ASSERT_TRUE(SaveBackup(folder, kHome, false, kTime + seconds(i), Bytes{3}, saved, error))
            << error;
    }
    std::vector<BackupFile> backups;
    ASSERT_TRUE(ListBackups(folder, backups, error)) << error;
    ASSERT_EQ(backups.size(), 22u);
    EXPECT_EQ(backups.front().path.filename(), "20260405T060728Z_192.168.10.5.rec");
    EXPECT_EQ(backups[19].path.filename(), "20260405T060709Z_192.168.10.5.rec");
    EXPECT_EQ(FileNames({backups.end() - 2, backups.end()}),
              (std::vector<std::string>{"20260405T060618Z_127.0.0.2_demo.rec",
                                        "20260405T060528Z_192.168.20.9.rec"}));
    EXPECT_FALSE(fs::exists(folder / "20260405T060708Z_192.168.10.5.rec")) << "the oldest";
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));

    // Two in the same second: the later one first.
    ASSERT_TRUE(SaveBackup(folder, kHome, false, kTime + seconds(20), Bytes{4}, saved, error));
    ASSERT_TRUE(ListBackups(folder, backups, error));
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
        {"below a file", dir.Path() / "file" / "backups", "cannot create the folder"},
        {"a file", dir.Path() / "file", "not a folder"},
        {"no folder at all", fs::path(), "no folder for backups"},
    };
    if (::geteuid() != 0) {  // permissions do not bind the superuser
        fs::create_directory(dir.Path() / "read-only");
        fs::permissions(dir.Path() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"read-only folder", dir.Path() / "read-only", "read-only"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path saved;
        std::string error;
        EXPECT_FALSE(SaveBackup(c.folder, kHome, false, kTime, Bytes{1, 2}, saved, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(saved.empty());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()),
              ::geteuid() != 0 ? 2 : 1);
}

TEST(ListBackups, AMissingFolderHoldsNone) {
    TempDir dir;
    std::vector<BackupFile> backups = {BackupFile{}};
    std::string error;
    EXPECT_TRUE(ListBackups(dir.Path() / "none", backups, error));
    EXPECT_TRUE(backups.empty());
}

}  // namespace
}  // namespace n640::testing
