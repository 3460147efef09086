// n640-record: in-process for the details, and the real executable for exit status and output.

#include "tools/n640-record/record_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "preset/preset_table.h"
#include "record/record_codec.h"
#include "sim/demo_record.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/sjis.h"
#include "tools/n640-record/record_check.h"
#include "tools/n640-record/record_json.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Binary mode keeps line breaks as they are, so JSON taken from the tool's output reaches the file
// byte for byte.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The stream buffer iterators read raw bytes and skip no white space. A file that cannot be opened
// gives an empty vector, the same as an empty file.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record as the wizard writes it: demo settings with texts that need care in JSON, every
// further entry name and terminal flag set, and the program's preset table.
Bytes WizardRecord() {
    SettingsRecordData data = DemoSettingsData();
    data.preset = BuildPresetRecordTable(PresetTable());
    data.clock = {2023, 11, 30, 22, 45, 1};
    // Entries 0 to 4 keep their demo names. The rest get a name made from both indexes, so a
    // swapped or shifted entry shows up: unit 3, entry 14 becomes "x314".
    for (int u = 0; u < kRecordUnitCount; ++u) {
        for (int e = 5; e < kRecordEntryCount; ++e) {
            data.entryName[u][e] = "x" + std::to_string(u) + std::to_string(e);
        }
    }
    // The backslash has to be escaped in JSON, and the Japanese part has to be converted from
    // CP932 to UTF-8 and back.
    data.entryName[1][2] = Sjis("テレビ") + "\\~";
    data.mail.subject = "\x87\x90";  // a duplicate code: its UTF-8 form comes back as 0x81E0
    // The flag is a value other than 0 or 1, so a round trip that treated it as a boolean would
    // lose it. The name holds markup that must stay plain text.
    data.web.terminals[4] = {1, "id4", "name4<br>", 0xA5};
    // Each password has a text of its own, so a test that finds one in the output can tell which
    // field it came from.
    data.pop.popPassword = "pop-secret";
    data.smtp.smtpPassword = "smtp-secret";
    data.ddns.password = "ddns-secret";
    data.web.webPassword = "web-secret";
    data.mailCommand.commandSubject = Sjis("合言葉");
    // Nothing here depends on the current time, so repeated calls give equal bytes. The executable
    // test relies on this when it builds the record again to damage it.
    return EncodeSettingsRecord(data);
}

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Every test gets a new folder and a new clock, so files with the same name in different tests do
// not meet.
class RecordToolTest : public ::testing::Test {
protected:
    // Runs a command in the test process; the first argument is the command word. The manual clock
    // is the tool's source of time when build gets no --clock.
    ToolRun Tool(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunRecordTool(arguments, out, err, clock_);
        return {status, out.str(), err.str()};
    }
    std::string PathOf(const char* name) const { return (dir_.Path() / name).string(); }

    TempDir dir_;
    ManualClock clock_;
};

TEST_F(RecordToolTest, ShowThenBuildGivesTheSameRecord) {
    const Bytes record = WizardRecord();
    WriteFile(PathOf("in.rec"), record);

    // The secrets must be shown here, because hidden ones come out as null and build refuses them.
    const ToolRun show = Tool({"show", "--show-secrets", PathOf("in.rec")});
    ASSERT_EQ(show.status, 0) << show.err;
    WriteText(PathOf("settings.json"), show.out);
    const nlohmann::json document = nlohmann::json::parse(show.out);
    EXPECT_EQ(document["recordVersion"], "2.7");
    EXPECT_EQ(document["pcClock"], "2023-11-30T22:45:01");
    EXPECT_EQ(document["units"][1]["entries"][2]["name"], "テレビ\\~");
    EXPECT_EQ(document["units"][3]["entries"][14]["name"], "x314");
    // The bytes 87 90 would come back from UTF-8 as 81 E0, so show writes them in hex instead of
    // as a string. Without this the rebuilt record could not be equal to the first.
    EXPECT_EQ(document["mailSend"]["subject"], nlohmann::json({{"cp932", "8790"}}));
    EXPECT_EQ(document["web"]["terminals"][4]["flag"], 0xA5);
    EXPECT_EQ(document["pop"]["commandSubject"], "合言葉");

    // With the record's own clock the bytes are the same; with another clock only section 13
    // and the checksum differ.
    ASSERT_EQ(Tool({"build", "--clock", "2023-11-30T22:45:01", PathOf("settings.json"),
                    PathOf("out.rec")})
                  .status,
              0);
    // Equal bytes show more than equal settings: the preset table, the section layout and the
    // checksum must come out the same as well.
    EXPECT_EQ(ReadFile(PathOf("out.rec")), record);

    ASSERT_EQ(Tool({"build", "--clock", "2030-01-01T00:00:00", PathOf("settings.json"),
                    PathOf("other.rec")})
                  .status,
              0);
    // Building again with another clock shows which bytes depend on the time.
    const Bytes other = ReadFile(PathOf("other.rec"));
    ASSERT_EQ(other.size(), record.size());
    const std::uint8_t* clock = FindSection(record.data(), record.size(), 13);
    ASSERT_NE(clock, nullptr);
    // The section is found in the first record only. Its offset also holds for the second one,
    // since both have the same size and come from the same settings.
    const auto begin = static_cast<std::size_t>(clock - record.data());
    for (std::size_t i = 0; i < record.size(); ++i) {
        // The loop passes over the checksum at offset 6 and the 23 bytes of the clock section.
        // Every other byte has to match.
        if (i != 6 && (i < begin || i >= begin + 23)) {
            ASSERT_EQ(other[i], record[i]) << "offset " << i;
        }
    }
    // The year is stored six bytes into the section with its high byte first: 2030 is 0x07EE, so
    // the two bytes are 07 and EE.
    EXPECT_EQ(other[begin + 6], 0x07);  // year 2030, high byte
    EXPECT_EQ(other[begin + 7], 0xEE);
}

// The emulator's built-in records are records the wizard could have written: read into the
// wizard's model and written back unchanged they give the same bytes, and show then build
// reproduces them, with their own clock (2000-01-01T00:00:00) byte for byte.
TEST_F(RecordToolTest, BuiltInRecordsReadAndWriteBackUnchanged) {
    struct Case {
        const char* name;
        Bytes record;
    };
    const Case cases[] = {{"factory record", BuildFactoryRecord()},
                          {"demo record", BuildDemoRecord()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsModelGroups model;
        ASSERT_EQ(DecodeSettings(c.record.data(), c.record.size(), model), 0);
        // The model holds neither the preset table nor the clock, so both are supplied here. The
        // default RecordClock must equal the clock in the built-in records, or the bytes below
        // would differ.
        const SettingsRecordData data =
            BuildRecordData(model, BuildPresetRecordTable(PresetTable()), RecordClock{});
        Bytes written(kRecordBufferSize);
        ASSERT_EQ(EncodeRecord(data, written.size(), written.data()), 0);
        // EncodeRecord returns a status and not a length, so the buffer starts at the largest size
        // and is cut to the length found in the record itself before the comparison.
        written.resize(RecordLength(written.data(), written.size()));
        EXPECT_EQ(written, c.record);

        // The second half takes the longer way through JSON text, which can lose things that the
        // model alone keeps.
        WriteFile(PathOf("builtin.rec"), c.record);
        const ToolRun show = Tool({"show", "--show-secrets", PathOf("builtin.rec")});
        ASSERT_EQ(show.status, 0) << show.err;
        WriteText(PathOf("builtin.json"), show.out);
        ASSERT_EQ(Tool({"build", "--clock", "2000-01-01T00:00:00", PathOf("builtin.json"),
                        PathOf("rebuilt.rec")})
                      .status,
                  0);
        EXPECT_EQ(ReadFile(PathOf("rebuilt.rec")), c.record);
    }
}

TEST_F(RecordToolTest, SecretsAreHiddenUnlessAskedForAndHiddenOnesAreNeverBuilt) {
    WriteFile(PathOf("in.rec"), WizardRecord());
    const ToolRun show = Tool({"show", PathOf("in.rec")});
    ASSERT_EQ(show.status, 0);
    // The whole output is searched and not just the password fields, so a secret that turned up in
    // some other place would be found too.
    for (const char* secret : {"pop-secret", "smtp-secret", "ddns-secret", "web-secret"}) {
        EXPECT_EQ(show.out.find(secret), std::string::npos) << secret;
    }
    const nlohmann::json document = nlohmann::json::parse(show.out);
    // A hidden secret keeps its key with the value null. That lets build tell it from a key that
    // was left out, which would take the factory value.
    EXPECT_TRUE(document["web"]["webPassword"].is_null());
    EXPECT_TRUE(document["pop"]["commandSubject"].is_null());

    // Feeding the hidden output back must fail: accepting the nulls would give a record that has
    // quietly lost its passwords. The message names a hidden field, and no output file is left.
    WriteText(PathOf("hidden.json"), show.out);
    const ToolRun build = Tool({"build", PathOf("hidden.json"), PathOf("out.rec")});
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find("pop.commandSubject"), std::string::npos) << build.err;
    EXPECT_FALSE(fs::exists(PathOf("out.rec")));
}

TEST_F(RecordToolTest, BuildFromPartialJsonKeepsTheFactorySettings) {
    // Arrays must have their full length, so empty objects hold the places of unchanged elements.
    // The mail interval stands after fourteen other entries and so belongs to entry 14 of unit 1.
    WriteText(PathOf("partial.json"), R"({
        "network": {"dhcp": 0, "ipAddress": "192.168.10.20"},
        "units": [{}, {"registered": 1, "entries": [{"name": "エアコン"}, {}, {}, {}, {}, {},
                  {}, {}, {}, {}, {}, {}, {}, {}, {"mailInterval": -1}]}, {}, {}],
        "web": {"webPort": "8080"}})");
    ASSERT_EQ(Tool({"build", PathOf("partial.json"), PathOf("out.rec")}).status, 0);

    const Bytes record = ReadFile(PathOf("out.rec"));
    ASSERT_EQ(ValidateRecord(record.data(), record.size()), 0);
    SettingsModelGroups model;
    ASSERT_EQ(DecodeSettings(record.data(), record.size(), model), 0);
    EXPECT_EQ(model.network.dhcp, 0);
    EXPECT_EQ(model.network.ipAddress, 0xC0A80A14u);
    EXPECT_EQ(model.network.dnsAuto, 1);  // factory
    EXPECT_EQ(model.pop.popPort, 110);    // factory
    EXPECT_EQ(model.unitNames[1].registered, 1);
    // The JSON text is UTF-8, while the model holds CP932, so the expected name goes through the
    // same conversion as the other test texts.
    EXPECT_EQ(model.unitNames[1].applianceName[0], Sjis("エアコン"));
    EXPECT_EQ(model.unitState[1].mailInterval[14], -1);
    EXPECT_EQ(model.web.webPort, "8080");
    // Without --clock the PC clock section holds the clock's local time.
    const RecordClock expected = RecordClockFromLocalTime(clock_.WallNow());
    const std::uint8_t* clock = FindSection(record.data(), record.size(), 13);
    ASSERT_NE(clock, nullptr);
    // The expected time is taken from the manual clock and not from the system, so the test cannot
    // fail when the real time moves on between the build and this check.
    EXPECT_EQ(ReadU16(clock + 6), expected.year);
    EXPECT_EQ(clock[9], expected.month);
}

// Each damaged record is a copy of the good one with a single change, so the message can be tied
// to one cause. The older record shows that version 2.2 still counts as valid.
TEST_F(RecordToolTest, CheckNamesWhatIsWrong) {
    const Bytes good = WizardRecord();
    Bytes longer = good;
    longer.push_back(0);
    Bytes badSum = good;
    // The changed bit is past the header and the length stays right, which leaves the checksum as
    // the thing reported.
    badSum[100] ^= 0x10;
    Bytes badMagic = good;
    badMagic[0] = 0x12;
    Bytes version28 = good;
    version28[3] = 8;
    Bytes older;
    // The version is given as one number with the major part in the high byte, so 0x0202 means
    // 2.2.
    ASSERT_EQ(DowngradeRecord(good.data(), good.size(), 0x0202, older), 0);

    struct Case {
        const char* name;
        Bytes bytes;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"wizard record", good, 0, "valid"},
        {"version 2.2", older, 0, "valid"},
        {"empty file", {}, 1, "8-byte header"},
        {"wrong magic", badMagic, 1, "magic"},
        {"version 2.8", version28, 1, "version 2.8"},
        {"truncated", Bytes(good.begin(), good.begin() + 100), 1, "stated length"},
        {"trailing byte", longer, 1, "after the record"},
        {"wrong checksum", badSum, 1, "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(PathOf("case.rec"), c.bytes);
        const ToolRun check = Tool({"check", PathOf("case.rec")});
        EXPECT_EQ(check.status, c.status);
        // The verdict on a valid record goes to standard output and a problem goes to standard
        // error, so the text is looked for where it belongs.
        const std::string& said = c.status == 0 ? check.out : check.err;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        if (c.status != 0) {
            // show must refuse the same files that check refuses, instead of printing settings
            // from a damaged record.
            EXPECT_EQ(Tool({"show", PathOf("case.rec")}).status, 1);
        }
    }
}

TEST_F(RecordToolTest, BadArgumentsAndJsonAreRefusedClearly) {
    WriteFile(PathOf("in.rec"), WizardRecord());
    WriteText(PathOf("bad.json"), "{ not json");
    // A misspelled key is an error and is not ignored; otherwise the setting would keep its
    // factory value without notice.
    WriteText(PathOf("unknown.json"), R"({"network": {"dhcpp": 1}})");
    // The next files go just past what a field can hold: 70000 does not fit in a 16-bit port, and
    // 256 does not fit in one part of an address.
    WriteText(PathOf("range.json"), R"({"pop": {"popPort": 70000}})");
    WriteText(PathOf("address.json"), R"({"network": {"gateway": "192.168.1.256"}})");
    WriteText(PathOf("units.json"), R"({"units": [{}, {}]})");
    WriteText(PathOf("port.json"), R"({"web": {"webPort": "80a"}})");
    // This letter has no code in CP932, so it cannot be stored and must not be replaced by another
    // one.
    WriteText(PathOf("text.json"), R"({"ddns": {"hostName": "é"}})");
    // The hex form can carry any byte, so it needs a check of its own: 6100 is the letter a
    // followed by a NUL.
    WriteText(PathOf("nul.json"), R"({"ddns": {"hostName": {"cp932": "6100"}}})");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* says;
    };
    // In the two clock cases "a" and "b" do not exist, yet the message must be about --clock. The
    // options are therefore checked before any file is opened.
    const Case cases[] = {
        {"no command", {}, "command"},
        {"unknown command", {"print", PathOf("in.rec")}, "unknown command"},
        {"missing file", {"check"}, "expects FILE"},
        {"two files", {"check", PathOf("in.rec"), PathOf("in.rec")}, "expects FILE"},
        {"unknown option", {"check", "--fast", PathOf("in.rec")}, "unknown option"},
        {"no such file", {"show", PathOf("nothing.rec")}, "cannot open"},
        {"folder", {"check", dir_.Path().string()}, "folder"},
        {"bad clock", {"build", "--clock", "2023-02-29T00:00:00", "a", "b"}, "--clock"},
        {"clock without value", {"build", "a", "b", "--clock"}, "--clock"},
        {"not json", {"build", PathOf("bad.json"), PathOf("o.rec")}, "not valid JSON"},
        {"unknown key", {"build", PathOf("unknown.json"), PathOf("o.rec")}, "network.dhcpp"},
        {"out of range", {"build", PathOf("range.json"), PathOf("o.rec")}, "pop.popPort"},
        {"bad address", {"build", PathOf("address.json"), PathOf("o.rec")}, "network.gateway"},
        {"wrong unit count", {"build", PathOf("units.json"), PathOf("o.rec")}, "4 elements"},
        {"bad port", {"build", PathOf("port.json"), PathOf("o.rec")}, "web.webPort"},
        {"no CP932", {"build", PathOf("text.json"), PathOf("o.rec")}, "ddns.hostName"},
        {"NUL in text", {"build", PathOf("nul.json"), PathOf("o.rec")}, "NUL"},
        {"record as JSON", {"build", PathOf("in.rec"), PathOf("o.rec")}, "JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    // The build cases with real input share this output name, so one check after the loop shows
    // that none of them created the file.
    EXPECT_FALSE(fs::exists(PathOf("o.rec")));
}

// 2024 is a leap year and 2023 is not, so 29 February is accepted in one and refused in the other.
// The other refused texts include month 13, hour 24, year 0, a short year and a letter in the
// seconds.
TEST(RecordClockText, ParsesOnlyRealTimes) {
    EXPECT_EQ(ParseClock("2024-02-29T23:59:59"), (RecordClock{2024, 2, 29, 23, 59, 59}));
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01 00:00:00",
                            "2024-01-01T24:00:00", "24-01-01T00:00:00", "2024-01-01T00:00:0x",
                            "0000-01-01T00:00:00", ""}) {
        EXPECT_FALSE(ParseClock(bad).has_value()) << bad;
    }
    // The year is padded to four digits, the width that ParseClock asks for.
    EXPECT_EQ(FormatClock({987, 1, 2, 3, 4, 5}), "0987-01-02T03:04:05");
}

// ---- The executable.

std::string ToolPath() {
    // Without the variable the path starts at the current folder, so the test can also be run by
    // hand from the build folder.
    const char* binaries = std::getenv("N640_TEST_BINARY_DIR");
    return std::string(binaries != nullptr ? binaries : ".") + "/bin/n640-record";
}

// Runs the executable with arguments that hold no shell characters; output to files.
ToolRun RunExecutable(const std::string& arguments, const fs::path& dir) {
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    // The arguments are put into the command without quotes, so a space in a path would split it.
    // The two output files are overwritten by each run in the same folder.
    const std::string command =
        ToolPath() + " " + arguments + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    const Bytes outBytes = ReadFile(out);
    const Bytes errBytes = ReadFile(err);
    // std::system gives a wait status and not an exit code, so it has to be unpacked. A shell that
    // did not exit normally is reported as -1, which no expected status equals.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(outBytes.begin(), outBytes.end()),
            std::string(errBytes.begin(), errBytes.end())};
}

TEST(RecordToolExecutable, ExitStatusAndRoundTrip) {
    TempDir dir;
    const fs::path record = dir.Path() / "in.rec";
    WriteFile(record, WizardRecord());

    ToolRun check = RunExecutable("check " + record.string(), dir.Path());
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "valid\n");

    ToolRun show = RunExecutable("show --show-secrets " + record.string(), dir.Path());
    ASSERT_EQ(show.status, 0) << show.err;
    const fs::path json = dir.Path() / "settings.json";
    WriteText(json, show.out);
    const fs::path rebuilt = dir.Path() / "out.rec";
    ToolRun build = RunExecutable(
        "build --clock 2023-11-30T22:45:01 " + json.string() + " " + rebuilt.string(), dir.Path());
    ASSERT_EQ(build.status, 0) << build.err;
    // This comparison has to come before the damaged record is written below, because that one
    // replaces in.rec.
    EXPECT_EQ(ReadFile(rebuilt), ReadFile(record));

    Bytes broken = WizardRecord();
    broken[20] ^= 1;
    WriteFile(record, broken);
    check = RunExecutable("check " + record.string(), dir.Path());
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("checksum"), std::string::npos) << check.err;

    // Asking for help counts as success, while a call without a command is an error.
    EXPECT_EQ(RunExecutable("--help", dir.Path()).status, 0);
    EXPECT_EQ(RunExecutable("", dir.Path()).status, 1);
}

// Runs `script` with sh -c (the tool as "$T", the folder as "$D"); standard output and error are
// the script's business. Returns the exit status, -1 when the shell was killed.
int RunScript(const std::string& script, const fs::path& dir) {
    // The script stands between single quotes, so it must not contain one itself. For the same
    // reason $T and $D reach the inner shell unexpanded and are replaced there from its
    // environment.
    const std::string command = "T='" + ToolPath() + "' D='" + dir.string() + "' sh -c '" +
                                script + "' 2>" + (dir / "stderr.txt").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns what the latest RunScript call in this folder left on standard error, since each call
// overwrites the file.
std::string ErrorText(const fs::path& dir) {
    const Bytes bytes = ReadFile(dir / "stderr.txt");
    return std::string(bytes.begin(), bytes.end());
}

// lstat looks at the path itself, so a symbolic link is not followed to its target. The mask keeps
// the permission bits along with the set-user, set-group and sticky bits.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// `build` writes a private file: the record holds every password in the clear.
TEST(RecordToolExecutable, BuildWritesTheRecordPrivatelyAndNeverThroughALink) {
    struct Case {
        const char* name;
        const char* prepare;  // shell commands run in $D before the build
        mode_t mode;          // of $D/out.rec afterwards
    };
    // A mode is only ever narrowed in these cases: 0644 becomes 0600, while 0400 stays as it is.
    // The first case has nothing to prepare and uses true, because the build is joined to it with
    // &&.
    const Case cases[] = {
        {"new file", "true", 0600},
        {"world-readable file is narrowed", "echo old >\"$D/out.rec\"; chmod 644 \"$D/out.rec\"",
         0600},
        {"private file stays private",
         "echo old >\"$D/out.rec\"; chmod 600 \"$D/out.rec\"", 0600},
        {"read-only file keeps its stricter mode",
         "echo old >\"$D/out.rec\"; chmod 400 \"$D/out.rec\"", 0400},
        {"link planted at the former temporary name",
         "ln -s \"$D/victim\" \"$D/out.rec.n640-record.tmp\"", 0600},
        {"link planted at a fixed temporary name", "ln -s \"$D/victim\" \"$D/out.rec.tmp\"",
         0600},
        {"link at the file itself is replaced, not followed",
         "ln -s \"$D/victim\" \"$D/out.rec\"", 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteText(dir.Path() / "settings.json", "{}");
        WriteText(dir.Path() / "victim", "precious");
        // The mode is set explicitly so that it does not depend on the umask. A build that
        // followed a link would change either this mode or the content, and both are checked
        // below.
        ASSERT_EQ(::chmod((dir.Path() / "victim").c_str(), 0644), 0);
        const int status = RunScript(std::string(c.prepare) +
                                         " && \"$T\" build --clock 2024-01-02T03:04:05 "
                                         "\"$D/settings.json\" \"$D/out.rec\"",
                                     dir.Path());
        ASSERT_EQ(status, 0) << ErrorText(dir.Path());
        EXPECT_EQ(ModeOf(dir.Path() / "out.rec"), c.mode);
        EXPECT_FALSE(fs::is_symlink(dir.Path() / "out.rec"));
        const Bytes built = ReadFile(dir.Path() / "out.rec");
        // An empty text from RecordProblem means a valid record, so the file is shown to be
        // complete as well as private.
        EXPECT_EQ(RecordProblem(built.data(), built.size()), "");
        const Bytes victim = ReadFile(dir.Path() / "victim");
        EXPECT_EQ(std::string(victim.begin(), victim.end()), "precious");
        EXPECT_EQ(ModeOf(dir.Path() / "victim"), 0644u);
        // No temporary file may remain after a build. The links made by the cases end in ".tmp"
        // with no dot after it, so they do not match the pattern.
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
        }
    }
}

// Every failed write ends with a message and exit status 1; nothing is reported as done.
TEST(RecordToolExecutable, FailedWritesAreReportedAndEndWithStatusOne) {
    struct Case {
        const char* name;
        const char* script;  // the tool run in $D, which holds in.rec and settings.json
        const char* says;    // part of the message
    };
    // Writing to /dev/full fails for lack of space, and >&- starts the tool with its output
    // closed. In the size limit case the ignored XFSZ signal is inherited by the tool, so the
    // write returns an error instead of ending the process.
    const Case cases[] = {
        {"show to /dev/full", "\"$T\" show \"$D/in.rec\" >/dev/full", "cannot write the output"},
        {"check to /dev/full", "\"$T\" check \"$D/in.rec\" >/dev/full",
         "cannot write the output"},
        {"help to /dev/full", "\"$T\" --help >/dev/full", "cannot write the output"},
        {"show to a closed output", "\"$T\" show \"$D/in.rec\" >&-", "cannot write the output"},
        {"check to a closed output", "\"$T\" check \"$D/in.rec\" >&-",
         "cannot write the output"},
        {"build into /dev/full", "\"$T\" build \"$D/settings.json\" /dev/full",
         "/dev/full: is a character device, not a regular file"},
        {"build beyond the file size limit",
         "trap \"\" XFSZ; ulimit -f 1; \"$T\" build \"$D/settings.json\" \"$D/out.rec\"",
         "out.rec: cannot write: File too large"},
        {"build into a missing folder", "\"$T\" build \"$D/settings.json\" \"$D/none/out.rec\"",
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.Path() / "in.rec", WizardRecord());
        WriteText(dir.Path() / "settings.json", "{}");
        EXPECT_EQ(RunScript(c.script, dir.Path()), 1);
        const std::string error = ErrorText(dir.Path());
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the tool's name.
        EXPECT_EQ(error.rfind("n640-record: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(dir.Path() / "out.rec"));
    }
}

// A full file system: a small one mounted for the test in a mount namespace of its own
// (skipped where the test may not mount).
TEST(RecordToolExecutable, BuildOntoAFullDiskFailsAndKeepsTheOldFile) {
    TempDir dir;
    WriteText(dir.Path() / "settings.json", "{}");
    fs::create_directory(dir.Path() / "small");
    // 8 KiB of room, almost all taken; the old record is a short file.
    WriteText(dir.Path() / "full.sh",
              "mount -t tmpfs -o size=8k none \"$D/small\" 2>/dev/null || exit 77\n"
              "echo old >\"$D/small/out.rec\"\n"
              "head -c 6000 /dev/zero >\"$D/small/filler\"\n"
              "\"$T\" build \"$D/settings.json\" \"$D/small/out.rec\"\n"
              "rc=$?\n"
              "cat \"$D/small/out.rec\" >\"$D/after.txt\"\n"
              "ls -A \"$D/small\" >\"$D/listing.txt\"\n"
              "exit $rc\n");
    // The mount exists only in the namespace of this shell and is gone when it ends. The script
    // therefore copies the old file and the folder listing to $D first, and keeps the tool's exit
    // status in rc before those commands replace it.
    const int status = RunScript("unshare -m sh \"$D/full.sh\"", dir.Path());
    // Status 77 means that the mount failed. Status 1 is also the result expected from the tool,
    // so after.txt, written only after the build has run, tells that result from a failure of
    // unshare.
    if (status == 77 || (status == 1 && !fs::exists(dir.Path() / "after.txt"))) {
        GTEST_SKIP() << "cannot mount a small file system here: " << ErrorText(dir.Path());
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(ErrorText(dir.Path()).find("No space left on device"), std::string::npos)
        << ErrorText(dir.Path());
    const Bytes after = ReadFile(dir.Path() / "after.txt");
    EXPECT_EQ(std::string(after.begin(), after.end()), "old\n");
    // ls -A also lists names that start with a dot, so a hidden temporary file would be seen here.
    const Bytes listing = ReadFile(dir.Path() / "listing.txt");
    EXPECT_EQ(std::string(listing.begin(), listing.end()), "filler\nout.rec\n")
        << "no temporary file is left behind";
}

// A FIFO where a file is expected is refused at once; nothing waits for a writer.
TEST_F(RecordToolTest, FifosAreRefusedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until something opens it for writing. No writer
    // exists here, so a tool that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    WriteText(PathOf("settings.json"), "{}");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    // The FIFO stands in turn as the input of each command and as the output of build, and the
    // same message is expected in all four places.
    const Case cases[] = {
        {"check", {"check", PathOf("fifo")}},
        {"show", {"show", PathOf("fifo")}},
        {"build from a FIFO", {"build", PathOf("fifo"), PathOf("out.rec")}},
        {"build into a FIFO", {"build", PathOf("settings.json"), PathOf("fifo")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "n640-record: " + PathOf("fifo") + ": is a FIFO, not a regular file\n");
    }
    EXPECT_FALSE(fs::exists(PathOf("out.rec")));
}

}  // namespace
}  // namespace n640::testing
