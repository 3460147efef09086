// The demo on a real display (run under xvfb-run): `n640-setup --demo` goes through the search
// and the child-terminal check to the wizard sheet, whose TOP page shows the demo home
// server's access URL as a QR code. Screenshots of the whole screen are taken until the code
// in them reads back; the last one stays in <build>/screenshots/. Once as it starts, once on a
// screen at twice the density (GDK_SCALE=2). The demo only ever talks to its own emulator on
// 127.0.0.2.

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

#include "pages/qr_cord.h"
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

// The demo's emulator answers uri_read with the emulator's default access text.
std::string DemoUrl() {
    return "http://" + HomeServerOptions{}.accessText;
}

// The screen once the demo's TOP page shows its QR code.
struct DemoScreen {
    bool ended = false;               // the demo ended before a code could be read
    fs::path png;                     // the last screenshot
    fs::path log;                     // the demo's and the tools' output
    std::vector<unsigned char> grey;  // the last screenshot in grey, 0 = black, row by row
    int width = 0;
    int height = 0;
    std::optional<FoundQrCode> code;  // what ZXing found in it
};

// Starts `n640-setup --demo` with `environment` ("NAME=value") added and takes screenshots of
// the whole screen until ZXing finds a QR code in one (at most 90 s), then ends the demo. The
// last screenshot stays as <build>/screenshots/<name>.png, the output as <name>.log.
DemoScreen ShowDemoUntilQrCode(const std::string& name, std::vector<std::string> environment) {
    const char* buildDir = std::getenv("N640_TEST_BINARY_DIR");
    const fs::path shots = fs::path(buildDir != nullptr ? buildDir : ".") / "screenshots";
    fs::create_directories(shots);
    DemoScreen screen;
    screen.png = shots / (name + ".png");
    screen.log = shots / (name + ".log");
    const fs::path pgm = shots / (name + ".pgm");
    fs::remove(screen.png);
    fs::remove(screen.log);

    // A lock folder of its own, so a demo someone else runs cannot hold the single instance.
    TempDir runtime;
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.Path().string());
    const pid_t demo = Spawn({N640_SETUP_EXECUTABLE, "--demo"}, environment, screen.log);
    if (demo == 0) {
        screen.ended = true;
        return screen;
    }
    const auto deadline = steady_clock::now() + std::chrono::seconds(90);
    while (!screen.code && steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(demo, &status, WNOHANG) == demo) {
            screen.ended = true;
            break;
        }
        std::this_thread::sleep_for(milliseconds(500));
        if (!RunToEnd({N640_IMPORT, "-window", "root", screen.png.string()}, screen.log) ||
            !RunToEnd({N640_CONVERT, screen.png.string(), "-colorspace", "Gray", "-depth", "8",
                       "pgm:" + pgm.string()},
                      screen.log)) {
            continue;
        }
        if (auto grey = ReadPgm(pgm, screen.width, screen.height)) {
            screen.grey = std::move(*grey);
            screen.code = FindQrCode(screen.grey.data(), screen.width, screen.height);
        }
    }
    if (!screen.ended) {
        EndProcess(demo);
    }
    fs::remove(pgm);
    return screen;
}

#ifdef N640_ZBARIMG
// What zbarimg, a second reader independent of ZXing, reads in `png`; empty when nothing.
std::string ZbarRead(const fs::path& png, const fs::path& log) {
    fs::path out = png;
    out.replace_extension(".zbar");
    fs::remove(out);
    if (!RunToEnd({N640_ZBARIMG, "--quiet", "--raw", png.string()}, out, log)) {
        return {};
    }
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    fs::remove(out);
    return line;
}
#endif

TEST(DemoScreenshotTest, DemoReachesTheTopPageWhoseQrCodeReadsAsTheDemoUrl) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    const DemoScreen screen = ShowDemoUntilQrCode("pages_demo_top", {});
    ASSERT_FALSE(screen.ended) << "the demo ended before showing the TOP page; see " << screen.log;
    ASSERT_TRUE(screen.code.has_value())
        << "no QR code on the screen; last screenshot: " << screen.png;
    EXPECT_EQ(screen.code->data, DemoUrl());
    std::cout << "screenshot: " << screen.png.string() << "\n";
#ifdef N640_ZBARIMG
    EXPECT_EQ(ZbarRead(screen.png, screen.log), DemoUrl());
#endif
}

// On a screen at GDK_SCALE=2 each window pixel is 2 x 2 device pixels. The QR code keeps its
// size in window pixels (CQRCord::kQrScale per module, so 4 device pixels), each of its device
// pixels is black or white (drawn at the screen's resolution, nothing blurred), and zbar
// reads the access URL from the screenshot.
TEST(DemoScreenshotTest, AtScaleTwoTheQrCodeKeepsItsSizeStaysSharpAndReads) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    const DemoScreen screen = ShowDemoUntilQrCode("pages_demo_top_scale2", {"GDK_SCALE=2"});
    ASSERT_FALSE(screen.ended) << "the demo ended before showing the TOP page; see " << screen.log;
    ASSERT_TRUE(screen.code.has_value())
        << "no QR code on the screen; last screenshot: " << screen.png;
    EXPECT_EQ(screen.code->data, DemoUrl());
    std::cout << "screenshot: " << screen.png.string() << "\n";

    const auto grey = [&](int x, int y) {
        const bool inside = x >= 0 && y >= 0 && x < screen.width && y < screen.height;
        return inside ? screen.grey[static_cast<std::size_t>(y) * screen.width + x] : 255;
    };
    // The outer corner of the top-left finder pattern: the black pixel nearest the top left
    // within a few pixels of where the decoder put the symbol's corner.
    const CPoint near = screen.code->topLeft;
    CPoint corner{-1, -1};
    for (int y = near.y - 8; y <= near.y + 8; ++y) {
        for (int x = near.x - 8; x <= near.x + 8; ++x) {
            if (grey(x, y) < 128 && (corner.x < 0 || x + y < corner.x + corner.y)) {
                corner = {x, y};
            }
        }
    }
    ASSERT_GE(corner.x, 0) << "no finder pattern near " << near.x << "," << near.y;
    // The finder's top and left edges are 7 modules of black.
    int across = 0;
    while (grey(corner.x + across, corner.y) < 128) {
        ++across;
    }
    int down = 0;
    while (grey(corner.x, corner.y + down) < 128) {
        ++down;
    }
    const int module = CQRCord::kQrScale * 2;  // device pixels
    std::cout << "module: " << across / 7.0 << " x " << down / 7.0 << " device pixels\n";
    EXPECT_EQ(across, 7 * module);
    EXPECT_EQ(down, 7 * module);

    // The symbol and a margin inside its quiet zone: black and white only.
    const CPoint far = screen.code->bottomRight;
    int blurred = 0;
    for (int y = corner.y - 8; y <= far.y + 8; ++y) {
        for (int x = corner.x - 8; x <= far.x + 8; ++x) {
            blurred += grey(x, y) != 0 && grey(x, y) != 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(blurred, 0) << "pixels neither black nor white in the QR code";

#ifdef N640_ZBARIMG
    EXPECT_EQ(ZbarRead(screen.png, screen.log), DemoUrl());
#else
    GTEST_SKIP() << "zbarimg (zbar-tools) is not installed: read by ZXing only";
#endif
}

}  // namespace
}  // namespace n640::testing
