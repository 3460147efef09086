// The child-terminal check dialog and the application's three steps, against the emulator.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "app/dlg_con_state.h"
#include "app/terminal_data.h"
#include "res/dlg_con_state_template.h"
#include "res/string_table.h"
#include "tests/app/startup_fixture.h"

namespace n640::testing {
namespace {

// Drives the check dialog tick by tick inside a modal run, with a script acting as the user, and
// compares the application's flags with what the emulated server answered. Ticks divisible by five
// start the earliest step not yet done, in the order update, read, parse, on a worker thread; a
// step that fails is tried again five ticks later, and the tick after a good parse ends the
// dialog. Tests start the server, then call RunCheck. The flags belong to the application, which
// outlives the dialog, so they can also be checked after the run. The last test feeds hand-built
// answers straight to the parser.
class TerminalCheckTest : public StartupTest {
protected:
    // Runs the check dialog against the running emulator with `script` as the user.
    // `adjust`, when given, changes the environment first.
    void RunCheck(std::function<void(CDlgConState&)> script,
                  CDlgConState::WorkerStarter starter = nullptr,
                  const std::function<void(AppEnvironment&)>& adjust = nullptr) {
        // A local copy, so `adjust` affects this run alone, and its changes are in place before
        // the dialog is constructed.
        AppEnvironment environment = Environment();
        if (adjust) {
            adjust(environment);
        }
        app_.SetEnvironment(environment);
        Seam(app_).homeServerAddress = kDemoLoopbackAddress;
        CDlgConState check(app_, waitClock_);
        // Without a starter the dialog keeps its own way of making threads; an empty function is
        // not handed to it.
        if (starter) {
            check.SetWorkerStarter(std::move(starter));
        }
        // Must be registered before DoModal, which is where the script runs. The lambda borrows
        // `script` by reference, which holds because DoModal returns before this function does.
        // The reference cast throws if some other dialog opens.
        host_.ExpectDialog(IDD_DLG_CON_STATE, [&](CDialog& dialog) {
            script(dynamic_cast<CDlgConState&>(dialog));
        });
        check.DoModal();
        // Holds for each way a script can end the dialog: by itself, by the button or by Escape.
        // No step may outlive the modal run, since `check` is destroyed on return.
        EXPECT_FALSE(check.IsWorkerRunning());
    }

    // `dialog` must contain the progress bar: neither the lookup nor the cast is checked.
    static int BarPosition(CWnd& dialog) {
        return static_cast<CProgressCtrl&>(*dialog.GetDlgItem(IDC_CON_STATE_BAR)).GetPos();
    }
};

TEST_F(TerminalCheckTest, AServerThatAnswersAtOnceIsDoneAtTickSixteen) {
    StartServer();
    RunCheck([this](CDlgConState& check) {
        for (int tick = 1; tick <= 15; ++tick) {
            SCOPED_TRACE(tick);
            CheckTick(check);
            // The step runs on another thread, so its flag can be compared only once the worker
            // has stopped. A failed ASSERT leaves just the script; the checks after RunCheck still
            // run.
            ASSERT_TRUE(WaitFor([&] { return !check.IsWorkerRunning(); }));
            // Each flag turns true on the tick that starts its step and stays true: at tick 7 the
            // update is done, while read and valid are still false.
            EXPECT_EQ(app_.IsTerminalUpdateDone(), tick >= 5);
            EXPECT_EQ(app_.IsTerminalReadDone(), tick >= 10);
            EXPECT_EQ(app_.IsTerminalDataValid(), tick >= 15);
            EXPECT_FALSE(check.IsEndRequested());
        }
        // Tick 16 finds all three steps done and only asks for the end. It is counted, but the bar
        // is not moved, hence 16 ticks against position 15.
        CheckTick(check);
        EXPECT_TRUE(check.IsEndRequested());
        EXPECT_EQ(check.TickCount(), 16);
        EXPECT_EQ(BarPosition(check), 15);
    });
    EXPECT_TRUE(Answered("krmnet_update", 1));
    EXPECT_TRUE(Answered("krmnet_read", 1));
}

TEST_F(TerminalCheckTest, DataNotMarkedReadyIsIgnoredAndReadAgain) {
    ManualClock serverClock;
    HomeServerOptions options;
    // The server measures these 60 seconds on the manual clock, so the data stays unready until
    // the test moves that clock, however long the ticks take in real time.
    options.readyAfter = std::chrono::seconds(60);
    options.clock = &serverClock;
    StartServer(options);
    RunCheck([&](CDlgConState& check) {
        for (int tick = 1; tick <= 15; ++tick) {
            CheckTick(check);
        }
        // The read begun at tick 15 has to finish before the clock moves; otherwise it could
        // receive ready data and the later tick counts would shift.
        ASSERT_TRUE(WaitFor([&] { return !check.IsWorkerRunning(); }));
        EXPECT_TRUE(Answered("krmnet_read", 2));  // ticks 10 and 15, both answered with status 3
        EXPECT_FALSE(app_.IsTerminalReadDone());

        serverClock.Advance(std::chrono::seconds(60));
        // Counted from here, not from the start: the end at tick 26 less the 15 ticks already run
        // gives 11.
        EXPECT_EQ(CheckTicksUntilEnd(check, 20), 11);  // read at 20, parse at 25, end at 26
    });
    EXPECT_TRUE(Answered("krmnet_read", 3));
    EXPECT_TRUE(app_.IsTerminalDataValid());
}

TEST_F(TerminalCheckTest, AfterOneHundredSixtyTicksTheFailureTextsWait) {
    HomeServerOptions options;
    options.readyAfter = std::chrono::hours(1);
    StartServer(options);
    RunCheck([this](CDlgConState& check) {
        for (int tick = 1; tick <= kTerminalCheckTickLimit; ++tick) {
            CheckTick(check);
        }
        ASSERT_TRUE(WaitFor([&] { return !check.IsWorkerRunning(); }));
        // Unlike a successful check, the last tick does move the bar, so it stands at its limit
        // while the texts are shown.
        EXPECT_EQ(BarPosition(check), kTerminalCheckTickLimit);
        auto text = [&](int id) { return check.GetDlgItem(id)->GetWindowText(); };
        EXPECT_EQ(text(IDC_CON_STATE_LINE1), LoadString(IDS_TERMINAL_DATA_NOT_READ));
        EXPECT_EQ(text(IDC_CON_STATE_LINE2), LoadString(IDS_CHECK_FIREWALL));
        EXPECT_EQ(text(IDC_CON_STATE_LINE3), LoadString(IDS_CHECK_UNIT_CONNECTION));
        EXPECT_EQ(text(IDC_CON_STATE_BUTTON), LoadString(IDS_QUIT_BUTTON));
        EXPECT_EQ(check.GetWindowText(), LoadString(IDS_QUIT_CAPTION));
        // Running out of ticks does not close the dialog; it stays open until the user presses the
        // button.
        EXPECT_FALSE(check.IsEndRequested());

        // The first step slot goes to the update, so one is taken off: with 160 ticks and a step
        // every 5, 160 / 5 - 1 = 31 reads.
        const int reads = kTerminalCheckTickLimit / kTerminalCheckStepEvery - 1;  // 10..160
        EXPECT_TRUE(Answered("krmnet_read", reads));
        // Twenty ticks would hold four more step slots if the timer were still running, so an
        // unchanged read count shows that it is not.
        host_.Advance(kCheckTick * 20);  // the timer has stopped: no further step
        EXPECT_FALSE(check.IsWorkerRunning());
        EXPECT_EQ(Requests("krmnet_read"), reads);
        host_.Click(check, IDC_CON_STATE_BUTTON);
        EXPECT_TRUE(check.IsEndRequested());
    });
    EXPECT_FALSE(app_.IsTerminalDataValid());
}

TEST_F(TerminalCheckTest, CancelDuringARunningStepWaitsForIt) {
    HomeServerOptions options;
    // Keeps the update busy long enough for the click to arrive while its worker is still running.
    options.delays[HomeServerOperation::kKrmnetUpdate] = std::chrono::milliseconds(300);
    StartServer(options);
    RunCheck([this](CDlgConState& check) {
        for (int tick = 1; tick <= 5; ++tick) {
            host_.Advance(kCheckTick);
        }
        ASSERT_TRUE(check.IsWorkerRunning());
        // The dialog was given this clock at construction, so the difference shows the waiting
        // done inside the click itself.
        const auto before = waitClock_.Elapsed();
        host_.Click(check, IDC_CON_STATE_BUTTON);
        EXPECT_TRUE(check.IsEndRequested());
        // The click returns only after the worker has finished, so no WaitFor is needed here.
        EXPECT_FALSE(check.IsWorkerRunning());
        EXPECT_GE(waitClock_.Elapsed() - before, std::chrono::milliseconds(500));
    });
    // Cancelling does not discard the result: the update's flag is set although the end was
    // requested while it ran. No read follows it.
    EXPECT_TRUE(app_.IsTerminalUpdateDone());  // the step ran to its end
    EXPECT_FALSE(app_.IsTerminalReadDone());
}

TEST_F(TerminalCheckTest, EscapeBeforeTheFirstStepEndsWithoutAnyRequest) {
    StartServer();
    RunCheck([this](CDlgConState& check) {
        // Four ticks is the last point before the first step, which would start at tick 5.
        host_.Advance(kCheckTick * 4);
        host_.Escape(check);
        EXPECT_TRUE(check.IsEndRequested());
        // Would reach tick 14, past the slots at 5 and 10, so a timer left running would show up
        // as requests in the log.
        host_.Advance(kCheckTick * 10);
    });
    EXPECT_EQ(server_->RequestLog().size(), 0u);
}

// A server that refuses every read: steps keep failing and never leave a worker behind.
TEST_F(TerminalCheckTest, FailingReadsAreRetriedEveryFifthTick) {
    HomeServerOptions options;
    // Only reads are refused. The update at tick 5 succeeds, which leaves the slots from tick 10
    // on to the read.
    options.statuses[HomeServerOperation::kKrmnetRead] = 500;
    StartServer(options);
    RunCheck([this](CDlgConState& check) {
        for (int tick = 1; tick <= 30; ++tick) {
            CheckTick(check);
        }
        ASSERT_TRUE(WaitFor([&] { return !check.IsWorkerRunning(); }));
        host_.Click(check, IDC_CON_STATE_BUTTON);
    });
    auto reads = [this] {
        int count = 0;
        for (const HomeServerRequest& request : server_->RequestLog()) {
            count += request.target == "krmnet_read" && request.status == 500 ? 1 : 0;
        }
        return count;
    };
    // The emulator logs a request just after answering it, so the worker can be finished before
    // the last entry appears. The result is ignored because the next line compares the exact count
    // and prints it on failure.
    WaitFor([&] { return reads() >= 5; }, std::chrono::seconds(5));
    EXPECT_EQ(reads(), 5);  // ticks 10, 15, 20, 25, 30
    EXPECT_FALSE(app_.IsTerminalReadDone());
}

// The system refuses the first two threads: those steps did not run, nothing hangs, and the
// next fifth tick starts the step again; cancelling never waits for a thread that is not there.
TEST_F(TerminalCheckTest, AStepWhoseThreadCannotStartIsTriedAgain) {
    StartServer();
    int starts = 0;
    // Counts by reference, so copies of the starter held by the dialog share one counter with the
    // test.
    const auto starter = [&starts](std::function<void()> body) {
        if (++starts <= 2) {
            // The same error std::thread itself raises when the system cannot create a thread.
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "no thread");
        }
        return std::thread(std::move(body));
    };
    RunCheck(
        [this, &starts](CDlgConState& check) {
            for (int tick = 1; tick <= 10; ++tick) {
                CheckTick(check);
                // Checked on every tick because a refused start, at 5 and at 10, must not leave
                // the dialog believing that a worker exists.
                EXPECT_FALSE(check.IsWorkerRunning()) << tick;
            }
            EXPECT_EQ(starts, 2);
            EXPECT_FALSE(app_.IsTerminalUpdateDone());
            for (int tick = 11; tick <= 15; ++tick) {
                CheckTick(check);
            }
            ASSERT_TRUE(WaitFor([&] { return !check.IsWorkerRunning(); }));
            // Ticks 5, 10 and 15 each made one attempt, and only the third produced a thread.
            EXPECT_EQ(starts, 3);
            EXPECT_TRUE(app_.IsTerminalUpdateDone());
            host_.Click(check, IDC_CON_STATE_BUTTON);
            EXPECT_TRUE(check.IsEndRequested());
        },
        starter);
    // The two refused attempts never reached the server, so a single update is logged.
    EXPECT_TRUE(Answered("krmnet_update", 1));
}

// No thread can ever be started: the check runs out like one whose steps all fail.
TEST_F(TerminalCheckTest, WithoutThreadsTheCheckEndsWithTheFailureTexts) {
    StartServer();
    RunCheck(
        [this](CDlgConState& check) {
            for (int tick = 1; tick <= kTerminalCheckTickLimit; ++tick) {
                host_.Advance(kCheckTick);
            }
            // The count reaches the tick limit although threads are requested only on every fifth
            // tick, so it is not a count of refused starts.
            EXPECT_EQ(check.FailureCount(), kTerminalCheckTickLimit);
            EXPECT_EQ(check.GetWindowText(), LoadString(IDS_QUIT_CAPTION));
            host_.Click(check, IDC_CON_STATE_BUTTON);
            EXPECT_TRUE(check.IsEndRequested());
        },
        [](std::function<void()>) -> std::thread {
            // The body only throws, so the lambda has to name std::thread as its return type; a
            // deduced void would not fit the starter.
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "no thread");
        });
    EXPECT_EQ(server_->RequestLog().size(), 0u);
}

// The framework cannot make the first step's thread (no memory): that tick reports
// "ErrorCode 102" and ends there; the check goes on and the next fifth tick starts the step.
TEST_F(TerminalCheckTest, AFrameworkFailureInATickIsReportedAndTheCheckGoesOn) {
    StartServer();
    int starts = 0;
    const auto starter = [&starts](std::function<void()> body) {
        if (++starts == 1) {
            // A framework exception takes a different path from std::system_error: it is shown to
            // the user in a message box, while a refused thread is simply retried.
            throw CMemoryException();
        }
        return std::thread(std::move(body));
    };
    RunCheck(
        [this](CDlgConState& check) {
            for (int tick = 1; tick <= 5; ++tick) {
                CheckTick(check);
            }
            ASSERT_EQ(host_.MessageBoxes().size(), 1u);
            EXPECT_EQ(host_.MessageBoxes()[0].text, LoadString(IDS_ERRORCODE_TERMINAL_CHECK));
            // The attempt at tick 5 is spent. Counting on from there, the end at tick 21 is 21 - 5
            // = 16 ticks away.
            EXPECT_FALSE(check.IsWorkerRunning());
            // Update at tick 10, read at 15, parse at 20, the end at 21.
            EXPECT_EQ(CheckTicksUntilEnd(check, 20), 16);
        },
        starter);
    // One failed attempt plus update, read and parse; the parse also gets a thread of its own.
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(host_.MessageBoxes().size(), 1u);
    EXPECT_TRUE(app_.IsTerminalDataValid());
}

// The framework cannot make the first request's client (no memory): the step reports
// "ErrorCode 099" on the user-interface thread and did not succeed; the next fifth tick tries
// it again.
TEST_F(TerminalCheckTest, AFrameworkFailureInAStepIsReportedAndTheStepTriedAgain) {
    StartServer();
    // Atomic because clients are made on worker threads, and shared because the application keeps
    // the environment, with this counter inside it, after the test body's locals are gone.
    auto clients = std::make_shared<std::atomic<int>>(0);
    RunCheck(
        [this](CDlgConState& check) {
            for (int tick = 1; tick <= 5; ++tick) {
                CheckTick(check);
            }
            ASSERT_TRUE(WaitFor([&] { return !check.IsWorkerRunning(); }));
            // The worker only posts its report. Waiting for it first ensures the report is queued,
            // and running the queue then shows the message box on this thread.
            host_.RunPosted();
            ASSERT_EQ(host_.MessageBoxes().size(), 1u);
            EXPECT_EQ(host_.MessageBoxes()[0].text, LoadString(IDS_ERRORCODE_TERMINAL_REQUEST));
            EXPECT_FALSE(app_.IsTerminalUpdateDone());
            // Update at tick 10, read at 15, parse at 20, the end at 21.
            EXPECT_EQ(CheckTicksUntilEnd(check, 20), 16);
        },
        nullptr,
        [clients](AppEnvironment& environment) {
            environment.makeHttpClient = [clients](const HttpOptions& options) {
                if (++*clients == 1) {
                    throw CMemoryException();
                }
                return std::make_unique<CHttp>(options);
            };
        });
    EXPECT_EQ(host_.MessageBoxes().size(), 1u);
    // The failure came before a client existed, so the first attempt sent nothing and only the
    // retry is logged.
    EXPECT_TRUE(Answered("krmnet_update", 1));
    EXPECT_TRUE(Answered("krmnet_read", 1));
}

TEST(ParseTerminalDataTest, UnitKindsAndEntries) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::vector<int> present;  // entries marked present
        int unitKind;
        int keep;  // entryKeep of a present entry
    };
    const Case cases[] = {
        {"remote-control unit", 1, {0, 4}, 1, 0},
        {"power-tap unit", 2, {0, 1, 2, 3, 4}, 2, 0},
        {"RF sensor unit", 3, {0, 2, 14}, 3, 1},
        {"no unit", 0, {}, 0, 0},
        {"kind byte 0xFF is signed", 0xFF, {5}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing each case in each unit's block in turn exposes a wrong block offset, which a
        // test of the first unit alone would miss.
        for (int u = 0; u < kChildUnitCount; ++u) {
            std::array<std::uint8_t, kTerminalAnswerSize> answer{};
            answer[0] = kTerminalDataReady;
            // Byte 0 is the status, and 33-byte blocks follow: unit 0 starts at 1, unit 1 at 34.
            // Within a block the kind is at offset 1 and entry e at offset 3 + 2e, so entry 14 has
            // offsets 31 and 32, the block's last two bytes.
            const std::size_t block = 1 + 33 * static_cast<std::size_t>(u);
            // Nonzero on purpose, like the 0x55 filler below: a parser that read an unused byte
            // would produce a wrong kind or a false entry.
            answer[block] = 0x77;                        // not used
            answer[block + 1] = c.kind;
            for (int e = 0; e < kUnitEntryCount; ++e) {
                answer[block + 4 + 2 * e] = 0x55;        // the unused byte of every entry
            }
            for (int e : c.present) {
                answer[block + 3 + 2 * e] = 0x01;
            }
            const TerminalUnitStates units = ParseTerminalData(answer);
            // The other blocks are all zero and must parse to the default state, so nothing may
            // spill over from unit u.
            for (int other = 0; other < kChildUnitCount; ++other) {
                if (other != u) {
                    EXPECT_EQ(units[other], TerminalUnitState{}) << "unit " << other;
                }
            }
            EXPECT_EQ(units[u].unitKind, c.unitKind);
            for (int e = 0; e < kUnitEntryCount; ++e) {
                const bool present = std::ranges::find(c.present, e) != c.present.end();
                EXPECT_EQ(units[u].entryRegistered[e], present ? 1 : 0) << "entry " << e;
                // The keep value follows the unit kind but applies only to present entries: for
                // kind 3, entry 2 gets 1 while the absent entry 1 stays 0.
                EXPECT_EQ(units[u].entryKeep[e], present ? c.keep : 0) << "entry " << e;
            }
        }
    }
}

}  // namespace
}  // namespace n640::testing
