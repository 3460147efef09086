/*
 * Builds the emulator options for the demo home server and puts a new wx host and the program's
 * resources in place around each window test.
 */
#include "tests/main/window_test.h"

#include "framework/framework.h"
#include "res/resources.h"
#include "sim/demo_record.h"
#include "tests/main/gui_test.h"

namespace n640::testing {

HomeServerOptions DemoServerOptions() {
    HomeServerOptions options;
    options.bindAddress = "127.0.0.2";
    options.udpPort = 0;
    options.httpPort = 0;
    options.initialRecord = BuildDemoRecord();
    options.childUnits = DemoChildUnits();
    return options;
}

void WindowTest::SetUp() {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    host_ = std::make_unique<WxUiHost>();
    SetUiHost(host_.get());
    SetResourceProvider(&ProgramResources());
}

void WindowTest::TearDown() {
    // TearDown also runs after a skipped SetUp; host_ is then null and there is nothing to unset.
    if (host_) {
        SetResourceProvider(nullptr);
        SetUiHost(nullptr);
    }
}

}  // namespace n640::testing
