/*
 * Makes one HTTP request per call for a home server's record and turns its outcome into a value or
 * a ToolFailure. RequestRecord and SendRecord both go through Exchange, which builds a new CHttp
 * for the request, so no state passes from one call to the next. ReadValidRecord chains the steps
 * of a read: request, FailRequest if it did not succeed, RecordOfAnswer to cut the bytes to the
 * record, and a failure if the check finds a problem.
 */
#include "tools/n640-record/record_exchange.h"

#include "platform/ipv4_address.h"
#include "record/record_codec.h"
#include "tools/n640-record/record_check.h"
#include "tools/n640-record/tool_failure.h"

namespace n640 {
namespace {

// `body` is both buffers. For a read it is replaced by kRecordBufferSize zero bytes, `length` goes
// in as the room available and comes back as the bytes received; for a write it is the record to
// send. Only a successful read hands bytes on, so after a failure `bytes` is empty.
HomeServerAnswer Exchange(int method, std::uint32_t address, const HttpOptions& http,
                          const char* operation, RecordBytes body) {
    HomeServerAnswer answer;
    if (method == kHttpMethodRead) {
        body.assign(kRecordBufferSize, 0);
    }
    int length = static_cast<int>(body.size());
    CHttp client(http);
    client.Request(method, address, operation, body.data(), length, answer.status, answer.result);
    answer.reached = client.Reached();
    if (method == kHttpMethodRead && answer.result == kHttpSuccess) {
        body.resize(static_cast<std::size_t>(length));
        answer.bytes = std::move(body);
    }
    return answer;
}

// Rounds to the nearest tenth and drops a zero tenth: 2500 ms gives 25 tenths, "2.5 s"; 1960 ms
// gives 20 tenths, "2 s".
std::string Seconds(std::chrono::milliseconds time) {
    const long long tenths = (time.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10)
                                                           : std::string()) +
           " s";
}

}  // namespace

bool HomeServerAnswer::Succeeded() const {
    return result == kHttpSuccess && (status == 0 || (status >= 200 && status <= 299));
}

std::string HomeServerName(std::uint32_t address, const HttpOptions& http) {
    return FormatIpv4(address) + (http.port != 80 ? ":" + std::to_string(http.port) : "");
}

HomeServerAnswer RequestRecord(std::uint32_t address, const HttpOptions& http) {
    return Exchange(kHttpMethodRead, address, http, "read", {});
}

HomeServerAnswer SendRecord(std::uint32_t address, const HttpOptions& http,
                            const RecordBytes& record) {
    HomeServerAnswer answer = Exchange(kHttpMethodWrite, address, http, "setting", record);
    if (answer.result == kHttpSuccess && answer.status == 0) {
        answer.result = kHttpFailed;  // a write is complete only with the answer's status
    }
    return answer;
}

void FailRequest(const std::string& step, const HomeServerAnswer& answer,
                 const HttpOptions& http) {
    // The order matters: these results are settled before the status is looked at, then a status
    // of 0 means a failed connection, then a failure with status 200 means a broken answer. Only
    // what remains, such as 404, is reported as refused.
    switch (answer.result) {
    case kHttpNoAnswer:
        throw ToolFailure(kToolExitNoAnswer,
                          step + ": no answer (" + std::to_string(http.attempts) +
                              " attempts of " + Seconds(http.attemptLimit) + ")");
    case kHttpBusy:
    case kHttpBadUrl:
        throw ToolFailure(kToolExitOther, step + ": the request could not be made");
    default:
        break;
    }
    if (!answer.Answered()) {
        throw ToolFailure(kToolExitNoAnswer,
                          step + ": the connection failed (refused, broken or unreachable)");
    }
    if (answer.result == kHttpFailed && answer.status == 200) {
        throw ToolFailure(kToolExitNoAnswer, step + ": the answer broke off before its end");
    }
    throw ToolFailure(kToolExitRefused, step + ": refused by the home server with HTTP status " +
                                            std::to_string(answer.status));
}

AnsweredRecord RecordOfAnswer(const RecordBytes& answer) {
    AnsweredRecord answered{answer, {}};
    // The header must be complete before its length field is read. A stated length below the
    // header size or beyond the bytes received cuts nothing; RecordProblem then judges all the
    // bytes.
    if (answer.size() >= kRecordHeaderSize) {
        const std::size_t stated = RecordLength(answer.data(), answer.size());
        if (stated >= kRecordHeaderSize && stated < answer.size()) {
            answered.record.resize(stated);
        }
    }
    answered.problem = RecordProblem(answered.record.data(), answered.record.size());
    return answered;
}

RecordBytes ReadValidRecord(std::uint32_t address, const HttpOptions& http) {
    const std::string step = "reading the record from " + HomeServerName(address, http);
    const HomeServerAnswer answer = RequestRecord(address, http);
    if (!answer.Succeeded()) {
        FailRequest(step, answer, http);
    }
    AnsweredRecord answered = RecordOfAnswer(answer.bytes);
    if (!answered.problem.empty()) {
        throw ToolFailure(kToolExitInvalidRecord,
                          step + ": the home server's record is not valid: " + answered.problem);
    }
    // A member is not moved implicitly on return; without std::move the bytes would be copied.
    return std::move(answered.record);
}

}  // namespace n640
