#pragma once
// The application object: owner of the settings model for the whole run (one SettingsModel),
// and the settings session the wizard's sheet and pages work with (ISettingsSession: the model,
// reading and writing with their outcomes). Reading, writing, the child-terminal check and
// start-up are members of this class and fill the model directly.
//
// Threads: everything runs on the user-interface thread, except the child-terminal check's
// workers, which write m_terminalAnswer, the parsed unit states (m_terminalUnits) and the
// three terminal flags while the check dialog waits. Those flags are atomics: a worker stores
// its results first and then sets its flag (release); the user-interface thread reads the
// flag (acquire) before it looks at the results, and copies the unit states into the model
// itself after the check (ApplyTerminalState).

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_environment.h"
#include "app/settings_mapping.h"
#include "app/settings_model.h"
#include "app/settings_session.h"
#include "app/terminal_data.h"
#include "framework/app.h"

class CPropertySheet;

// Builds the wizard sheet with `caption` (CP932), no parent window and the first page
// selected, whose pages work with `session` (it outlives the sheet). The sheet lives in the
// pages layer, above this one, so the executable supplies it.
using SheetFactory = std::function<std::unique_ptr<CPropertySheet>(const std::string& caption,
                                                                   ISettingsSession& session)>;

// How a run of the wizard ended; the program's exit status tells it (ExitStatusOf).
enum class RunEnd {
    Quit,            // the user quit: cancelled the search or the check, or closed the sheet
    Written,         // a write was verified ("設定完了")
    AlreadyRunning,  // another wizard holds the single-instance lock; nothing was done
    CannotStart,     // what the run needs could not be started (sockets, the demo's server)
    NotFound,        // the search ran out without finding a home server
    CheckFailed,     // the child-unit check ran out of time
    ReadFailed,      // reading the settings failed
    WriteFailed,     // a write failed or was not verified, and none succeeded after it
};

// The exit status of n640-setup for `end`: 0 for Quit and Written; 4 CannotStart, 5 NotFound,
// 6 CheckFailed, 7 ReadFailed, 8 WriteFailed, 9 AlreadyRunning (the program itself uses 2 for
// a bad command line and 3 when there is no display).
int ExitStatusOf(RunEnd end);

class CKrmSetupWizApp : public CWinApp, public ISettingsSession {
public:
    // Titled "N640設定"; HTML help on, with the help page of HelpFilePathFor(the executable).
    CKrmSetupWizApp();
    ~CKrmSetupWizApp() override = default;
    CKrmSetupWizApp(const CKrmSetupWizApp&) = delete;
    CKrmSetupWizApp& operator=(const CKrmSetupWizApp&) = delete;

    // The help page of the program at `executable`, named after it ("<executable>.html"):
    // beside it in a build tree, in <prefix>/share/n640-setup once installed (the executable
    // in <prefix>/bin). The first of the two that exists; the one beside the executable when
    // neither does. Empty for an empty path.
    static std::string HelpFilePathFor(const std::filesystem::path& executable);

    // ---- Start-up (app/startup.cpp). The run: single-instance lock, socket start-up,
    // search dialog, child-terminal check, help-file check, wizard sheet. Always FALSE (no
    // message loop follows). A second instance ends silently. A failed socket start-up shows
    // text 103; a missing help page is said once in an information box (with its path) and the
    // run goes on.
    BOOL InitInstance() override;
    // Releases the single-instance lock, then the framework's exit.
    int ExitInstance() override;
    // Set before Run(); see app/app_environment.h.
    void SetEnvironment(AppEnvironment environment) { m_environment = std::move(environment); }
    // Runs once the single-instance lock is held, before anything else: starts what the run
    // needs (the demo's embedded home server) and completes `environment` with it. False ends
    // the run (RunEnd::CannotStart); the starter says why itself. A refused second instance
    // never gets here, so it starts nothing and creates no file.
    using EnvironmentStarter = std::function<bool(AppEnvironment& environment)>;
    void SetEnvironmentStarter(EnvironmentStarter starter) {
        m_environmentStarter = std::move(starter);
    }
    // How the run ended; meaningful after Run().
    RunEnd GetRunEnd() const;
    const AppEnvironment& GetEnvironment() const { return m_environment; }
    // Without a factory the run ends after the help-file check.
    void SetSheetFactory(SheetFactory factory) { m_sheetFactory = std::move(factory); }

    // ---- Child-terminal check steps (app/terminal_check.cpp). The check dialog runs them
    // on its worker thread, one at a time; they write only the terminal flags,
    // m_terminalAnswer and the parsed unit states, never the model groups.
    // krmnet_update; answered (any status): m_terminalUpdateDone.
    void RequestTerminalUpdate();
    // krmnet_read; an answer whose first byte is 4: m_terminalAnswer, m_terminalReadDone.
    void RequestTerminalRead();
    // Parses m_terminalAnswer, then sets m_terminalDataValid.
    void ParseTerminalAnswer();

    // ---- The settings session (app/settings_session.h): the model, and ReadSettings and
    // WriteSettings below answering with their outcomes.
    SettingsModel& Model() override { return m_model; }
    const SettingsModel& Model() const override { return m_model; }
    ReadOutcome Read() override;
    WriteOutcome Write() override;
    ReadOutcome LastRead() const override;
    WriteOutcome LastWrite() const override;

    // Flags of the run (each returns or clears the member of the matching name).
    bool IsReadFailed() const { return m_readFailed; }
    bool IsVerifyFailed() const { return m_verifyFailed; }
    bool IsWriteFailed() const { return m_writeFailed; }
    // The page base clears the flag to keep the sheet open after a failed write; the failure
    // still counts for the run's end until a later write succeeds.
    void ClearWriteFailed() {
        m_writeFailedEarlier = m_writeFailedEarlier || m_writeFailed;
        m_writeFailed = false;
    }
    bool IsWriteDone() const { return m_writeDone; }
    bool IsTerminalDataValid() const { return m_terminalDataValid.load(std::memory_order_acquire); }
    bool IsTerminalUpdateDone() const {
        return m_terminalUpdateDone.load(std::memory_order_acquire);
    }
    bool IsTerminalReadDone() const { return m_terminalReadDone.load(std::memory_order_acquire); }

    // IPv4 address of the home server, first octet most significant; 0 = none found.
    std::uint32_t GetHomeServerAddress() const { return m_homeServerAddress; }

    // ---- Reading and writing the settings (app/settings_transfer.cpp). User-interface thread
    // only. Each request runs off the user-interface thread (n640::RunOffUiThread: the windows
    // keep painting, input is refused, a note says what is being done) and returns like a
    // blocking call, about 10 s at most when the home server does not answer.
    // Requests go to m_homeServerAddress with m_environment.http (port, time limits); the PC
    // clock written into the record is m_environment.clock's local date and time.

    // Reads the record (`read`), checks it, reads the access text (`uri_read`) and decodes the
    // record into the model (app/settings_mapping.h). A failed `read`, or a record that is
    // invalid or does not decode (checked before `uri_read`), shows its warning, sets
    // m_readFailed, posts a close request to the sheet and leaves the model as it was. A
    // failed `uri_read` shows its warning and keeps accessUri. An invalid record and one that
    // does not decode show the same warning (121/122). True only when every step
    // completed; false at once when no home server address is known. An exception leaves the
    // model as it was too: m_readFailed is set and the sheet asked to close (shown by the
    // caller, which catches it), so that the defaults are never written over the home server.
    bool ReadSettings();
    // The write of "全データ送信": encode, keep a backup of the record as read
    // (BackUpRecordAsRead), release the RF devices, `setting`, read back and compare. A
    // `release_rf` or `setting` whose answer's status is not 2xx has failed (the home server
    // refused it), like one that could not be sent: text 173 in the error list. After a change
    // of the home server's address (m_networkChanged) a read-back that finds nothing at the old
    // address (no answer, connection refused or unreachable) counts as the home server having
    // moved; any answer there, whatever its status, or a connection that broke there is a
    // failed verification (174/175), never "設定完了". A `setting` whose attempts all ran out of
    // time is followed by one read-back: when the home server holds exactly the record sent,
    // the write succeeded (its answer only came too late); otherwise the home server could not
    // be reached (172).
    // Reports through the error list / message boxes and the flags m_writeFailed,
    // m_verifyFailed, m_networkChanged, m_writeDone. When the backup cannot be kept and the
    // user answers No, m_writeFailed is set without an error list: nothing is sent and the
    // sheet stays open. Does nothing once m_writeDone is set. On success shows "設定完了" and
    // sends the sheet a close request (handled before returning).
    // A request to end the program (the desktop session ending) that arrives meanwhile waits
    // until the requests are over; the program then ends instead of showing its message.
    void WriteSettings();
    // Encodes the model, the preset appliance table and the PC clock into a version 2.7
    // record. True when the record fits the environment's record capacity (kRecordBufferSize)
    // and validates; `record` then holds exactly the record (its stated length). False
    // otherwise (`record` unspecified).
    bool EncodeSettings(std::vector<std::uint8_t>& record);
    // `release_rf` (body: unit 1..4, entry 1..5) for each entry 0..4 of each RF sensor unit
    // whose entryRegistered differs from entryKeep, in unit and entry order. False at the first
    // request that fails or is refused (status not 2xx); true otherwise, also when nothing had
    // to be released.
    bool ReleaseRfDevices();
    // True when dhcp, ipAddress or subnetMask differ from the values read.
    bool IsNetworkChanged() const;
    // Before anything of a write is sent: saves the record as read as a backup
    // (app/settings_backup.h) in the environment's backup folder, named by the home server's
    // address and the clock's time, marked as the demo's in the demo. Once per run: a later
    // attempt after a failed write keeps the backup already saved. When it cannot be saved,
    // asks whether to write without it (Yes/No, No the default): true to go on, false to stop.
    // True without a backup when no record was read.
    bool BackUpRecordAsRead();
    // The backup this run saved; empty before.
    const std::filesystem::path& GetBackupFile() const { return m_backupFile; }

    // ---- Reporting. Texts by string-table number.
    // A message box owned by the sheet (the innermost modal window when no sheet runs):
    // MB_OK, with MB_ICONEXCLAMATION when `warning`. Waits for the user.
    void ShowMessage(bool warning, int captionId, int textId);
    // The error dialog (165) with one text, modal.
    // Both end the program first when a request to end it is being held (WriteSettings).
    void ShowErrorList(int textId);

    // The tests' seam: opens the protected state and stages below to the test support
    // (tests/support/wiz_app_seam.h, the one place that defines it). The program never uses it.
    struct TestSeam;

protected:
    // Start-up stages (app/startup.cpp). Each runs its modal window; false ends the run.
    bool SearchHomeServer();
    bool CheckTerminals();
    void CheckHelpFile();
    void RunSheet();
    // User-interface thread, after the check: copies the parsed terminal fields (unitKind,
    // entryRegistered, entryKeep) into the model's unit states. Nothing when the data is not valid.
    void ApplyTerminalState();

    // The model, copied out and back (reading and writing go through app/settings_mapping.h
    // with it).
    SettingsModel GetModelGroups() const { return m_model; }
    void SetModelGroups(const SettingsModel& model) { m_model = model; }
    // One request to the home server with a CHttp of its own; returns the CHttp result and,
    // when `status` is not null, stores the answer's HTTP status there (0 without answer);
    // when `reached` is not null, whether anything answered at the address (CHttp::Reached).
    int RequestHomeServer(int method, const char* operation, std::uint8_t* data, int& length,
                          int* status = nullptr, bool* reached = nullptr);
    // A writing request (method 1): its CHttp result, or kHttpFailed when the home server
    // answered with a status other than 2xx (which CHttp itself accepts for writes).
    int SendToHomeServer(const char* operation, std::uint8_t* data, int length);
    // The note shown while `operation` runs: reading, or the write's release, send and
    // read-back.
    const std::string& ExchangeNote(std::string_view operation) const;
    // The exchange of a write once `record` is encoded and the backup kept: the releases, the
    // record, the read-back; WriteSettings reports what it came to.
    struct ExchangeResult;
    ExchangeResult ExchangeRecord(std::vector<std::uint8_t>& record);
    // ReadSettings once a home server address is known.
    bool ReadSettingsFromHomeServer();
    // After a failed read: a close request to the sheet, if one runs.
    void CloseSheetAfterFailedRead();

    // Start-up.
    std::shared_ptr<void> m_hMutex;      // the single-instance lock while held; reset releases it
    CPropertySheet* m_pSheet = nullptr;  // the wizard sheet (CSetupWizSheet) while it runs
    AppEnvironment m_environment;
    EnvironmentStarter m_environmentStarter;
    SheetFactory m_sheetFactory;
    RunEnd m_runEnd = RunEnd::Quit;     // set by the start-up stages that end the run
    bool m_writeFailedEarlier = false;  // a write failed before (see ClearWriteFailed)
    TerminalUnitStates m_terminalUnits{};  // written by ParseTerminalAnswer before the flag

    SettingsModel m_model;  // the settings model of the run
    std::uint32_t m_homeServerAddress = 0;
    bool m_networkChanged = false;  // the write changed DHCP flag, IP address or subnet mask
    std::vector<std::uint8_t> m_recordAsRead;  // the record as read, kept as the backup
    std::filesystem::path m_backupFile;        // the backup saved in this run
    bool m_verifyFailed = false;  // the read-back after a write was invalid or differed
    bool m_readFailed = false;    // reading the record failed
    std::atomic<bool> m_terminalDataValid{false};   // set by the child-terminal check
    std::atomic<bool> m_terminalUpdateDone{false};  // krmnet_update answered
    std::atomic<bool> m_terminalReadDone{false};    // m_terminalAnswer holds a valid answer
    std::array<std::uint8_t, kTerminalAnswerSize> m_terminalAnswer{};
    bool m_writeDone = false;    // a write completed and was verified; later writes do nothing
    bool m_writeFailed = false;  // the last write attempt failed before or while sending
    bool m_writing = false;      // WriteSettings runs (its requests' notes)
    ReadOutcome m_lastRead = ReadOutcome::NotRead;
};
