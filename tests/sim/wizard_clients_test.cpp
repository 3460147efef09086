// The wizard's own discovery worker and HTTP client against the emulator, on loopback: the
// emulator answers what the program actually sends.

#include <gtest/gtest.h>

#include "discovery/reply.h"
#include "net/http.h"
#include "platform/ipv4_address.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/wait_for.h"

namespace n640 {
namespace {

using testing::Bytes;

// Runs the emulator for one test. A test changes options_ first, then calls Start, which builds
// the server from them and fills ports_; Request depends on that port, so it comes last.
class WizardClientsTest : public ::testing::Test {
protected:
    void Start() {
        server_ = std::make_unique<HomeServerEmulator>(options_);
        ports_ = server_->Start();
    }
    struct Answer {
        // The value -1 marks what the client did not fill in, since 0 is its result for success.
        int result = -1;
        int status = -1;
        Bytes body;
    };
    // For a read, `data` is replaced by a zeroed buffer of `capacity` bytes; for a write it is the
    // body and `capacity` is ignored. It is taken by value because the client needs a buffer it
    // can write to.
    Answer Request(int method, const std::string& operation, Bytes data, int capacity = 0,
                   HttpOptions http = {}) {
        http.port = ports_.http;
        CHttp client(http);
        Answer answer;
        if (method == kHttpMethodRead) {
            data.assign(static_cast<std::size_t>(capacity), 0);
        }
        // Goes in as the buffer size and comes back as the length used: uri_read offers 41 bytes
        // and its body ends up with 15.
        int length = static_cast<int>(data.size());
        client.Request(method, kLoopbackAddress, operation, data.data(), length, answer.status,
                       answer.result);
        answer.body.assign(data.begin(), data.begin() + length);
        return answer;
    }

    HomeServerOptions options_ = testing::LoopbackOptions();
    std::unique_ptr<HomeServerEmulator> server_;
    HomeServerPorts ports_;
};

TEST_F(WizardClientsTest, TheDiscoveryWorkerFindsTheEmulator) {
    Start();
    ReplyOptions reply;
    reply.localPort = 0;
    reply.remotePort = ports_.udp;
    reply.noInterfaceDestination = kLoopbackAddress;
    CReply search(reply);
    search.StartSearch(kReplyAcceptKind80, 0, 0, nullptr);
    // The search runs beside the test, so its result is polled; address 0 means that nothing has
    // been found yet.
    EXPECT_TRUE(testing::WaitFor([&] { return search.GetResult().address != 0; }));
    search.StopSearch();
    EXPECT_EQ(search.GetResult().address, kLoopbackAddress);
    EXPECT_EQ(search.GetResult().kind, 0x80u);
}

TEST_F(WizardClientsTest, TheHttpClientRunsEveryOperation) {
    options_.initialRecord = BuildDemoRecord();
    Start();
    // The last argument is only room for the answer. The comparison below uses the length actually
    // received.
    Answer read = Request(kHttpMethodRead, "read", {}, 17589);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, BuildDemoRecord());

    Answer uri = Request(kHttpMethodRead, "uri_read", {}, 41);
    EXPECT_EQ(uri.result, 0);
    EXPECT_EQ(testing::AsString(uri.body), "203.0.113.10:80");

    // Runs before krmnet_read, whose first byte is then checked. The size is asserted, not just
    // expected, because indexing a shorter body would be invalid.
    EXPECT_EQ(Request(kHttpMethodWrite, "krmnet_update", {}).result, 0);
    Answer terminal = Request(kHttpMethodRead, "krmnet_read", {}, 133);
    EXPECT_EQ(terminal.result, 0);
    ASSERT_EQ(terminal.body.size(), 133u);
    EXPECT_EQ(terminal.body[0], 4);

    Answer release = Request(kHttpMethodWrite, "release_rf", {1, 2});
    EXPECT_EQ(release.result, 0);
    EXPECT_EQ(release.status, 200);
    // Looks into the server's own state, since a status of 200 alone would not show that the entry
    // is gone.
    EXPECT_FALSE(server_->Units()[0].entryPresent[1]);

    const Bytes record = testing::OtherValidRecord();
    Answer setting = Request(kHttpMethodWrite, "setting", record);
    EXPECT_EQ(setting.result, 0);
    EXPECT_EQ(setting.status, 200);
    EXPECT_EQ(Request(kHttpMethodRead, "read", {}, 17589).body, record);

    // Without its last byte the record is shorter than its stated length, so the server answers
    // 400 and keeps the record stored just before.
    Answer refused = Request(kHttpMethodWrite, "setting", Bytes(record.begin(), record.end() - 1));
    EXPECT_EQ(refused.result, 0) << "a write completes whatever the status";
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(server_->Record(), record);
}

TEST_F(WizardClientsTest, StatusesAndDelaysGiveTheClientsResultCodes) {
    // The two statuses take different paths in the client: 401 has a result code of its own, while
    // 404 gives the general failure and can be told only by the status.
    options_.statuses[HomeServerOperation::kRead] = 401;
    options_.statuses[HomeServerOperation::kKrmnetRead] = 404;
    options_.delays[HomeServerOperation::kUriRead] = std::chrono::minutes(1);
    Start();
    EXPECT_EQ(Request(kHttpMethodRead, "read", {}, 17589).result, kHttpUnauthorized);
    const Answer notFound = Request(kHttpMethodRead, "krmnet_read", {}, 133);
    EXPECT_EQ(notFound.result, kHttpFailed);
    EXPECT_EQ(notFound.status, 404);

    HttpOptions quick;
    // Two attempts of 200 ms with a pause of 10 ms take about 0.4 s, far less than the minute for
    // which the server holds its answer, so the client must give up.
    quick.attemptLimit = std::chrono::milliseconds(200);
    quick.retryPause = std::chrono::milliseconds(10);
    quick.attempts = 2;
    EXPECT_EQ(Request(kHttpMethodRead, "uri_read", {}, 41, quick).result, kHttpNoAnswer);
    server_->Stop();  // ends the held answers at once
}

}  // namespace
}  // namespace n640
