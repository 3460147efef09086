// n640-record diff: the settings that differ between two record files, as a table of pairs.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "platform/ipv4_address.h"
#include "preset/preset_table.h"
#include "sim/demo_record.h"
#include "tests/support/free_port.h"
#include "tests/support/sjis.h"
#include "tools/n640-record/record_diff.h"
#include "tools/n640-record/record_tool.h"
#include "tools/n640-record/tool_failure.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A home server in use, as the wizard writes it.
SettingsRecordData BaseData() {
    SettingsRecordData data = DemoSettingsData();
    data.preset = BuildPresetRecordTable(PresetTable());
    // A fixed clock makes every call give the same data, so two records built from it differ only
    // by what a test case changes.
    data.clock = {2024, 5, 6, 7, 8, 9};
    // This server name and the password below are the left-hand sides of the expected lines, so a
    // change here must be repeated in the case tables.
    data.ntpServer = "ntp.nict.jp";
    data.web.webPassword = "old-secret";
    return data;
}

// The stream is a temporary that closes at the end of the statement, so the tool can open the file
// and read all the bytes as soon as this returns.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the tool inside the test process with string streams in place of standard output and error.
// Callers pass only options and operands, because the command word is put in front here.
ToolRun Diff(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> all = {"diff"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const int status = RunRecordTool(all, out, err, RecordToolEnvironment{});
    return {status, out.str(), err.str()};
}

// Each case changes a fresh copy of the base data, encodes it as after.rec and compares it with
// the one before.rec. The whole output is matched, so an extra or repeated line fails as surely as
// a missing one.
TEST(RecordDiff, ListsEachChangedFieldOnce) {
    struct Case {
        const char* name;
        std::function<void(SettingsRecordData&)> change;
        bool showSecrets;
        int status;
        std::string out;
    };
    // The first case pins that the PC clock is left out of the comparison: year 2024 against 2030
    // gives no line and status 0.
    const Case cases[] = {
        {"no change but the PC clock", [](SettingsRecordData& d) { d.clock.year = 2030; }, false,
         0, ""},
        {"a text field", [](SettingsRecordData& d) { d.ntpServer = "ntp.jst.mfeed.ad.jp"; },
         false, kToolExitDiffer, "network.ntpServer: \"ntp.nict.jp\" -> \"ntp.jst.mfeed.ad.jp\"\n"},
        {"a unit's appliance name",
         [](SettingsRecordData& d) { d.entryName[1][2] = Sjis("テレビ"); }, false,
         kToolExitDiffer, "units[1].entries[2].name: \"照明\" -> \"テレビ\"\n"},
        {"an address and a number",
         [](SettingsRecordData& d) {
             // Two fields change in one case to pin the form and order of the lines: the network
             // line comes before the pop line, addresses are quoted and numbers are bare.
             d.addressing.ipAddress = MakeIpv4(192, 168, 1, 51);
             d.pop.popPort = 995;
         },
         false, kToolExitDiffer,
         "network.ipAddress: \"192.168.1.50\" -> \"192.168.1.51\"\n"
         "pop.popPort: 0 -> 995\n"},
        {"a secret, hidden", [](SettingsRecordData& d) { d.web.webPassword = "new-secret"; },
         false, kToolExitDiffer, "web.webPassword: changed\n"},
        {"a secret, shown", [](SettingsRecordData& d) { d.web.webPassword = "new-secret"; },
         true, kToolExitDiffer, "web.webPassword: \"old-secret\" -> \"new-secret\"\n"},
        {"an unchanged secret is not listed",
         [](SettingsRecordData& d) { d.ntpServer = "ntp.example.jp"; }, false, kToolExitDiffer,
         "network.ntpServer: \"ntp.nict.jp\" -> \"ntp.example.jp\"\n"},
    };
    TempDir dir;
    const fs::path before = dir.Path() / "before.rec";
    WriteFile(before, EncodeSettingsRecord(BaseData()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting again from the base data keeps the changes of one case out of the next. The
        // file after.rec is overwritten each time.
        SettingsRecordData data = BaseData();
        c.change(data);
        const fs::path after = dir.Path() / "after.rec";
        WriteFile(after, EncodeSettingsRecord(data));
        std::vector<std::string> arguments = {before.string(), after.string()};
        if (c.showSecrets) {
            // The option goes in front of the two paths, which keep their order: first the old
            // record, then the new one.
            arguments.insert(arguments.begin(), "--show-secrets");
        }
        const ToolRun run = Diff(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        // A difference is a result and not an error, so standard error stays empty even when the
        // status is kToolExitDiffer.
        EXPECT_EQ(run.err, "");
        if (!c.showSecrets) {
            // Both test passwords end in "secret", so a quoted value would put secret" in the
            // output. One search therefore covers the old and the new password.
            EXPECT_EQ(run.out.find("secret\""), std::string::npos) << "no secret is shown";
        }
    }
}

// Calls CompareSettings directly on two models, without files or the command line, and changes one
// field in each of five groups held in separate arrays or structures.
TEST(RecordDiff, ComparisonNamesEveryKindOfField) {
    const SettingsModelGroups before = FactorySettings();
    SettingsModelGroups after = before;
    after.unitNames[3].mailEnabled = 0;
    after.unitState[2].quietStart[14] = 7;
    // The path keeps the array's own index: element [0][9] is reported as units[0].entries[9],
    // with no offset added for the extra names.
    after.extraEntryName[0][9] = "x";
    after.web.terminalName[9] = "phone";
    after.pop.commandSubject = "word";
    const std::vector<SettingChange> changes = CompareSettings(before, after);
    // The last value is true only for pop.commandSubject, yet its texts are still present in full.
    // Hiding a secret is therefore left to the code that prints the changes.
    const std::vector<SettingChange> expected = {
        {"units[2].entries[14].quietStart", "-1", "7", false},
        {"units[0].entries[9].name", "\"\"", "\"x\"", false},
        {"units[3].mailEnabled", "1", "0", false},
        {"pop.commandSubject", "\"\"", "\"word\"", true},
        {"web.terminals[9].name", "\"\"", "\"phone\"", false},
    };
    // In the order `show` lists the fields.
    ASSERT_EQ(changes.size(), expected.size());
    // The list is ordered by unit and not by source array: the extra name of unit 0 comes first,
    // then the state of unit 2, then the mail flag of unit 3. The expected table above is in
    // another order.
    EXPECT_EQ(changes[0].path, "units[0].entries[9].name");
    EXPECT_EQ(changes[1].path, "units[2].entries[14].quietStart");
    EXPECT_EQ(changes[2].path, "units[3].mailEnabled");
    for (const SettingChange& change : expected) {
        // The search compares whole changes, with both values and the flag. Together with the
        // equal sizes checked above, this shows that nothing beyond the five distinct changes is
        // listed.
        EXPECT_NE(std::ranges::find(changes, change), changes.end()) << change.path;
    }
}

// Texts whose bytes do not come back unchanged through UTF-8: a NEC-row character (≒ as
// 87 90, which UTF-8 brings back as its JIS twin 81 E0) and bytes that are no character.
// Compared as bytes, secrets among them: equal bytes are no change, any changed byte is one.
TEST(RecordDiff, ComparesTextsThatUtf8CannotCarryAsTheirBytes) {
    const std::string kNec = "pass\x87\x90";  // "pass≒", NEC row 13
    const std::string kJis = "pass\x81\xE0";  // "pass≒", JIS row 1: the same character
    const std::string kNoCharacter = "\xFF\x81";
    // Gives all four passwords the same text. The inner lambda holds its own copy of the text,
    // because the reference parameter may be gone by the time the case runs.
    const auto everySecret = [](const std::string& text) {
        return [text](SettingsRecordData& d) {
            d.pop.popPassword = text;
            d.smtp.smtpPassword = text;
            d.ddns.password = text;
            d.web.webPassword = text;
        };
    };
    // Unlike the table of the first test, each case here prepares both records, since the old side
    // also has to hold texts outside the base data.
    struct Case {
        const char* name;
        std::function<void(SettingsRecordData&)> before;
        std::function<void(SettingsRecordData&)> after;
        bool showSecrets;
        int status;
        std::string out;
    };
    // A text that survives the trip through UTF-8 is printed as a plain string, and one that does
    // not is printed as an object with its bytes in hex. So "pass" followed by 87 90 appears as
    // 706173738790, while its JIS twin appears as "pass≒".
    const Case cases[] = {
        {"the same NEC-row secrets", everySecret(kNec), everySecret(kNec), false, 0, ""},
        {"the same secrets of no character", everySecret(kNoCharacter),
         everySecret(kNoCharacter), false, 0, ""},
        {"the same NEC-row text", [&](SettingsRecordData& d) { d.ntpServer = kNec; },
         [&](SettingsRecordData& d) { d.ntpServer = kNec; }, false, 0, ""},
        {"a secret turned into its JIS twin", everySecret(kNec),
         [&](SettingsRecordData& d) {
             // All four passwords first get the value of the old record, then one is replaced.
             // Without this step the other three would differ as well and add lines to the output.
             everySecret(kNec)(d);
             d.web.webPassword = kJis;
         },
         false, kToolExitDiffer, "web.webPassword: changed\n"},
        {"the same, shown", everySecret(kNec),
         [&](SettingsRecordData& d) {
             everySecret(kNec)(d);
             d.web.webPassword = kJis;
         },
         true, kToolExitDiffer,
         "web.webPassword: {\"cp932\":\"706173738790\"} -> \"pass≒\"\n"},
        {"one byte of a secret", everySecret(kNec),
         [&](SettingsRecordData& d) {
             everySecret(kNec)(d);
             // Only the letter case of one byte differs, 73 against 53, while the two bytes of the
             // NEC character stay the same.
             d.ddns.password = "pasS\x87\x90";
         },
         false, kToolExitDiffer, "ddns.password: changed\n"},
        {"a secret of no character changed", everySecret(kNoCharacter),
         [&](SettingsRecordData& d) {
             everySecret(kNoCharacter)(d);
             // Neither text can be decoded, so only a comparison of the bytes can tell ff81 from
             // ff82.
             d.pop.popPassword = "\xFF\x82";
         },
         true, kToolExitDiffer, "pop.popPassword: {\"cp932\":\"ff81\"} -> {\"cp932\":\"ff82\"}\n"},
        {"a NEC-row text changed", [&](SettingsRecordData& d) { d.ntpServer = kNec; },
         [&](SettingsRecordData& d) { d.ntpServer = kJis; }, false, kToolExitDiffer,
         "network.ntpServer: {\"cp932\":\"706173738790\"} -> \"pass≒\"\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecordData before = BaseData();
        c.before(before);
        SettingsRecordData after = BaseData();
        c.after(after);
        // Both files are written anew for each case from the same base data, so the only
        // differences are those the two functions make.
        WriteFile(dir.Path() / "before.rec", EncodeSettingsRecord(before));
        WriteFile(dir.Path() / "after.rec", EncodeSettingsRecord(after));
        std::vector<std::string> arguments = {(dir.Path() / "before.rec").string(),
                                              (dir.Path() / "after.rec").string()};
        if (c.showSecrets) {
            arguments.insert(arguments.begin(), "--show-secrets");
        }
        const ToolRun run = Diff(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// A record compared with itself has no change, whatever its texts hold.
TEST(RecordDiff, EveryRecordIsTheSameAsItself) {
    struct Case {
        const char* name;
        std::function<void(SettingsRecordData&)> change;
    };
    // The factory case replaces the whole structure, so the preset table and clock set by the base
    // data go too. The last case ends in the middle of a two-byte character, with a lead byte and
    // nothing after it.
    const Case cases[] = {
        {"factory settings", [](SettingsRecordData& d) { d = SettingsRecordData{}; }},
        {"the demo's", [](SettingsRecordData&) {}},
        {"every secret and text beyond UTF-8",
         [](SettingsRecordData& d) {
             // The same undecodable bytes go into secret and ordinary texts alike, so both ways of
             // printing a value are covered.
             for (std::string* text :
                  {&d.pop.popPassword, &d.smtp.smtpPassword, &d.ddns.password,
                   &d.web.webPassword, &d.ntpServer, &d.pop.popServer, &d.ddns.updateUrl}) {
                 *text = "\x87\x90\x87\x91\xFF\xFD";
             }
         }},
        {"a lead byte at the end", [](SettingsRecordData& d) { d.web.webPassword = "abc\x81"; }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecordData data = BaseData();
        c.change(data);
        const fs::path file = dir.Path() / "record.rec";
        WriteFile(file, EncodeSettingsRecord(data));
        // Both modes are run, because a false change could show as "changed" in one and as a pair
        // of equal values in the other.
        for (const bool shown : {false, true}) {
            std::vector<std::string> arguments = {file.string(), file.string()};
            if (shown) {
                arguments.insert(arguments.begin(), "--show-secrets");
            }
            const ToolRun run = Diff(arguments);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out + run.err, "");
        }
    }
}

// Each refusal must give its own exit status, no output and a single line that names the cause.
// Wrong arguments, an invalid record and an unreadable file have separate statuses.
TEST(RecordDiff, RefusesWhatIsNotTwoValidRecords) {
    TempDir dir;
    const fs::path good = dir.Path() / "good.rec";
    WriteFile(good, EncodeSettingsRecord(BaseData()));
    const fs::path bad = dir.Path() / "bad.rec";
    Bytes broken = EncodeSettingsRecord(BaseData());
    // Flipping one bit leaves the length as it was, so the record is refused for its checksum and
    // not for its size.
    broken[40] ^= 1;
    WriteFile(bad, broken);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"one operand", {good.string()}, kToolExitUsage, "expects A and B"},
        {"unknown option", {"--clock", good.string(), good.string()}, kToolExitUsage,
         "unknown option --clock"},
        {"bad port", {"--port", "0", good.string(), good.string()}, kToolExitUsage, "--port"},
        {"invalid record", {good.string(), bad.string()}, kToolExitInvalidRecord, "checksum"},
        {"missing file", {good.string(), (dir.Path() / "none.rec").string()}, kToolExitFile,
         "none.rec"},
        {"folder", {good.string(), dir.Path().string()}, kToolExitFile, dir.Path().c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Diff(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // The first operand is a valid record in the file cases, yet nothing may be printed before
        // both operands have been accepted.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The first line break must be the last character. An empty message would pass this line,
        // since npos equals size() - 1 for an empty string, so the search above is needed too.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

}  // namespace
}  // namespace n640::testing
