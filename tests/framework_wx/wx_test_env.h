#pragma once
// Shared by the tests that open real windows: whether the toolkit could start (a display is
// there), a fixture that skips without one, and helpers to let queued events run.

#include <gtest/gtest.h>
#include <wx/window.h>

#include <string>

namespace n640::test {

// True when wx started against a display (set by the test main before any test runs).
bool WxStarted();

// Runs queued and pending toolkit events until none are left (bounded).
void PumpEvents();

// Saves a picture of the whole screen (imagemagick's import) as PNG under the build folder's
// screenshots/ folder and returns the path, or an empty string on failure.
std::string SaveScreenshot(const std::string& name);

class WxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WxStarted()) {
            GTEST_SKIP() << "no display: the window tests run under xvfb-run";
        }
    }
};

}  // namespace n640::test
