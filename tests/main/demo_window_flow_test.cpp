// `n640-setup --demo` driven in the real window as a person would (keys through the X server):
// "全データ送信" shows "設定完了" and nothing else, OK ends the program with status 0; the help
// page that cannot be opened shows the program's one box and no box of the toolkit's. The
// demo only ever talks to its own emulator on 127.0.0.2. Every wait is bounded.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/settings_mapping.h"
#include "sim/demo_record.h"
#include "tests/support/window_test.h"
#include "tests/support/wizard_builders.h"
#include "tests/support/child_process.h"
#include "tests/support/free_port.h"
#include "tests/support/wait_for.h"

namespace n640::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kSheetTitle = "N640設定";

class DemoWindowFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GuiStarted()) {
            GTEST_SKIP() << "no display: the window tests run under xvfb-run";
        }
    }

    // Starts the demo with its single-instance lock in a folder of its own and `environment`
    // added, and waits for the sheet.
    std::optional<ShownWindow> StartDemo(
        std::vector<std::pair<std::string, std::string>> environment = {},
        std::vector<std::string> arguments = {"--demo"}) {
        environment.emplace_back("XDG_RUNTIME_DIR", runtime_.Path().string());
        {
            const ScopedEnvironment scoped(environment);
            demo_.emplace(BuiltProgram("n640-setup"), std::move(arguments));
        }
        std::optional<ShownWindow> sheet;
        // The search takes a tick, the check passes at its sixteenth tick of 500 ms.
        WaitFor([&] { return (sheet = FindShown(kSheetTitle)).has_value(); }, seconds(40));
        return sheet;
    }

    // The program's standard error; a toolkit assertion or a GTK warning there fails the test.
    void ExpectNoAssertion() {
        const std::string errors = demo_->Errors();
        for (const char* sign : {"toolkit assertion", "Gtk-WARNING", "Gtk-CRITICAL"}) {
            EXPECT_EQ(errors.find(sign), std::string::npos) << errors;
        }
    }

    // Presses Enter on `box` until it is gone (a key that came before its focus is lost).
    static void CloseBox(const ShownWindow& box) {
        for (int attempt = 0; attempt < 3 && FindShown(box.title); ++attempt) {
            PressKeyIn(box, "Return");
            WaitFor([&] { return !FindShown(box.title).has_value(); }, seconds(5));
        }
    }

    TempDir runtime_;
    std::optional<ChildProcess> demo_;
};

TEST_F(DemoWindowFlowTest, SendAllShowsSettingsDoneAndOkEndsTheProgram) {
    const std::optional<ShownWindow> sheet = StartDemo();
    ASSERT_TRUE(sheet) << WindowTitles();

    // Enter on the sheet is its default button, "全データ送信". A key the window did not get
    // yet (it was still starting) is pressed again, at most three times.
    // The TOP page reads the settings as it is made: the first key waits until that is over.
    // A key pressed again behind a slow write would close "設定完了" at once, so the waits are
    // long enough for a write on a loaded machine.
    std::this_thread::sleep_for(seconds(2));
    std::optional<ShownWindow> done;
    for (int attempt = 0; attempt < 3 && !done; ++attempt) {
        ASSERT_TRUE(PressKeyIn(*sheet, "Return"));
        WaitFor([&] { return (done = FindShown("設定完了")).has_value(); }, seconds(15));
    }
    ASSERT_TRUE(done) << WindowTitles();
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{kSheetTitle, "設定完了"}));
    EXPECT_FALSE(SaveScreenshot("demo-write-done").empty());

    CloseBox(*done);
    EXPECT_EQ(demo_->Wait(seconds(20)), 0) << demo_->Errors();
    ExpectNoAssertion();
}

// The record the demo's home server starts from.
std::vector<std::uint8_t> DemoRecord() { return BuildDemoRecordFor(DemoChildUnits()); }

// With --demo-state the record lives in a file: created from the demo record at start, and
// replaced by the wizard's write, which changes nothing but the PC clock when nothing was
// edited. A second run starts from the file.
TEST_F(DemoWindowFlowTest, DemoStateKeepsTheRecordTheWizardWrote) {
    TempDir folder;
    const fs::path file = folder.Path() / "n640-state.bin";
    const std::vector<std::string> arguments = {"--demo", "--demo-state", file.string()};
    std::optional<ShownWindow> sheet = StartDemo({}, arguments);
    ASSERT_TRUE(sheet) << WindowTitles();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadFile(file), DemoRecord());

    // A key the window did not get yet is pressed again, but never once the write has begun
    // (the file changed): a key queued behind a slow write would close "設定完了" at once.
    std::this_thread::sleep_for(seconds(2));  // the TOP page reads the settings first
    std::optional<ShownWindow> done;
    for (int attempt = 0; attempt < 3 && !done; ++attempt) {
        if (ReadFile(file) == DemoRecord()) {
            ASSERT_TRUE(PressKeyIn(*sheet, "Return"));
        }
        WaitFor([&] { return (done = FindShown("設定完了")).has_value(); }, seconds(15));
    }
    ASSERT_TRUE(done) << WindowTitles();
    CloseBox(*done);
    EXPECT_EQ(demo_->Wait(seconds(20)), 0) << demo_->Errors();
    const std::vector<std::uint8_t> written = ReadFile(file);
    EXPECT_NE(written, DemoRecord()) << "the write puts the PC clock into the record";
    EXPECT_TRUE(Decoded(written) == Decoded(DemoRecord()));

    sheet = StartDemo({}, arguments);
    ASSERT_TRUE(sheet) << WindowTitles();
    EXPECT_EQ(ReadFile(file), written);
    demo_->Signal(SIGTERM);
    EXPECT_EQ(demo_->Wait(), 128 + SIGTERM);
    ExpectNoAssertion();
}

TEST_F(DemoWindowFlowTest, HelpPageThatCannotOpenShowsOnlyTheProgramsBox) {
    // A desktop without a browser: no program on the path, no application for any file type
    // (every shared data folder but the applications), no user settings.
    TempDir desktop;
    const fs::path share = desktop.Path() / "share";
    fs::create_directories(share);
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/share")) {
        if (entry.path().filename() != "applications") {
            fs::create_directory_symlink(entry.path(), share / entry.path().filename());
        }
    }
    fs::create_directories(desktop.Path() / "bin");
    fs::create_directories(desktop.Path() / "home");
    const std::optional<ShownWindow> sheet =
        StartDemo({{"PATH", (desktop.Path() / "bin").string()},
                   {"XDG_DATA_DIRS", share.string()},
                   {"XDG_DATA_HOME", (desktop.Path() / "home").string()},
                   {"XDG_CONFIG_HOME", (desktop.Path() / "home").string()},
                   {"XDG_CONFIG_DIRS", (desktop.Path() / "home").string()},
                   {"BROWSER", ""}});
    ASSERT_TRUE(sheet) << WindowTitles();

    auto boxes = [&] {
        std::vector<ShownWindow> others;
        for (const ShownWindow& window : ShownWindows()) {
            if (window.id != sheet->id) {
                others.push_back(window);
            }
        }
        return others;
    };
    // F1 is the help key of every page.
    std::vector<ShownWindow> shown;
    for (int attempt = 0; attempt < 3 && shown.empty(); ++attempt) {
        ASSERT_TRUE(PressKeyIn(*sheet, "F1"));
        WaitFor([&] { return !(shown = boxes()).empty(); }, seconds(5));
    }
    ASSERT_FALSE(shown.empty()) << WindowTitles();
    // A box of the toolkit's would come right after the program's (from the idle time after
    // the failed launch): give it time to come.
    WaitFor([&] { return boxes().size() > 1; }, seconds(2));
    shown = boxes();
    ASSERT_EQ(shown.size(), 1u) << WindowTitles();
    EXPECT_EQ(shown.front().title, kSheetTitle);
    EXPECT_FALSE(SaveScreenshot("demo-help-failed").empty());

    ASSERT_TRUE(PressKeyIn(shown.front(), "Return"));
    EXPECT_TRUE(WaitFor([&] { return boxes().empty(); }, seconds(10))) << WindowTitles();
    demo_->Signal(SIGTERM);
    EXPECT_EQ(demo_->Wait(), 128 + SIGTERM);
    ExpectNoAssertion();
}

}  // namespace
}  // namespace n640::testing
