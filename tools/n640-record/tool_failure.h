#pragma once
// Exit statuses of n640-record and the failure that carries one to the tool's end.
//
// check, show and build end with 1 on every failure. pull, push, diff and backups tell their
// failures apart, so that a script can act on them:
//   0  success (diff: the settings are the same)
//   1  diff: the settings differ; backups --newest: no backup of that home server
//   2  bad arguments
//   3  no answer from the home server (nothing answered, the connection failed or broke off)
//   4  refused by the home server (it answered with an HTTP status that is a refusal)
//   5  an invalid record (a file given, or what the home server answered)
//   6  verification failed (push: the record read back is not the record sent)
//   7  a file could not be read or written
//   8  anything else went wrong (the request could not be made, the tool ran out of memory):
//      never 1, which diff and backups --newest give an answer of their own

#include <stdexcept>
#include <string>

namespace n640 {

inline constexpr int kToolExitFailed = 1;
inline constexpr int kToolExitDiffer = 1;
inline constexpr int kToolExitUsage = 2;
inline constexpr int kToolExitNoAnswer = 3;
inline constexpr int kToolExitRefused = 4;
inline constexpr int kToolExitInvalidRecord = 5;
inline constexpr int kToolExitNotVerified = 6;
inline constexpr int kToolExitFile = 7;
inline constexpr int kToolExitOther = 8;

// A failure reported as one line on the error stream ("n640-record: " + what()) and `status`.
class ToolFailure : public std::runtime_error {
public:
    ToolFailure(int status, const std::string& what) : std::runtime_error(what), status_(status) {}
    int Status() const { return status_; }

private:
    int status_;
};

}  // namespace n640
