#pragma once
// Fixture for the wizard shell and its pages: the scripted backend, the program's resources,
// the application object and the home-server emulator on 127.0.0.1 with free ports. HTTP
// attempts are short and their pauses, like the PC clock written into records, run on manual
// clocks, so nothing waits for real and nothing leaves loopback.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/krm_setup_wiz_app.h"
#include "framework/all.h"
#include "framework/testing/scripted_ui_host.h"
#include "sim/home_server_emulator.h"
#include "tests/support/manual_clock.h"
#include "tests/support/sjis.h"
#include "tests/support/wiz_app_seam.h"

namespace n640::testing {

class WizardTest : public ::testing::Test {
protected:
    WizardTest();
    ~WizardTest() override;
    void TearDown() override;

    // Starts the emulator; its record is the demo record (mail settings complete) unless
    // `options` gives another. The application talks to it.
    void StartServer(HomeServerOptions options = {});
    // Runs a sheet made by `factory` the way start-up does (the application's RunSheet:
    // m_pSheet set, one row of tabs, modal), with `handler` acting as the user.
    void RunSheet(SheetFactory factory, ScriptedUiHost::SheetHandler handler);
    // Presses "終　了" and answers Yes.
    void Quit(CPropertySheet& sheet);

    // HTTP requests of `operation` the emulator has answered. The emulator logs a request just
    // after its answer has gone out, so this first waits (up to 5 s) until at least `expected`
    // are logged; compare the result with `expected`.
    int Requests(std::string_view operation, int expected) const;
    // Message boxes shown so far with `text`.
    int BoxesWithText(const std::string& text) const;

    ScriptedUiHost host_;
    ManualClock httpClock_;
    ManualClock wallClock_;
    std::unique_ptr<HomeServerEmulator> server_;
    CKrmSetupWizApp app_;
};

}  // namespace n640::testing
