// n640-record backups, and the whole way back: the wizard writes (keeping a backup), the tool
// lists the backup, shows what the write changed and puts the earlier settings back, verified.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/krm_setup_wiz_app.h"
#include "app/settings_backup.h"
#include "platform/ipv4_address.h"
#include "platform/text_encoding.h"
#include "preset/preset_table.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/wiz_app_seam.h"
#include "tools/n640-record/record_tool.h"
#include "tools/n640-record/tool_failure.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::minutes;
namespace fs = std::filesystem;

// 2026-04-05T06:07:08Z.
const std::chrono::system_clock::time_point kTime =
    std::chrono::system_clock::from_time_t(1775369228);
// The home server most backups here belong to; its dotted form is part of the backup's file name
// and of the listing.
const std::uint32_t kHome = MakeIpv4(192, 168, 10, 5);

// Encodes the demo settings with the program's own preset table. `change` runs last, just before
// encoding, so it can override any group; without it the record is the common starting point the
// tests compare against.
Bytes RecordWith(const std::function<void(SettingsRecordData&)>& change = nullptr) {
    SettingsRecordData data = DemoSettingsData();
    data.preset = BuildPresetRecordTable(PresetTable());
    if (change) {
        change(data);
    }
    return EncodeSettingsRecord(data);
}

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the tool inside the test process, with string streams in place of its output and error, so
// that a test can check that one stream stayed empty while the other was written.
ToolRun Tool(const std::vector<std::string>& arguments, const RecordToolEnvironment& environment) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunRecordTool(arguments, out, err, environment);
    return {status, out.str(), err.str()};
}

// The assertion ends this helper, not the calling test, which goes on after the recorded failure.
// The backup's file name comes from `time` and `address`, so two saves for one address need
// different times.
void Save(const fs::path& folder, std::uint32_t address, bool demo,
          std::chrono::system_clock::time_point time, const Bytes& record) {
    fs::path saved;
    std::string error;
    ASSERT_TRUE(SaveBackup(folder, address, demo, time, record, saved, error)) << error;
}

// Backups are compared within one home server: the one at minute 2 is set against minute 0,
// passing over the other server's at minute 1. The listing itself mixes both servers, ordered by
// time alone.
TEST(RecordBackups, ListsNewestFirstWithWhatChangedSinceTheOneBefore) {
    TempDir dir;
    const fs::path folder = dir.Path() / "backups";
    const std::uint32_t other = MakeIpv4(192, 168, 20, 9);
    Save(folder, kHome, false, kTime, RecordWith());
    Save(folder, other, false, kTime + minutes(1), RecordWith());
    Save(folder, kHome, false, kTime + minutes(2), RecordWith([](SettingsRecordData& d) {
             d.ntpServer = "ntp.example.jp";
             d.web.webPassword = "secret";
         }));
    // Equal to the backup a minute earlier, for the line that says nothing changed.
    Save(folder, kHome, false, kTime + minutes(3), RecordWith([](SettingsRecordData& d) {
             d.ntpServer = "ntp.example.jp";
             d.web.webPassword = "secret";
         }));
    // The name has the form of a backup four minutes after kTime, so the file is listed by that
    // time and then reported as not valid: its first two bytes, "no", are the 0x6E6F in the
    // message. notes.txt has no such name and does not appear.
    std::ofstream(folder / "20260405T061108Z_192.168.10.5.rec") << "not a record";
    std::ofstream(folder / "notes.txt") << "not a backup";

    RecordToolEnvironment environment;
    environment.backupFolder = folder;
    const std::string f = folder.string() + "/";
    const ToolRun list = Tool({"backups"}, environment);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    // The password is listed as changed without its value, while the NTP server shows both;
    // --show-secrets below lifts that.
    EXPECT_EQ(list.out,
              "2026-04-05T06:11:08Z  192.168.10.5  " + f + "20260405T061108Z_192.168.10.5.rec\n"
              "  not valid: magic is 0x6E6F, not 0x936C\n"
              "2026-04-05T06:10:08Z  192.168.10.5  " + f + "20260405T061008Z_192.168.10.5.rec\n"
              "  (the same settings as the backup before it)\n"
              "2026-04-05T06:09:08Z  192.168.10.5  " + f + "20260405T060908Z_192.168.10.5.rec\n"
              "  network.ntpServer: \"ntp.nict.jp\" -> \"ntp.example.jp\"\n"
              "  web.webPassword: changed\n"
              "2026-04-05T06:08:08Z  192.168.20.9  " + f + "20260405T060808Z_192.168.20.9.rec\n"
              "  (the oldest backup of this home server)\n"
              "2026-04-05T06:07:08Z  192.168.10.5  " + f + "20260405T060708Z_192.168.10.5.rec\n"
              "  (the oldest backup of this home server)\n");

    // The empty environment shows that --folder alone is enough to find the backups.
    const ToolRun secrets = Tool({"backups", "--show-secrets", "--folder", folder.string()}, {});
    EXPECT_NE(secrets.out.find("  web.webPassword: \"\" -> \"secret\"\n"), std::string::npos)
        << secrets.out;

    // Prints the bare path and a line end, ready to be passed to another command. The other
    // server's newer backups do not count.
    const ToolRun newest = Tool({"backups", "--newest", "192.168.20.9"}, environment);
    EXPECT_EQ(newest.status, 0);
    EXPECT_EQ(newest.out, f + "20260405T060808Z_192.168.20.9.rec\n");
    // An address without backups is a failure, and the output stays empty so that no message can
    // be mistaken for a path.
    const ToolRun none = Tool({"backups", "--newest", "192.168.30.1"}, environment);
    EXPECT_EQ(none.status, kToolExitFailed);
    EXPECT_NE(none.err.find("no backup of 192.168.30.1"), std::string::npos) << none.err;
    EXPECT_EQ(none.out, "");
}

// Backups whose secrets hold bytes that UTF-8 does not bring back (≒ of the NEC row) are
// listed whole, each compared with the one before byte for byte.
TEST(RecordBackups, SecretsThatUtf8CannotCarryAreComparedAsBytes) {
    TempDir dir;
    const fs::path folder = dir.Path() / "backups";
    // Sets both passwords to the same bytes, so that the third backup, which alters one of them,
    // must be reported for that one alone.
    const auto withPassword = [](const std::string& password) {
        return RecordWith([&](SettingsRecordData& d) {
            d.web.webPassword = password;
            d.pop.popPassword = password;
        });
    };
    Save(folder, kHome, false, kTime, withPassword("pass\x87\x90"));
    Save(folder, kHome, false, kTime + minutes(1), withPassword("pass\x87\x90"));
    // 87 90 and 81 E0 both decode to ≒, so a comparison of decoded text would find no change here.
    Save(folder, kHome, false, kTime + minutes(2), RecordWith([](SettingsRecordData& d) {
             d.web.webPassword = "pass\x81\xE0";  // the same character, its JIS code
             d.pop.popPassword = "pass\x87\x90";
         }));
    RecordToolEnvironment environment;
    environment.backupFolder = folder;
    const std::string f = folder.string() + "/";
    const ToolRun list = Tool({"backups"}, environment);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(list.out,
              "2026-04-05T06:09:08Z  192.168.10.5  " + f + "20260405T060908Z_192.168.10.5.rec\n"
              "  web.webPassword: changed\n"
              "2026-04-05T06:08:08Z  192.168.10.5  " + f + "20260405T060808Z_192.168.10.5.rec\n"
              "  (the same settings as the backup before it)\n"
              "2026-04-05T06:07:08Z  192.168.10.5  " + f + "20260405T060708Z_192.168.10.5.rec\n"
              "  (the oldest backup of this home server)\n");
    const ToolRun shown = Tool({"backups", "--show-secrets"}, environment);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The older value is shown as its bytes, 70 61 73 73 for "pass" and then 87 90, because
    // encoding ≒ again gives 81 E0. The newer one survives that round trip and is shown as text.
    EXPECT_NE(shown.out.find("  web.webPassword: {\"cp932\":\"706173738790\"} -> \"pass≒\"\n"),
              std::string::npos)
        << shown.out;
}

// The folder "none" is never created: listing it succeeds and writes to neither stream. A surplus
// argument, or a word that is no address after --newest, is a usage error instead.
TEST(RecordBackups, AnEmptyOrMissingFolderListsNothing) {
    TempDir dir;
    RecordToolEnvironment environment;
    environment.backupFolder = dir.Path() / "none";
    const ToolRun list = Tool({"backups"}, environment);
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out + list.err, "");
    const ToolRun bad = Tool({"backups", "extra"}, environment);
    EXPECT_EQ(bad.status, kToolExitUsage);
    const ToolRun badAddress = Tool({"backups", "--newest", "home"}, environment);
    EXPECT_EQ(badAddress.status, kToolExitUsage);
}

// A folder the wizard would not use is not listed either: --newest never hands a file from a
// folder that someone else could have changed to push.
TEST(RecordBackups, AFolderOthersCouldChangeIsRefused) {
    TempDir dir;
    // Holds a good backup, so the refusal through the link cannot be put down to an empty folder.
    const fs::path shared = dir.Path() / "shared";
    Save(shared, kHome, false, kTime, RecordWith());
    fs::create_directory_symlink(shared, dir.Path() / "backups");
    fs::create_directory(dir.Path() / "open");
    // Set after creation, because the process's umask would narrow the mode a new folder gets.
    fs::permissions(dir.Path() / "open", fs::perms::all);
    struct Case {
        const char* name;
        fs::path folder;
        const char* says;
    };
    const Case cases[] = {
        {"a link", dir.Path() / "backups", "is a symbolic link"},
        {"writable by others", dir.Path() / "open", "others can write in it"},
    };
    // Each folder is tried with the plain listing and with --newest, four runs in all, since both
    // ways must refuse it.
    for (const Case& c : cases) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"backups", "--folder", c.folder.string()},
              std::vector<std::string>{"backups", "--folder", c.folder.string(), "--newest",
                                       "192.168.10.5"}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + arguments.back());
            const ToolRun run = Tool(arguments, {});
            EXPECT_EQ(run.status, kToolExitFile);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.folder.string() + ": " + c.says), std::string::npos)
                << run.err;
            // The first line end is also the last character, so the message is a single line.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
        }
    }
}

// The wizard writes to a home server; its backup lists the earlier settings, diff shows what
// the write changed, and push puts the earlier settings back, verified.
TEST(RecordBackups, AWriteOfTheWizardIsUndoneFromItsBackup) {
    TempDir dir;
    HomeServerOptions options;
    options.bindAddress = "127.0.0.1";
    options.udpPort = 0;
    options.httpPort = 0;
    options.initialRecord = RecordWith();
    HomeServerEmulator server(options);
    const std::uint16_t port = server.Start().http;
    // Kept from the running server as the state that push must bring back byte for byte.
    const Bytes earlier = server.Record();

    // Declared before the wizard, which holds a pointer to it through the environment; it fixes
    // the time at kTime.
    ManualClock clock(kTime);
    AppEnvironment environment;
    environment.http.port = port;
    environment.clock = &clock;
    environment.backupFolder = dir.Path() / "backups";
    {
        CKrmSetupWizApp wizard;
        wizard.SetEnvironment(environment);
        Seam(wizard).homeServerAddress = kLoopbackAddress;
        // Reading comes first: it fills the model that the next lines change, and the write then
        // stores the whole of it.
        ASSERT_TRUE(wizard.ReadSettings());
        // One plain setting and one secret, so that the diff below shows both forms.
        Seam(wizard).network.ntpServer = "ntp.changed.example.jp";
        Seam(wizard).pop.popPassword = "changed-secret";
        wizard.WriteSettings();
        ASSERT_TRUE(wizard.IsWriteDone());
    }
    // Without this, the final comparison would also pass if nothing had been written.
    ASSERT_NE(server.Record(), earlier);

    // Given the wizard's backup folder and the emulator's port, so that the tool finds the same
    // backup and the same server.
    RecordToolEnvironment tool;
    tool.backupFolder = environment.backupFolder;
    tool.http.port = port;
    const ToolRun newest = Tool({"backups", "--newest", "127.0.0.1"}, tool);
    ASSERT_EQ(newest.status, 0) << newest.err;
    // Drops the line end to leave the bare path.
    const std::string backup = newest.out.substr(0, newest.out.size() - 1);

    // The backup is the left side and the server the right, so the arrows run from the earlier
    // settings to the written ones. Finding differences has its own exit status, distinct from
    // success.
    const ToolRun diff = Tool({"diff", backup, "127.0.0.1"}, tool);
    EXPECT_EQ(diff.status, kToolExitDiffer);
    EXPECT_EQ(diff.out,
              "network.ntpServer: \"ntp.nict.jp\" -> \"ntp.changed.example.jp\"\n"
              "pop.popPassword: changed\n");

    const ToolRun push = Tool({"push", "127.0.0.1", backup}, tool);
    EXPECT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(server.Record(), earlier);
    // The same diff now finds nothing, which its status 0 tells.
    EXPECT_EQ(Tool({"diff", backup, "127.0.0.1"}, tool).status, 0);
    server.Stop();
}

}  // namespace
}  // namespace n640::testing
