// The helpers and the fixture of the window tests (tests/support/window_test.h).

// gcc 12 at -O2 with the sanitizers warns falsely inside std::regex's own automaton
// (std::function "may be used uninitialized"); the warning is about the library, not this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/support/window_test.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <regex>
#include <sstream>
#include <thread>

#include "framework/wx/wx_ui_host.h"

// POSIX leaves this declaration to the program. RunProgram passes it on, so the tools it starts
// see the current environment, with the values a ScopedEnvironment has set.
extern char** environ;

namespace n640::testing {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Handling a native event may post wx events and the other way round, so both queues are emptied
// in turn until a round finds neither. The limit of 50 rounds stops handlers that post new events
// each time.
void PumpEvents() {
    for (int round = 0; round < 50; ++round) {
        wxTheApp->ProcessPendingEvents();
        bool any = false;
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
            any = true;
        }
        if (!any && !wxTheApp->HasPendingEvents()) {
            return;
        }
    }
}

// The condition is tested before the time, so one that already holds returns true without pumping,
// even with a limit of 0.
bool PumpUntil(const std::function<bool()>& done, milliseconds limit) {
    const auto end = steady_clock::now() + limit;
    while (!done()) {
        if (steady_clock::now() > end) {
            return false;
        }
        PumpEvents();
        // With true, a call made while another Yield is running returns quietly.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

void PumpFor(milliseconds time) {
    PumpUntil([] { return false; }, time);
}

// Only standard output is collected; standard error stays that of the test program. Output of a
// program that exits with another code than 0 is thrown away.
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
    // While the parent holds a writing end, read never reports the end of the output and the loop
    // below would not finish.
    close(pipeFds[1]);
    std::string output;
    std::array<char, 4096> buffer;
    ssize_t got = 0;
    // Read to the end before waitpid: a program that writes more than the pipe holds would block
    // and never exit.
    while (spawned == 0 && (got = read(pipeFds[0], buffer.data(), buffer.size())) > 0) {
        output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    // The order counts: after a failed spawn there is no child to wait for.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

// Call it from a thread other than the UI's, which must be free to run the task. After false the
// task may still run later, so it must not refer to locals of the caller; the shared promise stays
// alive for that case.
bool OnUiThread(std::function<void()> task, std::chrono::milliseconds limit) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    PostToUiThread([task = std::move(task), done] {
        task();
        done->set_value();
    });
    return finished.wait_for(limit) == std::future_status::ready;
}

std::string SaveScreenshot(const std::string& name) {
    const char* buildDir = std::getenv("N640_TEST_BINARY_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(buildDir != nullptr ? buildDir : ".") / "screenshots";
    std::error_code error;
    // The error is not looked at, because without the folder `import` fails and the result is
    // empty.
    std::filesystem::create_directories(dir, error);
    const std::string path = (dir / (name + ".png")).string();
    return RunProgram({"import", "-window", "root", path}) ? path : std::string();
}

std::string WindowTitles() {
    return RunProgram({"xwininfo", "-root", "-tree"}).value_or("");
}

std::vector<ShownWindow> ShownWindows() {
    // Lines such as:  0x200077 "N640設定": ("n640-setup" "N640-setup")  439x566+420+229  +420+229
    static const std::regex kLine(
        R"re(^\s*(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re");
    std::vector<ShownWindow> shown;
    std::istringstream lines(RunProgram({"xwininfo", "-root", "-children"}).value_or(""));
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        // Windows without a quoted title do not match. In the line shown above, the groups are the
        // id 0x200077, the title, the size 439 and 566, then the position 420 and 229.
        if (!std::regex_search(line, match, kLine)) {
            continue;
        }
        // The list also names unmapped windows, so each one is asked for its state. One that
        // closed in between makes the call fail and is skipped.
        const std::optional<std::string> state = RunProgram({"xwininfo", "-id", match[1].str()});
        if (!state || state->find("IsViewable") == std::string::npos) {
            continue;
        }
        // The position, groups 5 and 6, goes in before the size, groups 3 and 4.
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
    // Sorted, so that tests can compare with a fixed list whatever the stacking order; equal
    // titles stay as separate entries.
    std::sort(titles.begin(), titles.end());
    return titles;
}

// Takes a new look at the screen on each call; the title must match exactly, and the first of
// several wins.
std::optional<ShownWindow> FindShown(const std::string& title) {
    for (const ShownWindow& window : ShownWindows()) {
        if (window.title == title) {
            return window;
        }
    }
    return std::nullopt;
}

// The pointer goes to the middle first, for a window of 439x566 to 219,283, and the key is sent
// only if that worked. The key command names no window, so the key goes where the keyboard focus
// is.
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
        // Copied before setenv, which may invalidate `old`. An unset variable is kept as nullopt,
        // apart from an empty one, so that it can be unset again.
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    // Backwards, for a name given twice: if A is 1 and is set to 2 and then 3, the saved values
    // are 1 and 2, and 1 must be restored last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

WindowTest::WindowTest() = default;

// Only the address is kept, so the provider must outlive the test.
WindowTest::WindowTest(const IResourceProvider& resources) : resources_(&resources) {}

WindowTest::~WindowTest() = default;

void WindowTest::SetUp() {
    if (!GuiStarted()) {
        // Leaves SetUp with host_ still null, by which TearDown knows that there is nothing to
        // undo.
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    host_ = std::make_unique<WxUiHost>();
    SetUiHost(host_.get());
    if (resources_ != nullptr) {
        SetResourceProvider(resources_);
    }
}

void WindowTest::TearDown() {
    if (host_ == nullptr) {
        return;
    }
    if (resources_ != nullptr) {
        SetResourceProvider(nullptr);
    }
    // Unregistered before it is destroyed, so that the global host never points to a dead object.
    SetUiHost(nullptr);
    host_.reset();
    // Events still queued are handled here and not in the next test.
    PumpEvents();
}

}  // namespace n640::testing
