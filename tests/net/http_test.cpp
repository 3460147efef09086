// CHttp against a real HTTP server on loopback (cpp-httplib, free port), and against a raw
// TCP peer that drops connections. Attempt limits are scaled down where a test waits for
// them; the pauses between attempts run on a manual clock.

#include "net/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ipv4_address.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/tcp_test_peer.h"
#include "tests/support/wait_for.h"

namespace {

using n640::MakeIpv4;
using n640::testing::ManualClock;
using n640::testing::WaitFor;
using Bytes = std::vector<std::uint8_t>;

// An empty URL stands for a refused operation. A percent sign passes only with two hex digits
// after it, so a%41 goes through undecoded while %zz and %4 are refused. Port 80 is left out of
// the URL and another port is written after the address.
TEST(FormRequestUrlTest, AddressOctetsMostSignificantFirst) {
    struct Case {
        const char* name;
        std::uint32_t address;
        const char* operation;
        std::uint16_t port;
        const char* url;
    };
    const Case cases[] = {
        {"read", MakeIpv4(192, 168, 0, 10), "read", 80, "http://192.168.0.10/read"},
        {"other port", MakeIpv4(192, 168, 0, 10), "uri_read", 8080,
         "http://192.168.0.10:8080/uri_read"},
        {"all zero", 0, "krmnet_update", 80, "http://0.0.0.0/krmnet_update"},
        {"all ones", 0xFFFFFFFF, "release_rf", 80, "http://255.255.255.255/release_rf"},
        {"empty operation", MakeIpv4(10, 0, 0, 1), "", 80, "http://10.0.0.1/"},
        {"escape and sub-path", MakeIpv4(10, 0, 0, 1), "a%41/b-c.d_e~", 80,
         "http://10.0.0.1/a%41/b-c.d_e~"},
        {"query", MakeIpv4(10, 0, 0, 1), "read?x=1", 80, ""},
        {"fragment", MakeIpv4(10, 0, 0, 1), "read#x", 80, ""},
        {"space", MakeIpv4(10, 0, 0, 1), "re ad", 80, ""},
        {"header injection", MakeIpv4(10, 0, 0, 1), "read\r\nX-Evil: 1", 80, ""},
        {"bad escape", MakeIpv4(10, 0, 0, 1), "read%zz", 80, ""},
        {"short escape", MakeIpv4(10, 0, 0, 1), "read%4", 80, ""},
        {"backslash", MakeIpv4(10, 0, 0, 1), "a\\b", 80, ""},
        {"non-ASCII", MakeIpv4(10, 0, 0, 1), "\x82\xa0", 80, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormRequestUrl(c.address, c.operation, c.port), c.url);
    }
}

// One request as the server received it. The length is kept as header text, so an explicit "0" can
// be told from a header that was not sent, which reads as an empty string.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string userAgent;
    std::string contentLength;
    std::string body;
};

// The home server's side on loopback: every POST is recorded; paths answer as named.
class HttpTest : public ::testing::Test {
protected:
    // The handler is registered before the server thread starts, and its pattern matches every
    // path, so Handle alone decides what a path answers.
    void SetUp() override {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        });
        // Binding on the test's own thread sets port_ before the listening thread exists;
        // Options() reads it later without a lock.
        port_ = static_cast<std::uint16_t>(server_.bind_to_any_port("127.0.0.1"));
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        ASSERT_TRUE(WaitFor([this] { return server_.is_running(); }));
    }

    void TearDown() override {
        // Held answers have to go first: a handler waiting in "/hold" has no time limit, and the
        // server thread ends only when its running handlers have returned, so the join below would
        // hang.
        Release();
        server_.stop();
        // The thread was never started if SetUp ended at its port check.
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Every CHttp made with these options shares clock_, so clock_.Elapsed() is the sum of the
    // pauses between attempts. The attempt limit itself runs in real time and is shortened by
    // tests that wait for it.
    HttpOptions Options(std::chrono::milliseconds attemptLimit = std::chrono::seconds(5)) {
        HttpOptions options;
        options.port = port_;
        options.attemptLimit = attemptLimit;
        options.clock = &clock_;
        return options;
    }

    // Lets held answers ("/hold" and "/slow") go.
    void Release() {
        // The flag changes under the mutex, so a handler between checking it and going to sleep
        // cannot miss the notification. It is never set back: after a release, later requests to
        // the held paths are answered at once.
        std::lock_guard lock(mutex_);
        released_ = true;
        releasedChanged_.notify_all();
    }

    // Returns a copy made under the lock, because handlers append to seen_ on the server's threads
    // while a test is looking.
    std::vector<SeenRequest> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    ManualClock clock_;
    std::uint16_t port_ = 0;
    // The body of every answer, whatever its status. A test that wants another body changes it
    // before its first request, since the handlers read it on other threads.
    std::string answer_ = std::string(100, 'x');

private:
    void Handle(const httplib::Request& request, httplib::Response& response) {
        // The request is recorded before any waiting, so a test can see through Seen() that a held
        // request has arrived. The waits below give the mutex up while they sleep, so Seen(),
        // Release() and other requests go on meanwhile.
        std::unique_lock lock(mutex_);
        seen_.push_back({request.method, request.path, request.get_header_value("Content-Type"),
                         request.get_header_value("User-Agent"),
                         request.get_header_value("Content-Length"), request.body});
        if (request.path == "/hold") {
            releasedChanged_.wait(lock, [this] { return released_; });
        } else if (request.path == "/slow") {
            // Answers only after 3 seconds (or when the test ends).
            releasedChanged_.wait_for(lock, std::chrono::seconds(3), [this] { return released_; });
        }
        if (request.path == "/stall") {
            // Status, headers and half the body at once; the rest only after 3 seconds.
            response.set_content_provider(
                answer_.size(), "application/octet-stream",
                [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // The server calls this provider until the whole announced length is written.
                    // With the 100-byte answer the first call has offset 0 and writes 50 bytes;
                    // the second has offset 50, waits, and writes the other 50.
                    const std::size_t half = answer_.size() / 2;
                    if (offset < half) {
                        sink.write(answer_.data() + offset, half - offset);
                        return true;
                    }
                    // The provider runs after Handle has returned and let its lock go, so it takes
                    // the mutex itself for the wait.
                    std::unique_lock held(mutex_);
                    releasedChanged_.wait_for(held, std::chrono::seconds(3),
                                              [this] { return released_; });
                    sink.write(answer_.data() + offset, answer_.size() - offset);
                    return true;
                });
            return;
        }
        static const std::map<std::string, int> kStatuses = {
            {"/denied", 401}, {"/missing", 404}, {"/broken", 500}, {"/moved", 302}};
        // A path that is not in the table answers 200, so operations such as "read" and "setting"
        // need no entry.
        const auto status = kStatuses.find(request.path);
        response.status = status == kStatuses.end() ? 200 : status->second;
        response.set_content(answer_, "application/octet-stream");
    }

    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    // Guarded by mutex_, as is seen_.
    bool released_ = false;
    std::vector<SeenRequest> seen_;
};

// The status starts at -1, which no test expects, so a request that leaves it unset fails the
// comparison.
struct Outcome {
    int result = -1;
    int status = -1;
    int length = 0;
    Bytes data;
    bool reached = false;
};

// The vector is both the body of a write and the buffer of a read. Its size goes in as the length,
// and the length that comes back cuts the data: a 41-byte buffer filled from a 100-byte answer
// gives length 41 and 41 bytes.
Outcome Send(CHttp& http, int method, const std::string& operation, Bytes data) {
    Outcome outcome;
    outcome.length = static_cast<int>(data.size());
    http.Request(method, n640::kLoopbackAddress, operation, data.data(), outcome.length,
                 outcome.status, outcome.result);
    outcome.reached = http.Reached();
    // A negative length would turn into a huge size when cast, so it is raised to 0 first.
    data.resize(static_cast<std::size_t>(std::max(outcome.length, 0)));
    outcome.data = std::move(data);
    return outcome;
}

// A read turns the status into its result: 200 is success, 401 has a result of its own, and the
// other statuses here are failures that leave the length as it was passed. A write counts as
// success once any answer came, even 404 or 401, and only the status tells them apart. A refused
// operation or method leaves status 0.
TEST_F(HttpTest, ResultAndStatusOfEachAnswer) {
    struct Case {
        const char* name;
        int method;
        const char* operation;
        std::size_t capacity;
        int result;
        int status;
        int length;  // method 0: bytes stored; method 1: unchanged
    };
    const Case cases[] = {
        {"read 200", kHttpMethodRead, "read", 200, kHttpSuccess, 200, 100},
        {"read cut to 41 bytes", kHttpMethodRead, "uri_read", 41, kHttpSuccess, 200, 41},
        {"read exactly the capacity", kHttpMethodRead, "read", 100, kHttpSuccess, 200, 100},
        {"read into no room", kHttpMethodRead, "read", 0, kHttpSuccess, 200, 0},
        {"read 401", kHttpMethodRead, "denied", 200, kHttpUnauthorized, 401, 200},
        {"read 404", kHttpMethodRead, "missing", 200, kHttpFailed, 404, 200},
        {"read 500", kHttpMethodRead, "broken", 200, kHttpFailed, 500, 200},
        {"read 302 is not followed", kHttpMethodRead, "moved", 200, kHttpFailed, 302, 200},
        {"write 200", kHttpMethodWrite, "setting", 50, kHttpSuccess, 200, 50},
        {"write 404", kHttpMethodWrite, "missing", 50, kHttpSuccess, 404, 50},
        {"write 401", kHttpMethodWrite, "denied", 2, kHttpSuccess, 401, 2},
        {"bad operation", kHttpMethodRead, "read?all", 200, kHttpBadUrl, 0, 200},
        {"bad method", 2, "read", 200, kHttpBadUrl, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so Reached() and the busy state cannot carry over from the
        // case before.
        CHttp http(Options());
        const Outcome outcome = Send(http, c.method, c.operation, Bytes(c.capacity, 0));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.length, c.length);
        EXPECT_EQ(outcome.reached, c.result != kHttpBadUrl) << "any answer reached the server";
        // The buffer was filled with zeros, so each 'x' must have come from the server. After a
        // failure the contents are not compared here.
        if (c.method == kHttpMethodRead && c.result == kHttpSuccess) {
            EXPECT_EQ(outcome.data, Bytes(static_cast<std::size_t>(c.length), 'x'));
        }
        // The clock is shared by all cases, so a pause in an earlier one would show here too.
        EXPECT_EQ(clock_.Elapsed().count(), 0) << "answered at the first attempt";
    }
}

TEST_F(HttpTest, SendsAPostWithTheProgramsHeaders) {
    // Multiplying by 7 runs through all 256 byte values before repeating (index 37 gives 259,
    // stored as 3), so zero bytes and line ends are in the body, and a transfer that treated it as
    // text would show.
    Bytes record(17589);
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<std::uint8_t>(i * 7);
    }
    CHttp http(Options());
    EXPECT_EQ(Send(http, kHttpMethodRead, "read", Bytes(10)).result, kHttpSuccess);
    EXPECT_EQ(Send(http, kHttpMethodWrite, "setting", record).result, kHttpSuccess);
    EXPECT_EQ(Send(http, kHttpMethodWrite, "release_rf", {4, 5}).result, kHttpSuccess);

    const auto seen = Seen();
    ASSERT_EQ(seen.size(), 3u);
    // The read passes a 10-byte buffer, but that is only room for the answer: its body must be
    // empty and its Content-Length "0".
    const std::string bodies[] = {"", std::string(record.begin(), record.end()), "\x04\x05"};
    const char* paths[] = {"/read", "/setting", "/release_rf"};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(seen[i].method, "POST");
        EXPECT_EQ(seen[i].path, paths[i]);
        EXPECT_EQ(seen[i].contentType, "application/octet-stream");
        EXPECT_EQ(seen[i].userAgent, "N640Config");
        EXPECT_EQ(seen[i].contentLength, std::to_string(bodies[i].size()));
        EXPECT_EQ(seen[i].body, bodies[i]);
    }
}

TEST_F(HttpTest, LongAnswerIsCutToTheCapacity) {
    answer_.resize(200000);
    // The pattern repeats every 251 bytes, which does not line up with block sizes that are powers
    // of two, so a block lost or stored twice on the way would show in the comparison.
    for (std::size_t i = 0; i < answer_.size(); ++i) {
        answer_[i] = static_cast<char>(i % 251);
    }
    CHttp http(Options());
    const Outcome outcome = Send(http, kHttpMethodRead, "read", Bytes(17589));
    EXPECT_EQ(outcome.result, kHttpSuccess);
    ASSERT_EQ(outcome.length, 17589);
    // Values above 127 may be negative as char; the conversion to unsigned bytes gives the
    // original value back, so 200 is compared as 200.
    EXPECT_EQ(outcome.data, Bytes(answer_.begin(), answer_.begin() + 17589));
}

TEST_F(HttpTest, ServerAnsweringAfterThreeSecondsGivesNoAnswerAfterFourAttempts) {
    // Four attempts of 150 ms take about 600 ms, well under the 3 seconds the server waits, so
    // none of them can see an answer.
    CHttp http(Options(std::chrono::milliseconds(150)));
    const Outcome outcome = Send(http, kHttpMethodRead, "slow", Bytes(200, 0));
    EXPECT_EQ(outcome.result, kHttpNoAnswer);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(outcome.reached) << "no answer";
    EXPECT_EQ(outcome.length, 200) << "no partial answer";
    EXPECT_EQ(outcome.data, Bytes(200, 0));
    // Pauses lie only between attempts: four attempts have three pauses of 500 ms, 1500 ms on the
    // manual clock, with none after the last.
    EXPECT_EQ(clock_.Elapsed(), std::chrono::milliseconds(3 * 500)) << "four attempts";
    // An upper bound only, as an attempt may run out before the server has recorded its request.
    EXPECT_LE(Seen().size(), 4u);
}

// The connection was made and the answer began, then stalled: a broken answer (result 5, so
// text 173), not a home server that cannot be reached (3, text 172); the attempt's limit
// still holds, no partial answer is handed out and no second attempt is made.
TEST_F(HttpTest, AnswerStallingAfterItsHeadersFailsWithinTheAttemptLimit) {
    // Long enough for the headers to arrive even on a slow (sanitized, loaded) machine.
    CHttp http(Options(std::chrono::milliseconds(1000)));
    // Measured in real time, because the manual clock does not show how long an attempt takes. The
    // bound of 2900 ms lies below the server's 3-second stall, so passing it means the attempt
    // limit of 1000 ms ended the request and not the late second half.
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = Send(http, kHttpMethodRead, "stall", Bytes(200, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
    EXPECT_EQ(outcome.result, kHttpFailed);
    // The headers had arrived, so the status is 200 although the request failed; callers have to
    // look at the result first.
    EXPECT_EQ(outcome.status, 200);
    EXPECT_TRUE(outcome.reached);
    EXPECT_EQ(outcome.length, 200) << "no partial answer";
    EXPECT_EQ(outcome.data, Bytes(200, 0));
    EXPECT_EQ(clock_.Elapsed().count(), 0) << "no second attempt";
    EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(HttpTest, SecondRequestWhileOneRunsIsBusy) {
    CHttp http(Options());
    EXPECT_EQ(http.IsBusy(), 0);
    // Written by the worker and read only after the join, so it needs no lock.
    Outcome first;
    std::thread worker([&] { first = Send(http, kHttpMethodRead, "hold", Bytes(200)); });
    // Once the server has recorded the request it is certainly under way, and "/hold" keeps it so
    // until Release(). Without this wait the second request could start first.
    ASSERT_TRUE(WaitFor([&] { return !Seen().empty(); }));
    EXPECT_EQ(http.IsBusy(), 1);
    const Outcome second = Send(http, kHttpMethodRead, "read", Bytes(200));
    EXPECT_EQ(second.result, kHttpBusy);
    EXPECT_EQ(second.status, 0);
    // The worker's answer comes only after this, so it has to stand before the join.
    Release();
    worker.join();
    EXPECT_EQ(first.result, kHttpSuccess);
    EXPECT_EQ(http.IsBusy(), 0);
    EXPECT_EQ(Seen().size(), 1u) << "the busy request sent nothing";
    // The object can be used again once the first request is over.
    EXPECT_EQ(Send(http, kHttpMethodRead, "read", Bytes(200)).result, kHttpSuccess);
}

TEST_F(HttpTest, EnvironmentProxyIsNotUsed) {
    // Nothing listens on this port, so a request sent through the proxy would be refused and the
    // result would not be success.
    const std::string deadProxy =
        "http://127.0.0.1:" + std::to_string(n640::testing::FreeTcpPort());
    ::setenv("http_proxy", deadProxy.c_str(), 1);
    // Created while the variable is set, so it would be noticed whether it is read at construction
    // or at the request. It is removed before the check so that later tests do not see it.
    CHttp http(Options());
    const Outcome outcome = Send(http, kHttpMethodRead, "read", Bytes(200));
    ::unsetenv("http_proxy");
    EXPECT_EQ(outcome.result, kHttpSuccess);
}

// Accepts connections on a free loopback port and closes each one without an answer.
class DroppingPeer {
public:
    DroppingPeer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port is left at 0, which lets the system choose a free one; getsockname then reads
        // the chosen port back. If any of the calls fails port_ stays 0, and the test checks for
        // that before using it.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
            port_ = ntohs(local.sin_port);
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~DroppingPeer() {
        // The thread is stopped and joined before the socket is closed, so Serve() never polls a
        // closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::uint16_t Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd entry{fd_, POLLIN, 0};
            // The wait ends after 10 ms without a connection, so the loop comes back to check
            // stop_ and the destructor is not held up by a blocking accept.
            if (::poll(&entry, 1, 10) > 0) {
                const int connection = ::accept(fd_, nullptr, nullptr);
                if (connection >= 0) {
                    // Counted before the close, so a client that has seen its connection dropped
                    // is already in the count.
                    ++connections_;
                    ::close(connection);
                }
            }
        }
    }
    int fd_ = -1;
    std::uint16_t port_ = 0;
    // The flag and the counter are shared between the test's thread and the serving thread, hence
    // atomic.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// Refused: nothing is at the address. Dropped (closed at once) or reset: something is there
// and gave no answer; Reached() tells the two apart.
TEST(HttpFailureTest, RefusedOrDroppedConnectionFailsAtOnce) {
    DroppingPeer dropping;
    ASSERT_NE(dropping.Port(), 0);
    n640::testing::TcpTestPeer resetting(
        [](const std::string&, const std::string&) {
            return n640::testing::TcpPeerAnswer::ResetConnection();
        });
    struct Case {
        const char* name;
        std::uint16_t port;
        int method;
        bool reached;
    };
    const Case cases[] = {
        {"refused read", n640::testing::FreeTcpPort(), kHttpMethodRead, false},
        {"refused write", n640::testing::FreeTcpPort(), kHttpMethodWrite, false},
        {"dropped read", dropping.Port(), kHttpMethodRead, true},
        {"dropped write", dropping.Port(), kHttpMethodWrite, true},
        {"reset read", resetting.Port(), kHttpMethodRead, true},
        {"reset write", resetting.Port(), kHttpMethodWrite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        HttpOptions options;
        options.port = c.port;
        // The attempt limit keeps its default here, since these failures are expected at once and
        // do not wait for it.
        options.clock = &clock;
        CHttp http(options);
        const Outcome outcome = Send(http, c.method, "read", Bytes(16, 1));
        EXPECT_EQ(outcome.result, kHttpFailed);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.reached, c.reached);
        EXPECT_EQ(clock.Elapsed().count(), 0) << "no second attempt";
    }
    // Each peer serves two cases, a read and a write, with one connection each. A repeated attempt
    // would raise the count even if it made no pause on the clock.
    EXPECT_EQ(dropping.Connections(), 2);
    EXPECT_EQ(resetting.Requests().size(), 2u);
}

}  // namespace
