/*
 * Runs the check, show and build commands on local files and hands the other record commands to
 * RunRecordCommand. RunRecordTool is the entry point: it calls Run, which picks the command,
 * parses its arguments and passes control to Check, Show or Build. These throw on failure instead
 * of returning a status, and RunRecordTool alone turns an exception into one line on the error
 * stream and an exit status. Input is read whole and bounded before it is examined, and Build
 * writes its file as its last step.
 */
#include "tools/n640-record/record_tool.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "app/settings_mapping.h"
#include "platform/private_file.h"
#include "preset/preset_table.h"
#include "record/record_codec.h"
#include "tools/n640-record/record_check.h"
#include "tools/n640-record/record_commands.h"
#include "tools/n640-record/record_json.h"
#include "tools/n640-record/tool_failure.h"

namespace n640 {
namespace {

// 1 << 20 is 1,048,576 bytes (1 MiB), the most that build reads of a JSON document before parsing
// it.
constexpr std::size_t kJsonLimit = 1 << 20;

// The status numbers and command names are literal text, so a change to the constants in
// tool_failure.h or to the options in ParseArguments has to be carried over here.
constexpr const char* kUsage =
    "Usage:\n"
    "  n640-record check FILE\n"
    "      Prints \"valid\" when FILE is a settings record that the wizard reads completely,\n"
    "      otherwise the reason it is not (exit status 1).\n"
    "  n640-record show [--show-secrets] FILE\n"
    "      Prints the settings of record FILE as JSON (texts in UTF-8), as the wizard reads\n"
    "      them. Passwords and the command subject are shown as null unless --show-secrets\n"
    "      is given.\n"
    "  n640-record build [--clock YYYY-MM-DDTHH:MM:SS] JSON FILE\n"
    "      Writes a version 2.7 record built from the JSON settings (as 'show' prints them;\n"
    "      missing keys keep the factory settings) into FILE, as the wizard would write it.\n"
    "      The PC clock section holds the given local time, or the current one. The record\n"
    "      holds passwords: FILE is replaced whole, readable by its owner only.\n"
    "  n640-record pull [--port N] ADDRESS FILE\n"
    "      Reads the settings record from the home server at ADDRESS (IPv4) with the\n"
    "      wizard's request and time limits, and writes it into FILE (mode 0600, replaced\n"
    "      atomically). An invalid record is refused with the reason, and FILE is not\n"
    "      written. --port: the home server's HTTP port (80).\n"
    "  n640-record push [--port N] ADDRESS FILE\n"
    "      Writes the record FILE to the home server at ADDRESS as the wizard does: checks\n"
    "      FILE, reads the current settings, sends FILE with 'setting', reads the record\n"
    "      back and compares it byte for byte. When FILE changes the internal address\n"
    "      class the home server restarts its network and nothing is read back; when FILE\n"
    "      changes the home server's address and it no longer answers at ADDRESS, the\n"
    "      record cannot be read back there. Both are said on the error stream, with exit\n"
    "      status 0, as the wizard counts them as written.\n"
    "  n640-record diff [--port N] [--show-secrets] A B\n"
    "      Lists the settings that differ from A to B, one line per field as\n"
    "      'path: old -> new' with the names and values of 'show'. A and B are record files\n"
    "      or the IPv4 address of a home server, whose record is read (a file named like\n"
    "      an address is given as ./NAME). Passwords and the command subject are shown as\n"
    "      'changed' unless --show-secrets is given. The PC clock and the record version\n"
    "      are not settings and are not compared.\n"
    "      Exit status 0 when the settings are the same, 1 when they differ.\n"
    "  n640-record backups [--folder DIR] [--show-secrets] [--newest ADDRESS]\n"
    "      Lists the backups that the wizard keeps of the record it replaces, one before\n"
    "      each write (in $XDG_STATE_HOME/n640-setup/backups, or DIR), newest first: the\n"
    "      time (UTC), the home server's address, the file, and the settings that differ\n"
    "      from the backup before it of the same home server. --newest prints only the\n"
    "      file of the newest backup of ADDRESS (exit status 1 when there is none). A\n"
    "      folder that is a symbolic link, or that another user could change, is refused\n"
    "      (exit status 7), as the wizard never uses it.\n"
    "  n640-record --help\n"
    "\n"
    "Exit status: check, show and build: 0 on success, 1 on any failure. pull, push, diff and\n"
    "backups: 0 on success, 1 as said above, 2 bad arguments, 3 no answer from the home\n"
    "server, 4 refused by the home server, 5 an invalid record, 6 verification failed, 7 a\n"
    "file could not be read or written, 8 anything else. Output that cannot be written (a\n"
    "full disk, a closed standard output) is a failure too. Every failure is one line on the\n"
    "error stream.\n"
    "pull and push show their steps when the error stream is a terminal.\n";

// A failure reported as one line and exit status 1.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

// The whole regular file, at most `limit` bytes; anything else is an error. A FIFO or device
// is refused without reading from it.
Bytes ReadFileBounded(const std::string& path, std::size_t limit, const char* what) {
    // The limit goes into the read itself, so an oversized file is turned away there and not after
    // it has filled memory.
    FileReadResult read = ReadRegularFile(path, limit);
    switch (read.status) {
        case FileReadStatus::Ok:
            // The bytes are a member of a local, which a plain return would copy; std::move hands
            // the buffer over.
            return std::move(read.bytes);
        case FileReadStatus::TooLarge:
            throw ToolError(path + ": larger than " + std::to_string(limit) +
                            " bytes, too large for " + what);
        default:
            // The reader's own text becomes the whole message; no path is put in front of it,
            // unlike in the case above.
            throw ToolError(read.error);
    }
}

// The record holds every password in the clear: FILE is replaced atomically and privately
// (platform/private_file.h), so it is either the old file or the whole record.
void WriteFileReplacing(const std::string& path, const Bytes& bytes) {
    // Filled in by WritePrivateFile when it returns false, and then used as the whole message.
    std::string error;
    if (!WritePrivateFile(path, bytes, error)) {
        throw ToolError(error);
    }
}

// Shared by Check and Show. The bound is the size of the buffer that Build encodes into, so each
// record that build writes can be read back here.
Bytes ReadRecordFile(const std::string& path) {
    return ReadFileBounded(path, kRecordBufferSize, "a settings record");
}

// An empty text from RecordProblem means a valid record. The reason for an invalid one is thrown,
// so it reaches the error stream with status 1 and nothing is printed on `out`.
int Check(const std::string& path, std::ostream& out) {
    const Bytes record = ReadRecordFile(path);
    const std::string problem = RecordProblem(record.data(), record.size());
    if (!problem.empty()) {
        throw ToolError(path + ": not valid: " + problem);
    }
    out << "valid\n";
    return 0;
}

int Show(const std::string& path, const ShowOptions& options, std::ostream& out) {
    const Bytes record = ReadRecordFile(path);
    // The check comes before decoding, so DecodeSettings is given only records in which
    // RecordProblem found nothing, and a bad record prints no partial JSON.
    const std::string problem = RecordProblem(record.data(), record.size());
    if (!problem.empty()) {
        throw ToolError(path + ": not valid: " + problem);
    }
    SettingsModelGroups model;
    DecodeSettings(record.data(), record.size(), model);
    // Version and clock are read from the raw record because the model groups don't carry them;
    // the JSON shows them for information and build ignores them. The 2 passed to dump is the
    // indentation per level.
    out << SettingsToJson(model, RecordVersion(record.data(), record.size()),
                          ReadRecordClock(record.data(), record.size()), options)
               .dump(2)
        << "\n";
    return 0;
}

// Goes from JSON text to document, model, record data and finally encoded bytes. Each stage throws
// on failure, so recordPath is touched only when a complete, validated record is in memory.
int Build(const std::string& jsonPath, const std::string& recordPath,
          const std::optional<RecordClock>& clock, const Clock& systemClock) {
    const Bytes text = ReadFileBounded(jsonPath, kJsonLimit, "a JSON settings document");
    // With exceptions off, a syntax error gives a discarded value instead of a throw, so the
    // message can name the file.
    const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr,
                                                          /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        throw ToolError(jsonPath + ": not valid JSON");
    }
    SettingsModelGroups model;
    try {
        model = SettingsFromJson(document);
    } catch (const RecordJsonError& e) {
        // Puts the file before the key path, as in "settings.json: units[2].entries[3].name: ...".
        throw ToolError(jsonPath + ": " + e.what());
    }
    // value_or evaluates its argument in either case, so the system clock is read even when
    // --clock was given; the given time still wins.
    const RecordClock time = clock.value_or(RecordClockFromLocalTime(systemClock.WallNow()));
    const SettingsRecordData data =
        BuildRecordData(model, BuildPresetRecordTable(PresetTable()), time);
    // Encoding needs the full buffer because the final length is known only afterwards; the unused
    // tail is cut off below.
    Bytes record(kRecordBufferSize);
    // Both calls return 0 for success. The order matters: validation looks at the buffer only
    // after encoding has succeeded.
    if (EncodeRecord(data, record.size(), record.data()) != 0 ||
        ValidateRecord(record.data(), record.size()) != 0) {
        throw ToolError(jsonPath + ": the settings do not fit into a record of " +
                        std::to_string(kRecordBufferSize) + " bytes");
    }
    // Takes the length from the encoded record itself, so the file holds the record without the
    // rest of the buffer. This relies on the validation above.
    record.resize(RecordLength(record.data(), record.size()));
    WriteFileReplacing(recordPath, record);
    return 0;
}

// The arguments that are not options, after taking the options this command knows.
struct Parsed {
    // Kept in the order given: build takes the first as the JSON file and the second as the record
    // file.
    std::vector<std::string> operands;
    bool showSecrets = false;
    // Empty unless --clock was given; Build then takes the current time.
    std::optional<RecordClock> clock;
};

// Options may stand before, between or after the operands, and a repeated --clock replaces the
// earlier one. For "build --clock 2024-01-02T03:04:05 a.json b.rec", i = 1 matches the option, ++i
// takes the time at index 2, and indexes 3 and 4 become the operands. The loop starts at 1 because
// index 0 is the command.
Parsed ParseArguments(const std::string& command, const std::vector<std::string>& arguments) {
    Parsed parsed;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option is matched together with its command, so "check --show-secrets" falls through
        // to the unknown option error.
        if (argument == "--show-secrets" && command == "show") {
            parsed.showSecrets = true;
        } else if (argument == "--clock" && command == "build") {
            if (i + 1 >= arguments.size()) {
                throw ToolError("--clock needs a time, YYYY-MM-DDTHH:MM:SS");
            }
            parsed.clock = ParseClock(arguments[++i]);
            if (!parsed.clock.has_value()) {
                // The index has already moved on, so arguments[i] is the rejected time and not
                // "--clock".
                throw ToolError("--clock: not a valid time of the form YYYY-MM-DDTHH:MM:SS: " +
                                arguments[i]);
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short for this test and counts as an operand. A file whose name
            // starts with a dash can be given as ./-name.
            throw ToolError(command + ": unknown option " + argument);
        } else {
            parsed.operands.push_back(argument);
        }
    }
    return parsed;
}

// Returns the status of a command that ran to its end; failures of the local commands leave as
// ToolError.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        const RecordToolEnvironment& environment) {
    if (arguments.empty()) {
        throw ToolError("a command is needed (check, show, build, pull, push, diff or backups); "
                        "see --help");
    }
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return 0;
    }
    // These commands get the whole argument list, name included, and must branch off before
    // ParseArguments, which would refuse options such as --port.
    if (IsRecordCommand(command)) {
        return RunRecordCommand(arguments, out, err, environment);
    }
    // Tested before the arguments are parsed, so a mistyped command is reported as such and not as
    // an unknown option.
    if (command != "check" && command != "show" && command != "build") {
        throw ToolError("unknown command " + command + "; see --help");
    }
    const Parsed parsed = ParseArguments(command, arguments);
    const std::size_t needed = command == "build" ? 2 : 1;
    if (parsed.operands.size() != needed) {
        throw ToolError(command + ": expects " +
                        (needed == 2 ? std::string("JSON and FILE") : std::string("FILE")) +
                        "; see --help");
    }
    if (command == "check") {
        return Check(parsed.operands[0], out);
    }
    if (command == "show") {
        return Show(parsed.operands[0], ShowOptions{parsed.showSecrets}, out);
    }
    // build needs environment.clock to point to a live clock, even when --clock is given.
    return Build(parsed.operands[0], parsed.operands[1], parsed.clock, *environment.clock);
}

}  // namespace

// Keeps the default HTTP options, progress and backup folder and replaces only the clock, which is
// borrowed for the length of the call.
int RunRecordTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const Clock& clock) {
    RecordToolEnvironment environment;
    environment.clock = &clock;
    return RunRecordTool(arguments, out, err, environment);
}

int RunRecordTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const RecordToolEnvironment& environment) {
    try {
        // Held back until the flush has succeeded. A diff that ended with 1 still returns 7 if its
        // output could not be written.
        const int status = Run(arguments, out, err, environment);
        // What was printed counts only once it has left: a full disk or a closed output
        // must not pass for success
        errno = 0;
        out.flush();
        if (!out) {
            // Saved at once, because the calls that follow may change errno.
            const int reason = errno;
            const bool recordCommand = !arguments.empty() && IsRecordCommand(arguments[0]);
            // Thrown inside the try block, so the first handler below reports it like any other
            // failure.
            throw ToolFailure(recordCommand ? kToolExitFile : kToolExitFailed,
                              std::string("cannot write the output") +
                                  (reason != 0 ? std::string(": ") + std::strerror(reason) : ""));
        }
        return status;
    } catch (const ToolFailure& e) {
        // ToolFailure and ToolError both derive from std::runtime_error, so their handlers must
        // stay ahead of the one for std::exception, or the carried status would be lost.
        err << "n640-record: " << e.what() << "\n";
        return e.Status();
    } catch (const ToolError& e) {
        err << "n640-record: " << e.what() << "\n";
    } catch (const std::exception& e) {
        // Catches what has no status of its own, such as std::bad_alloc: 8 for the record
        // commands, 1 for check, show and build.
        err << "n640-record: " << e.what() << "\n";
        // pull, push, diff and backups give 1 an answer of its own
        if (!arguments.empty() && IsRecordCommand(arguments[0])) {
            return kToolExitOther;
        }
    }
    return kToolExitFailed;
}

}  // namespace n640
