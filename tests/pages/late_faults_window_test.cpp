// Faults that come late: the wizard in real windows (wx backend, real message boxes, the real
// error list) against a home server of the test's own that fails one exchange per row, and only
// once the busy note is on the screen: the note's own window while the sheet is being made
// (reading), the note in the sheet during a write. Each row shows the message a fast failure
// shows, ends the run with the same exit status and leaves the home server holding the same
// record: the one it had, or the whole record sent. Boxes and the error list are answered once
// the note has gone (its window deleted), so each of them outlives it. A toolkit assertion or a
// GTK critical fails the test (test main).
//
// Nothing sleeps through the program's time limits: an exchange that fails late waits for the
// note (the home server answers only then; the pause between two attempts that run out of time
// lasts until then), so every failure comes after its note on a machine of any speed.

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
// The generic message dialog builds on the declarations above.
#include <wx/generic/msgdlgg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_error.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/all.h"
#include "framework/user_input.h"
#include "framework/wx/wx_ui_host.h"
#include "platform/ipv4_address.h"
#include "res/program_texts.h"
#include "res/resources.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/support/free_port.h"
#include "tests/support/tcp_test_peer.h"
#include "tests/support/window_test.h"
#include "tests/support/wiz_app_seam.h"
#include "tests/support/wizard_builders.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// How the exchange of a row fails.
enum class Fault {
    kNone,              // answered as it should be, but only after the note (a slow success)
    kSilent,            // nothing answered: every attempt runs out of time
    kStatus500,         // 500, empty body
    kNeverEnds,         // the head and half the record, then nothing more
    kBadChecksum,       // a whole record whose checksum is wrong
    kRefused,           // 400 (a release the home server refuses)
    kAcknowledgedOnly,  // `setting` answered 200 but nothing stored
    kStoredSilently     // `setting` stored but never answered
};

// What the home server holds after the run.
enum class Stored { kAsBefore, kAsSent };

struct LateFaultRow {
    const char* name;
    // The exchange that fails: "read" (as the sheet is made), "uri_read", "release_rf",
    // "setting" or "read-back" (the read after a `setting`).
    std::string exchange;
    Fault fault;
    bool writes;  // "全データ送信" is pressed once the sheet shows
    // Shown: a message box (caption, text) and/or the error list (text).
    int caption;
    int text;
    int errorList;
    int exitStatus;
    Stored stored;
};

bool g_noteShown = false;  // written on the user-interface thread only
std::atomic<bool> g_noteOnScreen{false};

// Blocks the calling thread until the note is on the screen (10 s at most).
void WaitForTheNote() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!g_noteOnScreen && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(milliseconds(5));
    }
}

// The clock of the HTTP client: the pause between two attempts lasts until the note is shown.
class NoteGatedClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point WallNow() const override {
        return std::chrono::system_clock::now();
    }
    void SleepFor(Duration) override { WaitForTheNote(); }
};

TcpPeerAnswer Ok(const std::string& body) {
    TcpPeerAnswer answer;
    answer.bytes = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body;
    return answer;
}

TcpPeerAnswer Silence(std::string bytes = {}) {
    TcpPeerAnswer answer;
    answer.kind = TcpPeerAnswer::Kind::Silence;
    answer.bytes = std::move(bytes);
    return answer;
}

// A home server of the test's own, at the level of TCP: holds a record, answers the wizard's
// exchanges, and fails the row's exchange in the row's way once the note is shown.
class LateHomeServer {
public:
    LateHomeServer(const LateFaultRow& row, Bytes record)
        : row_(row),
          record_(std::move(record)),
          peer_([this](const std::string& path, const std::string& body) {
              return Answer(path, body);
          }) {}

    std::uint16_t Port() const { return peer_.Port(); }
    Bytes Record() const {
        std::lock_guard lock(mutex_);
        return record_;
    }
    Bytes LastSent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    TcpPeerAnswer Answer(const std::string& path, const std::string& body) {
        std::lock_guard lock(mutex_);
        const std::string operation = path.empty() ? path : path.substr(1);
        const std::string exchange =
            operation == "read" && !sent_.empty() ? "read-back" : operation;
        const Fault fault = exchange == row_.exchange ? row_.fault : Fault::kNone;
        if (exchange == row_.exchange) {
            WaitForTheNote();
        }
        const std::string held(record_.begin(), record_.end());
        if (operation == "read") {
            switch (fault) {
                case Fault::kSilent:
                    return Silence();
                case Fault::kStatus500:
                    return TcpPeerAnswer::Status(500);
                case Fault::kNeverEnds: {
                    const std::string whole = Ok(held).bytes;
                    return Silence(whole.substr(0, whole.size() - held.size() / 2));
                }
                case Fault::kBadChecksum: {
                    std::string changed = held;
                    changed[6] = static_cast<char>(changed[6] + 1);
                    return Ok(changed);
                }
                default:
                    return Ok(held);
            }
        }
        if (operation == "uri_read") {
            return fault == Fault::kStatus500 ? TcpPeerAnswer::Status(500) : Ok("203.0.113.10:80");
        }
        if (operation == "release_rf") {
            return TcpPeerAnswer::Status(fault == Fault::kRefused ? 400 : 200);
        }
        if (operation == "setting") {
            sent_.assign(body.begin(), body.end());
            switch (fault) {
                case Fault::kSilent:
                    return Silence();
                case Fault::kStatus500:
                    return TcpPeerAnswer::Status(500);
                case Fault::kAcknowledgedOnly:
                    return TcpPeerAnswer::Status(200);
                case Fault::kStoredSilently:
                    record_ = sent_;
                    return Silence();
                default:
                    record_ = sent_;
                    return TcpPeerAnswer::Status(200);
            }
        }
        return TcpPeerAnswer::Status(404);
    }

    const LateFaultRow& row_;
    mutable std::mutex mutex_;
    Bytes record_;
    Bytes sent_;
    TcpTestPeer peer_;  // last: it stops serving before the rest goes
};

class LateFaultsWindowTest : public WindowTest {
protected:
    LateFaultsWindowTest() : WindowTest(ProgramResources()) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Real boxes, noted as they are asked for.
        host_->SetMessageBoxRunner([this](wxWindow* owner, const MessageBoxRequest& request) {
            boxes_.push_back(request);
            return ShowMessageBox(owner, request);
        });
        host_->SetUrlLauncher([](const wxString&) { return true; });
    }

    void Run(const LateFaultRow& row) {
        boxes_.clear();
        errorLists_.clear();
        g_noteShown = false;
        g_noteOnScreen = false;
        LateHomeServer server(row, BuildDemoRecord());
        const Bytes before = server.Record();
        TempDir backups;
        NoteGatedClock httpClock;

        CKrmSetupWizApp app;
        AppEnvironment environment;
        environment.http.port = server.Port();
        environment.http.attemptLimit = milliseconds(1000);
        environment.http.attempts = 2;
        environment.http.clock = &httpClock;
        environment.backupFolder = backups.Path();
        app.SetEnvironment(environment);
        app.SetSheetFactory(MakeWizardSheet);
        Seam(app).homeServerAddress = kLoopbackAddress;
        if (row.exchange == "release_rf") {
            // Unit 1 is an RF sensor unit whose first device the user chose to release.
            Seam(app).unitState[0].unitKind = kUnitKindRfSensor;
            Seam(app).unitState[0].entryRegistered[0] = 1;
        }

        wxTimer noteWatch;
        noteWatch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WatchTheNote(); });
        noteWatch.Start(10);
        wxTimer answerer;
        answerer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerOnceTheNoteHasGone(); });
        answerer.Start(20);
        int shownTicks = 0;
        wxTimer user;
        user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ActOnTheSheet(app, row, shownTicks); });
        user.Start(50);
        Seam(app).RunSheet();
        user.Stop();
        answerer.Stop();
        noteWatch.Stop();

        EXPECT_TRUE(g_noteShown) << "the failure came before its note";
        // What the user was shown.
        // Every box but the quit question of "終　了", by its caption.
        const wxString quit = WxUiHost::ToRequest(QuitQuestionText(), {}, 0).text;
        std::vector<std::string> shown;
        for (const MessageBoxRequest& box : boxes_) {
            if (box.text != quit) {
                shown.push_back(std::string(box.caption.utf8_str()));
            }
        }
        std::vector<std::string> expected;
        if (row.caption != 0) {
            expected.push_back(Caption(row.caption));
            ASSERT_FALSE(boxes_.empty());
            const MessageBoxRequest wanted =
                WxUiHost::ToRequest(LoadString(row.text), LoadString(row.caption), 0);
            EXPECT_TRUE(std::any_of(boxes_.begin(), boxes_.end(), [&](const auto& box) {
                return box.caption == wanted.caption && box.text == wanted.text;
            }));
        }
        EXPECT_EQ(shown, expected);
        const std::vector<std::string> lists =
            row.errorList != 0 ? std::vector<std::string>{LoadString(row.errorList)}
                               : std::vector<std::string>{};
        EXPECT_EQ(errorLists_, lists);
        EXPECT_EQ(ExitStatusOf(app.GetRunEnd()), row.exitStatus);
        if (row.stored == Stored::kAsBefore) {
            EXPECT_EQ(server.Record(), before);
        } else {
            EXPECT_FALSE(server.LastSent().empty());
            EXPECT_EQ(server.Record(), server.LastSent());
            EXPECT_NE(server.Record(), before);
        }
        PumpEvents();
    }

private:
    static std::string Caption(int id) {
        return std::string(WxUiHost::ToRequest({}, LoadString(id), 0).caption.utf8_str());
    }

    void WatchTheNote() {
        const bool onScreen = !host_->Note().ShownText().empty();
        if (onScreen) {
            g_noteShown = true;
            if (host_->Note().Window() != nullptr) {
                noteWindow_ = host_->Note().Window();
            }
        }
        g_noteOnScreen = onScreen;
    }

    // Answers the box or the error list that is open once the note has gone: OK, or Yes to
    // the quit question.
    void AnswerOnceTheNoteHasGone() {
        if (g_noteOnScreen || noteWindow_.get() != nullptr) {
            return;
        }
        for (wxWindow* window : wxTopLevelWindows) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            if (box != nullptr && box->IsModal()) {
                box->EndModal(box->FindWindow(wxID_YES) != nullptr ? wxID_YES : wxID_OK);
                return;
            }
        }
        for (CWnd* window : OpenWindows()) {
            auto* errors = dynamic_cast<CDlgError*>(window);
            if (errors != nullptr && host_->ViewOf(*errors) != nullptr &&
                !errors->IsEndRequested()) {
                errorLists_.push_back(errors->ErrorText());
                host_->Deliver([errors] { input::Clicked(*errors, IDOK); });
                return;
            }
        }
    }

    // Once the sheet shows: "全データ送信" when the row writes, then "終　了" when the sheet
    // is still open (the quit question is answered Yes). After a failed read the sheet closes
    // by itself; one still shown after 5 s is quit, so that the test fails instead of hanging.
    void ActOnTheSheet(CKrmSetupWizApp& app, const LateFaultRow& row, int& shownTicks) {
        CPropertySheet* sheet = Seam(app).sheet;
        if (shownTicks < 0 || sheet == nullptr || host_->SheetViewOf(*sheet) == nullptr ||
            g_noteOnScreen) {
            return;
        }
        if (row.exchange == "read" && ++shownTicks < 100) {
            return;
        }
        shownTicks = -1;
        if (row.writes) {
            host_->Deliver([sheet] { input::SheetButton(*sheet, IDOK); });
        }
        if (!sheet->IsEndRequested()) {
            host_->Deliver([sheet] { input::SheetButton(*sheet, IDCANCEL); });
        }
    }

    std::vector<MessageBoxRequest> boxes_;
    std::vector<std::string> errorLists_;
    wxWeakRef<wxDialog> noteWindow_;
};

TEST_F(LateFaultsWindowTest, FailureAfterTheNoteShowsItsMessageAndEndsAsAFastOne) {
    constexpr int kReadFailed = 7;
    constexpr int kWriteFailed = 8;
    const LateFaultRow rows[] = {
        // Reading, as the sheet is made: the note in a window of its own.
        {"read unanswered", "read", Fault::kSilent, false, IDS_READ_FAILED_CAPTION, IDS_READ_FAILED,
         0, kReadFailed, Stored::kAsBefore},
        {"read answered 500", "read", Fault::kStatus500, false, IDS_READ_FAILED_CAPTION,
         IDS_READ_FAILED, 0, kReadFailed, Stored::kAsBefore},
        {"read that never ends", "read", Fault::kNeverEnds, false, IDS_READ_FAILED_CAPTION,
         IDS_READ_FAILED, 0, kReadFailed, Stored::kAsBefore},
        {"read with a bad checksum", "read", Fault::kBadChecksum, false, IDS_RECORD_INVALID_CAPTION,
         IDS_RECORD_INVALID, 0, kReadFailed, Stored::kAsBefore},
        {"access text answered 500", "uri_read", Fault::kStatus500, false,
         IDS_URI_READ_FAILED_CAPTION, IDS_URI_READ_FAILED, 0, 0, Stored::kAsBefore},
        // Writing: the note in the sheet.
        {"slow write", "setting", Fault::kNone, true, IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE, 0, 0,
         Stored::kAsSent},
        {"release refused", "release_rf", Fault::kRefused, true, 0, 0, IDS_UNEXPECTED_FAILURE,
         kWriteFailed, Stored::kAsBefore},
        {"setting answered 500", "setting", Fault::kStatus500, true, 0, 0, IDS_UNEXPECTED_FAILURE,
         kWriteFailed, Stored::kAsBefore},
        {"setting unanswered and not stored", "setting", Fault::kSilent, true, 0, 0,
         IDS_CANNOT_CONNECT, kWriteFailed, Stored::kAsBefore},
        {"setting unanswered but stored", "setting", Fault::kStoredSilently, true,
         IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE, 0, 0, Stored::kAsSent},
        {"read-back unanswered", "read-back", Fault::kSilent, true, 0, 0, IDS_CANNOT_CONNECT,
         kWriteFailed, Stored::kAsSent},
        {"read-back answered 500", "read-back", Fault::kStatus500, true, 0, 0,
         IDS_UNEXPECTED_FAILURE, kWriteFailed, Stored::kAsSent},
        {"read-back that never ends", "read-back", Fault::kNeverEnds, true, 0, 0,
         IDS_UNEXPECTED_FAILURE, kWriteFailed, Stored::kAsSent},
        {"record acknowledged but not stored", "setting", Fault::kAcknowledgedOnly, true,
         IDS_WRITE_FAILED_CAPTION, IDS_WRITE_FAILED, 0, kWriteFailed, Stored::kAsBefore},
    };
    for (const LateFaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        Run(row);
    }
}

}  // namespace
}  // namespace n640::testing
