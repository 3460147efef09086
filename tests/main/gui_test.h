#pragma once
// Shared by the window tests of n640-setup: whether wx started against a display, a picture of
// the whole screen saved under the build folder, the windows the X server shows, real keys,
// programs run without a shell, and work handed to the user-interface thread.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace n640::testing {

// True when the test main could start wx (a display is there).
bool GuiStarted();

// Runs `arguments` without a shell; its standard output, or nullopt when it could not start or
// did not exit with 0.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments);

// Runs `task` on the user-interface thread and waits for it (up to `limit`); false when it has
// not ended by then.
bool OnUiThread(std::function<void()> task,
                std::chrono::milliseconds limit = std::chrono::seconds(10));

// Saves the X server's picture of the screen (imagemagick's import, run without a shell) as
// <build>/screenshots/<name>.png; returns the path, or an empty string on failure.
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
// presses `key`
// (an X key name such as "Return" or "F1"). True when xdotool succeeded.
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

}  // namespace n640::testing
