// The demo on a real display (run under xvfb-run): `n640-setup --demo` goes through the search
// and the child-terminal check to the wizard sheet, whose TOP page shows the demo home
// server's access URL as a QR code. Screenshots of the whole screen are taken until the code
// in them reads back; the last one stays in <build>/screenshots/. The demo only ever talks to
// its own emulator on 127.0.0.2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/home_server_options.h"
#include "tests/pages/qr_reading.h"
#include "tests/support/free_port.h"

extern char** environ;

namespace n640::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Starts `argv` without a shell, with `extraEnvironment` ("NAME=value") before the inherited
// environment, its output appended to `logFile` and its error output to `errorFile` (the
// same file when empty). Returns the process id, or 0.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
            const fs::path& logFile, const fs::path& errorFile = {}) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : extraEnvironment) {
        env.push_back(const_cast<char*>(entry.c_str()));
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.push_back(*entry);
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = logFile.string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (errorFile.empty()) {
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// Runs `argv` to its end (at most `limit`); true when it exited with 0.
bool RunToEnd(const std::vector<std::string>& argv, const fs::path& logFile,
              const fs::path& errorFile = {}, milliseconds limit = milliseconds(20000)) {
    const pid_t pid = Spawn(argv, {}, logFile, errorFile);
    if (pid == 0) {
        return false;
    }
    const auto deadline = steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A binary PGM (P5, 8 bits) as grey bytes; nothing when the file is not one.
std::optional<std::vector<unsigned char>> ReadPgm(const fs::path& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P5" || maxValue != 255) {
        return std::nullopt;
    }
    in.get();  // the single blank after the header
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    if (!in.read(reinterpret_cast<char*>(pixels.data()),
                 static_cast<std::streamsize>(pixels.size()))) {
        return std::nullopt;
    }
    return pixels;
}

// Ends the demo: SIGTERM, then SIGKILL when it has not ended after five seconds.
void EndProcess(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
}

TEST(DemoScreenshotTest, DemoReachesTheTopPageWhoseQrCodeReadsAsTheDemoUrl) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    const char* buildDir = std::getenv("N640_TEST_BINARY_DIR");
    const fs::path shots = fs::path(buildDir != nullptr ? buildDir : ".") / "screenshots";
    fs::create_directories(shots);
    const fs::path png = shots / "pages_demo_top.png";
    const fs::path pgm = shots / "pages_demo_top.pgm";
    const fs::path log = shots / "pages_demo_top.log";
    fs::remove(png);
    fs::remove(log);

    // A lock folder of its own, so a demo someone else runs cannot hold the single instance.
    TempDir runtime;
    const pid_t demo = Spawn({N640_SETUP_EXECUTABLE, "--demo"},
                             {"XDG_RUNTIME_DIR=" + runtime.Path().string()}, log);
    ASSERT_NE(demo, 0);

    // The demo's emulator answers uri_read with the emulator's default access text.
    const std::string expected = "http://" + HomeServerOptions{}.accessText;
    std::optional<std::string> read;
    bool ended = false;
    const auto deadline = steady_clock::now() + std::chrono::seconds(90);
    while (!read && steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(demo, &status, WNOHANG) == demo) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(milliseconds(500));
        if (!RunToEnd({N640_IMPORT, "-window", "root", png.string()}, log) ||
            !RunToEnd({N640_CONVERT, png.string(), "-colorspace", "Gray", "-depth", "8",
                       "pgm:" + pgm.string()},
                      log)) {
            continue;
        }
        int width = 0;
        int height = 0;
        if (const auto grey = ReadPgm(pgm, width, height)) {
            read = ReadQrCode(grey->data(), width, height);
        }
    }
    if (!ended) {
        EndProcess(demo);
    }
    fs::remove(pgm);
    ASSERT_FALSE(ended) << "the demo ended before showing the TOP page; see " << log;
    ASSERT_TRUE(read.has_value()) << "no QR code on the screen; last screenshot: " << png;
    EXPECT_EQ(*read, expected);
    std::cout << "screenshot: " << png.string() << "\n";

#ifdef N640_ZBARIMG
    // A second, independent reader of the same screenshot.
    const fs::path zbarOut = shots / "pages_demo_top.zbar";
    fs::remove(zbarOut);
    ASSERT_TRUE(RunToEnd({N640_ZBARIMG, "--quiet", "--raw", png.string()}, zbarOut, log));
    std::ifstream in(zbarOut);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, expected);
    fs::remove(zbarOut);
#endif
}

}  // namespace
}  // namespace n640::testing
