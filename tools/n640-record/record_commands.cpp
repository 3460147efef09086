/*
 * Carries out the four commands that work on settings records: saving one from a home server to a
 * file, sending one and verifying it, comparing two, and listing saved backups with what changed
 * between them. RunRecordCommand parses the arguments into a CommandLine and hands it to one
 * function per command, whose return value is the exit code. Failures travel as ToolFailure
 * exceptions that carry their own exit code. Results go to `out`, progress only to the
 * environment's stream. Records are checked before they are decoded, because Decoded does not
 * report failure.
 */
#include "tools/n640-record/record_commands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

#include "app/settings_backup.h"
#include "app/settings_mapping.h"
#include "platform/ipv4_address.h"
#include "platform/private_file.h"
#include "record/record_codec.h"
#include "tools/n640-record/record_check.h"
#include "tools/n640-record/record_diff.h"
#include "tools/n640-record/record_exchange.h"
#include "tools/n640-record/record_tool.h"
#include "tools/n640-record/tool_failure.h"

namespace n640 {
namespace {

namespace fs = std::filesystem;

// The options and operands of one command.
struct CommandLine {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::uint16_t> port;
    bool showSecrets = false;
    std::optional<fs::path> folder;
    // The address whose newest backup is wanted, not a number of backups.
    std::optional<std::uint32_t> newest;
};

// Never returns, which is what lets callers such as AddressOperand use a value right after their
// check.
[[noreturn]] void Usage(const std::string& problem) {
    throw ToolFailure(kToolExitUsage, problem + "; see --help");
}

// Gives an empty result instead of failing, so that RecordOf can go on to treat the text as a file
// name.
std::optional<std::uint32_t> HostAddress(const std::string& text) {
    const std::optional<std::uint32_t> address = ParseIpv4(text);
    if (!address || !IsUnicastHostAddress(*address)) {
        return std::nullopt;
    }
    return address;
}

std::uint32_t AddressOperand(const std::string& command, const std::string& text) {
    const std::optional<std::uint32_t> address = HostAddress(text);
    if (!address) {
        Usage(command + ": '" + text + "' is not the IPv4 address of a host");
    }
    return *address;
}

std::uint16_t ParsePort(const std::string& text) {
    // At most five characters, all digits, keep std::stol from overflowing or seeing a sign or
    // blank. Other text becomes 0 and fails the range test: "70000" passes here and is refused
    // below, "-80" is refused as 0.
    const bool digits = !text.empty() && text.size() <= 5 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const long value = digits ? std::stol(text) : 0;
    if (value < 1 || value > 65535) {
        Usage("--port: not a port number 1..65535: " + text);
    }
    return static_cast<std::uint16_t>(value);
}

// Which options each command takes.
bool Takes(const std::string& command, const std::string& option) {
    static const std::map<std::string, std::vector<std::string>> kOptions = {
        {"pull", {"--port"}},
        {"push", {"--port"}},
        {"diff", {"--port", "--show-secrets"}},
        {"backups", {"--show-secrets", "--folder", "--newest"}},
    };
    // `at` throws for a command without an entry, so a new command needs one here before it can be
    // given an option, even one it does not take.
    const std::vector<std::string>& options = kOptions.at(command);
    return std::ranges::find(options, option) != options.end();
}

// Options and operands may come in any order after the command, and a repeated option keeps its
// last value. `arguments` must hold at least the command itself. There is no end-of-options mark:
// a file whose name begins with '-' has to be given as ./-name, while a lone "-" counts as an
// operand.
CommandLine Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    line.command = arguments.at(0);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool option = argument.size() > 1 && argument[0] == '-';
        if (!option) {
            line.operands.push_back(argument);
            continue;
        }
        if (!Takes(line.command, argument)) {
            Usage(line.command + ": unknown option " + argument);
        }
        if (argument == "--show-secrets") {
            line.showSecrets = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            Usage(argument + " needs a value");
        }
        // Takes the next argument whatever it looks like and steps over it, so "--port --folder"
        // fails as a bad port number.
        const std::string& value = arguments[++i];
        if (argument == "--port") {
            line.port = ParsePort(value);
        } else if (argument == "--folder") {
            line.folder = fs::path(value);
        } else {
            line.newest = AddressOperand("--newest", value);
        }
    }
    return line;
}

void ExpectOperands(const CommandLine& line, std::size_t count, const char* names) {
    if (line.operands.size() != count) {
        Usage(line.command + ": expects " + names);
    }
}

HttpOptions HttpFor(const CommandLine& line, const RecordToolEnvironment& environment) {
    HttpOptions http = environment.http;
    if (line.port) {
        http.port = *line.port;
    }
    return http;
}

void Progress(const RecordToolEnvironment& environment, const std::string& text) {
    if (environment.progress != nullptr) {
        *environment.progress << text << "\n" << std::flush;
    }
}

RecordBytes ReadFileOrFail(const std::string& path) {
    FileReadResult file = ReadRegularFile(path, kRecordBufferSize);
    if (file.status == FileReadStatus::TooLarge) {
        throw ToolFailure(kToolExitInvalidRecord,
                          path + ": larger than " + std::to_string(kRecordBufferSize) +
                              " bytes, too large for a settings record");
    }
    if (!file.Ok()) {
        throw ToolFailure(kToolExitFile, file.error);
    }
    return std::move(file.bytes);
}

// A record file that the wizard would read completely.
RecordBytes ReadValidRecordFile(const std::string& path) {
    RecordBytes record = ReadFileOrFail(path);
    const std::string problem = RecordProblem(record.data(), record.size());
    if (!problem.empty()) {
        throw ToolFailure(kToolExitInvalidRecord, path + ": not valid: " + problem);
    }
    return record;
}

// Expects a record that has already passed a validity check, because the decoder's result is
// dropped here.
SettingsModelGroups Decoded(const RecordBytes& record) {
    SettingsModelGroups model;
    DecodeSettings(record.data(), record.size(), model);
    return model;
}

// ---- pull

int Pull(const CommandLine& line, const RecordToolEnvironment& environment) {
    ExpectOperands(line, 2, "ADDRESS and FILE");
    const std::uint32_t address = AddressOperand(line.command, line.operands[0]);
    const std::string& path = line.operands[1];
    const HttpOptions http = HttpFor(line, environment);
    Progress(environment, "Reading the settings record from " + HomeServerName(address, http) +
                              " ...");
    // The file is written only after this has delivered a record, so a failed read leaves an
    // existing FILE alone.
    const RecordBytes record = ReadValidRecord(address, http);
    std::string error;
    if (!WritePrivateFile(path, record, error)) {
        throw ToolFailure(kToolExitFile, error);
    }
    Progress(environment, "Saved the record (" + std::to_string(record.size()) + " bytes) in " +
                              path + ".");
    return 0;
}

// ---- push

// Where the record read back first differs from the one sent, in words.
std::string Difference(const RecordBytes& sent, const RecordBytes& back) {
    // Called only once the two are known to differ. Validity and size come first, so by the
    // comparison below both have the same length and the mismatch is found before either end: 10
    // 20 30 against 10 21 30 gives offset 1.
    const std::string problem = RecordOfAnswer(back).problem;
    if (!problem.empty()) {
        return "the record read back is not valid: " + problem;
    }
    if (back.size() != sent.size()) {
        return "the record read back has " + std::to_string(back.size()) + " bytes, not " +
               std::to_string(sent.size());
    }
    const auto [at, unused] = std::ranges::mismatch(sent, back);
    const auto offset = static_cast<std::size_t>(at - sent.begin());
    return "the record read back differs from the one sent at byte offset " +
           std::to_string(offset);
}

// Reads the current settings, sends the record and reads it back. A return of 0 means verified, or
// that a change of network settings explains why it cannot be verified; in that case a note goes
// to `err`. Other outcomes are failures.
int Push(const CommandLine& line, std::ostream& err, const RecordToolEnvironment& environment) {
    ExpectOperands(line, 2, "ADDRESS and FILE");
    const std::uint32_t address = AddressOperand(line.command, line.operands[0]);
    const std::string& path = line.operands[1];
    // The file is checked in full before the home server is contacted, so a bad file causes no
    // traffic.
    const RecordBytes record = ReadValidRecordFile(path);
    const SettingsModelGroups settings = Decoded(record);
    const HttpOptions http = HttpFor(line, environment);
    const std::string server = HomeServerName(address, http);

    // The settings the home server holds now tell whether its addressing changes, as the
    // wizard knows from its read. A record it cannot decode changes nothing here: the write
    // is then verified in every case.
    Progress(environment, "Reading the current settings from " + server + " ...");
    const HomeServerAnswer current = RequestRecord(address, http);
    if (!current.Succeeded()) {
        FailRequest("reading the current record from " + server, current, http);
    }
    const AnsweredRecord now = RecordOfAnswer(current.bytes);
    // Both stay false when the current record is unusable, and the read back must then succeed for
    // the command to return 0.
    bool classChanged = false;
    bool networkChanged = false;
    if (now.problem.empty()) {
        const NetworkSettings before = Decoded(now.record).network;
        const NetworkSettings& after = settings.network;
        classChanged = before.internalClassB != after.internalClassB;
        networkChanged = before.dhcp != after.dhcp || before.ipAddress != after.ipAddress ||
                         before.subnetMask != after.subnetMask;
    }

    Progress(environment, "Sending " + path + " (" + std::to_string(record.size()) +
                              " bytes) to " + server + " ...");
    const HomeServerAnswer sent = SendRecord(address, http, record);
    if (!sent.Succeeded()) {
        FailRequest("sending the record to " + server, sent, http);
    }
    // Comes before the read back, and also decides when the address changes in the same record.
    if (classChanged) {
        err << "n640-record: the record changes the internal address class: the home server "
               "restarts its network, so the record is not read back (not verified)\n";
        return 0;
    }

    Progress(environment, "Reading the record back from " + server + " ...");
    const HomeServerAnswer back = RequestRecord(address, http);
    const std::string step = "the record was sent, but reading it back from " + server;
    if (!back.Succeeded()) {
        // Only a home server that no longer answers at all has moved: an HTTP answer at the
        // old address, or a connection that broke there, shows that it is still there.
        if (networkChanged && !back.reached && back.result != kHttpBusy &&
            back.result != kHttpBadUrl) {
            err << "n640-record: the record changes the home server's address, and it no "
                   "longer answers at " +
                       server + ": the record is not verified\n";
            return 0;
        }
        // An HTTP status shows that a home server is still there, so this is a failed verification
        // even if the record changes the address.
        if (back.Answered()) {
            throw ToolFailure(kToolExitNotVerified, step + " was answered with HTTP status " +
                                                        std::to_string(back.status) +
                                                        ": not verified");
        }
        FailRequest(step + " failed; not verified", back, http);
    }
    if (back.bytes != record) {
        throw ToolFailure(kToolExitNotVerified,
                          "verification failed: " + Difference(record, back.bytes));
    }
    Progress(environment, "Verified: " + server + " holds the record of " + path + ".");
    return 0;
}

// ---- diff

// A record file, or the record of the home server at an address.
RecordBytes RecordOf(const std::string& operand, const HttpOptions& http) {
    // Text that is a host address is never looked up as a file; a file of that name has to be
    // given with ./ in front. Addresses that HostAddress refuses are tried as file names.
    if (const std::optional<std::uint32_t> address = HostAddress(operand)) {
        return ReadValidRecord(*address, http);
    }
    return ReadValidRecordFile(operand);
}

int Diff(const CommandLine& line, std::ostream& out, const RecordToolEnvironment& environment) {
    ExpectOperands(line, 2, "A and B (record files or home server addresses)");
    const HttpOptions http = HttpFor(line, environment);
    const RecordBytes before = RecordOf(line.operands[0], http);
    const RecordBytes after = RecordOf(line.operands[1], http);
    // The comparison runs on decoded settings, so records whose bytes differ only in what the
    // decoder leaves out count as the same.
    const std::vector<SettingChange> changes = CompareSettings(Decoded(before), Decoded(after));
    for (const SettingChange& change : changes) {
        out << FormatChange(change, ShowOptions{line.showSecrets}) << "\n";
    }
    return changes.empty() ? 0 : kToolExitDiffer;
}

// ---- backups

std::string Describe(const BackupName& name) {
    return FormatBackupTime(name.time) + "  " + FormatIpv4(name.address) +
           (name.demo ? " (demo)" : "");
}

// The demo flag counts too, so a demo backup is not compared with a real one of the same address.
bool SameHomeServer(const BackupName& a, const BackupName& b) {
    return a.address == b.address && a.demo == b.demo;
}

// The settings of a backup, or the reason it has none.
struct BackupSettings {
    std::optional<SettingsModelGroups> settings;
    std::string problem;
};

// Returns the reason instead of throwing, so one bad file does not end the listing.
BackupSettings SettingsOfBackup(const fs::path& path) {
    const FileReadResult file = ReadRegularFile(path, kRecordBufferSize, LinkPolicy::Refuse);
    if (!file.Ok()) {
        return {std::nullopt, file.error};
    }
    const std::string problem = RecordProblem(file.bytes.data(), file.bytes.size());
    if (!problem.empty()) {
        return {std::nullopt, "not valid: " + problem};
    }
    return {Decoded(file.bytes), {}};
}

int Backups(const CommandLine& line, std::ostream& out, const RecordToolEnvironment& environment) {
    ExpectOperands(line, 0, "no operands");
    // --folder wins over the environment's folder, and the default is the last resort; an empty
    // path here means that none could be found.
    const fs::path folder = line.folder.value_or(
        environment.backupFolder.empty() ? DefaultBackupFolder() : environment.backupFolder);
    if (folder.empty()) {
        throw ToolFailure(kToolExitFile,
                          "no folder for backups (neither XDG_STATE_HOME nor HOME is set); "
                          "name one with --folder");
    }
    std::vector<BackupFile> backups;
    std::string error;
    if (!ListBackups(folder, backups, error)) {
        throw ToolFailure(kToolExitFile, error);
    }
    if (line.newest) {
        // The first match is the newest because the list runs from newest to oldest. Only the path
        // is printed, and the file itself is not read or checked.
        const auto newest = std::ranges::find_if(backups, [&](const BackupFile& backup) {
            return backup.name.address == *line.newest;
        });
        if (newest == backups.end()) {
            throw ToolFailure(kToolExitFailed, "no backup of " + FormatIpv4(*line.newest) +
                                                   " in " + folder.string());
        }
        out << newest->path.string() << "\n";
        return 0;
    }
    // This goes to the progress stream, so `out` stays empty and the command still returns 0.
    if (backups.empty()) {
        Progress(environment, "No backups in " + folder.string() + ".");
    }
    // Filled completely before printing, since an entry is compared with one further down. Index i
    // here belongs to backups[i], so unreadable files must keep their place.
    std::vector<BackupSettings> settings;
    for (const BackupFile& backup : backups) {
        settings.push_back(SettingsOfBackup(backup.path));
    }
    for (std::size_t i = 0; i < backups.size(); ++i) {
        out << Describe(backups[i].name) << "  " << backups[i].path.string() << "\n";
        if (!settings[i].settings) {
            out << "  " << settings[i].problem << "\n";
            continue;
        }
        // The one before: the next older backup of the same home server.
        std::size_t before = i + 1;
        // Skips other home servers: with A, B, A in the list, entry 0 passes over 1 and stops at
        // 2, while entry 2 runs off the end and counts as the oldest.
        while (before < backups.size() && !SameHomeServer(backups[before].name, backups[i].name)) {
            ++before;
        }
        // The end has to be tested before settings[before] is touched. A predecessor that is not
        // valid is reported as such and not skipped in favour of an older one.
        if (before == backups.size()) {
            out << "  (the oldest backup of this home server)\n";
        } else if (!settings[before].settings) {
            out << "  (the backup before it is not valid)\n";
        } else {
            const std::vector<SettingChange> changes =
                CompareSettings(*settings[before].settings, *settings[i].settings);
            if (changes.empty()) {
                out << "  (the same settings as the backup before it)\n";
            }
            for (const SettingChange& change : changes) {
                out << "  " << FormatChange(change, ShowOptions{line.showSecrets}) << "\n";
            }
        }
    }
    return 0;
}

}  // namespace

// Check this before calling RunRecordCommand, which treats any name other than the first three as
// backups.
bool IsRecordCommand(const std::string& command) {
    return command == "pull" || command == "push" || command == "diff" || command == "backups";
}

int RunRecordCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err, const RecordToolEnvironment& environment) {
    const CommandLine line = Parse(arguments);
    if (line.command == "pull") {
        return Pull(line, environment);
    }
    if (line.command == "push") {
        return Push(line, err, environment);
    }
    if (line.command == "diff") {
        return Diff(line, out, environment);
    }
    return Backups(line, out, environment);
}

}  // namespace n640
