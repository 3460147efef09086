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

#include "platform/single_instance_lock.h"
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
    EXPECT_NE(text.find("Usage: n640-setup [--demo [--demo-state FILE]] [--host ADDRESS]"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("n640-record show FILE"), std::string::npos);
    EXPECT_NE(text.find("N640設定"), std::string::npos);
    EXPECT_NE(text.find("--demo"), std::string::npos);
    EXPECT_NE(text.find("127.0.0.2"), std::string::npos);
    EXPECT_NE(text.find("--host ADDRESS"), std::string::npos);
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
