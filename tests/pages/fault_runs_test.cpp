// Fault runs: the whole wizard (search, terminal check, the sheet with its pages, "全データ送信")
// on the scripted backend against an emulated home server that misbehaves in one way per row.
// Each row states what the user is shown, whether the sheet stays open after the press, and
// what the home server holds afterwards: exactly the record it had, or exactly the record the
// wizard sent, never anything in between. "設定完了" is only ever shown when the home server
// holds the record that was sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_environment.h"
#include "app/dlg_con_state.h"
#include "app/dlg_error.h"
#include "app/dlg_prog.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/all.h"
#include "framework/testing/scripted_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "record/record_codec.h"
#include "res/dlg_con_state_template.h"
#include "res/dlg_error_template.h"
#include "res/dlg_prog_template.h"
#include "res/maintenance_template.h"
#include "res/qr_cord_template.h"
#include "res/resources.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/record_builder.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_startup.h"
#include "tests/support/wait_for.h"
#include "tests/support/wizard_builders.h"
#include "tests/support/wiz_app_seam.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kMaintenanceTab = 9;

// What the home server holds after the run.
enum class Stored { kAsBefore, kAsSent };

struct FaultRow {
    const char* name;
    std::function<void(HomeServerOptions&)> fault;
    bool releaseRf = false;  // the maintenance page releases RF device 2 of unit 1
    // Shown: a message box (caption, text), or the error list (text), or nothing of either.
    int caption = 0;
    int text = 0;
    int errorList = 0;
    bool sheetOpens = true;     // false: the read failed and the sheet closed by itself
    bool staysOpen = false;     // after "全データ送信"
    Stored stored = Stored::kAsBefore;
};

// A demo record whose frame is valid but whose section 19 has only 41 of its 42 items.
Bytes UndecodableRecord() {
    std::vector<TestSection> sections = SplitRecord(BuildDemoRecord());
    sections.at(18).items.resize(41);
    return BuildRecord(kRecordVersion, sections);
}

class FaultRunTest : public ::testing::Test {
protected:
    FaultRunTest() { SetResourceProvider(&ProgramResources()); }
    ~FaultRunTest() override { SetResourceProvider(nullptr); }

    void Run(const FaultRow& row) {
        ScriptedUiHost host;
        ManualClock waitClock;
        ManualClock httpClock;
        TempDir dir;
        HomeServerOptions options;
        options.bindAddress = "127.0.0.2";
        options.udpPort = 0;
        options.httpPort = 0;
        options.initialRecord = BuildDemoRecord();  // mail settings complete
        if (row.fault) {
            row.fault(options);
        }
        HomeServerEmulator server(options);
        const HomeServerPorts ports = server.Start();
        const Bytes before = server.Record();

        CKrmSetupWizApp app;
        app.SetEnvironment(ScriptedStartupEnvironment(ports, waitClock, httpClock, dir.Path()));
        app.m_pszHelpFilePath = WriteHelpPage(dir.Path());
        app.SetSheetFactory(MakeWizardSheet);

        ExpectSearchFinds(host);
        ExpectCheckPasses(host);
        bool sheetOpened = false;
        bool stayedOpen = false;
        std::string errorList;
        host.ExpectSheet([&](CPropertySheet& sheet) {
            sheetOpened = true;
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                host.ChooseTab(sheet, i);  // every basic page gets its window
            }
            if (row.releaseRf) {
                ASSERT_TRUE(host.ChooseTab(sheet, 0));
                host.Click(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
                ASSERT_TRUE(host.ChooseTab(sheet, kMaintenanceTab));
                host.AnswerMessageBox(IDYES);
                host.Click(*sheet.GetPage(kMaintenanceTab), RfCheckId(0, 1));
            }
            if (row.errorList != 0) {
                host.ExpectDialog(IDD_DLG_ERROR, [&](CDialog& dialog) {
                    errorList = dynamic_cast<CDlgError&>(dialog).ErrorText();
                    host.Click(dialog, IDOK);
                });
            }
            host.PressButton(sheet, IDOK);
            stayedOpen = !sheet.IsEndRequested();
            if (stayedOpen) {
                host.AnswerMessageBox(IDYES);  // "終　了", and yes to the question
                host.PressButton(sheet, IDCANCEL);
            }
        });

        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(Seam(app).homeServerAddress, kDemoLoopbackAddress);
        EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
        EXPECT_EQ(host.PendingExpectations(), 0u);

        // What the user was shown.
        const auto boxes = [&](int caption, int text) {
            return std::count_if(host.MessageBoxes().begin(), host.MessageBoxes().end(),
                                 [&](const ShownMessageBox& box) {
                                     return box.caption == LoadString(caption) &&
                                            box.text == LoadString(text);
                                 });
        };
        if (row.caption != 0) {
            EXPECT_EQ(boxes(row.caption, row.text), 1);
        }
        EXPECT_EQ(errorList, row.errorList != 0 ? LoadString(row.errorList) : "");
        EXPECT_EQ(sheetOpened, row.sheetOpens);
        EXPECT_EQ(stayedOpen, row.staysOpen);

        // What the home server holds: all of one record or all of the other.
        server.Stop();
        const Bytes sent = server.LastPostedRecord();
        const Bytes stored = server.Record();
        if (row.stored == Stored::kAsBefore) {
            EXPECT_EQ(stored, before);
        } else {
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(stored, sent);
            EXPECT_NE(sent, before);
        }
        const bool done = boxes(IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE) > 0;
        EXPECT_EQ(done, row.caption == IDS_WRITE_DONE_CAPTION);
        if (done) {
            EXPECT_EQ(stored, sent) << "設定完了 only for the record the home server holds";
        }
    }
};

TEST_F(FaultRunTest, EveryFaultEndsInOneWholeRecordAndItsOwnMessage) {
    using Op = HomeServerOperation;
    const FaultRow rows[] = {
        {"no fault", nullptr, false, IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE, 0, true, false,
         Stored::kAsSent},
        {"no answer to read",
         [](HomeServerOptions& o) { o.delays[Op::kRead] = std::chrono::hours(1); }, false,
         IDS_READ_FAILED_CAPTION, IDS_READ_FAILED, 0, false, false, Stored::kAsBefore},
        {"connection closed in the middle of the record",
         [](HomeServerOptions& o) { o.readFault = ReadFault::kDropMidway; }, false,
         IDS_READ_FAILED_CAPTION, IDS_READ_FAILED, 0, false, false, Stored::kAsBefore},
        {"bad checksum", [](HomeServerOptions& o) { o.readFault = ReadFault::kBadChecksum; },
         false, IDS_RECORD_INVALID_CAPTION, IDS_RECORD_INVALID, 0, false, false,
         Stored::kAsBefore},
        {"truncated record", [](HomeServerOptions& o) { o.readFault = ReadFault::kTruncated; },
         false, IDS_RECORD_INVALID_CAPTION, IDS_RECORD_INVALID, 0, false, false,
         Stored::kAsBefore},
        {"a section that does not decode",
         [](HomeServerOptions& o) { o.initialRecord = UndecodableRecord(); }, false,
         IDS_RECORD_INVALID_CAPTION, IDS_RECORD_INVALID, 0, false, false, Stored::kAsBefore},
        {"setting answered 500", [](HomeServerOptions& o) { o.statuses[Op::kSetting] = 500; },
         false, 0, 0, IDS_UNEXPECTED_FAILURE, true, true, Stored::kAsBefore},
        {"setting answered 403", [](HomeServerOptions& o) { o.statuses[Op::kSetting] = 403; },
         false, 0, 0, IDS_UNEXPECTED_FAILURE, true, true, Stored::kAsBefore},
        {"release_rf refused", [](HomeServerOptions& o) { o.statuses[Op::kReleaseRf] = 400; },
         true, 0, 0, IDS_UNEXPECTED_FAILURE, true, true, Stored::kAsBefore},
        {"read-back differs by one byte",
         [](HomeServerOptions& o) { o.readFault = ReadFault::kReadBackDiffers; }, false,
         IDS_WRITE_FAILED_CAPTION, IDS_WRITE_FAILED, 0, true, false, Stored::kAsSent},
        {"stores the record, then stops answering",
         [](HomeServerOptions& o) { o.silentAfterSetting = true; }, false, 0, 0,
         IDS_CANNOT_CONNECT, true, true, Stored::kAsSent},
        {"junk and foreign answers during the search",
         [](HomeServerOptions& o) { o.noisyDiscovery = true; }, true, IDS_WRITE_DONE_CAPTION,
         IDS_WRITE_DONE, 0, true, false, Stored::kAsSent},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        Run(row);
    }
}

}  // namespace
}  // namespace n640::testing
