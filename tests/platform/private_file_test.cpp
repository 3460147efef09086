// Private files: the mode a written file gets, links and special files at the path, failed
// writes that leave the old file, and reads that refuse whatever is not a regular file.

#include "platform/private_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/free_port.h"

namespace {

namespace fs = std::filesystem;
using n640::FileReadStatus;
using n640::LinkPolicy;
using n640::ReadRegularFile;
using n640::WritePrivateFile;
using n640::testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Runs WritePrivateFile and ReadRegularFile on real files in fresh temporary folders and checks
// the disk afterwards as well as the returned result. Most write tests first put something at or
// beside the target path, then compare mode, content and folder listing, so a leftover temporary
// shows up as an extra name. The read test sets path, size limit and link policy against a status,
// and the last test joins both halves. The zero byte and 0xFF in this content would expose code
// that treats it as C text.
const Bytes kContent = {'s', 'e', 'c', 'r', 'e', 't', 0, 0xFF};

// The stream is a temporary, so it is flushed and closed before chmod runs. chmod sets the mode
// exactly, whereas a mode given at creation is cut by the umask. A failed ASSERT returns from this
// helper alone and the calling test goes on.
void WriteText(const fs::path& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes without skipping white space. A file that cannot be
    // opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    // stat follows links, so for a link this is the target's mode. The mask drops the file type
    // but keeps the set-id and sticky bits, so 04755 cannot pass for 0755.
    return info.st_mode & 07777;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order; sorting lets the result be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrivateFileTest, WrittenFilesAreOwnerOnlyOrStricter) {
    struct Case {
        const char* name;
        std::optional<mode_t> existing;  // none: the file does not exist yet
        mode_t expected;
    };
    // For a file that exists, the expected mode is the old one masked with 0600: 04755 gives 0600
    // and 0400 stays 0400. The write must succeed even when the old file is read-only.
    const Case cases[] = {
        {"new file", std::nullopt, 0600},
        {"world-readable file is narrowed", 0644, 0600},
        {"group-writable file is narrowed", 0660, 0600},
        {"executable and set-id bits are dropped", 04755, 0600},
        {"read-only file stays read-only", 0400, 0400},
        {"private file stays private", 0600, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.Path() / "record.bin";
        if (c.existing) {
            // This text is longer than the eight bytes of kContent, so overwriting in place
            // without truncating would leave a tail and fail the content check.
            WriteText(file, "old content that is longer", *c.existing);
        }
        std::string error;
        ASSERT_TRUE(WritePrivateFile(file, kContent, error)) << error;
        EXPECT_EQ(ModeOf(file), c.expected);
        EXPECT_EQ(ReadText(file), std::string(kContent.begin(), kContent.end()));
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"record.bin"});
    }
}

TEST(PrivateFileTest, AnOpenUmaskDoesNotWidenTheMode) {
    TempDir dir;
    // With a umask of 0 nothing is masked off, so the 0600 must come from the writer itself. The
    // umask belongs to the whole process, which is why it is restored before the ASSERT below can
    // leave the test.
    const mode_t previous = umask(0);
    std::string error;
    const bool written = WritePrivateFile(dir.Path() / "record.bin", kContent, error);
    umask(previous);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ModeOf(dir.Path() / "record.bin"), 0600u);
}

TEST(PrivateFileTest, PlantedLinksAreNeverFollowed) {
    struct Case {
        const char* name;
        const char* link;  // where the link is planted, beside "record.bin"
    };
    // The first two links sit at names a writer might use for its temporary file. The third sits
    // at the destination, where the link itself must give way to a regular file.
    const Case cases[] = {
        {"fixed temporary name", "record.bin.tmp"},
        {"the tool's former temporary name", "record.bin.n640-record.tmp"},
        {"the file's own path", "record.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir elsewhere;
        // The target has its own content and mode 0644 in another folder, so either a write or a
        // chmod that went through the link would show.
        const fs::path victim = elsewhere.Path() / "victim";
        WriteText(victim, "precious", 0644);
        fs::create_symlink(victim, dir.Path() / c.link);

        std::string error;
        ASSERT_TRUE(WritePrivateFile(dir.Path() / "record.bin", kContent, error)) << error;
        EXPECT_EQ(ReadText(victim), "precious");
        EXPECT_EQ(ModeOf(victim), 0644u);
        EXPECT_FALSE(fs::is_symlink(dir.Path() / "record.bin"));
        EXPECT_EQ(ReadText(dir.Path() / "record.bin"),
                  std::string(kContent.begin(), kContent.end()));
    }
}

TEST(PrivateFileTest, SpecialFilesAtThePathAreRefusedUntouched) {
    struct Case {
        const char* name;
        const char* expected;  // part of the error
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"folder", "is a folder, not a regular file",
         [](const fs::path& p) { fs::create_directory(p); }},
        {"FIFO", "is a FIFO, not a regular file",
         [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.Path() / "record.bin";
        c.make(file);
        std::string error;
        EXPECT_FALSE(WritePrivateFile(file, kContent, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test: the message must begin with the path.
        EXPECT_EQ(error.rfind(file.string(), 0), 0u) << error;
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"record.bin"});
    }
    std::string error;
    // /dev/full can be opened but fails each write for lack of space. The exact text shows that
    // the file type stops the call, not a failed write.
    EXPECT_FALSE(WritePrivateFile("/dev/full", kContent, error));
    EXPECT_EQ(error, "/dev/full: is a character device, not a regular file");
}

// A write that runs out of room (here the file size limit, as a full disk would) fails and
// leaves the old file and no temporary behind.
TEST(PrivateFileTest, AWriteThatRunsOutOfRoomFailsAndKeepsTheOldFile) {
    TempDir dir;
    const fs::path file = dir.Path() / "record.bin";
    WriteText(file, "old", 0600);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The size limit and the ignored signal apply to a whole process, so a child takes them on and
    // sends its result back through the pipe.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. Once
        // it is ignored, the write fails with an error code that the writer can report.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 4 bytes, far below the 4096 written next. They apply to
        // files, so the report still gets through the pipe.
        const rlimit small{4, 4};
        setrlimit(RLIMIT_FSIZE, &small);
        std::string error;
        const bool written = WritePrivateFile(file, Bytes(4096, 'x'), error);
        const std::string report = (written ? "ok:" : "failed:") + error;
        (void)!write(pipeFds[1], report.data(), report.size());
        // Leaves without running destructors or the remaining tests, which belong to the parent.
        _exit(0);
    }
    // The read loop ends at end of file, which comes once no write end is open. If the parent kept
    // its copy, the loop would never finish.
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(report.rfind("failed:" + file.string() + ": cannot write: ", 0), 0u) << report;
    EXPECT_EQ(ReadText(file), "old");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"record.bin"});
}

TEST(PrivateFileTest, AMissingFolderIsAnError) {
    TempDir dir;
    std::string error;
    // The writer does not create missing parent folders; the system's reason must reach the caller
    // in the error text.
    EXPECT_FALSE(WritePrivateFile(dir.Path() / "no-such-folder" / "record.bin", kContent, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(PrivateFileTest, ReadsOnlyRegularFilesWithinTheLimit) {
    TempDir dir;
    const fs::path file = dir.Path() / "record.bin";
    WriteText(file, "12345678", 0600);
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
    fs::create_symlink(file, dir.Path() / "link");
    fs::create_symlink(dir.Path() / "gone", dir.Path() / "dangling");
    WriteText(dir.Path() / "empty", "", 0600);
    // A socket cannot be opened as a file at all
    const fs::path socketPath = dir.Path() / "socket";
    // The bind below creates the socket's entry on disk, which is what the reader then meets.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        fs::path path;
        std::size_t limit;
        LinkPolicy links;
        FileReadStatus status;
        std::string content;  // when Ok; otherwise part of the error
    };
    // The file holds 8 bytes, so a limit of 8 passes and 7 fails: the limit is inclusive. Opening
    // a FIFO that has no writer normally blocks, and /dev/zero never ends, so both rows also
    // require that the reader does not hang. A dangling link that is followed counts as missing,
    // not as a wrong file type.
    const Case cases[] = {
        {"whole file", file, n640::kNoFileSizeLimit, LinkPolicy::Follow, FileReadStatus::Ok,
         "12345678"},
        {"exactly the limit", file, 8, LinkPolicy::Follow, FileReadStatus::Ok, "12345678"},
        {"one byte over the limit", file, 7, LinkPolicy::Follow, FileReadStatus::TooLarge,
         ": larger than 7 bytes"},
        {"empty file", dir.Path() / "empty", 8, LinkPolicy::Follow, FileReadStatus::Ok, ""},
        {"missing", dir.Path() / "nothing", 8, LinkPolicy::Follow, FileReadStatus::Missing,
         ": cannot open: No such file or directory"},
        {"dangling link", dir.Path() / "dangling", 8, LinkPolicy::Follow,
         FileReadStatus::Missing, ": cannot open: "},
        {"link followed", dir.Path() / "link", 8, LinkPolicy::Follow, FileReadStatus::Ok,
         "12345678"},
        {"link refused", dir.Path() / "link", 8, LinkPolicy::Refuse,
         FileReadStatus::NotRegularFile, ": is a symbolic link, not a regular file"},
        {"folder", dir.Path() / "folder", 8, LinkPolicy::Follow, FileReadStatus::NotRegularFile,
         ": is a folder, not a regular file"},
        {"FIFO with no writer", dir.Path() / "fifo", 8, LinkPolicy::Follow,
         FileReadStatus::NotRegularFile, ": is a FIFO, not a regular file"},
        {"socket", socketPath, 8, LinkPolicy::Follow, FileReadStatus::NotRegularFile,
         ": is a socket, not a regular file"},
        {"endless device", "/dev/zero", 8, LinkPolicy::Follow, FileReadStatus::NotRegularFile,
         "/dev/zero: is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const n640::FileReadResult result = ReadRegularFile(c.path, c.limit, c.links);
        EXPECT_EQ(result.status, c.status) << result.error;
        if (c.status == FileReadStatus::Ok) {
            EXPECT_TRUE(result.Ok());
            EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), c.content);
            EXPECT_EQ(result.error, "");
        } else {
            // A refused read hands back no partial content, not even for a file that is too large.
            EXPECT_TRUE(result.bytes.empty());
            EXPECT_EQ(result.error.rfind(c.path.string(), 0), 0u) << result.error;
            EXPECT_NE(result.error.find(c.content), std::string::npos) << result.error;
        }
    }
    close(sock);
}

TEST(PrivateFileTest, WhatIsWrittenReadsBackWhole) {
    TempDir dir;
    Bytes large(300 * 1024);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // The value grows by 7 modulo 256, so neighbouring bytes differ and a lost or repeated
        // byte would shift what follows.
        large[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    std::string error;
    ASSERT_TRUE(WritePrivateFile(dir.Path() / "large", large, error)) << error;
    // The limit equals the file's size, so all 307200 bytes must come back without being taken for
    // too many.
    const n640::FileReadResult result = ReadRegularFile(dir.Path() / "large", large.size());
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.bytes, large);
}

}  // namespace
