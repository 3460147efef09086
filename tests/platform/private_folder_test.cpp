// A private folder: which folders are used, what opening them creates and changes (and what
// it never changes), and the files within: listed, created without replacing anything (also
// by two writers at once), removed only when they are regular files.

#include "platform/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/free_port.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Not the user running the tests, nor root.
constexpr uid_t kOtherUser = 54321;

// Opens PrivateFolder objects on real folders and checks both their answers and the state of the
// disk around them. The helpers read mode and owner with lstat, so a link is judged as itself and
// not by its target. The first three tests are about Open: what it creates, narrows or refuses.
// The others open a folder with Keep and then write, list or remove names in it, ending with two
// threads that compete for the same names. An object can be opened again on another path, and a
// failed Open leaves it closed.
unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

uid_t OwnerOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_uid;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted because directory iteration has no defined order and callers compare with fixed
    // lists.
    std::ranges::sort(names);
    return names;
}

void MakeFolder(const fs::path& path, fs::perms mode) {
    fs::create_directories(path);
    // Sets the exact mode, since the one given at creation depends on the umask.
    fs::permissions(path, mode);
}

// A folder of another user: as root one is given away; otherwise the system's own folders
// belong to root. `writable`: others may write in it as well.
fs::path OtherUsersFolder(const fs::path& dir, bool writable) {
    if (::geteuid() != 0) {
        return writable ? fs::path("/tmp") : fs::path("/usr");
    }
    const fs::path folder = dir / (writable ? "theirs-open" : "theirs");
    MakeFolder(folder, writable ? fs::perms::all : fs::perms(0755));
    // Done last, after the mode is set. Handing a folder to another user needs root, hence the
    // branch above for everyone else.
    EXPECT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
    return folder;
}

TEST(PrivateFolder, MissingLevelsAreCreatedPrivateAndAFolderOthersMayReadIsMadePrivate) {
    TempDir dir;
    PrivateFolder folder;
    std::string error;
    const fs::path deep = dir.Path() / "state" / "n640-setup" / "backups";
    ASSERT_EQ(folder.Open(deep, FolderUse::Keep, error), FolderOpenStatus::Ok) << error;
    EXPECT_TRUE(folder.IsOpen());
    EXPECT_EQ(folder.Path(), deep);
    // None of the three levels existed, so Open had to create each one, and the intermediate ones
    // must be as private as the last.
    for (const fs::path& level : {dir.Path() / "state", deep.parent_path(), deep}) {
        EXPECT_EQ(ModeOf(level), 0700u) << level;
    }

    const fs::path open = dir.Path() / "open";
    // Mode 02755 lets others read and also carries the set-gid bit. Opening with Read must leave
    // it alone; opening with Keep clears just the group and other bits, so 02755 becomes 02700.
    MakeFolder(open, fs::perms(02755));
    ASSERT_EQ(folder.Open(open, FolderUse::Read, error), FolderOpenStatus::Ok) << error;
    EXPECT_EQ(ModeOf(open), 02755u) << "reading changes nothing";
    ASSERT_EQ(folder.Open(open, FolderUse::Keep, error), FolderOpenStatus::Ok) << error;
    EXPECT_EQ(ModeOf(open), 02700u) << "only the others' bits go";

    // The object still holds the previous folder here. The failed Open must let go of it, or later
    // calls would act on a folder the caller did not ask for.
    const fs::path missing = dir.Path() / "none" / "backups";
    EXPECT_EQ(folder.Open(missing, FolderUse::Read, error), FolderOpenStatus::Missing);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_FALSE(fs::exists(dir.Path() / "none")) << "reading creates nothing";
}

// Folders that are not used: the reason, and nothing of them or behind them changes.
TEST(PrivateFolder, LinksOtherUsersFoldersAndFoldersOthersCanWriteAreNotUsed) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> make;  // the folder to open
        const char* says;
    };
    // Both rows for another user's folder expect the same reason although one is also writable by
    // all, so ownership is reported ahead of the mode.
    const Case cases[] = {
        {"a link at the folder",
         [](const fs::path& dir) {
             // Empty and with a known mode, so a chmod or a new entry made through the link is
             // noticed by the checks at the end of the loop.
             MakeFolder(dir / "shared", fs::perms(0755));
             fs::create_directory_symlink(dir / "shared", dir / "backups");
             return dir / "backups";
         },
         "is a symbolic link"},
        {"a link at the parent",
         [](const fs::path& dir) {
             MakeFolder(dir / "shared", fs::perms(0755));
             fs::create_directory_symlink(dir / "shared", dir / "n640-setup");
             return dir / "n640-setup" / "backups";
         },
         "is a symbolic link"},
        {"a dangling link at the folder",
         [](const fs::path& dir) {
             // Nothing is created at the target, so the link leads nowhere. Open must name the
             // link instead of reporting the folder as missing or creating it.
             fs::create_directory_symlink(dir / "shared", dir / "backups");
             return dir / "backups";
         },
         "is a symbolic link"},
        {"another user's folder",
         [](const fs::path& dir) { return OtherUsersFolder(dir, false); },
         "belongs to another user"},
        {"another user's folder, mode 0777",
         [](const fs::path& dir) { return OtherUsersFolder(dir, true); },
         "belongs to another user"},
        {"the user's folder, mode 0777",
         [](const fs::path& dir) {
             // A folder that others can write in is refused even with Keep, whereas one they can
             // merely read is narrowed and used.
             MakeFolder(dir / "backups", fs::perms::all);
             return dir / "backups";
         },
         "others can write in it (mode 0777)"},
        {"the user's folder, writable by its group",
         [](const fs::path& dir) {
             MakeFolder(dir / "backups", fs::perms(0770));
             return dir / "backups";
         },
         "others can write in it (mode 0770)"},
        {"a file", [](const fs::path& dir) {
             std::ofstream(dir / "backups") << "x";
             return dir / "backups";
         },
         "not a folder"},
        {"below a file", [](const fs::path& dir) {
             // Here the parent is a regular file, so the folder can neither exist nor be created.
             std::ofstream(dir / "n640-setup") << "x";
             return dir / "n640-setup" / "backups";
         },
         "not a folder"},
    };
    for (const Case& c : cases) {
        // Each row runs with both uses, since a folder refused for keeping files must also be
        // refused for reading them.
        for (const FolderUse use : {FolderUse::Keep, FolderUse::Read}) {
            SCOPED_TRACE(std::string(c.name) + (use == FolderUse::Keep ? ", keep" : ", read"));
            TempDir dir;
            const fs::path path = c.make(dir.Path());
            const fs::path shared = dir.Path() / "shared";
            // fs::exists follows links and is false for a dangling link or a path below a file or
            // an empty shared folder; the temporary folder is watched then. Where a link does lead
            // to a folder, the mode and owner compared are those of the link itself.
            const fs::path looked = fs::exists(path) ? path : dir.Path();
            const unsigned mode = ModeOf(looked);
            const uid_t owner = OwnerOf(looked);
            PrivateFolder folder;
            std::string error;
            EXPECT_EQ(folder.Open(path, use, error), FolderOpenStatus::Failed);
            EXPECT_FALSE(folder.IsOpen());
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            // The reason has to stay on one line.
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            EXPECT_EQ(ModeOf(looked), mode) << "left as it was";
            EXPECT_EQ(OwnerOf(looked), owner);
            // Rows that set up no shared folder skip this check.
            if (fs::is_directory(shared)) {
                EXPECT_EQ(ModeOf(shared), 0755u);
                EXPECT_TRUE(fs::is_empty(shared)) << "nothing is made behind a link";
            }
        }
    }
}

// Levels above the parent that exist are the user's own layout and may be links.
TEST(PrivateFolder, ALinkAboveTheParentIsTheUsersOwnLayout) {
    TempDir dir;
    MakeFolder(dir.Path() / "disk" / "state", fs::perms(0755));
    // The link stands two levels above the folder to open. Here it is followed, while the same
    // kind of link at the folder or its parent is refused in the test before.
    fs::create_directory_symlink(dir.Path() / "disk" / "state", dir.Path() / "state");
    PrivateFolder folder;
    std::string error;
    ASSERT_EQ(folder.Open(dir.Path() / "state" / "n640-setup" / "backups", FolderUse::Keep, error),
              FolderOpenStatus::Ok)
        << error;
    // The new levels end up behind the link and are private, while the existing folder there keeps
    // its 0755.
    EXPECT_EQ(ModeOf(dir.Path() / "disk" / "state" / "n640-setup" / "backups"), 0700u);
    EXPECT_EQ(ModeOf(dir.Path() / "disk" / "state"), 0755u);
}

TEST(PrivateFolder, NewFilesNeverReplaceAnything) {
    TempDir dir;
    PrivateFolder folder;
    std::string error;
    ASSERT_EQ(folder.Open(dir.Path() / "files", FolderUse::Keep, error), FolderOpenStatus::Ok);
    const fs::path files = dir.Path() / "files";
    const Bytes bytes = {'n', 'e', 'w'};
    ASSERT_EQ(folder.WriteNewFile("a.rec", bytes, error), NewFileStatus::Created) << error;
    EXPECT_EQ(ReadText(files / "a.rec"), "new");
    EXPECT_EQ(ModeOf(files / "a.rec"), 0600u);

    std::ofstream(dir.Path() / "target") << "theirs";
    fs::create_symlink(dir.Path() / "target", files / "link.rec");
    // A check for existence that follows links would call this name free, and creating the file
    // through the link would make a file outside the folder.
    fs::create_symlink(dir.Path() / "none", files / "dangling.rec");
    fs::create_directory(files / "folder.rec");
    for (const char* name : {"a.rec", "link.rec", "dangling.rec", "folder.rec"}) {
        SCOPED_TRACE(name);
        // The single byte differs from the content written before, so an overwrite would show in
        // the checks below. A link counts as taken whether or not its target exists.
        EXPECT_EQ(folder.WriteNewFile(name, Bytes{'x'}, error), NewFileStatus::NameTaken);
    }
    EXPECT_EQ(ReadText(files / "a.rec"), "new");
    EXPECT_EQ(ReadText(dir.Path() / "target"), "theirs");
    EXPECT_FALSE(fs::exists(dir.Path() / "none"));
    EXPECT_EQ(Entries(files), (std::vector<std::string>{"a.rec", "dangling.rec", "folder.rec",
                                                        "link.rec"}))
        << "no temporary file is left";
    // An empty name, the dot names and a name with a slash do not denote a file directly in this
    // folder. They are a failure rather than a name already taken.
    for (const char* name : {"", ".", "..", "sub/a.rec"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder.WriteNewFile(name, bytes, error), NewFileStatus::Failed);
    }
}

TEST(PrivateFolder, OnlyRegularFilesAreListedAndRemoved) {
    TempDir dir;
    const fs::path files = dir.Path() / "files";
    PrivateFolder folder;
    std::string error;
    ASSERT_EQ(folder.Open(files, FolderUse::Keep, error), FolderOpenStatus::Ok);
    std::ofstream(files / "plain.rec") << "mine";
    std::ofstream(dir.Path() / "target") << "theirs";
    fs::create_symlink(dir.Path() / "target", files / "link.rec");
    fs::create_directory(files / "folder.rec");
    ASSERT_EQ(::mkfifo((files / "fifo.rec").c_str(), 0600), 0);

    std::vector<std::string> names;
    ASSERT_TRUE(folder.ListFiles(names, error)) << error;
    EXPECT_EQ(names, std::vector<std::string>{"plain.rec"});
    // The last name leads to a regular file that does exist, so it has to be refused for leaving
    // the folder. The links and special files must survive too, as the listing below confirms.
    for (const char* name : {"link.rec", "folder.rec", "fifo.rec", "none.rec", "../target"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(folder.RemoveFile(name));
    }
    EXPECT_TRUE(folder.RemoveFile("plain.rec"));
    EXPECT_EQ(Entries(files), (std::vector<std::string>{"fifo.rec", "folder.rec", "link.rec"}));
    EXPECT_EQ(ReadText(dir.Path() / "target"), "theirs");
    // The vector still holds plain.rec from the first call, so an empty result also shows that
    // ListFiles replaces its content instead of appending.
    ASSERT_TRUE(folder.ListFiles(names, error)) << error;
    EXPECT_TRUE(names.empty()) << "listed again from the top";
}

// Two writers of one name at the same moment, each through a folder of its own: one gets
// the name, the other is told, and the file holds the bytes of the one that got it.
TEST(PrivateFolder, TwoWritersOfOneNameNeverLoseEachOthersFile) {
    TempDir dir;
    const fs::path files = dir.Path() / "files";
    constexpr int kRounds = 200;
    PrivateFolder first;
    PrivateFolder second;
    std::string error;
    ASSERT_EQ(first.Open(files, FolderUse::Keep, error), FolderOpenStatus::Ok);
    ASSERT_EQ(second.Open(files, FolderUse::Keep, error), FolderOpenStatus::Ok);
    // Counts arrivals of both threads over all rounds and is never reset.
    std::atomic<int> ready{0};
    auto writer = [&](PrivateFolder& folder, std::uint8_t mark, std::vector<NewFileStatus>& got) {
        for (int round = 0; round < kRounds; ++round) {
            // Both start each round together
            ready.fetch_add(1);
            // A round starts once both threads have arrived: the count must reach 2 in round 0 and
            // 4 in round 1. Neither thread can run ahead, because the count needs the other's
            // arrival.
            while (ready.load() < 2 * (round + 1)) {
                std::this_thread::yield();
            }
            std::string ignored;
            // Each thread fills its own vector, one entry per round, so no lock is needed and the
            // index is the round. The error text is local as well, as both threads would otherwise
            // write to one string.
            got.push_back(folder.WriteNewFile(std::to_string(round), Bytes(64, mark), ignored));
        }
    };
    std::vector<NewFileStatus> firstGot;
    std::vector<NewFileStatus> secondGot;
    // std::thread copies its arguments; std::ref makes the writer work on the folder and vector
    // declared here.
    std::thread a(writer, std::ref(first), std::uint8_t{'a'}, std::ref(firstGot));
    std::thread b(writer, std::ref(second), std::uint8_t{'b'}, std::ref(secondGot));
    a.join();
    b.join();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::size_t r = static_cast<std::size_t>(round);
        const bool firstWon = firstGot[r] == NewFileStatus::Created;
        // Comparing the two answers for inequality demands exactly one winner: both creating the
        // file fails, and so does neither.
        EXPECT_NE(firstGot[r] == NewFileStatus::Created, secondGot[r] == NewFileStatus::Created);
        // The loser has to learn that the name is taken, not get a general failure.
        EXPECT_EQ(firstWon ? secondGot[r] : firstGot[r], NewFileStatus::NameTaken);
        // All 64 bytes must carry the winner's mark, so a mixed or partly written file would be
        // noticed.
        EXPECT_EQ(ReadText(files / std::to_string(round)), std::string(64, firstWon ? 'a' : 'b'));
    }
    EXPECT_EQ(Entries(files).size(), static_cast<std::size_t>(kRounds)) << "no temporary left";
}

}  // namespace
}  // namespace n640::testing
