#pragma once
// n640-record: checks, shows and builds KRM-N640 settings record files, with the same mapping
// between record and settings as the wizard (app/settings_mapping.h).
//
//   n640-record check FILE                  "valid", or the reason it is not (exit 0 / 1)
//   n640-record show [--show-secrets] FILE  the settings as JSON (tools/n640-record/record_json.h)
//   n640-record build [--clock T] JSON FILE a version 2.7 record from such JSON; the PC clock
//                                           section from T (YYYY-MM-DDTHH:MM:SS) or now
//   n640-record --help
//
// Exit status 0 on success, 1 for a bad file, bad JSON or bad arguments (one line on the error
// stream saying what and where). Files are read up to a bound (records 17589 bytes, JSON 1 MiB);
// `build` writes its output only after the record is complete, replacing FILE.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace n640 {

// Runs the tool with `arguments` (without the program name). `clock` gives the local time for
// `build` without --clock.
int RunRecordTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const Clock& clock);

}  // namespace n640
