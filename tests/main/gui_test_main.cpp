// Test main of the window tests: starts wx when there is a display, so tests can run the
// start-up dialogs with the wx backend; without one those tests skip.

// gcc 12 at -O2 with the sanitizers warns falsely inside std::regex's own automaton
// (std::function "may be used uninitialized"); the warning is about the library, not this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <regex>
#include <sstream>

#include "framework/framework.h"
#include "framework/wx/compact_style.h"
#include "framework/wx/toolkit_reports.h"
#include "tests/main/gui_test.h"

extern char** environ;

namespace n640::testing {
namespace {

bool g_started = false;

}  // namespace

std::optional<std::string> RunProgram(const std::vector<std::string>& arguments) {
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

bool OnUiThread(std::function<void()> task, std::chrono::milliseconds limit) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    PostToUiThread([task = std::move(task), done] {
        task();
        done->set_value();
    });
    return finished.wait_for(limit) == std::future_status::ready;
}

bool GuiStarted() { return g_started; }

std::string SaveScreenshot(const std::string& name) {
    const char* buildDir = std::getenv("N640_TEST_BINARY_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(buildDir != nullptr ? buildDir : ".") / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string path = (dir / (name + ".png")).string();
    return RunProgram({"import", "-window", "root", path}) ? path : std::string();
}

std::string WindowTitles() { return RunProgram({"xwininfo", "-root", "-tree"}).value_or(""); }

std::vector<ShownWindow> ShownWindows() {
    // Lines such as:  0x200077 "N640設定": ("n640-setup" "N640-setup")  439x566+420+229  +420+229
    static const std::regex kLine(
        R"re(^\s*(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re");
    std::vector<ShownWindow> shown;
    std::istringstream lines(RunProgram({"xwininfo", "-root", "-children"}).value_or(""));
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (!std::regex_search(line, match, kLine)) {
            continue;
        }
        const std::optional<std::string> state =
            RunProgram({"xwininfo", "-id", match[1].str()});
        if (!state || state->find("IsViewable") == std::string::npos) {
            continue;
        }
        shown.push_back({match[1].str(), match[2].str(), std::stoi(match[5].str()),
                         std::stoi(match[6].str()), std::stoi(match[3].str()),
                         std::stoi(match[4].str())});
    }
    return shown;
}

std::vector<std::string> ShownTitles() {
    std::vector<std::string> titles;
    for (const ShownWindow& window : ShownWindows()) {
        titles.push_back(window.title);
    }
    std::sort(titles.begin(), titles.end());
    return titles;
}

std::optional<ShownWindow> FindShown(const std::string& title) {
    for (const ShownWindow& window : ShownWindows()) {
        if (window.title == title) {
            return window;
        }
    }
    return std::nullopt;
}

bool PressKeyIn(const ShownWindow& window, const std::string& key) {
    // Relative to the window where it is now: a window may move after it was first seen (the
    // sheet is centred once it has its size).
    return RunProgram({"xdotool", "mousemove", "--window", window.id, "--sync",
                       std::to_string(window.width / 2), std::to_string(window.height / 2)}) &&
           RunProgram({"xdotool", "key", key});
}

ScopedEnvironment::ScopedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

}  // namespace n640::testing

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests) && std::getenv("DISPLAY") != nullptr) {
        wxApp::SetInstance(new wxApp);
        int wxArgc = 1;
        char* wxArgv[] = {argv[0], nullptr};
        n640::testing::g_started = wxEntryStart(wxArgc, wxArgv);
        if (n640::testing::g_started) {
            // A toolkit assertion fails the test that caused it; the toolkit's log goes to
            // standard error as in the program.
            n640::InstallToolkitReporting("main_tests", [](const std::string& assertion) {
                ADD_FAILURE() << "toolkit assertion: " << assertion;
            });
            // So does a warning or critical message of GTK.
            n640::SendToolkitWarningsTo([](const std::string& warning) {
                ADD_FAILURE() << "toolkit warning: " << warning;
            });
            n640::InstallCompactStyle();
        }
    }
    const int result = RUN_ALL_TESTS();
    if (n640::testing::g_started) {
        wxEntryCleanup();
    }
    return result;
}
