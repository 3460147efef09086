/*
 * Runs the home server emulator inside the test process and talks to it over real loopback HTTP
 * and UDP. A test sets options_, calls Start(), sends requests with Call() or a Prober, and then
 * compares the answers with the emulator's own state and request log. The two are not in step: an
 * answer goes out before its log entry is written, so tests that read the log wait for it first.
 * Faults, delays and the clock are set through the options, and the life cycle tests restart, stop
 * and misconfigure the server.
 */
#include "sim/home_server_emulator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <memory>
#include <mutex>

#include "platform/ipv4_address.h"
#include "sim/demo_record.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/wait_for.h"

namespace n640 {
namespace {

using testing::AsBytes;
using testing::AsString;
using testing::Bytes;
using testing::Post;

// Options must be set before Start(), which builds the emulator from them. The ports are known
// only after Start() returns, so Call() must not come earlier.
class EmulatorTest : public ::testing::Test {
protected:
    HomeServerPorts Start() {
        // A second Start() in one test replaces the emulator: the new one is constructed, the old
        // one destroyed, and only then is the new one started. options_ carries over, which is how
        // a restart finds the same state file.
        server_ = std::make_unique<HomeServerEmulator>(options_);
        ports_ = server_->Start();
        return ports_;
    }
    httplib::Result Call(const std::string& operation, const std::string& body = {}) {
        return Post(ports_.http, operation, body);
    }
    // The log entry of the last request, once it has been logged.
    HomeServerRequest LastLogged(std::size_t count) {
        // Waits until at least count entries exist, counted from the start of the server and not
        // from this call. On a timeout the test is marked failed but goes on, so an empty log has
        // to yield a default entry instead of back() on an empty vector.
        EXPECT_TRUE(testing::WaitFor([&] { return server_->RequestLog().size() >= count; }));
        const auto log = server_->RequestLog();
        return log.empty() ? HomeServerRequest{} : log.back();
    }

    HomeServerOptions options_ = testing::LoopbackOptions();
    std::unique_ptr<HomeServerEmulator> server_;
    HomeServerPorts ports_;
};

// --- the record ---

TEST_F(EmulatorTest, ReadAnswersTheFactoryRecordByDefault) {
    Start();
    const auto result = Call("read");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(AsBytes(result->body), BuildFactoryRecord());
}

TEST_F(EmulatorTest, ReadAnswersTheInitialRecord) {
    options_.initialRecord = BuildDemoRecord();
    Start();
    const auto result = Call("read");
    ASSERT_TRUE(result);
    EXPECT_EQ(AsBytes(result->body), BuildDemoRecord());
}

TEST_F(EmulatorTest, SettingStoresAValidRecordThatReadThenAnswers) {
    Start();
    const Bytes record = testing::OtherValidRecord();
    const auto stored = Call("setting", AsString(record));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    // Checked twice on purpose: directly in the emulator's state, then through the read operation
    // as a client would see it.
    EXPECT_EQ(server_->Record(), record);
    const auto read = Call("read");
    ASSERT_TRUE(read);
    EXPECT_EQ(AsBytes(read->body), record);
}

TEST_F(EmulatorTest, SettingRefusesEveryInvalidRecordAndKeepsTheOldOne) {
    options_.initialRecord = BuildDemoRecord();
    Start();
    const Bytes good = testing::OtherValidRecord();
    struct Case {
        std::string name;
        Bytes body;
    };
    std::vector<Case> cases;
    Bytes bad = good;
    // XOR with 1 flips a single bit, so the byte is certain to differ from before whatever its
    // value was.
    bad[bad.size() / 2] ^= 0x01;
    cases.push_back({"one byte changed, checksum not fixed", bad});
    cases.push_back({"cut by one byte", Bytes(good.begin(), good.end() - 1)});
    bad = good;
    bad.push_back(0);
    cases.push_back({"one byte more than stated", bad});
    bad = good;
    bad[3] = 8;
    // The checksum is made to match again after the edit, so that the refusal must come from the
    // changed field and not from the checksum. The wrong magic and the section start below are
    // handled the same way.
    testing::FixChecksum(bad);
    cases.push_back({"version 2.8", bad});
    bad = good;
    bad[0] = 0x93;
    bad[1] = 0x6D;
    testing::FixChecksum(bad);
    cases.push_back({"wrong magic", bad});
    bad = good;
    bad[8] = 2;
    testing::FixChecksum(bad);
    cases.push_back({"sections begin at 2", bad});
    cases.push_back({"header only, 7 bytes", Bytes(good.begin(), good.begin() + 7)});
    cases.push_back({"empty body", {}});
    cases.push_back({"text", AsBytes("hello")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Call("setting", AsString(c.body));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        // Looked at after every case, so that a bad record that was stored is reported under the
        // name of the case that let it in.
        EXPECT_EQ(server_->Record(), BuildDemoRecord());
    }
    const auto read = Call("read");
    ASSERT_TRUE(read);
    EXPECT_EQ(AsBytes(read->body), BuildDemoRecord());
}

TEST_F(EmulatorTest, RefusesBodiesOverTheRecordBufferAlsoWhenChunked) {
    Start();
    // Zero bytes of the greatest permitted length: the size passes, the content is no record.
    // Together with the string one byte longer this pins the limit exactly, with 400 on one side
    // and 413 on the other.
    const std::string atLimit(kMaxRecordSize, '\0');
    const std::string overLimit(kMaxRecordSize + 1, '\0');
    auto result = Call("setting", atLimit);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << "a body at the limit is read, then refused as a record";
    result = Call("setting", overLimit);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);

    httplib::Client client("127.0.0.1", ports_.http);
    // A content provider given without a length makes httplib send the body in chunks, with no
    // Content-Length header. The server therefore cannot refuse by a stated size and has to count
    // the bytes as they arrive.
    const auto chunked = client.Post(
        "/setting",
        [&](std::size_t offset, httplib::DataSink& sink) {
            // httplib calls this repeatedly with the number of bytes sent so far. Each call adds
            // up to 1000 bytes from that offset, the last one only what is left, and done() then
            // ends the body.
            if (offset < overLimit.size()) {
                sink.write(overLimit.data() + offset,
                           std::min<std::size_t>(1000, overLimit.size() - offset));
            } else {
                sink.done();
            }
            return true;
        },
        "application/octet-stream");
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->status, 413);
    EXPECT_EQ(server_->Record(), BuildFactoryRecord());
}

TEST_F(EmulatorTest, AnEmptyPostWithoutContentLengthIsAnEmptyBody) {
    Start();
    // Written out by hand to control the headers exactly: a POST with neither Content-Length nor
    // chunked encoding. Connection: close asks the server to end the connection after its answer.
    const std::string answer = testing::RawExchange(
        ports_.http, "POST /uri_read HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    // The blank line that ends the headers is part of the expected text, so the body must be
    // exactly the access text with nothing before it.
    EXPECT_TRUE(answer.ends_with("\r\n\r\n203.0.113.10:80")) << answer;
}

// --- other operations ---

TEST_F(EmulatorTest, UriReadAnswersTheAccessText) {
    options_.accessText = "198.51.100.20:8080/home";
    Start();
    const auto result = Call("uri_read");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "198.51.100.20:8080/home");
}

TEST_F(EmulatorTest, KrmnetReadAnswersTheUnitsOfTheOptions) {
    options_.units = {UnitKind::kNone, UnitKind::kRfSensor, UnitKind::kRfSensor,
                      UnitKind::kPowerTap};
    Start();
    // Starts a collection before the read, because the expected data below is built as ready data.
    ASSERT_EQ(Call("krmnet_update")->status, 200);
    const auto result = Call("krmnet_read");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // One status byte and four unit blocks of 33 bytes: 1 + 4 * 33 = 133.
    ASSERT_EQ(result->body.size(), 133u);
    const TerminalData expected = BuildTerminalData(MakeChildUnits(options_.units), true);
    EXPECT_EQ(result->body, std::string(expected.begin(), expected.end()));
}

TEST_F(EmulatorTest, TerminalDataIsReadyOnlyTheSetTimeAfterAnUpdate) {
    testing::ManualClock clock;
    options_.clock = &clock;
    options_.readyAfter = std::chrono::milliseconds(1500);
    Start();
    // The first byte of the answer is the status: 3 while collecting, 4 once the data is ready.
    const auto status = [&] { return static_cast<int>(Call("krmnet_read")->body.at(0)); };
    EXPECT_EQ(status(), 3) << "nothing collected before the first update";
    ASSERT_EQ(Call("krmnet_update")->status, 200);
    EXPECT_EQ(status(), 3);
    // The manual clock tests the exact edge without sleeping: at 1499 ms the data is still being
    // collected, and one more millisecond reaches the 1500 set above, which already counts as
    // ready.
    clock.Advance(std::chrono::milliseconds(1499));
    EXPECT_EQ(status(), 3);
    clock.Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(status(), 4);
    ASSERT_EQ(Call("krmnet_update")->status, 200);
    EXPECT_EQ(status(), 3) << "a new update starts a new collection";
}

TEST_F(EmulatorTest, ReleaseRfClearsTheEntryOfAnRfSensorUnit) {
    Start();  // units 3,2,1,0
    // The body holds a unit and an entry number, both counted from 1, while Units() counts from 0:
    // 1 and 3 here mean units[0].entryPresent[2].
    auto result = Call("release_rf", std::string("\x01\x03", 2));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_FALSE(server_->Units()[0].entryPresent[2]);
    EXPECT_TRUE(server_->Units()[0].entryPresent[1]);
    const auto read = Call("krmnet_read");
    // Position of the entry in the answer: 1 status byte, 3 bytes into the first unit's block, 2
    // bytes per entry. Entry index 2 is thus at byte 8 and its neighbour, index 1, at byte 6.
    EXPECT_EQ(read->body.at(1 + 3 + 2 * 2), 0);
    EXPECT_EQ(read->body.at(1 + 3 + 2 * 1), 1);

    result = Call("release_rf", std::string("\x01\x03", 2));
    EXPECT_EQ(result->status, 200) << "a repeated release succeeds again";
}

TEST_F(EmulatorTest, ReleaseRfRefusesOtherPlacesAndBodies) {
    Start();  // units 3,2,1,0
    struct Case {
        const char* name;
        std::string body;
    };
    // The explicit lengths matter for bodies with a zero byte: without one, the text for unit 0
    // would end at its first byte and become a second empty body.
    const std::vector<Case> cases = {
        {"power-tap unit", std::string("\x02\x01", 2)},
        {"unconnected unit", std::string("\x04\x01", 2)},
        {"entry 6", std::string("\x01\x06", 2)},
        {"unit 0", std::string("\x00\x01", 2)},
        {"empty", ""},
        {"three bytes", std::string("\x01\x01\x00", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Call("release_rf", c.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
    }
    // One check after all cases is enough here, since any entry that a refused request had cleared
    // would still be missing.
    EXPECT_EQ(server_->Units(), MakeChildUnits(options_.units));
}

TEST_F(EmulatorTest, UnknownPathsAndMethodsGet404AndMalformedRequestsDoNotStopIt) {
    Start();
    EXPECT_EQ(Call("write")->status, 404);
    httplib::Client client("127.0.0.1", ports_.http);
    // The path is a known operation, so this 404 comes from the method alone.
    EXPECT_EQ(client.Get("/read")->status, 404);
    // Sent side by side: the cut ones only end with the server's read time limit
    std::vector<std::future<std::string>> exchanges;
    for (const std::string& raw :
         {std::string("GARBAGE\r\n\r\n"), std::string("\0\0\0\xff", 4),
          std::string("POST /read HTTP/1.1\r\nContent-Length: 9\r\n\r\nab"),
          std::string("POST /read HTTP/1.1\r\nContent-Length: -4\r\n\r\n")}) {
        // raw is captured by value because the loop variable is gone before the exchange has
        // finished.
        exchanges.push_back(std::async(
            std::launch::async, [this, raw] { return testing::RawExchange(ports_.http, raw); }));
    }
    for (auto& exchange : exchanges) {
        // Only success is ruled out: an error answer and a connection closed without an answer
        // both pass. get() also waits for each exchange, so the ordinary read below comes after
        // all the malformed ones have ended.
        EXPECT_FALSE(exchange.get().starts_with("HTTP/1.1 200"));
    }
    const auto result = Call("read");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

// --- faults ---

TEST_F(EmulatorTest, ASetStatusReplacesTheAnswerAndSkipsTheOperation) {
    options_.statuses[HomeServerOperation::kRead] = 401;
    options_.statuses[HomeServerOperation::kSetting] = 500;
    Start();
    const auto read = Call("read");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 401);
    EXPECT_TRUE(read->body.empty());
    const auto setting = Call("setting", AsString(testing::OtherValidRecord()));
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->status, 500);
    // The record sent was valid, so an unchanged record shows that the operation itself was
    // skipped and not merely answered with an error.
    EXPECT_EQ(server_->Record(), BuildFactoryRecord());
    EXPECT_EQ(Call("uri_read")->status, 200) << "other operations are untouched";
}

TEST_F(EmulatorTest, ADelayHoldsTheAnswerBack) {
    options_.delays[HomeServerOperation::kUriRead] = std::chrono::milliseconds(200);
    Start();
    const auto start = std::chrono::steady_clock::now();
    const auto result = Call("uri_read");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // Only the lower bound is checked; an upper one would depend on how busy the machine is. The
    // start time is taken before the call, so connecting counts towards the 200 ms too.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

// A request is logged once its answer has gone out; the log keeps the order of arrival, so a
// slow answer does not put its request after one that came later.
TEST_F(EmulatorTest, TheLogKeepsTheOrderOfArrival) {
    options_.delays[HomeServerOperation::kRead] = std::chrono::milliseconds(300);
    Start();
    auto slow = std::async(std::launch::async, [&] { return Call("read"); });
    // Once the emulator holds the slow answer, its request has certainly arrived. Sending uri_read
    // before that would leave the order of arrival to chance.
    ASSERT_TRUE(testing::WaitFor([&] { return server_->HeldAnswers() == 1; }));
    EXPECT_EQ(Call("uri_read")->status, 200);
    EXPECT_EQ(slow.get()->status, 200);
    ASSERT_TRUE(testing::WaitFor([&] { return server_->RequestLog().size() == 2; }));
    const std::vector<HomeServerRequest> log = server_->RequestLog();
    EXPECT_EQ(log[0].target, "read");
    EXPECT_EQ(log[1].target, "uri_read");
}

TEST_F(EmulatorTest, StopCutsALongDelayShort) {
    options_.delays[HomeServerOperation::kRead] = std::chrono::minutes(10);
    Start();
    auto pending = std::async(std::launch::async, [&] { return Call("read"); });
    // Stop() must meet an answer that is already being held; called sooner, it could come before
    // the request and test nothing.
    ASSERT_TRUE(testing::WaitFor([&] { return server_->HeldAnswers() == 1; }));
    server_->Stop();
    EXPECT_FALSE(server_->IsRunning());
    const auto result = pending.get();
    ASSERT_TRUE(result);
    // The waiting client gets a proper HTTP answer instead of a broken connection, and gets it now
    // and not after ten minutes.
    EXPECT_EQ(result->status, 503);
    EXPECT_EQ(server_->HeldAnswers(), 0);
}

// --- discovery ---

TEST_F(EmulatorTest, AnswersAProbeToItsSourceFromTheBoundAddress) {
    // The two halves differ so that a swapped byte order would show: 0x0102 has to appear as 0x01
    // and then 0x02 at bytes 8 and 9 of the answer.
    options_.discoveryValue = 0x0102;
    Start();
    testing::Prober prober;
    prober.Send(ports_.udp, testing::WizardProbe(1));
    const auto answer = prober.Receive();
    ASSERT_TRUE(answer);
    const Bytes expected = {'R',  'E',  'P', 'L', 'Y', 0x01, 0x00, 0x80,
                            0x01, 0x02, 0,   0,   0,   0,    0,    0};
    EXPECT_EQ(answer->bytes, expected);
    EXPECT_EQ(answer->sender, kLoopbackAddress);
    EXPECT_EQ(answer->senderPort, ports_.udp);
}

TEST_F(EmulatorTest, IgnoresMalformedDatagramsAndGoesOnAnswering) {
    Start();
    testing::Prober prober;
    const Bytes probe = testing::WizardProbe();
    Bytes seventeen = probe;
    seventeen.push_back(0);
    const DiscoveryDatagram otherAnswer = BuildDiscoveryAnswer(0);
    // Each datagram breaks the probe format in another way: no bytes, one too few, one too many,
    // another kind, an answer instead of a probe, and a large block of 0xFF.
    const std::vector<Bytes> junk = {
        {},
        Bytes(probe.begin(), probe.end() - 1),
        seventeen,
        testing::WizardProbe(2),
        Bytes(otherAnswer.begin(), otherAnswer.end()),
        Bytes(1500, 0xFF),
    };
    for (const Bytes& datagram : junk) {
        prober.Send(ports_.udp, datagram);
    }
    prober.Send(ports_.udp, testing::WizardProbe(0));
    // Datagrams between two loopback sockets keep their order: the first answer is the last probe's
    const auto answer = prober.Receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes.size(), 16u);
    EXPECT_EQ(answer->bytes[7], 0x80);
    // Called just for its wait; the entry it returns is not used. Seven entries are due, six for
    // the junk and one for the probe.
    LastLogged(junk.size() + 1);  // the answer goes out before its log entry
    const auto log = server_->RequestLog();
    ASSERT_EQ(log.size(), junk.size() + 1);
    for (std::size_t i = 0; i < junk.size(); ++i) {
        EXPECT_EQ(log[i].answerBytes, 0u) << i;
        EXPECT_EQ(log[i].note, "not a probe") << i;
    }
    // The one answer was already received above, so anything still waiting would be an answer to
    // junk.
    EXPECT_FALSE(prober.HasWaiting());
}

TEST_F(EmulatorTest, SilentDiscoveryLogsButDoesNotAnswer) {
    options_.silentDiscovery = true;
    Start();
    testing::Prober prober;
    prober.Send(ports_.udp, testing::WizardProbe(1));
    // Waiting for the log entry comes first. An answer goes out before its entry is written, so
    // after this line none can still be on its way.
    EXPECT_EQ(LastLogged(1).note, "silent");
    EXPECT_FALSE(prober.HasWaiting());
}

// --- life cycle ---

TEST_F(EmulatorTest, KeepsTheRecordInTheStateFileAcrossARestart) {
    testing::TempDir dir;
    options_.stateFile = dir.Path() / "state.rec";
    Start();
    EXPECT_EQ(server_->Record(), BuildFactoryRecord());
    const Bytes record = testing::OtherValidRecord();
    ASSERT_EQ(Call("setting", AsString(record))->status, 200);
    // The first server is stopped before the second one is started on the same state file.
    server_->Stop();

    Start();
    EXPECT_EQ(server_->Record(), record);
    EXPECT_EQ(AsBytes(Call("read")->body), record);
}

TEST_F(EmulatorTest, RefusesToStartOnAStateFileWithoutAValidRecord) {
    testing::TempDir dir;
    options_.stateFile = dir.Path() / "state.rec";
    { std::ofstream(*options_.stateFile) << "not a record"; }
    // Built outside EXPECT_THROW, because the refusal has to come from Start() and not from the
    // constructor. The fixture's Start() does both in one call.
    server_ = std::make_unique<HomeServerEmulator>(options_);
    EXPECT_THROW(server_->Start(), HomeServerStartError);
    std::ifstream file(*options_.stateFile);
    // The refused file must keep its content; it is not to be replaced by a factory record.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "not a record");
}

TEST_F(EmulatorTest, RefusesToStartOnAPortInUseOrABadAddress) {
    Start();
    // Each attempt begins with fresh options, so that exactly one thing is wrong with it: the UDP
    // port, the HTTP port or the address.
    HomeServerOptions second = testing::LoopbackOptions();
    second.udpPort = ports_.udp;
    EXPECT_THROW(HomeServerEmulator(second).Start(), HomeServerStartError);
    second = testing::LoopbackOptions();
    second.httpPort = ports_.http;
    EXPECT_THROW(HomeServerEmulator(second).Start(), HomeServerStartError);
    second = testing::LoopbackOptions();
    // A host name is refused even though it usually resolves to the loopback address; the option
    // takes a numeric address.
    second.bindAddress = "localhost";
    EXPECT_THROW(HomeServerEmulator(second).Start(), HomeServerStartError);
    EXPECT_EQ(Call("read")->status, 200) << "the first server is unharmed";
}

TEST_F(EmulatorTest, LogsEveryRequestThroughTheCallback) {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::size_t> logSizes;
    options_.onRequest = [&](const HomeServerRequest& request) {
        // The callback does not run on the test's thread, which looks at the same vectors while it
        // waits, so both sides take the mutex.
        std::lock_guard lock(mutex);
        lines.push_back(FormatRequest(request));
        // Reads the log from inside the callback. This needs the entry to be in the log already,
        // and the emulator must not hold a lock here that RequestLog() takes, or the call would
        // never return.
        logSizes.push_back(server_->RequestLog().size());
    };
    Start();
    Call("release_rf", std::string("\x02\x01", 2));
    // A request is logged just after its answer has gone out: wait for it before the next
    ASSERT_TRUE(testing::WaitFor([&] {
        std::lock_guard lock(mutex);
        return lines.size() == 1;
    }));
    Call("read");
    ASSERT_TRUE(testing::WaitFor([&] {
        std::lock_guard lock(mutex);
        return lines.size() == 2;
    }));
    // Both vectors grow under one lock, so having seen two lines means that both sizes are there
    // as well.
    EXPECT_EQ(logSizes, (std::vector<std::size_t>{1, 2})) << "each call sees its own entry";
    // Cuts off the start of the line, which holds the client's address with a port that changes
    // from run to run.
    EXPECT_EQ(lines[0].substr(lines[0].find(" POST")),
              " POST /release_rf 2 bytes -> 400, 0 bytes (not an RF device place)");
    EXPECT_TRUE(lines[1].starts_with("http 127.0.0.1:")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" POST /read 0 bytes -> 200, " +
                                   std::to_string(BuildFactoryRecord().size()) + " bytes"))
        << lines[1];
}

TEST(EmulatorLifeTest, StopWithoutStartAndTwiceIsHarmless) {
    HomeServerEmulator idle(testing::LoopbackOptions());
    idle.Stop();
    HomeServerEmulator server(testing::LoopbackOptions());
    server.Start();
    // The refused second start must leave the running server in a state that can still be stopped,
    // which the lines below do twice.
    EXPECT_THROW(server.Start(), std::logic_error);
    server.Stop();
    server.Stop();
    EXPECT_FALSE(server.IsRunning());
}

}  // namespace
}  // namespace n640
