// The backup before each write, against the home-server emulator on loopback with the scripted
// backend: one new backup per write holding the record as read, the newest twenty kept, and a
// backup that cannot be saved asked about before anything is sent.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/krm_setup_wiz_app.h"
#include "app/settings_backup.h"
#include "framework/all.h"
#include "platform/ipv4_address.h"
#include "preset/preset_table.h"
#include "res/program_texts.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/app/dialog_fixture.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/wait_for.h"
#include "tests/support/wiz_app_seam.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

DialogTemplate PageTemplate() {
    DialogTemplate page;
    page.id = 9003;
    page.caption = "TOP";
    page.cx = 200;
    page.cy = 100;
    page.styles = dialog_style::Child;
    return page;
}

// Stands in for the wizard sheet: message boxes belong to it and close requests end it.
class TestSheet : public CPropertySheet {
public:
    TestSheet() : CPropertySheet("N640"), page_(PageTemplate()) { AddPage(&page_); }

private:
    CPropertyPage page_;
};

// 2026-04-05T06:07:08Z.
const std::chrono::system_clock::time_point kStart =
    std::chrono::system_clock::from_time_t(1775369228);

class WriteBackupTest : public UiTest {
protected:
    WriteBackupTest() : wallClock_(kStart) {
        HomeServerOptions options;
        options.bindAddress = "127.0.0.1";
        options.udpPort = 0;
        options.httpPort = 0;
        SettingsRecordData data = DemoSettingsData();
        data.preset = BuildPresetRecordTable(PresetTable());
        data.clock = {2020, 1, 2, 3, 4, 5};
        options.initialRecord = EncodeSettingsRecord(data);
        server_ = std::make_unique<HomeServerEmulator>(options);
        environment_.http.port = server_->Start().http;
        environment_.http.attemptLimit = std::chrono::milliseconds(300);
        environment_.http.attempts = 2;
        environment_.http.clock = &httpClock_;
        environment_.clock = &wallClock_;
        environment_.backupFolder = folder_;
    }
    ~WriteBackupTest() override { server_->Stop(); }

    // One run of the wizard: read, change the NTP server, write within a sheet. Returns the
    // record the home server held before the write.
    Bytes WriteOnce(const std::string& ntpServer, CKrmSetupWizApp* keep = nullptr) {
        CKrmSetupWizApp local;
        CKrmSetupWizApp& app = keep != nullptr ? *keep : local;
        app.SetEnvironment(environment_);
        Seam(app).homeServerAddress = kLoopbackAddress;
        const Bytes before = server_->Record();
        EXPECT_TRUE(app.ReadSettings());
        Seam(app).network.ntpServer = ntpServer;
        TestSheet sheet;
        host.ExpectSheet([&](CPropertySheet& running) {
            Seam(app).sheet = &running;
            app.WriteSettings();
            host.RunPosted();
            if (!running.IsEndRequested()) {
                running.EndDialog(IDOK);
            }
        });
        sheet.DoModal();
        Seam(app).sheet = nullptr;
        return before;
    }

    std::vector<BackupFile> Backups() const {
        std::vector<BackupFile> backups;
        std::string error;
        EXPECT_TRUE(ListBackups(folder_, backups, error)) << error;
        return backups;
    }

    // The HTTP operations the emulator has answered, oldest first. The emulator logs a request
    // just after its answer has gone out, so this first waits (up to 5 s) until at least
    // `expected` are logged; compare the result with what was expected.
    std::vector<std::string> Operations(std::size_t expected) const {
        const auto operations = [this] {
            std::vector<std::string> answered;
            for (const HomeServerRequest& request : server_->RequestLog()) {
                if (request.channel == HomeServerRequest::Channel::kHttp) {
                    answered.push_back(request.target);
                }
            }
            return answered;
        };
        WaitFor([&] { return operations().size() >= expected; }, std::chrono::seconds(5));
        return operations();
    }

    static Bytes ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDir dir_;
    fs::path folder_ = dir_.Path() / "n640-setup" / "backups";
    ManualClock wallClock_;
    ManualClock httpClock_;
    AppEnvironment environment_;
    std::unique_ptr<HomeServerEmulator> server_;
};

TEST_F(WriteBackupTest, AWriteLeavesOneNewBackupOfTheRecordAsRead) {
    CKrmSetupWizApp app;
    const Bytes before = WriteOnce("ntp.example.jp", &app);
    ASSERT_TRUE(app.IsWriteDone());
    EXPECT_NE(server_->Record(), before);

    const std::vector<BackupFile> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].path.filename(), "20260405T060708Z_127.0.0.1.rec");
    EXPECT_EQ(ReadFile(backups[0].path), before) << "exactly the record as read";
    EXPECT_EQ(app.GetBackupFile(), backups[0].path);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].caption, LoadString(IDS_WRITE_DONE_CAPTION));

    // The demo marks its backups.
    environment_.demoBackups = true;
    WriteOnce("ntp.demo.example.jp");
    EXPECT_EQ(Backups().front().path.filename(), "20260405T060708Z_127.0.0.1_demo.rec");
}

TEST_F(WriteBackupTest, TheTwentyFirstWriteRemovesTheOldestBackup) {
    std::vector<Bytes> held;
    for (int i = 0; i < 21; ++i) {
        held.push_back(WriteOnce("ntp" + std::to_string(i) + ".example.jp"));
        wallClock_.Advance(std::chrono::minutes(1));
    }
    const std::vector<BackupFile> backups = Backups();
    ASSERT_EQ(backups.size(), kBackupsKept);
    EXPECT_EQ(backups.front().path.filename(), "20260405T062708Z_127.0.0.1.rec");
    EXPECT_EQ(ReadFile(backups.front().path), held[20]);
    EXPECT_EQ(backups.back().path.filename(), "20260405T060808Z_127.0.0.1.rec");
    EXPECT_EQ(ReadFile(backups.back().path), held[1]);
    EXPECT_FALSE(fs::exists(folder_ / "20260405T060708Z_127.0.0.1.rec")) << "the oldest";
}

TEST_F(WriteBackupTest, ABackupThatCannotBeSavedIsAskedAboutBeforeAnythingIsSent) {
    std::ofstream(dir_.Path() / "n640-setup") << "a file where the folder would be\n";
    const Bytes before = server_->Record();

    // "いいえ" (the default): nothing is sent, and the sheet stays open for another press.
    CKrmSetupWizApp stopped;
    WriteOnce("ntp.example.jp", &stopped);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    const ShownMessageBox& box = host.MessageBoxes()[0];
    EXPECT_EQ(box.caption, AppTitleText());
    EXPECT_EQ(box.style, UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(box.answer, IDNO);
    EXPECT_TRUE(box.text.starts_with(
        Sjis("ホームサーバーの今の設定のバックアップを保存できませんでした。\r\n")))
        << box.text;
    EXPECT_NE(box.text.find((dir_.Path() / "n640-setup").string()), std::string::npos) << box.text;
    EXPECT_TRUE(box.text.ends_with(Sjis("「いいえ」: 何も送信せずに中止します。"))) << box.text;
    EXPECT_TRUE(stopped.IsWriteFailed());
    EXPECT_FALSE(stopped.IsWriteDone());
    EXPECT_EQ(Operations(2), (std::vector<std::string>{"read", "uri_read"}));
    EXPECT_EQ(server_->Record(), before);

    // "はい": written without a backup.
    host.AnswerMessageBox(IDYES);
    CKrmSetupWizApp written;
    WriteOnce("ntp.example.jp", &written);
    EXPECT_TRUE(written.IsWriteDone());
    EXPECT_TRUE(written.GetBackupFile().empty());
    EXPECT_NE(server_->Record(), before);
}

// A backups folder that is a link, or that others could change, is not used: the same
// question, with the reason; nothing is sent on "いいえ" and the folder behind the link is
// left as it was.
TEST_F(WriteBackupTest, AFolderOthersCouldChangeIsAskedAboutWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder, const fs::path& shared)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a link to a shared folder",
         [](const fs::path& folder, const fs::path& shared) {
             fs::create_directories(folder.parent_path());
             fs::create_directory_symlink(shared, folder);
         },
         "is a symbolic link"},
        {"a folder others can write in",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directories(folder);
             fs::permissions(folder, fs::perms::all);
         },
         "others can write in it (mode 0777)"},
    };
    const Bytes before = server_->Record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.Path() / "n640-setup");
        const fs::path shared = dir_.Path() / "shared";
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms(0755));
        c.make(folder_, shared);
        const std::size_t shown = host.MessageBoxes().size();
        CKrmSetupWizApp stopped;
        WriteOnce("ntp.example.jp", &stopped);
        ASSERT_EQ(host.MessageBoxes().size(), shown + 1);
        const std::string text = host.MessageBoxes().back().text;
        EXPECT_TRUE(text.starts_with(
            Sjis("ホームサーバーの今の設定のバックアップを保存できませんでした。\r\n")))
            << text;
        EXPECT_NE(text.find(folder_.string() + ": " + c.says), std::string::npos) << text;
        EXPECT_TRUE(stopped.IsWriteFailed());
        EXPECT_EQ(server_->Record(), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 0);
        struct stat status {};
        ASSERT_EQ(::stat(shared.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0755u);
    }
}

}  // namespace
}  // namespace n640::testing
