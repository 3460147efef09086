#pragma once
// The commands of n640-record that meet a home server or the wizard's backups: pull, push,
// diff and backups (usage in tools/n640-record/record_tool.h, exit statuses in
// tools/n640-record/tool_failure.h).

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
