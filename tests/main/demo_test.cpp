// The n640-setup executable: its usage text, and a demo run that reaches the wizard sheet.
// Only ever started with --help, a bad argument or --demo: a run without --demo would search
// the real networks.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_environment.h"
#include "app/settings_backup.h"
#include "platform/single_instance_lock.h"
#include "preset/preset_table.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/child_process.h"
#include "tests/support/free_port.h"
#include "tests/support/wait_for.h"
#include "tests/support/window_test.h"

namespace n640::testing {
namespace {

std::string ReadAll(ChildProcess& child) {
    std::string text;
    while (const std::optional<std::string> line = child.ReadLine()) {
        text += *line + "\n";
    }
    return text;
}

// Arguments the program refuses before it starts anything: no output, status 2, the reason.
struct Refused {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;  // part of the message on standard error
};

void ExpectRefused(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child(BuiltProgram("n640-setup"), c.arguments);
        EXPECT_EQ(ReadAll(child), "");
        EXPECT_EQ(child.Wait(), 2);
        EXPECT_NE(child.Errors().find(c.error), std::string::npos) << child.Errors();
    }
}

TEST(DemoTest, HelpSaysWhatTheProgramAndTheDemoDo) {
    ChildProcess child(BuiltProgram("n640-setup"), {"--help"});
    const std::string text = ReadAll(child);
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_NE(text.find("Usage: n640-setup [--demo [--demo-state FILE]] [--host ADDRESS[:PORT]]"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("n640-record show FILE"), std::string::npos);
    EXPECT_NE(text.find("N640設定"), std::string::npos);
    EXPECT_NE(text.find("--demo"), std::string::npos);
    EXPECT_NE(text.find("127.0.0.2"), std::string::npos);
    EXPECT_NE(text.find("--host ADDRESS[:PORT]"), std::string::npos);
    EXPECT_NE(text.find("the demo's home server listens on 127.0.0.2, HTTP port N"),
              std::string::npos);
}

TEST(DemoTest, UnknownArgumentsAreRefusedBeforeAnythingStarts) {
    ExpectRefused({{"unknown argument", {"--demo", "--search-everything"}, "--search-everything"}});
}

// A bad --host ends the program before any search: nothing is sent anywhere.
TEST(DemoTest, TypedAddressesThatNameNoReachableHostAreRefused) {
    ExpectRefused({
        {"no address", {"--demo", "--host"}, "--host needs an address"},
        {"not an address", {"--demo", "--host", "homeserver"}, "'homeserver' is not"},
        {"octet too large", {"--demo", "--host=127.0.0.256"}, "'127.0.0.256' is not"},
        {"broadcast", {"--demo", "--host", "255.255.255.255"}, "is not the IPv4 address"},
        {"multicast", {"--host", "224.0.0.1", "--demo"}, "is not the IPv4 address"},
        {"demo off loopback", {"--demo", "--host", "192.0.2.10"}, "must be a loopback"},
        {"no port after the colon", {"--demo", "--host", "127.0.0.2:"}, "'' is not an HTTP port"},
        {"port 0", {"--demo", "--host=127.0.0.2:0"}, "'0' is not an HTTP port 1..65535"},
        {"port too large", {"--demo", "--host", "127.0.0.2:65536"}, "'65536' is not an HTTP"},
        {"port with a sign", {"--demo", "--host", "127.0.0.2:+80"}, "'+80' is not an HTTP"},
        {"port not a number", {"--demo", "--host", "127.0.0.2:http"}, "'http' is not an HTTP"},
        {"port of six digits", {"--demo", "--host", "127.0.0.2:000080"}, "is not an HTTP port"},
        {"no address before the port", {"--demo", "--host", ":8080"}, "'' is not the IPv4"},
        {"two ports", {"--demo", "--host", "127.0.0.2:80:80"}, "'127.0.0.2:80' is not the"},
        {"demo off loopback with a port", {"--demo", "--host", "192.0.2.10:8080"},
         "must be a loopback"},
    });
}

TEST(DemoTest, DemoStateNeedsTheDemoAndAFileName) {
    ExpectRefused({
        {"without --demo", {"--demo-state", "record.bin"}, "--demo-state goes with --demo"},
        {"no file name", {"--demo", "--demo-state"}, "--demo-state needs a file name"},
        {"empty file name", {"--demo", "--demo-state="}, "--demo-state needs a file name"},
    });
}

TEST(DemoTest, DemoDelayNeedsTheDemoAndAnOperationWithMilliseconds) {
    ExpectRefused({
        {"without --demo", {"--demo-delay", "read=100"}, "--demo-delay goes with --demo"},
        {"no value", {"--demo", "--demo-delay"}, "--demo-delay needs OPERATION=MS"},
        {"unknown operation", {"--demo", "--demo-delay=write=10"}, "--demo-delay expects"},
        {"no milliseconds", {"--demo", "--demo-delay", "setting"}, "--demo-delay expects"},
        {"negative", {"--demo", "--demo-delay", "read=-1"}, "--demo-delay expects"},
    });
}

// A state file that holds no settings record ends the demo before any window opens, and is
// left as it was. The demo's home server starts once the display is open and the wizard holds
// its single-instance lock.
TEST(DemoTest, DemoStateThatHoldsNoRecordIsRefused) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    TempDir folder;
    const std::filesystem::path file = folder.Path() / "state.bin";
    {
        std::ofstream out(file, std::ios::binary);
        out << "not a record";
    }
    ChildProcess child(BuiltProgram("n640-setup"), {"--demo", "--demo-state", file.string()});
    EXPECT_EQ(ReadAll(child), "");
    EXPECT_EQ(child.Wait(), 4);
    EXPECT_NE(child.Errors().find("the demo home server cannot start"), std::string::npos)
        << child.Errors();
    EXPECT_EQ(std::filesystem::file_size(file), std::string("not a record").size());
}

// A FIFO given as the state file is refused at once (reading it would wait for a writer).
TEST(DemoTest, DemoStateThatIsAFifoIsRefusedAtOnce) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    TempDir folder;
    const std::filesystem::path fifo = folder.Path() / "state.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ChildProcess child(BuiltProgram("n640-setup"), {"--demo", "--demo-state", fifo.string()});
    EXPECT_EQ(ReadAll(child), "");
    EXPECT_EQ(child.Wait(), 4);
    EXPECT_NE(child.Errors().find(fifo.string() + ": is a FIFO, not a regular file"),
              std::string::npos)
        << child.Errors();
}

// With one wizard running, a second demo ends at once with its own exit status, before its
// home server starts: it creates no state file.
TEST(DemoTest, ARefusedSecondStartCreatesNothing) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    TempDir runtime;
    SingleInstanceLock running("APPNAME", runtime.Path());  // the first wizard
    ASSERT_TRUE(running.IsHeld());
    const std::filesystem::path state = runtime.Path() / "new-state.bin";
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> savedRuntime =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    ChildProcess child(BuiltProgram("n640-setup"), {"--demo", "--demo-state", state.string()});
    if (savedRuntime) {
        setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(ReadAll(child), "");
    EXPECT_EQ(child.Wait(), 9);
    EXPECT_EQ(child.Errors().find("demo home server"), std::string::npos) << child.Errors();
    EXPECT_FALSE(std::filesystem::exists(state));
}

TEST(DemoTest, HelpListsTheExitStatuses) {
    ChildProcess child(BuiltProgram("n640-setup"), {"--help"});
    const std::string text = ReadAll(child);
    EXPECT_EQ(child.Wait(), 0);
    for (const char* line :
         {"Exit status:", "  0  the settings were written and verified, or you quit",
          "  5  no home server was found", "  6  the child-unit check failed",
          "  7  the settings could not be read", "  8  the settings could not be written",
          "  9  another n640-setup is running"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// Runs n640-setup with the single-instance lock in a runtime folder of its own.
class OwnRuntime {
public:
    OwnRuntime() {
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        if (saved != nullptr) {
            saved_ = saved;
        }
        ::setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    }
    ~OwnRuntime() {
        if (saved_) {
            ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

private:
    TempDir runtime_;
    std::optional<std::string> saved_;
};

bool ShowsWindow(const std::string& title) {
    return WindowTitles().find("\"" + title + "\"") != std::string::npos;
}

// The HTTP port of the demo's home server, from the line the demo says on start.
std::optional<std::uint16_t> DemoHttpPort(ChildProcess& demo) {
    const std::string said = "n640-setup: the demo's home server listens on 127.0.0.2, HTTP port ";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        const std::optional<std::string> line = demo.ReadErrorLine(std::chrono::seconds(1));
        if (line && line->starts_with(said)) {
            const std::string rest = line->substr(said.size());
            EXPECT_NE(rest.find(", discovery port "), std::string::npos) << *line;
            return static_cast<std::uint16_t>(std::stoul(rest));
        }
    }
    return std::nullopt;
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun RecordTool(const std::vector<std::string>& arguments) {
    ChildProcess tool(BuiltProgram("n640-record"), arguments);
    ToolRun run{0, ReadAll(tool), {}};
    run.status = tool.Wait(std::chrono::seconds(30));
    run.err = tool.Errors();
    return run;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The README's restore story against the demo: the demo says its home server's HTTP port,
// and while the wizard is open n640-record reaches it with --port: the newest backup of
// 127.0.0.2 is compared and put back, verified, into the demo's state file.
TEST(DemoTest, TheDemoSaysWhereItsHomeServerListensAndTheRestoreCommandsReachIt) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    // A backup of the demo's home server as a write keeps it (the test's own state folder)
    SettingsRecordData earlier = DemoSettingsData();
    earlier.preset = BuildPresetRecordTable(PresetTable());
    earlier.ntpServer = "ntp.earlier.example.jp";
    const std::vector<std::uint8_t> backup = EncodeSettingsRecord(earlier);
    std::filesystem::path saved;
    std::string error;
    ASSERT_TRUE(SaveBackup(DefaultBackupFolder(), kDemoLoopbackAddress, true,
                           std::chrono::system_clock::now(), backup, saved, error))
        << error;

    TempDir state;
    const std::filesystem::path record = state.Path() / "demo.rec";
    const OwnRuntime runtime;
    ChildProcess demo(BuiltProgram("n640-setup"), {"--demo", "--demo-state", record.string()});
    const std::optional<std::uint16_t> port = DemoHttpPort(demo);
    ASSERT_TRUE(port.has_value()) << demo.Errors();
    const std::string p = std::to_string(*port);

    const ToolRun newest = RecordTool({"backups", "--newest", "127.0.0.2"});
    ASSERT_EQ(newest.status, 0) << newest.err;
    EXPECT_EQ(newest.out, saved.string() + "\n");
    const ToolRun diff = RecordTool({"diff", "--port", p, saved.string(), "127.0.0.2"});
    EXPECT_EQ(diff.status, 1) << diff.err;
    EXPECT_NE(diff.out.find("network.ntpServer: \"ntp.earlier.example.jp\" -> "),
              std::string::npos)
        << diff.out;
    const ToolRun push = RecordTool({"push", "--port", p, "127.0.0.2", saved.string()});
    EXPECT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(ReadBytes(record), backup) << "the demo's home server holds the backup";
    EXPECT_EQ(RecordTool({"diff", "--port", p, saved.string(), "127.0.0.2"}).status, 0);

    demo.Signal(SIGTERM);
    EXPECT_EQ(demo.Wait(), 128 + SIGTERM);
}

// --demo --host 127.0.0.2:PORT: the home server's requests go to PORT, here an emulator of the
// test's own; the search is still answered by the demo's.
TEST(DemoTest, AHostWithAPortIsReadOnThatPort) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    HomeServerOptions options;
    options.bindAddress = "127.0.0.2";
    options.udpPort = 0;
    options.httpPort = 0;
    options.units = kDemoUnits;
    options.childUnits = DemoChildUnits();
    options.initialRecord = BuildDemoRecordFor(*options.childUnits);
    HomeServerEmulator other(options);
    const std::uint16_t port = other.Start().http;

    const OwnRuntime runtime;
    ChildProcess demo(BuiltProgram("n640-setup"),
                      {"--demo", "--host", "127.0.0.2:" + std::to_string(port)});
    ASSERT_TRUE(WaitFor([] { return ShowsWindow("N640設定"); }, std::chrono::seconds(40)))
        << WindowTitles();
    const auto answered = [&](const std::string& operation) {
        for (const HomeServerRequest& request : other.RequestLog()) {
            if (request.channel == HomeServerRequest::Channel::kHttp &&
                request.target == operation) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return answered("read"); }, std::chrono::seconds(10)));
    EXPECT_TRUE(answered("krmnet_update"));
    demo.Signal(SIGTERM);
    EXPECT_EQ(demo.Wait(), 128 + SIGTERM);
    other.Stop();
}

// The demo on the test's display: search, check, then the sheet with the TOP page, whose
// settings come from the embedded emulator. A picture of each stage goes to the build folder.
// With --host 127.0.0.2 the search goes to the demo's home server alone, with the same result.
class DemoRunTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(DemoRunTest, DemoRunsToTheSheet) {
    if (!GuiStarted()) {
        GTEST_SKIP() << "no display: the window tests run under xvfb-run";
    }
    const std::string picture = GetParam().size() == 1 ? "demo" : "demo-host";
    // The single-instance lock of this run goes to a folder of its own, apart from any user's.
    TempDir runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> savedRuntime =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    ChildProcess child(BuiltProgram("n640-setup"), GetParam());
    if (savedRuntime) {
        setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }

    auto shows = [](const std::string& title) {
        return WindowTitles().find("\"" + title + "\"") != std::string::npos;
    };
    // The search dialog lasts a tick (250 ms) against the emulator, too short for a picture;
    // start_up_window_test.cpp takes one.
    ASSERT_TRUE(WaitFor([&] { return shows("端末確認中・・・"); }, std::chrono::seconds(20)));
    EXPECT_FALSE(SaveScreenshot(picture + "-check").empty());
    // The check passes at its sixteenth tick of 500 ms.
    ASSERT_TRUE(WaitFor([&] { return shows("N640設定"); }, std::chrono::seconds(30)));
    // Only for the picture: the TOP page reads the settings and paints its QR code first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(SaveScreenshot(picture + "-sheet").empty());

    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(WaysIn, DemoRunTest,
                         ::testing::Values(std::vector<std::string>{"--demo"},
                                           std::vector<std::string>{"--demo", "--host",
                                                                    "127.0.0.2"}));

}  // namespace
}  // namespace n640::testing
