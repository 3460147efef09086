#pragma once
// The commands of n640-record that meet a home server or the wizard's backups: pull, push,
// diff and backups (usage in tools/n640-record/record_tool.h, exit statuses in
// tools/n640-record/tool_failure.h). Requests are the wizard's (record_exchange.h).
//
// - pull ADDRESS FILE: the record, only when it is valid, into FILE (WritePrivateFile).
// - push ADDRESS FILE: FILE is checked; the current record is read (its internal address class
//   and addressing decide, as the wizard's read does); `setting`; then the record read back is
//   compared byte for byte. A changed internal class skips the read-back, and after an address
//   change a read-back that reaches nothing counts as the home server having moved (both said
//   on the error stream, exit 0); any HTTP answer to the read-back that is not the record sent
//   is a failed verification.
// - diff A B (files or addresses): the settings that differ (record_diff.h); exit 1 when any do.
// - backups: ListBackups (app/settings_backup.h), newest first, each with what changed since
//   the one before of the same home server; --newest ADDRESS prints only the newest one's file
//   (for push ADDRESS "$(...)").

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "net/http.h"

namespace n640 {

struct RecordToolEnvironment;

// True for "pull", "push", "diff" and "backups".
bool IsRecordCommand(const std::string& command);

// Runs one of those commands; `arguments` starts with the command. Returns the exit status;
// throws ToolFailure for a failure.
int RunRecordCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err, const RecordToolEnvironment& environment);

}  // namespace n640
