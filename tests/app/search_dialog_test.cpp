// The search dialog on its own: progress per interface, the failure texts, the answer, and
// the ways to close it. The emulator listens on 127.0.0.2; every table here is loopback only.

#include <gtest/gtest.h>

#include "app/dlg_prog.h"
#include "res/startup_dialogs.h"
#include "res/string_table.h"
#include "tests/app/startup_fixture.h"

namespace n640::testing {
namespace {

class SearchDialogTest : public StartupTest {
protected:
    // Runs the dialog over `rows` with `script` as the user.
    std::uint32_t RunSearch(std::vector<Ipv4Interface> rows,
                            std::function<void(CDlgProg&)> script) {
        AppEnvironment environment = Environment();
        CDlgProg search(
            [rows] {
                Ipv4InterfaceTable table;
                table.status = Ipv4InterfaceTable::Status::Ok;
                table.rows = rows;
                return table;
            },
            environment.discovery);
        host_.ExpectDialog(IDD_DLG_PROG,
                           [&](CDialog& dialog) { script(dynamic_cast<CDlgProg&>(dialog)); });
        search.DoModal();
        EXPECT_FALSE(search.IsSearching());
        return search.GetFoundAddress();
    }

    static std::string Text(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->GetWindowText(); }
};

const Ipv4Interface kDemoRow{kDemoLoopbackAddress, 0xFFFFFFFF, "lo"};
const Ipv4Interface kSecondRow{MakeIpv4(127, 0, 0, 3), 0xFFFFFFFF, "lo"};
const Ipv4Interface kOnlyLocalhost{kLoopbackAddress, MakeIpv4(255, 0, 0, 0), "lo"};

TEST_F(SearchDialogTest, WithoutAnswerTheBarRunsSevenSecondsPerInterface) {
    struct Case {
        const char* name;
        std::vector<Ipv4Interface> rows;
        int ticks;
    };
    const Case cases[] = {
        {"one interface", {kDemoRow}, 28},
        {"two interfaces", {kDemoRow, kSecondRow}, 56},
        {"only 127.0.0.1: no interface", {kOnlyLocalhost}, 28},
    };
    HomeServerOptions options;
    options.silentDiscovery = true;
    StartServer(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t found = RunSearch(c.rows, [&](CDlgProg& search) {
            EXPECT_EQ(search.ProgressMax(), c.ticks);
            int low = -1;
            int high = -1;
            auto& bar = static_cast<CProgressCtrl&>(*search.GetDlgItem(IDC_PROG_BAR));
            bar.GetRange(low, high);
            EXPECT_EQ(high, c.ticks);
            const std::string caption = search.GetWindowText();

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
        ASSERT_TRUE(WaitFor([&] { return search.SearchResult().address != 0; }));
        host_.Advance(kSearchTick);
        EXPECT_TRUE(search.IsEndRequested());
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
    EXPECT_EQ(found, kDemoLoopbackAddress);
    bool probed = false;
    for (const HomeServerRequest& request : server_->RequestLog()) {
        probed = probed || request.channel == HomeServerRequest::Channel::kUdp;
    }
    EXPECT_TRUE(probed);
}

TEST_F(SearchDialogTest, CancelWhileSearchingStopsTheWorkerAndFindsNothing) {
    struct Case {
        const char* name;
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
            host_.Advance(kSearchTick * 3);
            EXPECT_TRUE(search.IsSearching());
            c.close(host_, search);
            EXPECT_TRUE(search.IsEndRequested());
            EXPECT_FALSE(search.IsSearching());
            EXPECT_EQ(search.ModalResult(), IDCANCEL);
        });
        EXPECT_EQ(found, 0u);
    }
}

}  // namespace
}  // namespace n640::testing
