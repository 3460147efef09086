#pragma once
// What every window test shares (label gui): the test main (tests/support/wx_test_main.cpp)
// starts wx once when there is a display and turns toolkit assertions and GTK warnings into
// test failures; WindowTest is the one fixture, skipping without a display and otherwise
// making the wx backend the framework's host for the length of each test. Helpers: queued
// events run, pictures of the screen, the windows the X server shows, real keys, programs run
// without a shell, work handed to the user-interface thread.
//
// The wizard against the emulator, as window tests run it, is a layer over the fixture:
// tests/support/wizard_window_test.h.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/framework.h"

namespace n640 {
class WxUiHost;  // framework/wx/wx_ui_host.h
}  // namespace n640

namespace n640::testing {

// True when the test main could start wx (a display is there).
bool GuiStarted();

// Runs queued and pending toolkit events until none are left (bounded). User-interface thread.
void PumpEvents();
// Lets the toolkit work until `done` holds or `limit` has passed; whether `done` held.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
// Lets the toolkit work for `time`.
void PumpFor(std::chrono::milliseconds time);

// Runs `arguments` without a shell; its standard output, or nullopt when it could not start or
// did not exit with 0.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments);

// Runs `task` on the user-interface thread and waits for it (up to `limit`); false when it has
// not ended by then.
bool OnUiThread(std::function<void()> task,
                std::chrono::milliseconds limit = std::chrono::seconds(10));

// Saves the X server's picture of the screen (imagemagick's import, run without a shell) as
// <build>/screenshots/<name>.png; returns the path, or an empty string on failure. It does not
// let the toolkit draw first: a test that changed windows on the user-interface thread runs
// PumpEvents (and a Yield) before.
std::string SaveScreenshot(const std::string& name);

// The titles (UTF-8) of the top-level windows the X server shows now (xwininfo).
std::string WindowTitles();

// A top-level window the X server shows now (mapped and viewable), as xwininfo reports it.
struct ShownWindow {
    std::string id;     // "0x..."
    std::string title;  // UTF-8
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
std::vector<ShownWindow> ShownWindows();
// The titles of ShownWindows(), sorted.
std::vector<std::string> ShownTitles();
// The first shown window titled `title`, if any.
std::optional<ShownWindow> FindShown(const std::string& title);

// Real input through the X server (xdotool, XTest): moves the pointer to the middle of
// `window` where it is now (without a window manager the keyboard follows the pointer) and
// presses `key` (an X key name such as "Return" or "F1"). True when xdotool succeeded.
bool PressKeyIn(const ShownWindow& window, const std::string& key);

// Sets environment variables for the life of the object (for a child started meanwhile)
// and restores the previous values after.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& values);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The fixture of every window test. Without a display the test skips (the test command runs
// window tests under xvfb-run). Otherwise, for the test's length, host_ (the wx backend) is the
// framework's host and, when the fixture was given them, `resources` the framework's
// resources; after the test both are taken away, the host is destroyed and what it left
// queued runs. Fixtures that need more override SetUp, call WindowTest::SetUp first and
// return when IsSkipped().
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    // With `resources` (the program's: ProgramResources()) for each test.
    explicit WindowTest(const IResourceProvider& resources);
    ~WindowTest() override;

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<WxUiHost> host_;

private:
    const IResourceProvider* resources_ = nullptr;
};

}  // namespace n640::testing
