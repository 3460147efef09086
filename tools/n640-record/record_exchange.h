#pragma once
// The settings record of a home server, read and written by n640-record with the wizard's own
// requests: `read` (an empty POST, an answer of at most kRecordBufferSize bytes) and `setting`
// (the record as the body), each one CHttp request with the given options (port, time limits,
// attempts), so that the tool meets a home server exactly as the wizard does.

#include <cstdint>
#include <string>
#include <vector>

#include "net/http.h"

namespace n640 {

using RecordBytes = std::vector<std::uint8_t>;

// How one request ended: CHttp's result, the answer's HTTP status (0: none arrived) and, for
// `read`, the bytes received.
struct HomeServerAnswer {
    int result = kHttpNoAnswer;
    int status = 0;
    RecordBytes bytes;

    // For `read`: result 0. For `setting`: result 0 and a 2xx status.
    bool Succeeded() const;
    // Some HTTP status arrived from the home server.
    bool Answered() const { return status != 0; }
    // Something is at the address: an answer, or a connection that was made and broke
    // (CHttp::Reached). False for no answer at all and a refused or unreachable connection.
    bool reached = false;
};

// "192.168.10.5", or "192.168.10.5:8080" for a port other than 80.
std::string HomeServerName(std::uint32_t address, const HttpOptions& http);

HomeServerAnswer RequestRecord(std::uint32_t address, const HttpOptions& http);
HomeServerAnswer SendRecord(std::uint32_t address, const HttpOptions& http,
                            const RecordBytes& record);

// The failure of a request that did not succeed, as a ToolFailure to throw: no answer (nothing
// answered, the connection failed, the answer broke off after its status) or refused (an HTTP
// status the request does not accept). `step` starts the message ("reading the record from
// 192.168.10.5").
[[noreturn]] void FailRequest(const std::string& step, const HomeServerAnswer& answer,
                              const HttpOptions& http);

// The record a `read` answered, as the wizard takes it: the record's stated length of bytes
// when the answer holds that many (bytes after them are not the record's), else every byte
// received; `problem` is empty when that record serves the wizard (RecordProblem).
struct AnsweredRecord {
    RecordBytes record;
    std::string problem;
};
AnsweredRecord RecordOfAnswer(const RecordBytes& answer);

// RequestRecord, and the valid record it answered. Throws ToolFailure: no answer, refused
// (FailRequest), or an invalid record (kToolExitInvalidRecord, with the reason).
RecordBytes ReadValidRecord(std::uint32_t address, const HttpOptions& http);

}  // namespace n640
