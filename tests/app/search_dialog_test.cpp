// The search dialog on its own: progress per interface, the failure texts, the answer, and
// the ways to close it. The emulator listens on 127.0.0.2; every table here is loopback only.

#include <gtest/gtest.h>

#include "app/dlg_prog.h"
#include "framework/user_input.h"
#include "res/dlg_prog_template.h"
#include "res/program_texts.h"
#include "res/string_table.h"
#include "tests/app/startup_fixture.h"
#include "tests/support/sjis.h"

namespace n640::testing {
namespace {

// Puts the search dialog on top of the start-up fixture, which supplies the environment, the
// emulator and the scripted host. RunSearch is the path most tests take: build the dialog, let the
// script act as the user, return the address found.
class SearchDialogTest : public StartupTest {
protected:
    // Runs the dialog over `rows` with `script` as the user.
    std::uint32_t RunSearch(std::vector<Ipv4Interface> rows,
                            std::function<void(CDlgProg&)> script,
                            CDlgProg::AddressRule rule = {}) {
        AppEnvironment environment = Environment();
        // The dialog gets its interfaces through a callable, so a test decides which interfaces
        // exist, whatever the machine has. The rows are captured by value.
        CDlgProg search(
            [rows] {
                Ipv4InterfaceTable table;
                table.status = Ipv4InterfaceTable::Status::Ok;
                table.rows = rows;
                return table;
            },
            environment.discovery, std::move(rule));
        // The expectation must stand before DoModal, since the script runs inside that call. The
        // cast to a reference throws if another kind of dialog turns up, so a script never works
        // on the wrong type.
        host_.ExpectDialog(IDD_DLG_PROG,
                           [&](CDialog& dialog) { script(dynamic_cast<CDlgProg&>(dialog)); });
        search.DoModal();
        // However the script closed the dialog, no search may still be running once DoModal has
        // returned.
        EXPECT_FALSE(search.IsSearching());
        // Zero stands for no address found.
        return search.GetFoundAddress();
    }

    static std::string Text(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->GetWindowText(); }
};

// A mask of all ones makes the row a network of a single host.
const Ipv4Interface kDemoRow{kDemoLoopbackAddress, 0xFFFFFFFF, "lo"};
const Ipv4Interface kSecondRow{MakeIpv4(127, 0, 0, 3), 0xFFFFFFFF, "lo"};
const Ipv4Interface kOnlyLocalhost{kLoopbackAddress, MakeIpv4(255, 0, 0, 0), "lo"};

TEST_F(SearchDialogTest, WithoutAnswerTheBarRunsSevenSecondsPerInterface) {
    struct Case {
        const char* name;
        std::vector<Ipv4Interface> rows;
        int ticks;
    };
    // One interface is worth 28 ticks, so two make 2 × 28 = 56. The last case has no interface to
    // search but still makes one pass, and so gets 28 rather than 0.
    const Case cases[] = {
        {"one interface", {kDemoRow}, 28},
        {"two interfaces", {kDemoRow, kSecondRow}, 56},
        {"only 127.0.0.1: no interface", {kOnlyLocalhost}, 28},
    };
    HomeServerOptions options;
    // The emulator runs but leaves the probes unanswered, so every case goes through its full
    // time. One server serves all three cases.
    options.silentDiscovery = true;
    StartServer(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t found = RunSearch(c.rows, [&](CDlgProg& search) {
            EXPECT_EQ(search.ProgressMax(), c.ticks);
            // Both start at -1, a value the bar would not report as its upper end, so the check
            // below fails if GetRange leaves them alone.
            int low = -1;
            int high = -1;
            auto& bar = static_cast<CProgressCtrl&>(*search.GetDlgItem(IDC_PROG_BAR));
            bar.GetRange(low, high);
            EXPECT_EQ(high, c.ticks);
            const std::string caption = search.GetWindowText();

            // This stops one tick short of the end, at 27 of 28 or 55 of 56, where the searching
            // text and the caption must still stand. The next single tick brings the failure
            // texts, which pins the change to exactly the last tick.
            host_.Advance(kSearchTick * (c.ticks - 1));
            EXPECT_EQ(Text(search, IDC_PROG_LINE2), LoadString(IDS_SEARCHING_HOME_SERVER));
            EXPECT_EQ(search.GetWindowText(), caption);
            host_.Advance(kSearchTick);

            EXPECT_EQ(bar.GetPos(), c.ticks);
            EXPECT_EQ(Text(search, IDC_PROG_LINE1), LoadString(IDS_HOME_SERVER_NOT_FOUND));
            EXPECT_EQ(Text(search, IDC_PROG_LINE2), LoadString(IDS_CHECK_FIREWALL));
            EXPECT_EQ(Text(search, IDC_PROG_LINE3), LoadString(IDS_RUN_AGAIN_AFTER_CHECK));
            EXPECT_EQ(Text(search, IDC_PROG_BUTTON), LoadString(IDS_QUIT_BUTTON));
            EXPECT_EQ(search.GetWindowText(), LoadString(IDS_QUIT_CAPTION));
            // Running out only changes the texts; the dialog stays open until the user ends it.
            EXPECT_FALSE(search.IsEndRequested());
            host_.Advance(kSearchTick * 8);  // the timer has stopped: nothing moves
            EXPECT_EQ(search.TickCount(), c.ticks);
            host_.Click(search, IDC_PROG_BUTTON);
            EXPECT_TRUE(search.IsEndRequested());
        });
        EXPECT_EQ(found, 0u);
    }
}

TEST_F(SearchDialogTest, AnAnswerClosesTheDialogOnTheNextTick) {
    StartServer();
    const std::uint32_t found = RunSearch({kDemoRow}, [this](CDlgProg& search) {
        // The answer comes from a worker in real time, while ticks come only from the scripted
        // clock. Waiting for the result first makes certain that the single tick below finds it.
        ASSERT_TRUE(WaitFor([&] { return search.SearchResult().address != 0; }));
        host_.Advance(kSearchTick);
        EXPECT_TRUE(search.IsEndRequested());
        // The tick that sees the answer closes the dialog instead of being counted, so the count
        // is still 0.
        EXPECT_EQ(search.TickCount(), 0);
    });
    EXPECT_EQ(found, kDemoLoopbackAddress);
}

// With no interface left in the table the single pass goes to the no-interface destination,
// which the loopback environment points at the emulator: the probe must arrive there.
TEST_F(SearchDialogTest, ThePassWithoutInterfacesStaysOnLoopback) {
    StartServer();
    const std::uint32_t found = RunSearch({kOnlyLocalhost}, [this](CDlgProg& search) {
        ASSERT_TRUE(WaitFor([&] { return search.SearchResult().address != 0; }));
        host_.Advance(kSearchTick);
        EXPECT_TRUE(search.IsEndRequested());
    });
    // The address comes from the answer, not from the table, whose only row was 127.0.0.1.
    EXPECT_EQ(found, kDemoLoopbackAddress);
    bool probed = false;
    // One UDP request in the log is enough; how many were sent does not matter here.
    for (const HomeServerRequest& request : server_->RequestLog()) {
        probed = probed || request.channel == HomeServerRequest::Channel::kUdp;
    }
    EXPECT_TRUE(probed);
}

TEST_F(SearchDialogTest, CancelWhileSearchingStopsTheWorkerAndFindsNothing) {
    struct Case {
        const char* name;
        // A plain function pointer will do, because the lambdas in the table capture nothing and
        // get host and dialog as arguments.
        void (*close)(ScriptedUiHost&, CDlgProg&);
    };
    const Case cases[] = {
        {"button", [](ScriptedUiHost& host, CDlgProg& d) { host.Click(d, IDC_PROG_BUTTON); }},
        {"Escape", [](ScriptedUiHost& host, CDlgProg& d) { host.Escape(d); }},
        {"Enter", [](ScriptedUiHost& host, CDlgProg& d) { host.KeyDown(d, VK_RETURN); }},
    };
    HomeServerOptions options;
    options.silentDiscovery = true;
    StartServer(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t found = RunSearch({kDemoRow}, [&](CDlgProg& search) {
            // Three of the 28 ticks leave the search well under way, so closing really interrupts
            // it.
            host_.Advance(kSearchTick * 3);
            EXPECT_TRUE(search.IsSearching());
            c.close(host_, search);
            EXPECT_TRUE(search.IsEndRequested());
            // The search has to be over as soon as the close call returns, while the script is
            // still running, and not only after DoModal.
            EXPECT_FALSE(search.IsSearching());
            // Enter gives the same result as the button and Escape: during a search it cancels and
            // does not accept.
            EXPECT_EQ(search.ModalResult(), IDCANCEL);
        });
        EXPECT_EQ(found, 0u);
    }
}

// Runs the search over `rows` until it has run out and shows the failure texts.
void RunOut(ScriptedUiHost& host, CDlgProg& search) {
    // The number of ticks is read from the dialog, so this works for any number of rows. It
    // expects a search that has not ticked yet.
    host.Advance(kSearchTick * search.ProgressMax());
    // If this fails it leaves RunOut only, and the calling script carries on.
    ASSERT_TRUE(search.HasRunOut());
}

// IsWindowVisible returns an integer BOOL, which is compared with FALSE to get a real bool.
bool Visible(CWnd& dialog, int id) {
    return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE;
}

// Nothing answers at 127.0.0.3; the emulator answers at 127.0.0.2, typed by the user.
const Ipv4Interface kNobodyRow{MakeIpv4(127, 0, 0, 3), 0xFFFFFFFF, "lo"};

TEST_F(SearchDialogTest, AfterAFailedSearchATypedAddressIsSearchedAlone) {
    StartServer();
    const std::uint32_t found = RunSearch({kNobodyRow}, [this](CDlgProg& search) {
        const std::string caption = search.GetWindowText();
        EXPECT_FALSE(Visible(search, IDC_PROG_ADDRESS)) << "hidden while searching";
        RunOut(host_, search);
        // The row takes the place of the full bar; Enter still quits while it is empty
        EXPECT_FALSE(Visible(search, IDC_PROG_BAR));
        // Label, field and button appear together, in the place the hidden bar has left.
        for (const int id : {IDC_PROG_ADDRESS_LABEL, IDC_PROG_ADDRESS, IDC_PROG_SEARCH_ADDRESS}) {
            EXPECT_TRUE(Visible(search, id)) << id;
        }
        EXPECT_EQ(Text(search, IDC_PROG_ADDRESS_LABEL), Sjis(u8"IPアドレスで探す:"));
        EXPECT_EQ(Text(search, IDC_PROG_SEARCH_ADDRESS), Sjis(u8"探す"));
        EXPECT_EQ(Text(search, IDC_PROG_LINE1), LoadString(IDS_HOME_SERVER_NOT_FOUND));

        // Typed, Enter searches it: the dialog searches again, with its own texts
        input::AddressEdited(search, IDC_PROG_ADDRESS, kDemoLoopbackAddress, false);
        host_.KeyDown(search, VK_RETURN);
        // The same key that quits with an empty field must now start a search, so no end may have
        // been requested.
        EXPECT_FALSE(search.IsEndRequested());
        EXPECT_EQ(search.GetTypedAddress(), kDemoLoopbackAddress);
        EXPECT_TRUE(Visible(search, IDC_PROG_BAR));
        EXPECT_FALSE(Visible(search, IDC_PROG_ADDRESS));
        // The failure text has to go when the second search begins, or it would stand above the
        // searching text.
        EXPECT_EQ(Text(search, IDC_PROG_LINE1), "");
        EXPECT_EQ(Text(search, IDC_PROG_LINE2), LoadString(IDS_SEARCHING_HOME_SERVER));
        EXPECT_EQ(Text(search, IDC_PROG_BUTTON), Sjis(u8"キャンセル"));
        EXPECT_EQ(search.GetWindowText(), caption);
        // The typed address is searched alone, which is one pass of 28 ticks, and the count starts
        // again from 0 instead of going on from the first search.
        EXPECT_EQ(search.ProgressMax(), 28);
        EXPECT_EQ(search.TickCount(), 0);
        ASSERT_TRUE(WaitFor([&] { return search.SearchResult().address != 0; }));
        host_.Advance(kSearchTick);
        EXPECT_TRUE(search.IsEndRequested());
    });
    EXPECT_EQ(found, kDemoLoopbackAddress);
    bool probedTyped = false;
    for (const HomeServerRequest& request : server_->RequestLog()) {
        // A UDP request logged with any other answer size does not count, so a mere entry in the
        // log is not enough.
        probedTyped = probedTyped || (request.channel == HomeServerRequest::Channel::kUdp &&
                                      request.answerBytes == 16);
    }
    EXPECT_TRUE(probedTyped);
}

TEST_F(SearchDialogTest, EnterQuitsUntilAnAddressIsTyped) {
    StartServer();
    const std::uint32_t found = RunSearch({kNobodyRow}, [this](CDlgProg& search) {
        RunOut(host_, search);
        // Nothing has been typed, so Enter acts as the quit button: the dialog ends with IDCANCEL
        // and no address.
        host_.KeyDown(search, VK_RETURN);
        EXPECT_TRUE(search.IsEndRequested());
        EXPECT_EQ(search.ModalResult(), IDCANCEL);
    });
    EXPECT_EQ(found, 0u);
}

// A typed address that names no host, or one the run may not search, is refused with a
// message; nothing is sent and the failure texts stay.
TEST_F(SearchDialogTest, TypedAddressesThatMayNotBeSearchedAreRefused) {
    struct Case {
        const char* name;
        std::uint32_t address;
        bool blank;
        const std::string& says;
    };
    const Case cases[] = {
        {"blank", 0, true, TypedAddressInvalidText()},
        {"0.0.0.0", 0, false, TypedAddressInvalidText()},
        {"limited broadcast", 0xFFFFFFFF, false, TypedAddressInvalidText()},
        {"multicast", MakeIpv4(224, 0, 0, 1), false, TypedAddressInvalidText()},
        {"off loopback in the demo", MakeIpv4(192, 0, 2, 10), false, TypedAddressNotAllowedText()},
    };
    HomeServerOptions options;
    options.silentDiscovery = true;
    StartServer(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a host of its own, so exactly one message box is expected every time.
        // RunSearch is not used here because it works with the fixture's host.
        ScriptedUiHost caseHost;
        std::size_t probes = 0;
        AppEnvironment environment = Environment();
        CDlgProg search(
            [] {
                return Ipv4InterfaceTable{Ipv4InterfaceTable::Status::Ok, {kNobodyRow}};
            },
            environment.discovery, [](std::uint32_t a) { return IsLoopbackAddress(a); });
        caseHost.ExpectDialog(IDD_DLG_PROG, [&](CDialog& dialog) {
            auto& running = dynamic_cast<CDlgProg&>(dialog);
            caseHost.Advance(kSearchTick * 28);
            ASSERT_TRUE(running.HasRunOut());
            // The count is taken after the first search has run out, so its own probes are
            // included. Any probe sent for the refused address would raise the count checked after
            // DoModal.
            probes = server_->RequestLog().size();
            input::AddressEdited(running, IDC_PROG_ADDRESS, c.address, c.blank);
            caseHost.Click(running, IDC_PROG_SEARCH_ADDRESS);
            ASSERT_EQ(caseHost.MessageBoxes().size(), 1u);
            EXPECT_EQ(caseHost.MessageBoxes()[0].text, c.says);
            // A refused address is not kept: the dialog still reports 0 as typed.
            EXPECT_EQ(running.GetTypedAddress(), 0u);
            EXPECT_EQ(Text(running, IDC_PROG_LINE1), LoadString(IDS_HOME_SERVER_NOT_FOUND));
            EXPECT_TRUE(Visible(running, IDC_PROG_ADDRESS));
            // The refusal leaves the dialog open, so the script has to quit it for DoModal to
            // return.
            caseHost.Click(running, IDC_PROG_BUTTON);
        });
        search.DoModal();
        EXPECT_EQ(search.GetFoundAddress(), 0u);
        EXPECT_EQ(server_->RequestLog().size(), probes) << "nothing was sent";
    }
}

}  // namespace
}  // namespace n640::testing
