#pragma once
// A wizard start-up against the home-server emulator on loopback, driven by the scripted
// backend (the run itself: tests/support/scripted_startup.h): the emulator listens on
// 127.0.0.2 with free ports, the application's interface table lists only 127.0.0.2/32 and the
// pass without interfaces goes there too, so no probe and no request leaves loopback. Dialog timers
// run on the backend's manual clock; HTTP attempts are short; the single-instance lock lives in a
// temporary folder.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/app_environment.h"
#include "app/dlg_con_state.h"
#include "app/dlg_prog.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/all.h"
#include "framework/testing/scripted_ui_host.h"
#include "sim/home_server_emulator.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_startup.h"
#include "tests/support/wait_for.h"
#include "tests/support/wiz_app_seam.h"

namespace n640::testing {

// A sheet with one plain page, standing in for the wizard sheet.
class OnePageSheet : public CPropertySheet {
public:
    explicit OnePageSheet(const std::string& caption);

private:
    CPropertyPage page_;
};

class StartupTest : public ::testing::Test {
protected:
    StartupTest();
    ~StartupTest() override;

    // Starts the emulator on 127.0.0.2 (free ports) with `options` otherwise.
    void StartServer(HomeServerOptions options = {});
    // The loopback environment of the running emulator, short HTTP attempts, the lock folder.
    AppEnvironment Environment();
    // Environment(), a help file that exists, and a sheet factory counting the sheets made.
    void PrepareApp();

    // Expects the search dialog; it finds the emulator on its first tick.
    void ExpectSearchFinds();
    // Expects the check dialog and ticks it until it ends (at most `maxTicks`).
    void ExpectCheckPasses(int maxTicks = 40);
    // Expects the sheet and closes it with its Cancel button.
    void ExpectSheetClosed();

    // One tick of the check dialog, after its running step (if any) has ended.
    void CheckTick(CDlgConState& check);
    // Ticks until the dialog ends or `maxTicks` ticks; returns the tick that ended it, or 0.
    int CheckTicksUntilEnd(CDlgConState& check, int maxTicks);
    // Requests of operation `name` the emulator has answered with status 200 so far.
    int Requests(const std::string& name) const;
    // Waits until the emulator has answered `count` such requests (it logs a request just
    // after its answer went out); true when exactly `count` have been answered.
    bool Answered(const std::string& name, int count) const;

    ScriptedUiHost host_;
    ManualClock waitClock_;  // the check's cancel waits
    ManualClock httpClock_;  // pauses between HTTP attempts
    TempDir dir_;
    std::unique_ptr<HomeServerEmulator> server_;
    HomeServerPorts ports_;
    CKrmSetupWizApp app_;
    int sheetsMade_ = 0;
    std::string sheetCaption_;
};

}  // namespace n640::testing
