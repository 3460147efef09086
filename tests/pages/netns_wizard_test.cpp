// The wizard on a LAN of the test's own, without its demo: n640-homeserver on its standard
// ports (UDP 12103, HTTP 80) in one network namespace, the wizard in another, joined by a veth
// pair (10.231.0.1/24 and 10.231.0.2/24). The wizard runs with its real environment there:
// the interface table read in its namespace, the broadcast search, the terminal check, the
// read, one field changed on the web security page, "全データ送信" with its byte-for-byte
// verification. Skipped, with the reason, unless network namespaces can be made (root, ip).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dlg_con_state.h"
#include "app/dlg_prog.h"
#include "app/krm_setup_wiz_app.h"
#include "app/settings_mapping.h"
#include "framework/all.h"
#include "framework/testing/scripted_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "platform/ipv4_interfaces.h"
#include "res/dlg_con_state_template.h"
#include "res/dlg_prog_template.h"
#include "res/resources.h"
#include "res/string_table.h"
#include "res/web_access_template.h"
#include "sim/demo_record.h"
#include "tests/support/net_namespace.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_startup.h"
#include "tests/support/wait_for.h"
#include "tests/support/wizard_builders.h"
#include "tests/support/wiz_app_seam.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kWizardAddress = MakeIpv4(10, 231, 0, 1);
constexpr std::uint32_t kHomeAddress = MakeIpv4(10, 231, 0, 2);
constexpr std::uint32_t kLanMask = MakeIpv4(255, 255, 255, 0);
constexpr int kWebTab = 1;

std::optional<std::filesystem::path> EmulatorProgram() {
    const char* binaryDir = std::getenv("N640_TEST_BINARY_DIR");
    if (binaryDir == nullptr) {
        return std::nullopt;
    }
    const auto program = std::filesystem::path(binaryDir) / "bin" / "n640-homeserver";
    return std::filesystem::exists(program) ? std::optional(program) : std::nullopt;
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Inside the wizard's namespace: the addresses of the interface table read there besides
// loopback, which must be exactly the test LAN (else nothing is run, so nothing can reach
// another network).
std::vector<Ipv4Interface> LanRows() {
    const Ipv4InterfaceTable table = ReadIpv4Interfaces();
    std::vector<Ipv4Interface> rows;
    if (table.status == Ipv4InterfaceTable::Status::Ok) {
        for (const Ipv4Interface& row : table.rows) {
            if ((row.address >> 24) != 127) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

TEST(NetnsWizardTest, FindsChecksReadsChangesWritesAndVerifiesOverARealLan) {
    const auto program = EmulatorProgram();
    ASSERT_TRUE(program.has_value()) << "n640-homeserver has not been built";
    NamespacePair lan;
    if (!lan.Ok()) {
        GTEST_SKIP() << "network namespaces cannot be made here (needs root and 'ip netns')";
    }
    TempDir dir;
    const std::filesystem::path state = dir.Path() / "home-server.rec";
    const Bytes before = BuildDemoRecord();
    std::ofstream(state, std::ios::binary)
        .write(reinterpret_cast<const char*>(before.data()),
               static_cast<std::streamsize>(before.size()));
    NamespaceProcess server(lan.Home(), {program->string(), "--bind", "0.0.0.0", "--udp-port",
                                         "12103", "--http-port", "80", "--state",
                                         state.string()});
    ASSERT_TRUE(server.WaitForLine("listening", 10000)) << "n640-homeserver did not start";

    bool lanOnly = false;
    bool done = false;
    std::uint32_t found = 0;
    ASSERT_TRUE(RunInNamespace(lan.Searcher(), [&] {
        const std::vector<Ipv4Interface> rows = LanRows();
        lanOnly = rows.size() == 1 && rows[0].address == kWizardAddress && rows[0].mask == kLanMask;
        if (!lanOnly) {
            return;
        }
        SetResourceProvider(&ProgramResources());
        ScriptedUiHost host;
        ManualClock waitClock;
        CKrmSetupWizApp app;
        AppEnvironment environment;  // the program's own: table, ports 12104/12103, HTTP 80
        environment.lockFolder = dir.Path();
        environment.clock = &waitClock;
        app.SetEnvironment(environment);
        app.m_pszHelpFilePath = WriteHelpPage(dir.Path());
        app.SetSheetFactory(MakeWizardSheet);

        ExpectSearchFinds(host, std::chrono::seconds(10));
        ExpectCheckPasses(host, 40, std::chrono::seconds(15));
        host.ExpectSheet([&](CPropertySheet& sheet) {
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                host.ChooseTab(sheet, i);
            }
            ASSERT_TRUE(host.ChooseTab(sheet, kWebTab));
            host.Click(*sheet.GetPage(kWebTab), IDC_LOGIN_RESTRICTION);  // the one change
            host.PressButton(sheet, IDOK);
            EXPECT_TRUE(sheet.IsEndRequested());
        });
        EXPECT_FALSE(app.InitInstance());
        found = Seam(app).homeServerAddress;
        done = !host.MessageBoxes().empty() &&
               host.MessageBoxes().back().caption == LoadString(IDS_WRITE_DONE_CAPTION);
        EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
        EXPECT_FALSE(app.IsWriteFailed());
        EXPECT_FALSE(app.IsVerifyFailed());
        SetResourceProvider(nullptr);
    }));
    ASSERT_TRUE(lanOnly) << "the wizard's interface table is not the test LAN; nothing was run";
    EXPECT_EQ(found, kHomeAddress);
    EXPECT_TRUE(done) << "no 設定完了";

    // The home server keeps the record with exactly the one change.
    SettingsModelGroups expected = Decoded(before);
    expected.web.loginRestricted = expected.web.loginRestricted == 1 ? 0 : 1;
    EXPECT_EQ(Decoded(ReadBytes(state)), expected);
}

}  // namespace
}  // namespace n640::testing
