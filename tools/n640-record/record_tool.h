#pragma once
// n640-record: checks, shows and builds KRM-N640 settings record files, with the same mapping
// between record and settings as the wizard (app/settings_mapping.h); reads and writes the
// record of a home server as the wizard does; compares records and lists the wizard's backups.
// `show` and then `build` give back a record the wizard wrote byte for byte, but its PC clock.
//
//   n640-record check FILE                  "valid", or the reason it is not (exit 0 / 1)
//   n640-record show [--show-secrets] FILE  the settings as JSON (tools/n640-record/record_json.h)
//   n640-record build [--clock T] JSON FILE a version 2.7 record from such JSON; the PC clock
//                                           section from T (YYYY-MM-DDTHH:MM:SS) or now
//   n640-record pull [--port N] ADDRESS FILE          the home server's record into FILE
//   n640-record push [--port N] ADDRESS FILE          FILE written to the home server, verified
//   n640-record diff [--port N] [--show-secrets] A B  the settings that differ (files or
//                                                     addresses; tools/n640-record/record_diff.h)
//   n640-record backups [--folder DIR] [--show-secrets] [--newest ADDRESS]
//                                           the wizard's backups (app/settings_backup.h)
//   n640-record --help
//
// check, show and build: exit status 0 on success, 1 for a bad file, bad JSON, bad arguments or
// output that could not be written. pull, push, diff and backups: the statuses of
// tools/n640-record/tool_failure.h. Every failure is one line on the error stream saying what
// and where. Only regular files are read (a FIFO or device is refused), up to a bound (records
// 17589 bytes, JSON 1 MiB); `build` writes its output only after the record is complete,
// replacing FILE atomically with mode 0600 (or the stricter mode FILE had), never through a
// planted link (platform/private_file.h); `pull` writes FILE only with a valid record,
// privately (0600). The output stream is flushed and checked before the status is returned.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "net/http.h"
#include "platform/clock.h"

namespace n640 {

// What the tool reaches outside the process, injectable for tests.
struct RecordToolEnvironment {
    // The local time for `build` without --clock. Not owned.
    const Clock* clock = &SystemClock();
    // Requests to a home server (pull, push, diff ADDRESS): the wizard's port, time limits and
    // attempts; --port replaces the port.
    HttpOptions http;
    // Where pull, push and backups report their steps (the terminal); none when null.
    std::ostream* progress = nullptr;
    // The backups' folder; empty: DefaultBackupFolder() (app/settings_backup.h).
    std::filesystem::path backupFolder;
};

// Runs the tool with `arguments` (without the program name) and returns the exit status.
int RunRecordTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const RecordToolEnvironment& environment);

// Runs the tool with `arguments` (without the program name). `clock` gives the local time for
// `build` without --clock.
int RunRecordTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const Clock& clock);

}  // namespace n640
