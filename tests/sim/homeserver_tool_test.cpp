// The n640-homeserver program, run as a child process on free loopback ports.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/ipv4_address.h"
#include "platform/udp_socket.h"
#include "sim/demo_record.h"
#include "sim/record_store.h"
#include "tests/support/child_process.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/free_port.h"
#include "tests/support/wait_for.h"

namespace n640 {
namespace {

using testing::AsBytes;
using testing::AsString;
using testing::Bytes;
using testing::ChildProcess;

// A file that cannot be opened gives an empty result, which then fails the comparison with any
// real record. The stream buffer iterator copies every byte, white space included.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The emulator program on free ports; Ports() from its first line.
class Tool {
public:
    // Blocks until the program has printed its first line or closed its output. In the second
    // case, or when the line has another form, both ports stay 0 and Listening() is false.
    explicit Tool(std::vector<std::string> arguments) : process_(Launch(std::move(arguments))) {
        const auto line = process_.ReadLine();
        if (!line) {
            return;
        }
        first_ = *line;
        unsigned udp = 0;
        unsigned http = 0;
        int end = 0;
        // %n stores how many characters were read and is not counted in the result, hence 2. With
        // ports 5000 and 6000 the line has 48 characters and end must be 48 too, so any text after
        // the second port is rejected.
        if (std::sscanf(first_.c_str(), "listening udp 127.0.0.1:%u http 127.0.0.1:%u%n", &udp,
                        &http, &end) == 2 &&
            static_cast<std::size_t>(end) == first_.size()) {
            udp_ = static_cast<std::uint16_t>(udp);
            http_ = static_cast<std::uint16_t>(http);
        }
    }
    bool Listening() const { return http_ != 0; }
    std::uint16_t Udp() const { return udp_; }
    std::uint16_t Http() const { return http_; }
    const std::string& FirstLine() const { return first_; }
    ChildProcess& Process() { return process_; }

private:
    static ChildProcess Launch(std::vector<std::string> arguments) {
        // Port 0 lets the system pick a free port, so test runs do not collide. The test's own
        // arguments follow these.
        arguments.insert(arguments.begin(), {"--udp-port", "0", "--http-port", "0"});
        return ChildProcess(testing::BuiltProgram("n640-homeserver"), arguments);
    }
    ChildProcess process_;
    std::string first_;
    std::uint16_t udp_ = 0;
    std::uint16_t http_ = 0;
};

TEST(HomeServerToolTest, PrintsItsPortsThenALinePerRequestAndStopsOnASignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Tool tool({});
        ASSERT_TRUE(tool.Listening()) << tool.FirstLine();
        const auto read = testing::Post(tool.Http(), "read");
        ASSERT_TRUE(read);
        EXPECT_EQ(AsBytes(read->body), BuildFactoryRecord());
        // The line for the HTTP request is read before the probe is sent, so the order of the two
        // lines is fixed.
        const auto httpLine = tool.Process().ReadLine();
        ASSERT_TRUE(httpLine);
        EXPECT_TRUE(httpLine->starts_with("http 127.0.0.1:")) << *httpLine;
        EXPECT_TRUE(httpLine->ends_with(" POST /read 0 bytes -> 200, " +
                                        std::to_string(BuildFactoryRecord().size()) + " bytes"))
            << *httpLine;

        testing::Prober prober;
        prober.Send(tool.Udp(), testing::WizardProbe());
        ASSERT_TRUE(prober.Receive());
        const auto udpLine = tool.Process().ReadLine();
        ASSERT_TRUE(udpLine);
        EXPECT_TRUE(udpLine->starts_with("udp 127.0.0.1:")) << *udpLine;
        EXPECT_TRUE(udpLine->ends_with(" probe 16 bytes -> answered 16 bytes")) << *udpLine;

        tool.Process().Signal(signal);
        // Status 0 shows that the program handled the signal and ended by itself; a death by
        // signal would give 128 plus its number.
        EXPECT_EQ(tool.Process().Wait(), 0);
    }
}

TEST(HomeServerToolTest, HelpListsEveryOption) {
    ChildProcess process(testing::BuiltProgram("n640-homeserver"), {"--help"});
    std::string help;
    // Reads up to the end of the output before waiting for the exit, so the program cannot get
    // stuck on a pipe that nobody empties.
    while (const auto line = process.ReadLine()) {
        help += *line + "\n";
    }
    EXPECT_EQ(process.Wait(), 0);
    // The list is kept by hand: an option added to the program is checked here only after it is
    // added to this list.
    for (const char* option :
         {"--bind", "--udp-port", "--http-port", "--state", "--units", "--access-text",
          "--ready-after-ms", "--delay", "--status", "--silent-discovery", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(HomeServerToolTest, BadCommandLinesExitWithStatus2AndSayWhy) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* mentioned;
    };
    const std::vector<Case> cases = {
        {"port out of range", {"--http-port", "70000"}, "--http-port"},
        {"bad units", {"--units", "3,2,9,0"}, "--units"},
        {"bad delay", {"--delay", "read"}, "--delay"},
        {"unknown option", {"--fast"}, "--fast"},
        {"missing value", {"--state"}, "--state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess process(testing::BuiltProgram("n640-homeserver"), c.arguments);
        // An empty result means that the output ended without a line, so the reason must be on
        // standard error, where it is looked for below.
        EXPECT_FALSE(process.ReadLine()) << "nothing on standard output";
        EXPECT_EQ(process.Wait(), 2);
        EXPECT_NE(process.Errors().find(c.mentioned), std::string::npos);
    }
}

TEST(HomeServerToolTest, CannotStartOnAPortInUseOrABrokenStateFile) {
    // Holds the port for the whole test, so the program's attempt to bind it has to fail.
    UdpSocket taken;
    ASSERT_TRUE(taken.Open(0, kLoopbackAddress));
    {
        ChildProcess process(testing::BuiltProgram("n640-homeserver"),
                             {"--udp-port", std::to_string(taken.LocalPort()), "--http-port", "0"});
        // A failed start exits with 1, unlike a bad command line, which exits with 2.
        EXPECT_EQ(process.Wait(), 1);
        EXPECT_NE(process.Errors().find("cannot bind udp"), std::string::npos);
    }
    testing::TempDir dir;
    const auto state = dir.Path() / "state.rec";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the program opens it.
    std::ofstream(state) << "garbage";
    Tool tool({"--state", state.string()});
    EXPECT_FALSE(tool.Listening());
    EXPECT_EQ(tool.Process().Wait(), 1);
    EXPECT_NE(tool.Process().Errors().find("does not hold a valid settings record"),
              std::string::npos);
}

// Established TCP connections to local `port` (from the kernel's table).
int ConnectionsTo(std::uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // heading
    int count = 0;
    char local[64] = {};
    char remote[64] = {};
    unsigned state = 0;
    while (std::getline(table, line)) {
        unsigned localPort = 0;
        // The leading number is skipped by %*d and not counted, which leaves three results. The
        // width of 63 leaves room for the terminating zero in the 64-byte buffers.
        if (std::sscanf(line.c_str(), "%*d: %63s %63s %x", local, remote, &state) == 3 &&
            std::sscanf(std::strchr(local, ':') + 1, "%x", &localPort) == 1 &&
            localPort == port && state == 1) {
            ++count;
        }
    }
    return count;
}

// A FIFO as the state file would block the start for ever (and with it the signals): it is
// refused at once, like anything else that is no regular file.
TEST(HomeServerToolTest, RefusesAStateFileThatIsNoRegularFileAtOnce) {
    testing::TempDir dir;
    const auto fifo = dir.Path() / "state.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The two paths would hang a plain read in different ways: opening the FIFO waits for a
    // writer, and /dev/zero never ends.
    for (const std::filesystem::path& state : {fifo, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(state);
        Tool tool({"--state", state.string()});
        EXPECT_FALSE(tool.Listening());
        EXPECT_EQ(tool.Process().Wait(), 1);
        EXPECT_NE(tool.Process().Errors().find(state.string() + ": is a "), std::string::npos)
            << tool.Process().Errors();
    }
}

// A signal stops the program while it holds answers back and while clients keep connections
// open.
TEST(HomeServerToolTest, StopsOnASignalWhileAnswersAreHeld) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Tool tool({"--delay", "read=600000"});
        ASSERT_TRUE(tool.Listening()) << tool.FirstLine();
        // The request needs its own thread because its answer is held for ten minutes, longer than
        // the test may take.
        std::thread client([&] { testing::Post(tool.Http(), "read"); });
        // Not fatal, so that the lines below always run: leaving the test with the thread not
        // joined would end the whole test program.
        EXPECT_TRUE(testing::WaitFor([&] { return ConnectionsTo(tool.Http()) > 0; }));
        tool.Process().Signal(signal);
        EXPECT_EQ(tool.Process().Wait(), 0);
        // Joined after the program has ended, since that is what releases a client still waiting
        // for its answer.
        client.join();
    }
}

TEST(HomeServerToolTest, KeepsTheStateFileAcrossARestart) {
    testing::TempDir dir;
    const auto state = dir.Path() / "state.rec";
    const Bytes record = testing::OtherValidRecord();
    {
        Tool tool({"--state", state.string()});
        ASSERT_TRUE(tool.Listening()) << tool.FirstLine();
        // Read while the program is still running: the file is created at the start and not only
        // at the first write or at the exit.
        EXPECT_EQ(ReadFile(state), BuildFactoryRecord()) << "created with factory settings";
        ASSERT_EQ(testing::Post(tool.Http(), "setting", AsString(record))->status, 200);
        tool.Process().Signal(SIGTERM);
        ASSERT_EQ(tool.Process().Wait(), 0);
    }
    // Looked at between the two runs, so a failure here points to the writing and one further down
    // to the loading.
    EXPECT_EQ(ReadFile(state), record);
    Tool again({"--state", state.string()});
    ASSERT_TRUE(again.Listening());
    EXPECT_EQ(AsBytes(testing::Post(again.Http(), "read")->body), record);
}

TEST(HomeServerToolTest, OptionsShapeTheAnswers) {
    Tool tool({"--units", "0,0,0,3", "--access-text", "198.51.100.9:8060", "--status", "read=404",
               "--delay", "uri_read=50", "--ready-after-ms", "600000", "--silent-discovery"});
    ASSERT_TRUE(tool.Listening()) << tool.FirstLine();
    EXPECT_EQ(testing::Post(tool.Http(), "read")->status, 404);
    EXPECT_EQ(testing::Post(tool.Http(), "uri_read")->body, "198.51.100.9:8060");
    EXPECT_EQ(testing::Post(tool.Http(), "krmnet_update")->status, 200);
    EXPECT_EQ(testing::Post(tool.Http(), "krmnet_read")->body.at(0), 3) << "still collecting";
    // The units option makes unit 4 the only RF sensor unit, so the release for unit 4 succeeds
    // and the one for unit 1 is refused.
    EXPECT_EQ(testing::Post(tool.Http(), "release_rf", std::string("\x04\x02", 2))->status, 200);
    EXPECT_EQ(testing::Post(tool.Http(), "release_rf", std::string("\x01\x02", 2))->status, 400);
    testing::Prober prober;
    prober.Send(tool.Udp(), testing::WizardProbe());
    // Six HTTP requests and one probe make seven lines. Once all are read the probe has been
    // handled, and a missing answer is no longer just a late one.
    for (int line = 0; line < 7; ++line) {
        ASSERT_TRUE(tool.Process().ReadLine());
    }
    EXPECT_FALSE(prober.HasWaiting()) << "silent: the probe was logged, not answered";
}

// A reader that never reads the program's output (a full pipe) never holds up serving: after
// far more request lines than a pipe holds (64 KiB), probes and requests are still answered.
TEST(HomeServerToolTest, AnUnreadOutputNeverHoldsUpServing) {
    Tool tool({});
    ASSERT_TRUE(tool.Listening()) << tool.FirstLine();
    testing::Prober prober;
    // Sixteen bytes is the length of a real probe, so only the content is wrong. Such datagrams
    // get no answer, which makes the one received at the end the answer to the real probe.
    const Bytes junk(16, 'x');  // logged as "not a probe", about 70 bytes a line
    // About 3000 * 70 = 210000 bytes of log lines, more than three times what the pipe holds.
    // After its first line nothing reads the program's output.
    for (int i = 0; i < 3000; ++i) {
        prober.Send(tool.Udp(), junk);
        if (i % 200 == 199) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // no datagram dropped
        }
    }
    for (int i = 0; i < 20; ++i) {
        const auto read = testing::Post(tool.Http(), "read");
        ASSERT_TRUE(read) << "request " << i;
        EXPECT_EQ(read->status, 200);
    }
    prober.Send(tool.Udp(), testing::WizardProbe());
    EXPECT_TRUE(prober.Receive());
    // Stopping must work with the pipe still full, so nothing on the way out may wait for the log
    // to be read.
    tool.Process().Signal(SIGTERM);
    EXPECT_EQ(tool.Process().Wait(), 0);
}

// Killing the program in the middle of a stream of writes never leaves a half-written state
// file: it always holds one of the records that were written whole.
TEST(HomeServerToolTest, AKillDuringWritesLeavesAWholeRecord) {
    const Bytes first = BuildDemoRecord();
    // The writer alternates between two different records, so a file mixed from two writes in a
    // row would equal neither of them.
    const Bytes second = testing::OtherValidRecord();
    testing::TempDir dir;
    const auto state = dir.Path() / "state.rec";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The state file is kept from round to round, so each later start also proves that the
        // program accepts what the last kill left behind.
        Tool tool({"--state", state.string()});
        ASSERT_TRUE(tool.Listening()) << tool.FirstLine();
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            // The flag ends the loop soon after the kill, when requests can only fail; the count
            // of 400 bounds it in any case.
            for (int i = 0; !stop && i < 400; ++i) {
                testing::Post(tool.Http(), "setting", AsString(i % 2 == 0 ? first : second));
            }
        });
        // Let a number of writes land, then kill without warning
        for (int line = 0; line < 10 + 15 * round; ++line) {
            ASSERT_TRUE(tool.Process().ReadLine());
        }
        tool.Process().Signal(SIGKILL);
        // SIGKILL is number 9, so 137 is expected. It cannot be caught, so the program gets no
        // chance to finish a write or tidy up.
        EXPECT_EQ(tool.Process().Wait(), 128 + SIGKILL);
        stop = true;
        writer.join();
        const Bytes kept = ReadFile(state);
        EXPECT_TRUE(kept == first || kept == second) << kept.size() << " bytes";
    }
}

}  // namespace
}  // namespace n640
