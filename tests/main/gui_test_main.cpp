// Test main of the window tests: starts wx when there is a display, so tests can run the
// start-up dialogs with the wx backend; without one those tests skip.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/init.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/wx/compact_style.h"
#include "tests/main/gui_test.h"

extern char** environ;

namespace n640::testing {
namespace {

bool g_started = false;

// Runs `argv` (no shell) and returns its standard output, or nullopt when it failed.
std::optional<std::string> Run(const std::vector<std::string>& arguments) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    std::array<char, 4096> buffer;
    ssize_t got = 0;
    while (spawned == 0 && (got = read(pipeFds[0], buffer.data(), buffer.size())) > 0) {
        output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

}  // namespace

bool GuiStarted() { return g_started; }

std::string SaveScreenshot(const std::string& name) {
    const char* buildDir = std::getenv("N640_TEST_BINARY_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(buildDir != nullptr ? buildDir : ".") / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string path = (dir / (name + ".png")).string();
    return Run({"import", "-window", "root", path}) ? path : std::string();
}

std::string WindowTitles() { return Run({"xwininfo", "-root", "-tree"}).value_or(""); }

}  // namespace n640::testing

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests) && std::getenv("DISPLAY") != nullptr) {
        wxApp::SetInstance(new wxApp);
        int wxArgc = 1;
        char* wxArgv[] = {argv[0], nullptr};
        n640::testing::g_started = wxEntryStart(wxArgc, wxArgv);
        if (n640::testing::g_started) {
            n640::InstallCompactStyle();
        }
    }
    const int result = RUN_ALL_TESTS();
    if (n640::testing::g_started) {
        wxEntryCleanup();
    }
    return result;
}
