// n640-record pull and push against the home-server emulator on loopback (free ports, short
// time limits, a manual clock for the pauses between attempts): the round trip byte for byte,
// a verified change, and each fault with its own exit status and message, never a success.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ipv4_address.h"
#include "preset/preset_table.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/tcp_test_peer.h"
#include "tests/support/wait_for.h"
#include "tools/n640-record/record_tool.h"
#include "tools/n640-record/tool_failure.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Op = HomeServerOperation;
namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a tool run that follows opens complete contents. Binary mode keeps the record's bytes
// as they are, and an existing file of that name is replaced.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened comes back as an empty vector, just like an empty file, so tests
// that care whether a file exists ask fs::exists or stat instead. The streambuf iterators take raw
// bytes; a formatted read would skip those that look like white space.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo's settings as the wizard writes them, with `change` made.
Bytes RecordWith(const std::function<void(SettingsRecordData&)>& change = nullptr) {
    SettingsRecordData data = DemoSettingsData();
    data.preset = BuildPresetRecordTable(PresetTable());
    // The time is a constant, so two calls encode the same clock. Tests depend on this when they
    // compare the emulator's record with one built by a later call.
    data.clock = {2025, 1, 2, 3, 4, 5};
    // An empty std::function tests false, and calling it would throw std::bad_function_call. The
    // change comes after the preset table and the clock are set, so it may override either of
    // them.
    if (change) {
        change(data);
    }
    // A change is made to the fields before they are encoded. A test that wants a damaged record
    // must alter the encoded bytes instead, as the one for bad files does.
    return EncodeSettingsRecord(data);
}

// Differs from RecordWith() in this one field, which is why the diff tests can expect exactly one
// line of output.
Bytes ChangedRecord() {
    return RecordWith([](SettingsRecordData& d) { d.ntpServer = "ntp.jst.mfeed.ad.jp"; });
}

// What one run left behind, whether it ran inside the test process through Tool() or as a separate
// process through RunExecutable(), where a status of -1 means that it did not exit normally.
struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

class RecordTransferTest : public ::testing::Test {
protected:
    // Tests that set port_ themselves have no emulator, hence the null check. The fault test stops
    // its last emulator itself, so Stop() must bear a second call.
    ~RecordTransferTest() override {
        if (server_) {
            server_->Stop();
        }
    }

    // Starts a fresh emulator that holds RecordWith(). `adjust` runs after the defaults and before
    // construction, so it can override any option. A second call in the same test replaces the
    // emulator together with its record, its log and its port.
    void StartServer(const std::function<void(HomeServerOptions&)>& adjust = nullptr) {
        HomeServerOptions options;
        options.bindAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // The number is known only once Start() has returned it.
        options.udpPort = 0;
        options.httpPort = 0;
        options.initialRecord = RecordWith();
        if (adjust) {
            adjust(options);
        }
        // The assignment destroys the previous emulator only after the new one has been
        // constructed, so for a moment both exist.
        server_ = std::make_unique<HomeServerEmulator>(options);
        port_ = server_->Start().http;
    }

    // Runs the tool inside the test process against port_, so StartServer() must come first, or
    // the test must set port_ itself.
    ToolRun Tool(std::vector<std::string> arguments) {
        RecordToolEnvironment environment;
        environment.http.port = port_;
        // Two attempts of 300 ms keep the silent cases short. The fault table quotes these figures
        // as "2 attempts of 0.3 s", so changing either one means changing that text too.
        environment.http.attemptLimit = std::chrono::milliseconds(300);
        environment.http.retryPause = std::chrono::milliseconds(10);
        environment.http.attempts = 2;
        environment.http.clock = &httpClock_;
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunRecordTool(arguments, out, err, environment);
        return {status, out.str(), err.str()};
    }

    // The HTTP operations the emulator answered, oldest first, once at least `count` are
    // logged (the emulator logs a request just after its answer has gone out).
    std::vector<std::string> Operations(std::size_t count = 0) const {
        // The result of WaitFor is ignored on purpose: if the requests never arrive, the shorter
        // list is returned and the caller's comparison shows what is missing. With a count of 0
        // the condition holds on the first pass, so the log is returned as it stands.
        std::vector<std::string> operations;
        WaitFor([&] {
            // The condition can run several times, and each pass copies the whole log again.
            // Without the clear, earlier entries would be counted twice and the wait could end too
            // soon.
            operations.clear();
            for (const HomeServerRequest& request : server_->RequestLog()) {
                if (request.channel == HomeServerRequest::Channel::kHttp) {
                    operations.push_back(request.target);
                }
            }
            return operations.size() >= count;
        });
        return operations;
    }

    std::string PathOf(const char* name) const { return (dir_.Path() / name).string(); }

    // Members are destroyed in reverse order, so the directory outlives the emulator and the
    // clock.
    TempDir dir_;
    ManualClock httpClock_;
    std::unique_ptr<HomeServerEmulator> server_;
    std::uint16_t port_ = 0;
};

TEST_F(RecordTransferTest, PullThenPushRoundTripsByteForByte) {
    StartServer();
    const Bytes held = server_->Record();

    const ToolRun pull = Tool({"pull", "127.0.0.1", PathOf("pulled.rec")});
    ASSERT_EQ(pull.status, 0) << pull.err;
    EXPECT_EQ(pull.out + pull.err, "") << "nothing but progress on a terminal";
    EXPECT_EQ(ReadFile(PathOf("pulled.rec")), held);
    // The word struct is needed because stat is also the name of a function.
    struct stat status {};
    ASSERT_EQ(::stat(PathOf("pulled.rec").c_str(), &status), 0);
    // The mask drops the file type bits. What is left, 0600, is read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the record holds every password";

    const ToolRun push = Tool({"push", "127.0.0.1", PathOf("pulled.rec")});
    ASSERT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(push.out + push.err, "");
    EXPECT_EQ(server_->Record(), held);
    // The pushed record equals the one already held, so the check on Record() would pass even if
    // nothing had been written. This one proves that the bytes were really posted.
    EXPECT_EQ(server_->LastPostedRecord(), held);
    // pull's read; push's read of the current settings, the write and the read-back (the
    // emulator logs a request after its answer, so the log's order may differ from the
    // order the requests were sent in).
    std::vector<std::string> operations = Operations(4);
    std::ranges::sort(operations);
    EXPECT_EQ(operations, (std::vector<std::string>{"read", "read", "read", "setting"}));
}

TEST_F(RecordTransferTest, PushOfAChangedRecordIsStoredAndVerified) {
    StartServer();
    WriteFile(PathOf("changed.rec"), ChangedRecord());
    const ToolRun push = Tool({"push", "127.0.0.1", PathOf("changed.rec")});
    ASSERT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(push.err, "");
    EXPECT_EQ(server_->Record(), ChangedRecord());

    // diff reads a live record for an address operand.
    WriteFile(PathOf("before.rec"), RecordWith());
    // The order of the operands sets the direction of the arrow: the file gives the value on the
    // left, the live record the one on the right.
    const ToolRun diff = Tool({"diff", PathOf("before.rec"), "127.0.0.1"});
    EXPECT_EQ(diff.status, kToolExitDiffer) << diff.err;
    EXPECT_EQ(diff.out, "network.ntpServer: \"ntp.nict.jp\" -> \"ntp.jst.mfeed.ad.jp\"\n");
}

TEST_F(RecordTransferTest, EveryFaultHasItsStatusAndMessageAndNeverClaimsSuccess) {
    // Every text in `says` must occur somewhere in the message, in any order.
    struct Case {
        const char* name;
        std::function<void(HomeServerOptions&)> fault;
        int status;
        std::vector<const char*> says;
        bool stored;  // the home server holds the record sent afterwards
    };
    // `stored` is true where the fault strikes after the setting has taken effect, as with a
    // changed or silent read-back. It is false where the setting itself is refused or delayed, or
    // where the first read already fails. The delay of one hour stands for any answer later than
    // the 300 ms limit.
    const Case cases[] = {
        {"setting answered 500", [](HomeServerOptions& o) { o.statuses[Op::kSetting] = 500; },
         kToolExitRefused, {"sending the record", "refused", "HTTP status 500"}, false},
        {"read-back differs by one byte",
         [](HomeServerOptions& o) { o.readFault = ReadFault::kReadBackDiffers; },
         kToolExitNotVerified, {"verification failed", "byte offset"}, true},
        {"silent after the setting", [](HomeServerOptions& o) { o.silentAfterSetting = true; },
         kToolExitNoAnswer, {"the record was sent", "reading it back", "no answer"}, true},
        {"setting answered past the time limit",
         [](HomeServerOptions& o) { o.delays[Op::kSetting] = std::chrono::hours(1); },
         kToolExitNoAnswer, {"sending the record", "no answer (2 attempts of 0.3 s)"}, false},
        {"read answered 401", [](HomeServerOptions& o) { o.statuses[Op::kRead] = 401; },
         kToolExitRefused, {"reading the current record", "HTTP status 401"}, false},
        {"read answer broken off midway",
         [](HomeServerOptions& o) { o.readFault = ReadFault::kDropMidway; }, kToolExitNoAnswer,
         {"reading the current record", "broke off"}, false},
    };
    WriteFile(PathOf("changed.rec"), ChangedRecord());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new emulator for each case starts from the unchanged record, so what one case stored
        // cannot make the next one pass.
        StartServer(c.fault);
        const Bytes before = server_->Record();
        const ToolRun push = Tool({"push", "127.0.0.1", PathOf("changed.rec")});
        EXPECT_EQ(push.status, c.status);
        EXPECT_EQ(push.out, "");
        for (const char* part : c.says) {
            EXPECT_NE(push.err.find(part), std::string::npos) << push.err;
        }
        // The first line break must be the last character: for "abc\n" it is found at 3, which is
        // 4 - 1. An empty message would give npos on both sides, so it is the loop over `says`
        // that catches that case.
        EXPECT_EQ(push.err.find('\n'), push.err.size() - 1) << "one line: " << push.err;
        EXPECT_EQ(push.err.find("Verified"), std::string::npos);
        server_->Stop();
        EXPECT_EQ(server_->Record(), c.stored ? ChangedRecord() : before);
    }
}

TEST_F(RecordTransferTest, NothingListeningIsNoAnswer) {
    // No emulator is started here. The tool is pointed at a port on which nothing listens, so
    // connecting fails at once instead of running into the time limit.
    const std::uint16_t closed = FreeTcpPort();
    WriteFile(PathOf("changed.rec"), ChangedRecord());
    port_ = closed;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"push", "127.0.0.1", PathOf("changed.rec")},
          std::vector<std::string>{"pull", "127.0.0.1", PathOf("pulled.rec")}}) {
        SCOPED_TRACE(arguments[0]);
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.status, kToolExitNoAnswer);
        // A refused connection shares its exit status with a timeout, so only the text tells the
        // two apart.
        EXPECT_NE(run.err.find("connection failed"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(PathOf("pulled.rec")));
}

TEST_F(RecordTransferTest, ChangingTheInternalClassSkipsTheReadBackAndSaysSo) {
    StartServer();
    WriteFile(PathOf("class-b.rec"), RecordWith([](SettingsRecordData& d) { d.internalClassB = 1; }));
    const ToolRun push = Tool({"push", "127.0.0.1", PathOf("class-b.rec")});
    // Status 0 although nothing was read back: the missing check is reported as a notice, not as a
    // failure.
    EXPECT_EQ(push.status, 0) << push.err;
    EXPECT_NE(push.err.find("internal address class"), std::string::npos) << push.err;
    EXPECT_NE(push.err.find("not verified"), std::string::npos) << push.err;
    EXPECT_EQ(Operations(2), (std::vector<std::string>{"read", "setting"}));
    // Here the wait is meant to run out: for 200 ms no third request may turn up in the log. The
    // inner Operations() call returns at once, so the outer limit alone sets how long this takes.
    EXPECT_FALSE(WaitFor([&] { return Operations().size() > 2; }, std::chrono::milliseconds(200)));
}

TEST_F(RecordTransferTest, AHomeServerThatMovedCannotBeReadBackAtItsOldAddress) {
    // The same silence ends with kToolExitNoAnswer in the fault test. Here the record sent carries
    // a new IP address, so silence at the old one is expected and the push counts as a success.
    StartServer([](HomeServerOptions& o) { o.silentAfterSetting = true; });
    WriteFile(PathOf("moved.rec"), RecordWith([](SettingsRecordData& d) {
                  d.addressing.ipAddress = MakeIpv4(192, 168, 1, 77);
              }));
    const ToolRun push = Tool({"push", "127.0.0.1", PathOf("moved.rec")});
    EXPECT_EQ(push.status, 0) << push.err;
    EXPECT_NE(push.err.find("no longer answers"), std::string::npos) << push.err;

    // An HTTP answer at the old address shows that it has not moved: not verified.
    StartServer([](HomeServerOptions& o) { o.readFault = ReadFault::kReadBackDiffers; });
    // The second emulator starts again from RecordWith(), so the same file is once more a change
    // of address.
    const ToolRun differs = Tool({"push", "127.0.0.1", PathOf("moved.rec")});
    EXPECT_EQ(differs.status, kToolExitNotVerified) << differs.err;
}

// A home server that acknowledges the record, keeps its old one and resets the read-back at
// its old address has not moved: the push is not verified.
TEST_F(RecordTransferTest, AReadBackResetAtTheOldAddressIsNotVerified) {
    WriteFile(PathOf("moved.rec"), RecordWith([](SettingsRecordData& d) {
                  d.addressing.ipAddress = MakeIpv4(192, 168, 1, 77);
              }));
    const Bytes held = RecordWith();
    // Declared before the peer, whose handler refers to it, so it is still there when the peer is
    // destroyed.
    int reads = 0;
    TcpTestPeer peer([&](const std::string& path, const std::string&) {
        // The counter advances only for "/read", because && skips its right side for other paths.
        // The first read finds 0 and gets the old record; the read-back finds 1 and falls through
        // to the reset below.
        if (path == "/read" && reads++ == 0) {
            TcpPeerAnswer answer;
            // The length must match the body exactly. Building the string from iterators keeps
            // zero bytes, which a conversion from a C string would cut off.
            answer.bytes = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(held.size()) +
                           "\r\n\r\n" + std::string(held.begin(), held.end());
            return answer;
        }
        return path == "/setting" ? TcpPeerAnswer::Status(200) : TcpPeerAnswer::ResetConnection();
    });
    port_ = peer.Port();
    const ToolRun push = Tool({"push", "127.0.0.1", PathOf("moved.rec")});
    EXPECT_NE(push.status, 0) << push.err;
    EXPECT_EQ(push.err.find("no longer answers"), std::string::npos) << push.err;
    EXPECT_NE(push.err.find("not verified"), std::string::npos) << push.err;
    // Only one "/read" follows the setting, so the reset read-back is not tried again although two
    // attempts are allowed.
    EXPECT_EQ(peer.Requests(), (std::vector<std::string>{"/read", "/setting", "/read"}));
}

TEST_F(RecordTransferTest, PullRefusesAnInvalidRecordAndLeavesNoFile) {
    struct Case {
        const char* name;
        ReadFault fault;
        const char* says;
    };
    const Case cases[] = {
        {"bad checksum", ReadFault::kBadChecksum, "checksum"},
        {"truncated", ReadFault::kTruncated, "stated length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer([&](HomeServerOptions& o) { o.readFault = c.fault; });
        const ToolRun pull = Tool({"pull", "127.0.0.1", PathOf("pulled.rec")});
        EXPECT_EQ(pull.status, kToolExitInvalidRecord);
        EXPECT_NE(pull.err.find("not valid"), std::string::npos) << pull.err;
        EXPECT_NE(pull.err.find(c.says), std::string::npos) << pull.err;
        EXPECT_EQ(pull.out, "");
        // This holds only because the test itself writes nothing into the directory. It also
        // covers both cases, since a file left by the first would still be there in the second.
        EXPECT_TRUE(fs::is_empty(dir_.Path())) << "no file, not even a temporary one";
    }
}

TEST_F(RecordTransferTest, BadArgumentsAndFilesAreRefusedBeforeAnythingIsSent) {
    StartServer();
    Bytes invalid = RecordWith();
    // Flipping one bit after encoding leaves the length alone, so the record is rejected for its
    // checksum.
    invalid[30] ^= 1;
    WriteFile(PathOf("invalid.rec"), invalid);
    WriteFile(PathOf("good.rec"), RecordWith());
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    // The argument cases name good.rec, a valid file, or x.rec, which is never created, so a
    // refusal cannot come from the file's contents. 65536 is one above the highest port number,
    // 65535.
    const Case cases[] = {
        {"pull without FILE", {"pull", "127.0.0.1"}, kToolExitUsage, "ADDRESS and FILE"},
        {"push without operands", {"push"}, kToolExitUsage, "ADDRESS and FILE"},
        {"not an address", {"pull", "home-server", PathOf("x.rec")}, kToolExitUsage,
         "not the IPv4 address of a host"},
        {"broadcast address", {"push", "255.255.255.255", PathOf("good.rec")}, kToolExitUsage,
         "255.255.255.255"},
        {"port out of range", {"pull", "--port", "65536", "127.0.0.1", PathOf("x.rec")},
         kToolExitUsage, "--port"},
        {"port without value", {"push", "127.0.0.1", PathOf("good.rec"), "--port"},
         kToolExitUsage, "--port needs a value"},
        {"option of another command", {"push", "--show-secrets", "127.0.0.1", PathOf("good.rec")},
         kToolExitUsage, "unknown option"},
        {"invalid FILE", {"push", "127.0.0.1", PathOf("invalid.rec")}, kToolExitInvalidRecord,
         "checksum"},
        {"missing FILE", {"push", "127.0.0.1", PathOf("none.rec")}, kToolExitFile, "none.rec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    // One emulator serves all the cases, so an empty log after the loop speaks for every one of
    // them.
    EXPECT_TRUE(Operations().empty());
    EXPECT_FALSE(fs::exists(PathOf("x.rec")));
}

// ---- The executable, with the wizard's own time limits against a prompt emulator.

ToolRun RunExecutable(const std::string& arguments, const fs::path& dir) {
    // Without the variable the executable is looked for under bin in the current directory.
    const char* binaries = std::getenv("N640_TEST_BINARY_DIR");
    const std::string tool = std::string(binaries != nullptr ? binaries : ".") + "/bin/n640-record";
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    // The shell splits this line, and nothing in it is quoted, so arguments and paths must be free
    // of spaces and shell characters. With /dev/null as input, the tool cannot wait for someone to
    // type.
    const std::string command =
        tool + " " + arguments + " >" + out.string() + " 2>" + err.string() + " </dev/null";
    const int status = std::system(command.c_str());
    const Bytes outBytes = ReadFile(out);
    const Bytes errBytes = ReadFile(err);
    // system() returns a wait status, not the exit code, so it has to be unpacked. A run ended by
    // a signal becomes -1, which no real exit code equals.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(outBytes.begin(), outBytes.end()),
            std::string(errBytes.begin(), errBytes.end())};
}

TEST_F(RecordTransferTest, ExecutablePullsPushesAndReportsARefusal) {
    StartServer();
    const std::string port = " --port " + std::to_string(port_) + " 127.0.0.1 ";
    const ToolRun pull = RunExecutable("pull" + port + PathOf("pulled.rec"), dir_.Path());
    ASSERT_EQ(pull.status, 0) << pull.err;
    EXPECT_EQ(pull.out + pull.err, "");
    EXPECT_EQ(ReadFile(PathOf("pulled.rec")), server_->Record());

    WriteFile(PathOf("changed.rec"), ChangedRecord());
    const ToolRun push = RunExecutable("push" + port + PathOf("changed.rec"), dir_.Path());
    EXPECT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(push.out + push.err, "");
    EXPECT_EQ(server_->Record(), ChangedRecord());

    const ToolRun diff = RunExecutable("diff " + PathOf("pulled.rec") + " " + PathOf("changed.rec"),
                                   dir_.Path());
    // The plain number pins the exit code that scripts see, whatever the constant is called.
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, "network.ntpServer: \"ntp.nict.jp\" -> \"ntp.jst.mfeed.ad.jp\"\n");

    StartServer([](HomeServerOptions& o) { o.statuses[Op::kSetting] = 500; });
    // The restarted emulator has a port of its own, so the text in `port` no longer applies.
    const std::string refusedPort = " --port " + std::to_string(port_) + " 127.0.0.1 ";
    const ToolRun refused = RunExecutable("push" + refusedPort + PathOf("pulled.rec"), dir_.Path());
    EXPECT_EQ(refused.status, kToolExitRefused);
    EXPECT_NE(refused.err.find("HTTP status 500"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace n640::testing
