// The single-instance lock: exclusion between holders, release on close and on the holder's
// death, and lock files that must not be used.

#include "platform/single_instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/free_port.h"

namespace {

using n640::SingleInstanceLock;
using Status = n640::SingleInstanceLock::Status;
using n640::testing::TempDir;

// Builds SingleInstanceLock objects on names in temporary folders and checks the status each
// constructor ends with: acquired, held elsewhere or unavailable. Locking happens in the
// constructor, so the tests steer it through object lifetime, Release and a child process that
// gets killed. One test looks at the open descriptors, and the last sets an environment variable
// to see which default folder is chosen.
TEST(SingleInstanceLockTest, SecondHolderIsRefusedUntilTheFirstReleases) {
    TempDir dir;
    SingleInstanceLock first("APPNAME", dir.Path());
    ASSERT_EQ(first.GetStatus(), Status::Acquired);
    EXPECT_EQ(first.Path(), dir.Path() / "APPNAME.lock");

    // Both objects live in the same process, so the lock must also exclude there. POSIX record
    // locks belong to the process and would let the second one in.
    SingleInstanceLock second("APPNAME", dir.Path());
    EXPECT_EQ(second.GetStatus(), Status::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    SingleInstanceLock third("APPNAME", dir.Path());
    EXPECT_TRUE(third.IsHeld());
    // The file outlives the lock. If it were deleted, one process could hold the removed file
    // while another locked a new one with the same name.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "APPNAME.lock"));
}

TEST(SingleInstanceLockTest, OtherNamesAndFoldersDoNotInterfere) {
    TempDir dir;
    TempDir otherDir;
    SingleInstanceLock held("APPNAME", dir.Path());
    ASSERT_TRUE(held.IsHeld());
    EXPECT_TRUE(SingleInstanceLock("OTHER", dir.Path()).IsHeld());
    EXPECT_TRUE(SingleInstanceLock("APPNAME", otherDir.Path()).IsHeld());
}

TEST(SingleInstanceLockTest, DiesWithItsHolderProcess) {
    TempDir dir;
    // The child reports through this pipe once it has tried the lock. Without that signal the
    // parent could try first and take the lock itself.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock lock("APPNAME", dir.Path());
        const char byte = lock.IsHeld() ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        pause();  // killed by the parent while holding the lock
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y');

    EXPECT_EQ(SingleInstanceLock("APPNAME", dir.Path()).GetStatus(), Status::HeldElsewhere);
    // SIGKILL cannot be handled, so no destructor runs in the child and the system itself has to
    // drop the lock. Waiting for the child first ensures that it is gone before the next attempt.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(SingleInstanceLock("APPNAME", dir.Path()).IsHeld());
}

TEST(SingleInstanceLockTest, ProgramsStartedLaterDoNotInheritIt) {
    TempDir dir;
    SingleInstanceLock lock("APPNAME", dir.Path());
    ASSERT_TRUE(lock.IsHeld());
    // A child that outlives the holder's descriptor must not keep the lock: close-on-exec.
    const std::string fdDir = "/proc/self/fd";
    bool cloexecOnAll = true;
    for (const auto& entry : std::filesystem::directory_iterator(fdDir)) {
        std::error_code error;
        // Each entry is named after a descriptor number and links to the file it has open. An
        // entry that cannot be read gives an empty path, which does not match.
        if (std::filesystem::read_symlink(entry.path(), error) == lock.Path()) {
            const int fd = std::stoi(entry.path().filename().string());
            cloexecOnAll = cloexecOnAll && (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
        }
    }
    EXPECT_TRUE(cloexecOnAll);
}

TEST(SingleInstanceLockTest, UnusableLockFilesAreUnavailable) {
    struct Case {
        const char* name;
        std::string lockName;
        void (*prepare)(const std::filesystem::path& lockFile);
    };
    // The link's target is an ordinary file, so the refusal is about the link. The last three rows
    // prepare nothing and must fail on the name alone.
    const Case cases[] = {
        {"symbolic link", "APPNAME",
         [](const std::filesystem::path& lockFile) {
             std::ofstream(lockFile.parent_path() / "target") << "x";
             std::filesystem::create_symlink(lockFile.parent_path() / "target", lockFile);
         }},
        {"folder", "APPNAME",
         [](const std::filesystem::path& lockFile) { std::filesystem::create_directory(lockFile); }},
        {"named pipe", "APPNAME",
         [](const std::filesystem::path& lockFile) { ASSERT_EQ(mkfifo(lockFile.c_str(), 0600), 0); }},
        {"name with a slash", "../APPNAME", [](const std::filesystem::path&) {}},
        {"dot dot", "..", [](const std::filesystem::path&) {}},
        {"empty name", "", [](const std::filesystem::path&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir.Path() / (c.lockName + ".lock"));
        SingleInstanceLock lock(c.lockName, dir.Path());
        EXPECT_EQ(lock.GetStatus(), Status::Unavailable);
    }
}

TEST(SingleInstanceLockTest, AnotherUsersFileIsUnavailable) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file away";
    }
    TempDir dir;
    const std::filesystem::path lockFile = dir.Path() / "APPNAME.lock";
    std::ofstream(lockFile) << "";
    // Root may open the file whatever its mode, so the refusal has to come from comparing the
    // owner.
    ASSERT_EQ(chown(lockFile.c_str(), 12345, 12345), 0);
    EXPECT_EQ(SingleInstanceLock("APPNAME", dir.Path()).GetStatus(), Status::Unavailable);
}

TEST(SingleInstanceLockTest, MissingFolderIsUnavailable) {
    TempDir dir;
    // The constructor reports the missing folder through its status and does not create it.
    SingleInstanceLock lock("APPNAME", dir.Path() / "missing");
    EXPECT_EQ(lock.GetStatus(), Status::Unavailable);
}

TEST(SingleInstanceLockTest, DefaultFolderIsTheUsersRuntimeFolderWhenUsable) {
    TempDir dir;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(n640::DefaultLockFolder(), dir.Path());
    // A relative value would depend on the working directory, so it must be passed over for an
    // absolute folder.
    setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
    EXPECT_TRUE(n640::DefaultLockFolder().is_absolute());
    EXPECT_NE(n640::DefaultLockFolder(), std::filesystem::path("relative/folder"));
    if (saved != nullptr) {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    } else {
        // Unset and empty are different states, so a variable that was absent is removed again.
        unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
