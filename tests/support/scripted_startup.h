#pragma once
// The wizard's start-up on the scripted backend, scripted once for every test that runs it:
// the search dialog finds the home server at its first tick, the child-terminal check is
// ticked until it ends; the environment such a run uses against an emulator on loopback and
// the help page its help-file check finds.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_environment.h"
#include "app/dlg_con_state.h"
#include "framework/testing/scripted_ui_host.h"
#include "sim/home_server_emulator.h"
#include "tests/support/manual_clock.h"

namespace n640::testing {

// The timers of the two start-up dialogs.
inline constexpr std::chrono::milliseconds kSearchTick{250};
inline constexpr std::chrono::milliseconds kCheckTick{500};

// How long a scripted step waits for work of the application's own threads (the search's
// answer, a step of the check) before it fails.
inline constexpr std::chrono::milliseconds kStartupWait{10000};

// The environment of a start-up against an emulator on kDemoLoopbackAddress with `ports`:
// short HTTP attempts (500 ms, two, 10 ms apart) whose pauses run on `httpClock`, the check's
// waits and the PC clock on `waitClock`, the single-instance lock in `lockFolder`.
AppEnvironment ScriptedStartupEnvironment(const HomeServerPorts& ports, ManualClock& waitClock,
                                          ManualClock& httpClock,
                                          const std::filesystem::path& lockFolder);

// Writes a help page, n640-setup.html, into `folder` (the help-file check of start-up finds
// it); returns its path.
inline std::string WriteHelpPage(const std::filesystem::path& folder) {
    const std::filesystem::path help = folder / "n640-setup.html";
    std::ofstream(help) << "<html></html>\n";
    return help.string();
}

// Expects the search dialog on `host`: it finds a home server (waiting up to `wait`) and ends
// at its next tick.
void ExpectSearchFinds(ScriptedUiHost& host, std::chrono::milliseconds wait = kStartupWait);

// One tick of the check dialog, once its running step (if any) has ended (waiting up to
// `wait`); false, with a failure, when the step has not ended by then.
bool CheckTick(ScriptedUiHost& host, CDlgConState& check,
               std::chrono::milliseconds wait = kStartupWait);
// Ticks until the dialog ends or `maxTicks` ticks; returns the tick that ended it, or 0.
int CheckTicksUntilEnd(ScriptedUiHost& host, CDlgConState& check, int maxTicks,
                       std::chrono::milliseconds wait = kStartupWait);
// Expects the check dialog on `host` and ticks it until it ends (at most `maxTicks`); a check
// that does not end is a failure.
void ExpectCheckPasses(ScriptedUiHost& host, int maxTicks = 40,
                       std::chrono::milliseconds wait = kStartupWait);

}  // namespace n640::testing
