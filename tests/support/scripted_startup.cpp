/*
 * Runs the start-up dialogs on two kinds of time: WaitFor lets the application's threads work in
 * real time, and Advance on the host then moves the scripted time by one timer period. Waiting
 * comes before the tick, so the tick meets a finished result and not a race. The check is layered:
 * CheckTick does one step, CheckTicksUntilEnd repeats it, and ExpectCheckPasses turns the outcome
 * into a test result.
 */
#include "tests/support/scripted_startup.h"

#include <gtest/gtest.h>

#include "app/dlg_prog.h"
#include "res/dlg_con_state_template.h"
#include "res/dlg_prog_template.h"
#include "tests/support/wait_for.h"

namespace n640::testing {

AppEnvironment ScriptedStartupEnvironment(const HomeServerPorts& ports, ManualClock& waitClock,
                                          ManualClock& httpClock,
                                          const std::filesystem::path& lockFolder) {
    AppEnvironment environment = LoopbackEnvironment(kDemoLoopbackAddress, ports.udp, ports.http);
    environment.http.attemptLimit = std::chrono::milliseconds(500);
    environment.http.retryPause = std::chrono::milliseconds(10);
    environment.http.attempts = 2;
    // Both clocks are kept by pointer and must outlive the environment.
    environment.http.clock = &httpClock;
    environment.lockFolder = lockFolder;
    environment.clock = &waitClock;
    return environment;
}

void ExpectSearchFinds(ScriptedUiHost& host, std::chrono::milliseconds wait) {
    host.ExpectDialog(IDD_DLG_PROG, [&host, wait](CDialog& dialog) {
        auto& search = dynamic_cast<CDlgProg&>(dialog);
        // The address must be there before the tick, since a single tick is expected to end the
        // search.
        ASSERT_TRUE(WaitFor([&] { return search.SearchResult().address != 0; }, wait));
        host.Advance(kSearchTick);
        EXPECT_TRUE(search.IsEndRequested());
    });
}

bool CheckTick(ScriptedUiHost& host, CDlgConState& check, std::chrono::milliseconds wait) {
    const bool ended = WaitFor([&] { return !check.IsWorkerRunning(); }, wait);
    EXPECT_TRUE(ended) << "a step of the check is still running";
    if (ended) {
        host.Advance(kCheckTick);
    }
    return ended;
}

// Ticks count from 1, which leaves 0 for both failures: a step that never finished, or `maxTicks`
// used up.
int CheckTicksUntilEnd(ScriptedUiHost& host, CDlgConState& check, int maxTicks,
                       std::chrono::milliseconds wait) {
    for (int tick = 1; tick <= maxTicks; ++tick) {
        if (!CheckTick(host, check, wait)) {
            return 0;
        }
        if (check.IsEndRequested()) {
            return tick;
        }
    }
    return 0;
}

void ExpectCheckPasses(ScriptedUiHost& host, int maxTicks, std::chrono::milliseconds wait) {
    host.ExpectDialog(IDD_DLG_CON_STATE, [&host, maxTicks, wait](CDialog& dialog) {
        auto& check = dynamic_cast<CDlgConState&>(dialog);
        EXPECT_NE(CheckTicksUntilEnd(host, check, maxTicks, wait), 0) << "the check did not end";
    });
}

}  // namespace n640::testing
