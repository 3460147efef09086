#pragma once
// Shared by the window tests of n640-setup: whether wx started against a display, and a
// picture of the whole screen saved under the build folder.

#include <string>

namespace n640::testing {

// True when the test main could start wx (a display is there).
bool GuiStarted();

// Saves the X server's picture of the screen (imagemagick's import, run without a shell) as
// <build>/screenshots/<name>.png; returns the path, or an empty string on failure.
std::string SaveScreenshot(const std::string& name);

// The titles (UTF-8) of the top-level windows the X server shows now (xwininfo).
std::string WindowTitles();

}  // namespace n640::testing
