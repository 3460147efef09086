// ReadSettings and WriteSettings against the home-server emulator on loopback (free ports),
// with the scripted backend answering message boxes and the error dialog, short HTTP attempts
// and manual clocks. A small server of the test's own answers what the emulator never would
// (a record with a wrong checksum) and notes the requests in the order they arrive.

#include <httplib.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_error.h"
#include "app/krm_setup_wiz_app.h"
#include "app/settings_mapping.h"
#include "record/record_codec.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/app/dialog_fixture.h"
#include "tests/support/free_port.h"
#include "tests/support/manual_clock.h"
#include "tests/support/record_builder.h"
#include "tests/support/tcp_test_peer.h"
#include "tests/support/wait_for.h"
#include "tests/support/wiz_app_seam.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

DialogTemplate PageTemplate() {
    DialogTemplate page;
    page.id = 9002;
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

// The local time the PC clock section is written with in these tests.
std::chrono::system_clock::time_point WallTime() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 3;
    local.tm_mday = 5;
    local.tm_hour = 6;
    local.tm_min = 7;
    local.tm_sec = 8;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// A home server in use, as the wizard itself would have written it (the record holds the
// program's preset table), with class A between the home server and its units.
SettingsRecordData ServerData() {
    SettingsRecordData data = DemoSettingsData();
    data.preset = BuildPresetRecordTable(PresetTable());
    data.internalClassB = 0;
    data.clock = {2020, 1, 2, 3, 4, 5};
    return data;
}

Bytes ServerRecord() {
    return EncodeSettingsRecord(ServerData());
}

// A minimal home server of the test's own: `read` answers the record it holds (which may be
// anything, even invalid), `setting` replaces it, `uri_read` answers a fixed text, every
// other operation is answered 200. Each request is noted with its body when it arrives, so
// the notes are in the order the client sent them.
class ScriptedHomeServer {
public:
    struct Note {
        std::string operation;
        Bytes body;
        bool operator==(const Note&) const = default;
    };

    explicit ScriptedHomeServer(Bytes record) : record_(std::move(record)) {
        server_.Post(
            R"(/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
                const std::string operation = request.matches[1];
                std::lock_guard<std::mutex> lock(mutex_);
                notes_.push_back({operation, Bytes(request.body.begin(), request.body.end())});
                if (operation == "read") {
                    response.set_content(std::string(record_.begin(), record_.end()),
                                         "application/octet-stream");
                } else if (operation == "uri_read") {
                    response.set_content("192.0.2.1:80", "application/octet-stream");
                } else if (operation == "setting") {
                    record_.assign(request.body.begin(), request.body.end());
                }
            });
        port_ = static_cast<std::uint16_t>(server_.bind_to_any_port("127.0.0.1"));
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        EXPECT_TRUE(WaitFor([this] { return server_.is_running(); }));
    }
    ~ScriptedHomeServer() {
        server_.stop();
        thread_.join();
    }
    std::uint16_t Port() const { return port_; }
    std::vector<Note> Notes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return notes_;
    }

private:
    mutable std::mutex mutex_;
    Bytes record_;
    std::vector<Note> notes_;
    httplib::Server server_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

class SettingsTransferTest : public UiTest {
protected:
    SettingsTransferTest() : wallClock_(WallTime()) {}
    ~SettingsTransferTest() override {
        if (server_) {
            server_->Stop();
        }
    }

    void StartServer(HomeServerOptions options = {}) {
        options.bindAddress = "127.0.0.1";
        options.udpPort = 0;
        options.httpPort = 0;
        if (options.initialRecord.empty()) {
            options.initialRecord = ServerRecord();
        }
        server_ = std::make_unique<HomeServerEmulator>(std::move(options));
        UseServerPort(server_->Start().http);
    }

    // The application talks to 127.0.0.1:`port` with short attempts and manual clocks.
    void UseServerPort(std::uint16_t port) {
        AppEnvironment environment;
        environment.http.port = port;
        environment.http.attemptLimit = std::chrono::milliseconds(300);
        environment.http.retryPause = std::chrono::milliseconds(500);
        environment.http.attempts = 2;
        environment.http.clock = &httpClock_;
        environment.clock = &wallClock_;
        environment.backupFolder = backupDir_.Path();
        app_.SetEnvironment(environment);
        Seam(app_).homeServerAddress = kLoopbackAddress;
    }

    // HTTP operations the emulator has answered, oldest first, once at least `count` are
    // logged (the emulator logs a request just after its answer has gone out).
    std::vector<std::string> Operations(std::size_t count = 0) const {
        std::vector<std::string> operations;
        WaitFor([&] {
            operations.clear();
            for (const HomeServerRequest& request : server_->RequestLog()) {
                if (request.channel == HomeServerRequest::Channel::kHttp) {
                    operations.push_back(request.target);
                }
            }
            return operations.size() >= count;
        });
        return operations;
    }

    // True when the emulator logs no request beyond the first `count` for a while.
    bool NoMoreRequestsThan(std::size_t count) const {
        return !WaitFor([&] { return Operations().size() > count; },
                        std::chrono::milliseconds(200));
    }

    // Runs `step` inside a running sheet (owner of the boxes, target of close requests), then
    // lets posted messages arrive. Returns whether the sheet was asked to close.
    bool InSheet(const std::function<void()>& step) {
        TestSheet sheet;
        bool ended = false;
        host.ExpectSheet([&](CPropertySheet& running) {
            Seam(app_).sheet = &running;
            step();
            host.RunPosted();
            ended = running.IsEndRequested();
            if (!ended) {
                running.EndDialog(IDOK);
            }
        });
        sheet.DoModal();
        Seam(app_).sheet = nullptr;
        return ended;
    }

    void ExpectErrorList(int textId) {
        host.ExpectDialog(165, [this, textId](CDialog& dialog) {
            EXPECT_EQ(dynamic_cast<CDlgError&>(dialog).ErrorText(), LoadString(textId));
            host.Click(dialog, IDOK);
        });
    }

    void ExpectOneBox(int captionId, int textId, UINT style) {
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        const ShownMessageBox& box = host.MessageBoxes()[0];
        EXPECT_EQ(box.caption, LoadString(captionId));
        EXPECT_EQ(box.text, LoadString(textId));
        EXPECT_EQ(box.style, style);
    }

    // Reads the settings from the emulator, expecting no message.
    void ReadFromServer() {
        ASSERT_TRUE(app_.ReadSettings());
        ASSERT_TRUE(host.MessageBoxes().empty());
    }

    ManualClock wallClock_;
    ManualClock httpClock_;
    TempDir backupDir_;
    std::unique_ptr<HomeServerEmulator> server_;
    CKrmSetupWizApp app_;
};

constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;

// ---- Reading.

TEST_F(SettingsTransferTest, FullReadFillsTheModelAndTheAccessText) {
    HomeServerOptions options;
    options.accessText = "203.0.113.10:8080";
    StartServer(options);
    Seam(app_).unitState[0].unitKind = kUnitKindRfSensor;  // from the child-terminal check

    ReadFromServer();
    EXPECT_EQ(Operations(2), (std::vector<std::string>{"read", "uri_read"}));

    SettingsModelGroups expected;
    expected.unitState[0].unitKind = kUnitKindRfSensor;
    const Bytes record = ServerRecord();
    ASSERT_EQ(DecodeSettings(record.data(), record.size(), expected), 0);
    expected.web.accessUri = "203.0.113.10:8080";
    EXPECT_EQ(Seam(app_).GetModelGroups(), expected);

    const SettingsRecordData data = ServerData();
    EXPECT_EQ(Seam(app_).unitNames[0].applianceName[0], data.entryName[0][0]);
    EXPECT_EQ(Seam(app_).network.ipAddress, data.addressing.ipAddress);
    EXPECT_EQ(Seam(app_).networkAsRead, Seam(app_).network);
    EXPECT_FALSE(app_.IsReadFailed());
}

TEST_F(SettingsTransferTest, AccessTextIsCutTo41Bytes) {
    HomeServerOptions options;
    options.accessText = std::string(41, 'a') + "bcdef";
    StartServer(options);
    ReadFromServer();
    EXPECT_EQ(Seam(app_).web.accessUri, std::string(41, 'a'));
}

TEST_F(SettingsTransferTest, FailedReadsEndTheWizard) {
    enum class Answer { kRefused, kWrongChecksum, kUndecodable };
    struct Case {
        const char* name;
        Answer answer;
        int captionId;
        int textId;
    };
    const Case cases[] = {
        {"read answers 500", Answer::kRefused, IDS_READ_FAILED_CAPTION, IDS_READ_FAILED},
        {"wrong checksum", Answer::kWrongChecksum, IDS_RECORD_INVALID_CAPTION, IDS_RECORD_INVALID},
        // A valid frame whose section 19 has 41 items: invalid data as well, so that no half
        // read model is ever written back
        {"section 19 does not decode", Answer::kUndecodable, IDS_RECORD_INVALID_CAPTION,
         IDS_RECORD_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost caseHost;  // a fresh record of message boxes
        CKrmSetupWizApp app;
        std::unique_ptr<HomeServerEmulator> emulator;
        std::unique_ptr<ScriptedHomeServer> fixed;
        std::uint16_t port = 0;
        if (c.answer == Answer::kRefused) {
            HomeServerOptions options;
            options.bindAddress = "127.0.0.1";
            options.udpPort = 0;
            options.httpPort = 0;
            options.statuses[HomeServerOperation::kRead] = 500;
            emulator = std::make_unique<HomeServerEmulator>(options);
            port = emulator->Start().http;
        } else {
            Bytes record = ServerRecord();
            if (c.answer == Answer::kWrongChecksum) {
                record[record.size() / 2] ^= 0x01;
            } else {
                std::vector<TestSection> sections = SplitRecord(record);
                sections.at(18).items.resize(41);
                record = BuildRecord(kRecordVersion, sections);
                ASSERT_EQ(ValidateRecord(record.data(), record.size()), 0);
            }
            fixed = std::make_unique<ScriptedHomeServer>(record);
            port = fixed->Port();
        }
        AppEnvironment environment;
        environment.http.port = port;
        environment.http.attemptLimit = std::chrono::milliseconds(300);
        environment.http.clock = &httpClock_;
        app.SetEnvironment(environment);
        Seam(app).homeServerAddress = kLoopbackAddress;
        Seam(app).web.accessUri = "kept";
        const SettingsModelGroups before = Seam(app).GetModelGroups();

        TestSheet sheet;
        bool closed = false;
        caseHost.ExpectSheet([&](CPropertySheet& running) {
            Seam(app).sheet = &running;
            EXPECT_FALSE(app.ReadSettings());
            EXPECT_FALSE(running.IsEndRequested());  // a posted request, handled later
            caseHost.RunPosted();
            closed = running.IsEndRequested();
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(app.IsReadFailed());
        EXPECT_EQ(Seam(app).GetModelGroups(), before);
        if (fixed) {
            EXPECT_EQ(fixed->Notes().size(), 1u) << "no uri_read after an invalid record";
        }
        ASSERT_EQ(caseHost.MessageBoxes().size(), 1u);
        EXPECT_EQ(caseHost.MessageBoxes()[0].caption, LoadString(c.captionId));
        EXPECT_EQ(caseHost.MessageBoxes()[0].text, LoadString(c.textId));
        EXPECT_EQ(caseHost.MessageBoxes()[0].style, kWarning);
        EXPECT_EQ(caseHost.MessageBoxes()[0].owner, &sheet);
        EXPECT_TRUE(caseHost.Problems().empty());
        if (emulator) {
            emulator->Stop();
        }
    }
}

TEST_F(SettingsTransferTest, FailedAccessTextReadIsShownAndReadingGoesOn) {
    HomeServerOptions options;
    options.statuses[HomeServerOperation::kUriRead] = 404;
    StartServer(options);
    Seam(app_).web.accessUri = "kept";
    EXPECT_FALSE(InSheet([this] { EXPECT_TRUE(app_.ReadSettings()); }));
    ExpectOneBox(IDS_URI_READ_FAILED_CAPTION, IDS_URI_READ_FAILED, kWarning);
    EXPECT_EQ(Seam(app_).web.accessUri, "kept");
    EXPECT_EQ(Seam(app_).network.ipAddress, ServerData().addressing.ipAddress);
    EXPECT_FALSE(app_.IsReadFailed());
}

TEST_F(SettingsTransferTest, WithoutAddressNothingIsRead) {
    StartServer();
    Seam(app_).homeServerAddress = 0;
    EXPECT_FALSE(app_.ReadSettings());
    EXPECT_TRUE(NoMoreRequestsThan(0));
    EXPECT_TRUE(host.MessageBoxes().empty());
    EXPECT_FALSE(app_.IsReadFailed());
}

// ---- Writing.

// Offset and size of section 13 (the PC clock) of a record.
std::pair<std::size_t, std::size_t> ClockSection(const Bytes& record) {
    const std::uint8_t* section = FindSection(record.data(), record.size(), 13);
    EXPECT_NE(section, nullptr);
    if (section == nullptr) {
        return {0, 0};
    }
    return {static_cast<std::size_t>(section - record.data()), ReadU16(section + 1)};
}

TEST_F(SettingsTransferTest, WriteReleasesRfDevicesThenSendsVerifiesAndCloses) {
    HomeServerOptions options;
    options.units = {UnitKind::kPowerTap, UnitKind::kRfSensor, UnitKind::kRemoteControl,
                     UnitKind::kNone};
    StartServer(options);
    ReadFromServer();
    // The maintenance page cleared "keep" of unit 2, entry 3 (an RF unit) and of unit 1,
    // entry 1 (a power-tap unit: nothing to release there).
    for (ChildUnitState& state : Seam(app_).unitState) {
        state.entryRegistered = {1, 1, 1, 1, 1};
        state.entryKeep = {1, 1, 1, 1, 1};
    }
    Seam(app_).unitState[0].unitKind = kUnitKindPowerTap;
    Seam(app_).unitState[0].entryKeep[0] = 0;
    Seam(app_).unitState[1].unitKind = kUnitKindRfSensor;
    Seam(app_).unitState[1].entryKeep[2] = 0;
    Seam(app_).network.ntpServer = "ntp.changed.example.jp";

    EXPECT_TRUE(InSheet([this] { app_.WriteSettings(); }));
    // One release (the order of the requests is checked with the scripted server below).
    std::vector<std::string> operations = Operations(5);
    std::ranges::sort(operations);
    EXPECT_EQ(operations,
              (std::vector<std::string>{"read", "read", "release_rf", "setting", "uri_read"}));
    EXPECT_FALSE(server_->Units()[1].entryPresent[2]);  // body 02 03
    EXPECT_TRUE(server_->Units()[1].entryPresent[1]);
    EXPECT_TRUE(server_->Units()[0].entryPresent[0]);

    ExpectOneBox(IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE, MB_OK);
    EXPECT_TRUE(app_.IsWriteDone());
    EXPECT_FALSE(app_.IsWriteFailed());
    EXPECT_FALSE(app_.IsVerifyFailed());
    EXPECT_FALSE(Seam(app_).networkChanged);

    // The home server holds the model, with the PC clock of the moment of writing.
    const Bytes stored = server_->Record();
    SettingsModelGroups storedModel;
    ASSERT_EQ(DecodeSettings(stored.data(), stored.size(), storedModel), 0);
    EXPECT_EQ(storedModel.network.ntpServer, "ntp.changed.example.jp");
    const auto [offset, size] = ClockSection(stored);
    ASSERT_EQ(size, 23u);
    EXPECT_EQ(Bytes(stored.begin() + offset + 4, stored.begin() + offset + size),
              (Bytes{0, 2, 0x07, 0xEA, 0, 1, 4, 0, 1, 5, 0, 1, 6, 0, 1, 7, 0, 1, 8}));

    // Another page's apply of the same press finds the write done.
    app_.WriteSettings();
    EXPECT_TRUE(NoMoreRequestsThan(5));
    EXPECT_EQ(host.MessageBoxes().size(), 1u);
}

TEST_F(SettingsTransferTest, ReleasesGoOutBeforeTheRecordInUnitAndEntryOrder) {
    ScriptedHomeServer server(ServerRecord());
    UseServerPort(server.Port());
    ReadFromServer();
    for (ChildUnitState& state : Seam(app_).unitState) {
        state.unitKind = kUnitKindRfSensor;
        state.entryRegistered = {1, 1, 1, 1, 1, 1, 1};
        state.entryKeep = {1, 1, 1, 1, 1, 0, 0};  // entries 5..14 are never released
    }
    Seam(app_).unitState[1].entryKeep[2] = 0;
    Seam(app_).unitState[3].entryKeep[0] = 0;
    Seam(app_).unitState[3].entryRegistered[4] = 0;  // differs the other way: released as well
    Seam(app_).unitState[3].entryKeep[4] = 1;

    EXPECT_TRUE(InSheet([this] { app_.WriteSettings(); }));
    Bytes sent;
    ASSERT_TRUE(app_.EncodeSettings(sent));
    using Note = ScriptedHomeServer::Note;
    const std::vector<Note> expected = {{"read", {}},
                                        {"uri_read", {}},
                                        {"release_rf", {2, 3}},
                                        {"release_rf", {4, 1}},
                                        {"release_rf", {4, 5}},
                                        {"setting", sent},
                                        {"read", {}}};
    EXPECT_EQ(server.Notes(), expected);
    EXPECT_TRUE(app_.IsWriteDone());
}

TEST_F(SettingsTransferTest, NoRfUnitNoRelease) {
    StartServer();
    ReadFromServer();
    for (ChildUnitState& state : Seam(app_).unitState) {
        state.unitKind = kUnitKindRemote;
        state.entryRegistered.fill(1);
        state.entryKeep.fill(0);
    }
    EXPECT_TRUE(InSheet([this] { app_.WriteSettings(); }));
    // The emulator logs a request after its answer; a write is complete at its status, so the
    // read-back may be logged before the write.
    std::vector<std::string> operations = Operations(4);
    ASSERT_EQ(operations.size(), 4u);
    std::sort(operations.begin() + 2, operations.end());
    EXPECT_EQ(operations, (std::vector<std::string>{"read", "uri_read", "read", "setting"}));
    EXPECT_TRUE(app_.IsWriteDone());
}

TEST_F(SettingsTransferTest, ReadBackWithAnotherClockFailsTheVerification) {
    HomeServerOptions options;
    // The home server acknowledges the record but keeps the one it had, which differs from
    // the record sent only in its clock section (and so its checksum).
    options.statuses[HomeServerOperation::kSetting] = 200;
    StartServer(options);
    ReadFromServer();

    Bytes sent;
    ASSERT_TRUE(app_.EncodeSettings(sent));
    const Bytes held = server_->Record();
    ASSERT_EQ(sent.size(), held.size());
    const auto [offset, size] = ClockSection(sent);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (i != 6 && (i < offset || i >= offset + size)) {
            ASSERT_EQ(sent[i], held[i]) << "offset " << i;
        }
    }

    EXPECT_FALSE(InSheet([this] { app_.WriteSettings(); }));
    ExpectOneBox(IDS_WRITE_FAILED_CAPTION, IDS_WRITE_FAILED, kWarning);
    EXPECT_TRUE(app_.IsVerifyFailed());
    EXPECT_FALSE(app_.IsWriteFailed());
    EXPECT_FALSE(app_.IsWriteDone());
}

TEST_F(SettingsTransferTest, ChangingOnlyTheInternalClassSkipsTheReadBack) {
    HomeServerOptions options;
    options.statuses[HomeServerOperation::kSetting] = 200;  // a read-back would differ
    StartServer(options);
    ReadFromServer();
    Seam(app_).network.internalClassB = 1;

    EXPECT_TRUE(InSheet([this] { app_.WriteSettings(); }));
    EXPECT_EQ(Operations(3), (std::vector<std::string>{"read", "uri_read", "setting"}));
    EXPECT_TRUE(NoMoreRequestsThan(3));
    ExpectOneBox(IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE, MB_OK);
    EXPECT_TRUE(app_.IsWriteDone());
    EXPECT_FALSE(Seam(app_).networkChanged);
}

TEST_F(SettingsTransferTest, AfterANetworkChangeAnUnansweredReadBackCountsAsSuccess) {
    HomeServerOptions options;
    options.delays[HomeServerOperation::kRead] = std::chrono::seconds(30);
    StartServer(options);
    // The model as read earlier (the read itself would now go unanswered).
    const Bytes record = ServerRecord();
    SettingsModelGroups groups = Seam(app_).GetModelGroups();
    ASSERT_EQ(DecodeSettings(record.data(), record.size(), groups), 0);
    Seam(app_).unitState = groups.unitState;
    Seam(app_).networkAsRead = groups.networkAsRead;
    Seam(app_).network = groups.network;
    Seam(app_).internalClassAsRead = groups.internalClassAsRead;
    Seam(app_).network.ipAddress += 1;
    ASSERT_TRUE(app_.IsNetworkChanged());

    EXPECT_TRUE(InSheet([this] { app_.WriteSettings(); }));
    EXPECT_TRUE(Seam(app_).networkChanged);
    EXPECT_TRUE(app_.IsWriteDone());
    ExpectOneBox(IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE, MB_OK);
    // The record arrived.
    SettingsModelGroups stored;
    const Bytes held = server_->Record();
    ASSERT_EQ(DecodeSettings(held.data(), held.size(), stored), 0);
    EXPECT_EQ(stored.network.ipAddress, Seam(app_).network.ipAddress);
}

// After a change of the home server's address only a read-back that finds nothing at the old
// address means the home server has moved. A home server that acknowledges `setting` without
// storing it and then answers the read-back there in any way (an error status, a reset) has
// not moved: the write is unverified, never "設定完了".
TEST_F(SettingsTransferTest, AfterANetworkChangeOnlyAMissingHomeServerCountsAsMoved) {
    using Kind = TcpPeerAnswer::Kind;
    struct Case {
        const char* name;
        TcpPeerAnswer readBack;
        bool refuseAfterSetting;  // nothing listens at the old address once the record is sent
        bool moved;
    };
    TcpPeerAnswer silence;
    silence.kind = Kind::Silence;
    const Case cases[] = {
        {"read-back answered 500", TcpPeerAnswer::Status(500), false, false},
        {"read-back answered 401", TcpPeerAnswer::Status(401), false, false},
        {"read-back answered 404", TcpPeerAnswer::Status(404), false, false},
        {"read-back reset", TcpPeerAnswer::ResetConnection(), false, false},
        {"read-back closed without a word", TcpPeerAnswer{}, false, false},
        {"read-back unanswered", silence, false, true},
        {"read-back refused", TcpPeerAnswer{}, true, true},
    };
    const Bytes record = ServerRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost caseHost;
        TcpTestPeer peer([&c](const std::string& path, const std::string&) {
            if (path == "/setting") {
                TcpPeerAnswer stored = TcpPeerAnswer::Status(200);  // but nothing is stored
                stored.stopListening = c.refuseAfterSetting;
                return stored;
            }
            return c.readBack;
        });
        CKrmSetupWizApp app;
        AppEnvironment environment;
        environment.http.port = peer.Port();
        environment.http.attemptLimit = std::chrono::milliseconds(300);
        environment.http.attempts = 2;
        environment.http.clock = &httpClock_;
        environment.clock = &wallClock_;
        environment.backupFolder = backupDir_.Path();
        app.SetEnvironment(environment);
        Seam(app).homeServerAddress = kLoopbackAddress;
        // The model as read earlier, then the address changed from fixed to DHCP.
        SettingsModelGroups groups = Seam(app).GetModelGroups();
        ASSERT_EQ(DecodeSettings(record.data(), record.size(), groups), 0);
        Seam(app).unitState = groups.unitState;
        Seam(app).networkAsRead = groups.networkAsRead;
        Seam(app).network = groups.network;
        Seam(app).internalClassAsRead = groups.internalClassAsRead;
        Seam(app).network.dhcp = Seam(app).network.dhcp == 0 ? 1 : 0;
        ASSERT_TRUE(app.IsNetworkChanged());

        app.WriteSettings();
        // One read-back; an unanswered one is tried again (two attempts here).
        std::vector<std::string> requests = {"/setting"};
        const int reads = c.refuseAfterSetting ? 0 : c.readBack.kind == Kind::Silence ? 2 : 1;
        requests.insert(requests.end(), static_cast<std::size_t>(reads), "/read");
        EXPECT_EQ(peer.Requests(), requests);
        ASSERT_EQ(caseHost.MessageBoxes().size(), 1u);
        const ShownMessageBox& box = caseHost.MessageBoxes()[0];
        if (c.moved) {
            EXPECT_TRUE(app.IsWriteDone());
            EXPECT_FALSE(app.IsVerifyFailed());
            EXPECT_EQ(box.caption, LoadString(IDS_WRITE_DONE_CAPTION));
        } else {
            EXPECT_FALSE(app.IsWriteDone());
            EXPECT_TRUE(app.IsVerifyFailed());
            EXPECT_FALSE(app.IsWriteFailed());
            EXPECT_EQ(box.caption, LoadString(IDS_WRITE_FAILED_CAPTION));
            EXPECT_EQ(box.text, LoadString(IDS_WRITE_FAILED));
            EXPECT_EQ(box.style, kWarning);
        }
    }
}

// A `setting` whose every attempt runs out of time is followed by one read-back: a home server
// that holds exactly the record sent stored it and only answered too late ("設定完了"); any other
// read-back leaves the failure of a home server that cannot be reached (172).
TEST_F(SettingsTransferTest, UnansweredSettingIsJudgedByOneReadBack) {
    struct Case {
        const char* name;
        bool stores;            // the home server keeps the record although it never answers
        bool readBackAnswered;  // the read-back is answered with the record held
        bool written;
    };
    const Case cases[] = {
        {"stored, the answer too late", true, true, true},
        {"not stored", false, true, false},
        {"stored, the read-back unanswered as well", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost caseHost;
        std::mutex mutex;
        const Bytes before = ServerRecord();
        std::string held(before.begin(), before.end());
        std::string sent;
        TcpTestPeer peer([&](const std::string& path, const std::string& body) {
            std::lock_guard lock(mutex);
            TcpPeerAnswer silence;
            silence.kind = TcpPeerAnswer::Kind::Silence;
            if (path == "/setting") {
                sent = body;
                held = c.stores ? body : held;
                return silence;
            }
            if (!c.readBackAnswered) {
                return silence;
            }
            TcpPeerAnswer record;
            record.bytes = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(held.size()) +
                           "\r\nConnection: close\r\n\r\n" + held;
            return record;
        });
        CKrmSetupWizApp app;
        AppEnvironment environment;
        environment.http.port = peer.Port();
        environment.http.attemptLimit = std::chrono::milliseconds(300);
        environment.http.attempts = 2;
        environment.http.clock = &httpClock_;
        environment.clock = &wallClock_;
        environment.backupFolder = backupDir_.Path();
        app.SetEnvironment(environment);
        Seam(app).homeServerAddress = kLoopbackAddress;
        if (!c.written) {
            caseHost.ExpectDialog(165, [&](CDialog& dialog) {
                EXPECT_EQ(dynamic_cast<CDlgError&>(dialog).ErrorText(),
                          LoadString(IDS_CANNOT_CONNECT));
                caseHost.Click(dialog, IDOK);
            });
        }

        app.WriteSettings();
        // Each request tried twice when unanswered; the read-back is one request.
        std::vector<std::string> requests = {"/setting", "/setting", "/read"};
        if (!c.readBackAnswered) {
            requests.push_back("/read");
        }
        EXPECT_EQ(peer.Requests(), requests);
        EXPECT_EQ(app.IsWriteDone(), c.written);
        EXPECT_EQ(app.IsWriteFailed(), !c.written);
        EXPECT_FALSE(app.IsVerifyFailed());
        if (c.written) {
            ASSERT_EQ(caseHost.MessageBoxes().size(), 1u);
            EXPECT_EQ(caseHost.MessageBoxes()[0].caption, LoadString(IDS_WRITE_DONE_CAPTION));
            std::lock_guard lock(mutex);
            EXPECT_EQ(held, sent);
        } else {
            EXPECT_TRUE(caseHost.MessageBoxes().empty());
        }
        EXPECT_EQ(caseHost.PendingExpectations(), 0u);
    }
}

TEST_F(SettingsTransferTest, WriteErrorsAreListedAndTheNextPressWritesAgain) {
    struct Case {
        const char* name;
        HomeServerOptions options;
        bool withAddress;
        bool rfRelease;
        int textId;
    };
    auto delayed = [](HomeServerOperation operation) {
        HomeServerOptions options;
        options.delays[operation] = std::chrono::seconds(30);
        return options;
    };
    auto refused = [](HomeServerOperation operation, int status) {
        HomeServerOptions options;
        options.statuses[operation] = status;
        return options;
    };
    const Case cases[] = {
        {"no home server address", {}, false, false, IDS_CANNOT_CONNECT},
        // The home server answered, but refused: a failure, never "設定完了"
        {"setting answered 500", refused(HomeServerOperation::kSetting, 500), true, false,
         IDS_UNEXPECTED_FAILURE},
        {"setting answered 403", refused(HomeServerOperation::kSetting, 403), true, false,
         IDS_UNEXPECTED_FAILURE},
        {"release refused", refused(HomeServerOperation::kReleaseRf, 400), true, true,
         IDS_UNEXPECTED_FAILURE},
        {"release unanswered", delayed(HomeServerOperation::kReleaseRf), true, true,
         IDS_UNEXPECTED_FAILURE},
        {"setting unanswered", delayed(HomeServerOperation::kSetting), true, false,
         IDS_CANNOT_CONNECT},
        {"read-back unanswered", delayed(HomeServerOperation::kRead), true, false,
         IDS_CANNOT_CONNECT},
        {"read-back refused",
         [] {
             HomeServerOptions options;
             options.statuses[HomeServerOperation::kRead] = 500;
             return options;
         }(),
         true, false, IDS_UNEXPECTED_FAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost caseHost;
        CKrmSetupWizApp app;
        HomeServerOptions options = c.options;
        options.bindAddress = "127.0.0.1";
        options.udpPort = 0;
        options.httpPort = 0;
        HomeServerEmulator failing(options);
        AppEnvironment environment;
        environment.http.port = failing.Start().http;
        const Bytes recordBefore = failing.Record();
        environment.http.attemptLimit = std::chrono::milliseconds(300);
        environment.http.attempts = 2;
        environment.http.clock = &httpClock_;
        environment.clock = &wallClock_;
        app.SetEnvironment(environment);
        Seam(app).homeServerAddress = c.withAddress ? kLoopbackAddress : 0;
        if (c.rfRelease) {
            Seam(app).unitState[0].unitKind = kUnitKindRfSensor;
            Seam(app).unitState[0].entryRegistered[0] = 1;
        }

        caseHost.ExpectDialog(165, [&](CDialog& dialog) {
            EXPECT_EQ(dynamic_cast<CDlgError&>(dialog).ErrorText(), LoadString(c.textId));
            caseHost.Click(dialog, IDOK);
        });
        app.WriteSettings();
        EXPECT_TRUE(app.IsWriteFailed());
        EXPECT_FALSE(app.IsWriteDone());
        EXPECT_FALSE(app.IsVerifyFailed());
        EXPECT_TRUE(caseHost.MessageBoxes().empty());
        if (c.textId == IDS_UNEXPECTED_FAILURE && c.options.delays.empty() &&
            !c.options.statuses.contains(HomeServerOperation::kRead)) {
            EXPECT_EQ(failing.Record(), recordBefore) << "a refused record is not stored";
        }
        failing.Stop();

        // The page base clears the flag; the next press encodes and sends everything again.
        app.ClearWriteFailed();
        StartServer();
        environment.http.port = server_->Ports().http;
        app.SetEnvironment(environment);
        Seam(app).homeServerAddress = kLoopbackAddress;
        Seam(app).unitState[0].entryRegistered[0] = 0;
        app.WriteSettings();
        EXPECT_TRUE(app.IsWriteDone());
        EXPECT_FALSE(app.IsWriteFailed());
        // The emulator logs a request after its answer; a write is complete at its status, so
        // the read-back may be logged first.
        std::vector<std::string> operations = Operations(2);
        std::ranges::sort(operations);
        EXPECT_EQ(operations, (std::vector<std::string>{"read", "setting"}));
        ASSERT_EQ(caseHost.MessageBoxes().size(), 1u);
        EXPECT_EQ(caseHost.MessageBoxes()[0].caption, LoadString(IDS_WRITE_DONE_CAPTION));
        EXPECT_TRUE(caseHost.Problems().empty());
        server_->Stop();
    }
}

TEST_F(SettingsTransferTest, RefusedConnectionIsAnUnexpectedFailure) {
    StartServer();
    server_->Stop();  // nothing listens on the port any more
    ExpectErrorList(IDS_UNEXPECTED_FAILURE);
    app_.WriteSettings();
    EXPECT_TRUE(app_.IsWriteFailed());
}

}  // namespace
}  // namespace n640::testing
