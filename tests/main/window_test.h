#pragma once
// The fixture of the window tests: the wx backend as the framework's host and the program's
// resources, set up for each test and taken down after it. Without a display (the test command
// runs the window tests under xvfb-run) the test skips. Fixtures that need more call
// WindowTest::SetUp first and return when IsSkipped().

#include <gtest/gtest.h>

#include <memory>

#include "framework/wx/wx_ui_host.h"
#include "sim/home_server_emulator.h"

namespace n640::testing {

// An emulated home server as the demo has it: on 127.0.0.2 with free ports, holding the demo
// record and answering for the demo's child units.
HomeServerOptions DemoServerOptions();

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<WxUiHost> host_;
};

}  // namespace n640::testing
