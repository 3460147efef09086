// The start-up sequence as a whole: lock, sockets, search, check, help file, sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/user_input.h"
#include "platform/single_instance_lock.h"
#include "platform/text_encoding.h"
#include "res/dlg_con_state_template.h"
#include "res/dlg_prog_template.h"
#include "res/program_texts.h"
#include "res/string_table.h"
#include "tests/app/startup_fixture.h"

namespace n640::testing {
namespace {

// The expectations are queued in the order the windows open, before Run, because Run returns only
// after the scripts have closed them.
TEST_F(StartupTest, FoundServerLeadsToTheCheckAndTheSheet) {
    StartServer();
    PrepareApp();
    ExpectSearchFinds();
    ExpectCheckPasses();
    // Both flags start at the value that fails the checks below, so a sheet script that did not
    // run cannot pass unnoticed.
    bool sheetWasTheOwner = false;
    bool stacked = true;
    host_.ExpectSheet([&](CPropertySheet& sheet) {
        sheetWasTheOwner = Seam(app_).sheet == &sheet;
        stacked = sheet.StackedTabs();
        host_.PressButton(sheet, IDCANCEL);
    });

    EXPECT_EQ(app_.Run(), 0);

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::Quit);
    // The sheet shows up as 0 in the list of modal runs, after the template ids of the two
    // dialogs.
    EXPECT_EQ(host_.ModalRuns(), (std::vector<int>{IDD_DLG_PROG, IDD_DLG_CON_STATE, 0}));
    EXPECT_TRUE(host_.MessageBoxes().empty());
    EXPECT_EQ(app_.GetHomeServerAddress(), kDemoLoopbackAddress);
    EXPECT_EQ(sheetCaption_, AppTitleText());
    EXPECT_TRUE(sheetWasTheOwner);
    EXPECT_FALSE(stacked);
    // The application pointed at the sheet while it was open (checked in the script) and must have
    // dropped that pointer by the time Run returns, as the sheet is gone.
    EXPECT_EQ(Seam(app_).sheet, nullptr);
}

// The emulator's units: RF sensor, power tap, remote control, none; five appliances each.
TEST_F(StartupTest, TerminalDataReachesTheModel) {
    StartServer();
    PrepareApp();
    ExpectSearchFinds();
    ExpectCheckPasses();
    ExpectSheetClosed();
    app_.Run();

    const UnitStateArray units = app_.Model().unitState;
    // Indexed by unit; the last entry, 0, is the unit that is not there, so none of its entries
    // may be registered.
    const int kinds[kChildUnitCount] = {kUnitKindRfSensor, kUnitKindPowerTap, kUnitKindRemote, 0};
    for (int u = 0; u < kChildUnitCount; ++u) {
        SCOPED_TRACE(u);
        EXPECT_EQ(units[u].unitKind, kinds[u]);
        for (int e = 0; e < kUnitEntryCount; ++e) {
            // An entry counts as present if its unit exists and its index is below the number of
            // appliances. Unit 3 has kind 0, so it expects 0 throughout; unit 1 expects 1 for its
            // first entries and 0 from kApplianceCount on.
            const int present = kinds[u] != 0 && e < kApplianceCount ? 1 : 0;
            EXPECT_EQ(units[u].entryRegistered[e], present) << "entry " << e;
            // The keep flag is expected for the first unit alone: entry 0 of unit 1 is registered
            // (1) but has keep 0.
            EXPECT_EQ(units[u].entryKeep[e], u == 0 ? present : 0) << "entry " << e;
        }
    }
}

// The emulator runs but does not answer the search, so the dialog uses up its ticks and waits with
// a Quit button. The script has to click that button for Run to return.
TEST_F(StartupTest, SearchWithoutAnswerEndsTheRunAfterTheFailureTexts) {
    HomeServerOptions options;
    options.silentDiscovery = true;
    StartServer(options);
    PrepareApp();
    host_.ExpectDialog(IDD_DLG_PROG, [this](CDialog& dialog) {
        // The dialog timers follow the host's manual clock, so these 28 ticks pass without real
        // waiting.
        host_.Advance(kSearchTick * 28);
        EXPECT_EQ(dialog.GetDlgItem(IDC_PROG_BUTTON)->GetWindowText(),
                  LoadString(IDS_QUIT_BUTTON));
        host_.Click(dialog, IDC_PROG_BUTTON);
    });

    app_.Run();

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::NotFound);
    EXPECT_EQ(host_.ModalRuns(), std::vector<int>{IDD_DLG_PROG});
    EXPECT_TRUE(host_.MessageBoxes().empty());
    EXPECT_EQ(app_.GetHomeServerAddress(), 0u);
    EXPECT_EQ(sheetsMade_, 0);
    // Expecting zero answers returns without waiting; it shows that the check's first operation
    // had not been answered when the run ended.
    EXPECT_TRUE(Answered("krmnet_update", 0));
}

// n640-setup --host: the probe goes to the typed address alone, and only its answer counts.
TEST_F(StartupTest, TypedHostIsSearchedAloneAndFound) {
    StartServer();
    PrepareApp();
    // Must follow PrepareApp, which installs the plain environment; the typed one replaces it but
    // keeps its ports and lock folder.
    app_.SetEnvironment(TypedHostEnvironment(Environment(), kDemoLoopbackAddress));
    ExpectSearchFinds();
    ExpectCheckPasses();
    ExpectSheetClosed();

    app_.Run();

    EXPECT_EQ(app_.GetHomeServerAddress(), kDemoLoopbackAddress);
    EXPECT_EQ(sheetsMade_, 1);
}

// n640-setup --host ADDRESS:PORT: the home server's requests go to PORT (an emulator run
// without root); the search keeps its own port.
TEST_F(StartupTest, TypedHostWithAPortIsReachedOnThatPort) {
    StartServer();
    PrepareApp();
    AppEnvironment elsewhere = Environment();
    // The working port is saved before the environment's own is spoiled. The check can then pass
    // only if the typed port replaces the one in the base environment.
    const std::uint16_t port = elsewhere.http.port;
    elsewhere.http.port = FreeTcpPort();  // nothing answers there
    const AppEnvironment typed = TypedHostEnvironment(elsewhere, kDemoLoopbackAddress, port);
    EXPECT_EQ(typed.http.port, port);
    // The typed port concerns HTTP alone; the search must still probe the port the emulator
    // listens on for discovery.
    EXPECT_EQ(typed.discovery.remotePort, elsewhere.discovery.remotePort);
    app_.SetEnvironment(typed);
    ExpectSearchFinds();
    ExpectCheckPasses();
    ExpectSheetClosed();

    app_.Run();

    EXPECT_EQ(app_.GetHomeServerAddress(), kDemoLoopbackAddress);
    EXPECT_EQ(sheetsMade_, 1);
    // A lower bound is enough here, since the point is that the operation reached the emulator,
    // not how often it was repeated.
    EXPECT_GE(Requests("krmnet_update"), 1) << "the check went to the typed port";
    // Port 0 is refused with an exception when it is given explicitly; the calls in the other
    // tests leave the argument out.
    EXPECT_THROW(TypedHostEnvironment(Environment(), kDemoLoopbackAddress, 0),
                 std::invalid_argument);
}

TEST_F(StartupTest, TypedHostWhereNothingAnswersEndsTheRunAsANotFoundSearch) {
    StartServer();  // on 127.0.0.2, which is not the typed address
    PrepareApp();
    app_.SetEnvironment(TypedHostEnvironment(Environment(), MakeIpv4(127, 0, 0, 3)));
    host_.ExpectDialog(IDD_DLG_PROG, [this](CDialog& dialog) {
        host_.Advance(kSearchTick * 28);
        EXPECT_EQ(dialog.GetDlgItem(IDC_PROG_BUTTON)->GetWindowText(),
                  LoadString(IDS_QUIT_BUTTON));
        host_.Click(dialog, IDC_PROG_BUTTON);
    });

    app_.Run();

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::NotFound);
    EXPECT_EQ(app_.GetHomeServerAddress(), 0u);
    EXPECT_EQ(sheetsMade_, 0);
    EXPECT_TRUE(Answered("krmnet_update", 0));
}

// Another device answers a --host search: its answer is skipped, the search goes on to its end
// and says that nothing was found; the run never ends silently or goes on with that device.
TEST_F(StartupTest, AnswerFromAnotherSenderThanTheTypedHostIsNotTaken) {
    StartServer();
    PrepareApp();
    const AppEnvironment base = Environment();
    AppEnvironment typed = TypedHostEnvironment(base, MakeIpv4(127, 0, 0, 3));
    typed.interfaceSource = base.interfaceSource;  // the probe reaches the emulator all the same
    typed.discovery.noInterfaceDestination = base.discovery.noInterfaceDestination;
    app_.SetEnvironment(typed);
    host_.ExpectDialog(IDD_DLG_PROG, [this](CDialog& dialog) {
        auto& search = dynamic_cast<CDlgProg&>(dialog);
        // The ticks are simulated but the sockets are real. Without waiting for the emulator to
        // log its answer, the tick below could come before the answer was sent, and the test would
        // pass without having tested the sender.
        ASSERT_TRUE(WaitFor([&] {
            for (const HomeServerRequest& request : server_->RequestLog()) {
                if (request.channel == HomeServerRequest::Channel::kUdp &&
                    request.answerBytes == 16) {
                    return true;
                }
            }
            return false;
        }));
        // The first tick after the answer is where a wrongly accepted device would end the search,
        // so the state is checked here before the remaining ticks run.
        host_.Advance(kSearchTick);
        EXPECT_FALSE(search.IsEndRequested()) << "the other device's answer ended the search";
        EXPECT_EQ(search.SearchResult().address, 0u);
        // Together with the tick above this makes 28, the same length as a search that gets no
        // answer: the foreign answer neither shortens nor extends it.
        host_.Advance(kSearchTick * 27);
        EXPECT_EQ(dialog.GetDlgItem(IDC_PROG_LINE1)->GetWindowText(),
                  LoadString(IDS_HOME_SERVER_NOT_FOUND));
        host_.Click(dialog, IDC_PROG_BUTTON);
    });

    app_.Run();

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::NotFound);
    EXPECT_EQ(host_.ModalRuns(), std::vector<int>{IDD_DLG_PROG});
    EXPECT_EQ(app_.GetHomeServerAddress(), 0u);
    EXPECT_TRUE(Answered("krmnet_update", 0));
}

// Cancelling during the check counts as the user's own decision: the run ends as Quit, not as
// CheckFailed, although the terminal data is incomplete. The address found by the search is kept,
// but no sheet is made.
TEST_F(StartupTest, CancelledCheckEndsTheRunThoughTheServerWasFound) {
    HomeServerOptions options;
    options.readyAfter = std::chrono::hours(1);  // krmnet_read keeps answering "collecting"
    StartServer(options);
    PrepareApp();
    ExpectSearchFinds();
    host_.ExpectDialog(IDD_DLG_CON_STATE, [this](CDialog& dialog) {
        auto& check = dynamic_cast<CDlgConState&>(dialog);
        // Twelve ticks put the check well into its polling while the server still reports that it
        // is collecting; the click then interrupts a check that has not run out.
        for (int tick = 0; tick < 12; ++tick) {
            CheckTick(check);
        }
        host_.Click(dialog, IDC_CON_STATE_BUTTON);
    });

    app_.Run();

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::Quit) << "the user cancelled";
    EXPECT_EQ(host_.ModalRuns(), (std::vector<int>{IDD_DLG_PROG, IDD_DLG_CON_STATE}));
    EXPECT_NE(app_.GetHomeServerAddress(), 0u);
    EXPECT_FALSE(app_.IsTerminalDataValid());
    EXPECT_EQ(sheetsMade_, 0);
    EXPECT_TRUE(host_.MessageBoxes().empty());
}

TEST_F(StartupTest, SecondInstanceEndsSilently) {
    StartServer();
    PrepareApp();
    // The test itself takes the lock, under the same name and in the same folder as the
    // application, so the run meets it as a second instance would.
    SingleInstanceLock running("APPNAME", dir_.Path());
    ASSERT_TRUE(running.IsHeld());
    bool started = false;  // what the run needs (the demo's home server) is never started
    // The assignment doubles as the return value: the starter records that it was called and
    // reports success, so a run that wrongly went on would not be stopped here.
    app_.SetEnvironmentStarter([&](AppEnvironment&) { return started = true; });

    EXPECT_EQ(app_.Run(), 0);

    EXPECT_FALSE(started);
    EXPECT_EQ(app_.GetRunEnd(), RunEnd::AlreadyRunning);
    EXPECT_TRUE(host_.ModalRuns().empty());
    EXPECT_TRUE(host_.MessageBoxes().empty());
    // No search probe may go out either: the lock is tested before anything touches the network.
    EXPECT_EQ(server_->RequestLog().size(), 0u);
    EXPECT_TRUE(running.IsHeld());
    // A fresh attempt is still turned away, so the refused run has not released or replaced the
    // first holder's lock. The temporary object is gone at the end of the statement.
    EXPECT_EQ(SingleInstanceLock("APPNAME", dir_.Path()).GetStatus(),
              SingleInstanceLock::Status::HeldElsewhere);
}

TEST_F(StartupTest, TheLockIsHeldDuringTheRunAndReleasedAtExit) {
    HomeServerOptions options;
    options.silentDiscovery = true;
    StartServer(options);
    PrepareApp();
    // Starts at a status the test does not expect, so the check after Run fails if the dialog
    // script was not executed.
    SingleInstanceLock::Status duringRun = SingleInstanceLock::Status::Unavailable;
    host_.ExpectDialog(IDD_DLG_PROG, [&](CDialog& dialog) {
        // A second attempt from inside the dialog shows that the application holds the lock at
        // that moment; being a temporary, it does not outlive the statement.
        duringRun = SingleInstanceLock("APPNAME", dir_.Path()).GetStatus();
        // Clicked before any tick has passed, while the search is still running, so the button
        // cancels and the run ends as Quit instead of NotFound.
        host_.Click(dialog, IDC_PROG_BUTTON);
    });

    app_.Run();

    EXPECT_EQ(duringRun, SingleInstanceLock::Status::HeldElsewhere);
    EXPECT_EQ(app_.GetRunEnd(), RunEnd::Quit) << "cancelled while searching";
    EXPECT_EQ(Seam(app_).singleInstanceLock, nullptr);
    // Taking the lock anew proves that it was really released, not just that the application's
    // pointer was cleared.
    EXPECT_TRUE(SingleInstanceLock("APPNAME", dir_.Path()).IsHeld());
}

TEST_F(StartupTest, SocketStartFailureIsReportedAndEndsTheRun) {
    StartServer();
    PrepareApp();
    AppEnvironment environment = Environment();
    // Replaces just the socket start in a copy of the working environment, so this failure is the
    // only reason for the run to stop.
    environment.startSockets = [] { return false; };
    app_.SetEnvironment(environment);

    app_.Run();

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::CannotStart);
    // An ASSERT, because the lines below index the first box and must not run on an empty list.
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    EXPECT_EQ(host_.MessageBoxes()[0].text, LoadString(IDS_SOCKET_INIT_FAILED));
    EXPECT_EQ(host_.MessageBoxes()[0].style, MB_OK);
    EXPECT_TRUE(host_.ModalRuns().empty());
    EXPECT_EQ(server_->RequestLog().size(), 0u);
}

TEST_F(StartupTest, MissingHelpFileIsReportedOnceBeforeTheSheet) {
    StartServer();
    PrepareApp();
    // The parent folder does not exist either. The path has to be set after PrepareApp, which
    // writes a real help page and stores its path.
    const std::string missing = (dir_.Path() / "missing" / "n640-setup.html").string();
    app_.m_pszHelpFilePath = missing;
    ExpectSearchFinds();
    ExpectCheckPasses();
    std::size_t boxesBeforeSheet = 0;
    host_.ExpectSheet([&](CPropertySheet& sheet) {
        // Counts the boxes while the sheet is open. A value of 1 here, with a total of 1 after the
        // run, shows that the message came before the sheet and was not repeated.
        boxesBeforeSheet = host_.MessageBoxes().size();
        host_.PressButton(sheet, IDCANCEL);
    });

    app_.Run();

    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    EXPECT_EQ(boxesBeforeSheet, 1u);
    const ShownMessageBox& box = host_.MessageBoxes()[0];
    // The box text is held in code page 932, so it is converted to UTF-8 to compare it with this
    // literal; the missing path follows on a line of its own.
    EXPECT_EQ(Cp932ToUtf8(box.text), "N640設定のヘルプファイルが見つかりません。\r\n" + missing);
    EXPECT_EQ(box.style, MB_OK | MB_ICONINFORMATION);
    // The missing help file is only reported: the run carries on and the sheet is still made.
    EXPECT_EQ(sheetsMade_, 1);
}

// The environment starter (the demo's home server) runs once the lock is held; what it sets
// is the run's environment, and a starter that fails ends the run before any window.
TEST_F(StartupTest, TheEnvironmentIsStartedOnceTheLockIsHeld) {
    StartServer();
    PrepareApp();
    // This environment leads nowhere, so the run can reach the sheet only if it uses what the
    // starter puts in its place.
    AppEnvironment before = LoopbackEnvironment(kDemoLoopbackAddress, 1, 1);  // nothing there
    // The lock is taken before the starter runs, so its folder must already be right in this first
    // environment; the attempt inside the starter looks in the same folder.
    before.lockFolder = dir_.Path();
    app_.SetEnvironment(before);
    SingleInstanceLock::Status whileStarting = SingleInstanceLock::Status::Unavailable;
    app_.SetEnvironmentStarter([&](AppEnvironment& environment) {
        whileStarting = SingleInstanceLock("APPNAME", dir_.Path()).GetStatus();
        // Written through the reference, which is how the starter hands its environment to the
        // run.
        environment = Environment();
        return true;
    });
    ExpectSearchFinds();
    ExpectCheckPasses();
    ExpectSheetClosed();

    app_.Run();

    EXPECT_EQ(whileStarting, SingleInstanceLock::Status::HeldElsewhere);
    EXPECT_EQ(app_.GetHomeServerAddress(), kDemoLoopbackAddress);
    EXPECT_EQ(sheetsMade_, 1);
}

TEST_F(StartupTest, AStarterThatFailsEndsTheRunBeforeAnyWindow) {
    StartServer();
    PrepareApp();
    // The starter reports failure without changing anything. The end is the same as for failed
    // sockets, CannotStart, but here no message box is shown.
    app_.SetEnvironmentStarter([](AppEnvironment&) { return false; });

    app_.Run();

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::CannotStart);
    EXPECT_TRUE(host_.ModalRuns().empty());
    EXPECT_TRUE(host_.MessageBoxes().empty());
    // By this point the run had already taken the lock, so the early exit has to let go of it too.
    EXPECT_EQ(Seam(app_).singleInstanceLock, nullptr);
}

// A user whose broadcast does not reach the home server types its address in the search
// dialog: that address alone is searched and the run goes on to the check and the sheet.
TEST_F(StartupTest, AnAddressTypedAfterAFailedSearchReachesTheSheet) {
    StartServer();
    PrepareApp();
    AppEnvironment environment = Environment();
    environment.interfaceSource = [] {  // the broadcast reaches nobody
        return Ipv4InterfaceTable{Ipv4InterfaceTable::Status::Ok,
                                  {{MakeIpv4(127, 0, 0, 3), 0xFFFFFFFF, "lo"}}};
    };
    environment.discovery.noInterfaceDestination = MakeIpv4(127, 0, 0, 3);
    app_.SetEnvironment(environment);
    host_.ExpectDialog(IDD_DLG_PROG, [this](CDialog& dialog) {
        auto& search = dynamic_cast<CDlgProg&>(dialog);
        host_.Advance(kSearchTick * 28);
        // The address is typed only after the first search has used up its ticks, so what follows
        // is a second search in the same dialog.
        ASSERT_TRUE(search.HasRunOut());
        input::AddressEdited(search, IDC_PROG_ADDRESS, kDemoLoopbackAddress, false);
        host_.Click(search, IDC_PROG_SEARCH_ADDRESS);
        // The answer arrives over a real socket, independent of the manual clock; the tick that
        // follows then finds a result and asks the dialog to end.
        ASSERT_TRUE(WaitFor([&] { return search.SearchResult().address != 0; }));
        host_.Advance(kSearchTick);
        EXPECT_TRUE(search.IsEndRequested());
    });
    ExpectCheckPasses();
    ExpectSheetClosed();

    app_.Run();

    // The search dialog is listed once: searching again for the typed address does not open
    // another one.
    EXPECT_EQ(host_.ModalRuns(), (std::vector<int>{IDD_DLG_PROG, IDD_DLG_CON_STATE, 0}));
    EXPECT_EQ(app_.GetHomeServerAddress(), kDemoLoopbackAddress);
    EXPECT_EQ(sheetsMade_, 1);
    EXPECT_EQ(app_.GetRunEnd(), RunEnd::Quit);
}

TEST_F(StartupTest, ACheckThatRunsOutEndsAsACheckFailure) {
    HomeServerOptions options;
    options.readyAfter = std::chrono::hours(1);  // krmnet_read keeps answering "collecting"
    StartServer(options);
    PrepareApp();
    ExpectSearchFinds();
    host_.ExpectDialog(IDD_DLG_CON_STATE, [this](CDialog& dialog) {
        auto& check = dynamic_cast<CDlgConState&>(dialog);
        // Ticks right up to the limit, unlike the cancelled check, which is clicked after 12
        // ticks. The same button then ends the run as CheckFailed instead of Quit, because the
        // check had run out.
        for (int tick = 0; tick < kTerminalCheckTickLimit; ++tick) {
            CheckTick(check);
        }
        EXPECT_TRUE(check.HasRunOut());
        host_.Click(dialog, IDC_CON_STATE_BUTTON);
    });

    app_.Run();

    EXPECT_EQ(app_.GetRunEnd(), RunEnd::CheckFailed);
    EXPECT_EQ(sheetsMade_, 0);
}

// Inside the sheet the flags of reading and writing tell how the run ended.
TEST(RunEndTest, FollowsTheFlagsOfReadingAndWriting) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing and
        // convert to it.
        void (*arrange)(CKrmSetupWizApp&);
        RunEnd end;
    };
    const Case cases[] = {
        {"quit without writing", [](CKrmSetupWizApp&) {}, RunEnd::Quit},
        {"written", [](CKrmSetupWizApp& a) { Seam(a).writeDone = true; }, RunEnd::Written},
        {"read failed", [](CKrmSetupWizApp& a) { Seam(a).readFailed = true; }, RunEnd::ReadFailed},
        {"verification failed", [](CKrmSetupWizApp& a) { Seam(a).verifyFailed = true; },
         RunEnd::WriteFailed},
        {"a write failed, then quit",
         [](CKrmSetupWizApp& a) {
             Seam(a).writeFailed = true;
             // Clears the flag but not the outcome: the run must still count as WriteFailed if the
             // user quits afterwards.
             a.ClearWriteFailed();  // the page base keeps the sheet open
         },
         RunEnd::WriteFailed},
        {"a write failed, the next one succeeded",
         [](CKrmSetupWizApp& a) {
             Seam(a).writeFailed = true;
             a.ClearWriteFailed();
             // A later success outweighs the earlier failure, so the same sequence with this flag
             // set ends as Written.
             Seam(a).writeDone = true;
         },
         RunEnd::Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application for each case, so that flags set by one row cannot influence the next.
        CKrmSetupWizApp app;
        c.arrange(app);
        EXPECT_EQ(app.GetRunEnd(), c.end);
    }
}

// Quit and Written share status 0 because both are normal ends; the six failing ends have distinct
// numbers from 4 to 9, so a calling script can tell them apart.
TEST(RunEndTest, EachEndHasItsExitStatus) {
    const std::pair<RunEnd, int> statuses[] = {
        {RunEnd::Quit, 0},       {RunEnd::Written, 0},     {RunEnd::CannotStart, 4},
        {RunEnd::NotFound, 5},   {RunEnd::CheckFailed, 6}, {RunEnd::ReadFailed, 7},
        {RunEnd::WriteFailed, 8}, {RunEnd::AlreadyRunning, 9},
    };
    for (const auto& [end, status] : statuses) {
        EXPECT_EQ(ExitStatusOf(end), status) << static_cast<int>(end);
    }
}

TEST(LoopbackEnvironmentTest, RefusesAddressesOffLoopbackAndTheOneTheTableSkips) {
    EXPECT_THROW(LoopbackEnvironment(MakeIpv4(192, 168, 1, 10), 1, 1), std::invalid_argument);
    EXPECT_THROW(LoopbackEnvironment(kLimitedBroadcast, 1, 1), std::invalid_argument);
    // This address is on loopback and is refused all the same, so being on loopback is not enough
    // to be accepted.
    EXPECT_THROW(LoopbackEnvironment(kLoopbackAddress, 1, 1), std::invalid_argument);
    // Different ports for search and HTTP, 1 and 2, would reveal a mix-up; nothing is sent in this
    // test.
    const AppEnvironment environment = LoopbackEnvironment(kDemoLoopbackAddress, 1, 2);
    EXPECT_EQ(environment.discovery.noInterfaceDestination, kDemoLoopbackAddress);
    const Ipv4InterfaceTable table = environment.interfaceSource();
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].address | ~table.rows[0].mask, kDemoLoopbackAddress);
}

TEST(TypedHostEnvironmentTest, PointsTheSearchAtOneHostAndRefusesWhatIsNoHost) {
    const AppEnvironment base = LoopbackEnvironment(kDemoLoopbackAddress, 1, 2);
    const AppEnvironment typed = TypedHostEnvironment(base, kDemoLoopbackAddress);
    EXPECT_EQ(typed.typedHost, kDemoLoopbackAddress);
    EXPECT_EQ(typed.discovery.noInterfaceDestination, kDemoLoopbackAddress);
    // Without a typed port both ports are taken over from the base: 1 for the search, 2 for HTTP.
    EXPECT_EQ(typed.discovery.remotePort, 1);
    EXPECT_EQ(typed.http.port, 2);
    const Ipv4InterfaceTable table = typed.interfaceSource();
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].address, kDemoLoopbackAddress);
    EXPECT_EQ(table.rows[0].mask, 0xFFFFFFFFu);  // its own directed broadcast is the host

    // Off loopback is refused where only loopback may be reached (the demo).
    EXPECT_THROW(TypedHostEnvironment(base, MakeIpv4(192, 168, 1, 10)), std::invalid_argument);
    for (std::uint32_t noHost : {kAnyAddress, kLimitedBroadcast, MakeIpv4(224, 0, 0, 1)}) {
        SCOPED_TRACE(FormatIpv4(noHost));
        EXPECT_THROW(TypedHostEnvironment(AppEnvironment{}, noHost), std::invalid_argument);
    }
    EXPECT_EQ(TypedHostEnvironment(AppEnvironment{}, MakeIpv4(192, 168, 1, 10)).typedHost,
              MakeIpv4(192, 168, 1, 10));
}

TEST(HelpFilePathTest, BesideTheExecutableFirstThenTheInstalledPlace) {
    TempDir dir;
    // The tree is built in a temporary folder, so the installed place must be worked out from the
    // executable's own path; a fixed system path would not find the file.
    const std::filesystem::path bin = dir.Path() / "usr" / "bin";
    const std::filesystem::path share = dir.Path() / "usr" / "share" / "n640-setup";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(share);
    const std::filesystem::path executable = bin / "n640-setup";
    const std::string beside = (bin / "n640-setup.html").string();
    const std::string installed = (share / "n640-setup.html").string();

    EXPECT_EQ(CKrmSetupWizApp::HelpFilePathFor(executable), beside);  // neither: named beside
    // The temporary stream is closed at the end of the statement, so the file exists before the
    // next lookup.
    std::ofstream(installed) << "<html></html>\n";
    EXPECT_EQ(CKrmSetupWizApp::HelpFilePathFor(executable), installed);
    std::ofstream(beside) << "<html></html>\n";
    // Both files exist now, and the one beside the executable wins.
    EXPECT_EQ(CKrmSetupWizApp::HelpFilePathFor(executable), beside);
    EXPECT_EQ(CKrmSetupWizApp::HelpFilePathFor({}), "");
}

}  // namespace
}  // namespace n640::testing
