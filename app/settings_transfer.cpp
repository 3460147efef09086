// Reading and writing the settings record, and the application's two reporting operations.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "app/dlg_error.h"
#include "app/krm_setup_wiz_app.h"
#include "app/settings_backup.h"
#include "app/settings_mapping.h"
#include "framework/all.h"
#include "net/http.h"
#include "platform/termination.h"
#include "preset/preset_table.h"
#include "record/record_codec.h"
#include "res/program_texts.h"
#include "res/string_table.h"

namespace {

// Bytes of the access text that are kept (a zero byte follows them).
constexpr int kAccessTextSize = 41;

// Marks the requests made meanwhile as the write's (for their progress notes).
class WritingScope {
public:
    explicit WritingScope(bool& writing) : writing_(writing) { writing_ = true; }
    ~WritingScope() { writing_ = false; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

private:
    bool& writing_;
};

// Whether the `received` bytes read back are exactly the record `sent`, and a valid one.
bool IsRecordSent(const std::vector<std::uint8_t>& sent, const std::vector<std::uint8_t>& readBack,
                  int received) {
    const auto size = static_cast<std::size_t>(received);
    return size == sent.size() && size <= readBack.size() &&
           std::equal(sent.begin(), sent.end(), readBack.begin()) &&
           ValidateRecord(readBack.data(), size) == 0;
}

// The error-list text for a request that failed: no answer, or anything else.
int RequestFailureText(int result) {
    return result == kHttpNoAnswer ? IDS_CANNOT_CONNECT : IDS_UNEXPECTED_FAILURE;
}

}  // namespace

const std::string& CKrmSetupWizApp::ExchangeNote(std::string_view operation) const {
    if (!m_writing) {
        return ReadingNoteText();
    }
    if (operation == "release_rf") {
        return ReleasingNoteText();
    }
    return operation == "read" ? VerifyingNoteText() : SendingNoteText();
}

int CKrmSetupWizApp::RequestHomeServer(int method, const char* operation, std::uint8_t* data,
                                       int& length, int* status, bool* reached) {
    const std::unique_ptr<CHttp> http = m_environment.makeHttpClient(m_environment.http);
    const std::uint32_t address = m_homeServerAddress;
    int answered = 0;
    int result = 0;
    // The request runs on a worker while the window goes on painting; it touches only the
    // buffer and the numbers given to it, which are read here once it has ended.
    n640::RunOffUiThread(ExchangeNote(operation), [&] {
        http->Request(method, address, operation, data, length, answered, result);
    });
    if (status != nullptr) {
        *status = answered;
    }
    if (reached != nullptr) {
        *reached = http->Reached();
    }
    return result;
}

int CKrmSetupWizApp::SendToHomeServer(const char* operation, std::uint8_t* data, int length) {
    int status = 0;
    const int result = RequestHomeServer(kHttpMethodWrite, operation, data, length, &status);
    if (result == kHttpSuccess && (status < 200 || status > 299)) {
        return kHttpFailed;  // the home server refused what was sent
    }
    return result;
}

// ---- Reading.

bool CKrmSetupWizApp::ReadSettings() {
    if (m_homeServerAddress == 0) {
        return false;
    }
    try {
        return ReadSettingsFromHomeServer();
    } catch (...) {
        m_readFailed = true;
        CloseSheetAfterFailedRead();
        throw;
    }
}

void CKrmSetupWizApp::CloseSheetAfterFailedRead() {
    if (m_pSheet != nullptr) {
        m_pSheet->PostMessage(WM_CLOSE);
    }
}

bool CKrmSetupWizApp::ReadSettingsFromHomeServer() {
    std::vector<std::uint8_t> record(kRecordBufferSize);
    int received = static_cast<int>(record.size());
    if (RequestHomeServer(kHttpMethodRead, "read", record.data(), received) != kHttpSuccess) {
        ShowMessage(true, IDS_READ_FAILED_CAPTION, IDS_READ_FAILED);
        m_readFailed = true;
        CloseSheetAfterFailedRead();
        return false;
    }
    // A record that passes the frame checks but whose sections do not decode is invalid data
    // too: going on with a partly filled model would later write defaults over the home
    // server's settings.
    const auto size = static_cast<std::size_t>(received);
    SettingsModelGroups groups = GetModelGroups();
    if (ValidateRecord(record.data(), size) != 0 ||
        DecodeSettings(record.data(), size, groups) != 0) {
        ShowMessage(true, IDS_RECORD_INVALID_CAPTION, IDS_RECORD_INVALID);
        m_readFailed = true;
        CloseSheetAfterFailedRead();
        return false;
    }

    // The access text: a failure is shown and reading goes on without it.
    std::array<std::uint8_t, kAccessTextSize + 1> accessText{};
    int accessLength = kAccessTextSize;
    if (RequestHomeServer(kHttpMethodRead, "uri_read", accessText.data(), accessLength) !=
        kHttpSuccess) {
        ShowMessage(true, IDS_URI_READ_FAILED_CAPTION, IDS_URI_READ_FAILED);
    } else {
        accessText[static_cast<std::size_t>(accessLength)] = 0;
        groups.web.accessUri = reinterpret_cast<const char*>(accessText.data());
    }
    SetModelGroups(groups);
    // The record as read, for the backup before the write: its stated length of bytes.
    record.resize(RecordLength(record.data(), size));
    m_recordAsRead = std::move(record);
    return true;
}

// ---- Writing.

bool CKrmSetupWizApp::IsNetworkChanged() const {
    const NetworkSettings& network = m_model.network;
    const NetworkSettings& asRead = m_model.networkAsRead;
    return network.dhcp != asRead.dhcp || network.ipAddress != asRead.ipAddress ||
           network.subnetMask != asRead.subnetMask;
}

bool CKrmSetupWizApp::EncodeSettings(std::vector<std::uint8_t>& record) {
    // The PC's local date and time, taken once, for section 13.
    const RecordClock clock = RecordClockFromLocalTime(m_environment.clock->WallNow());
    const SettingsRecordData data =
        BuildRecordData(GetModelGroups(), BuildPresetRecordTable(PresetTable()), clock);
    record.assign(m_environment.recordCapacity, 0);
    if (EncodeRecord(data, record.size(), record.data()) != 0 ||
        ValidateRecord(record.data(), record.size()) != 0) {
        return false;
    }
    record.resize(RecordLength(record.data(), record.size()));
    return true;
}

bool CKrmSetupWizApp::ReleaseRfDevices() {
    for (int u = 0; u < kChildUnitCount; ++u) {
        const ChildUnitState& state = m_model.unitState[static_cast<std::size_t>(u)];
        if (state.unitKind != kUnitKindRfSensor) {
            continue;
        }
        for (int e = 0; e < kApplianceCount; ++e) {
            const auto ei = static_cast<std::size_t>(e);
            if (state.entryRegistered[ei] == state.entryKeep[ei]) {
                continue;
            }
            std::array<std::uint8_t, 2> body = {static_cast<std::uint8_t>(u + 1),
                                                static_cast<std::uint8_t>(e + 1)};
            if (SendToHomeServer("release_rf", body.data(), static_cast<int>(body.size())) !=
                kHttpSuccess) {
                return false;
            }
        }
    }
    return true;
}

bool CKrmSetupWizApp::BackUpRecordAsRead() {
    if (m_recordAsRead.empty() || !m_backupFile.empty()) {
        return true;
    }
    const std::filesystem::path folder = m_environment.backupFolder.empty()
                                             ? n640::DefaultBackupFolder()
                                             : m_environment.backupFolder;
    std::string error;
    if (n640::SaveBackup(folder, m_homeServerAddress, m_environment.demoBackups,
                         m_environment.clock->WallNow(), m_recordAsRead, m_backupFile, error)) {
        return true;
    }
    n640::EndIfTerminationHeld();  // nothing sent yet: an ending session asks nothing
    const std::string question = BackupFailedQuestionText(error);
    const UINT style = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    int answer = IDNO;
    if (m_pSheet != nullptr) {
        answer = m_pSheet->MessageBox(question, AppTitleText(), style);
    } else if (n640::IUiHost* host = n640::GetUiHost()) {
        answer = host->MessageBox(n640::ActiveModalWindow(), question, AppTitleText(), style);
    }
    return answer == IDYES;
}

// How the exchange of a write with the home server ended.
struct CKrmSetupWizApp::ExchangeResult {
    enum class Kind { kWritten, kFailed, kUnverified };
    Kind kind = Kind::kWritten;
    int errorText = 0;  // kFailed: the error list's text

    static ExchangeResult Written() { return {}; }
    static ExchangeResult Failed(int text) { return {Kind::kFailed, text}; }
    static ExchangeResult Unverified() { return {Kind::kUnverified, 0}; }
};

void CKrmSetupWizApp::WriteSettings() {
    if (m_writeDone) {
        return;
    }
    // The end of the session waits for the write's requests (ShowMessage and ShowErrorList
    // end the program first when it was asked to end meanwhile).
    const n640::TerminationHold hold;
    const WritingScope writing(m_writing);
    std::vector<std::uint8_t> record;
    if (!EncodeSettings(record)) {
        m_writeFailed = true;
        ShowErrorList(IDS_ENCODE_FAILED);
        return;
    }
    if (m_homeServerAddress == 0) {
        m_writeFailed = true;
        ShowErrorList(IDS_CANNOT_CONNECT);
        return;
    }
    if (!BackUpRecordAsRead()) {
        m_writeFailed = true;  // the user chose to stop; nothing has been sent
        return;
    }
    const ExchangeResult outcome = ExchangeRecord(record);
    switch (outcome.kind) {
        case ExchangeResult::Kind::kFailed:
            m_writeFailed = true;
            ShowErrorList(outcome.errorText);
            return;
        case ExchangeResult::Kind::kUnverified:
            m_verifyFailed = true;
            ShowMessage(true, IDS_WRITE_FAILED_CAPTION, IDS_WRITE_FAILED);
            return;
        case ExchangeResult::Kind::kWritten:
            break;
    }
    m_writeDone = true;
    ShowMessage(false, IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE);
    if (m_pSheet != nullptr) {
        m_pSheet->SendMessage(WM_CLOSE);
    }
}

CKrmSetupWizApp::ExchangeResult CKrmSetupWizApp::ExchangeRecord(
    std::vector<std::uint8_t>& record) {
    if (!ReleaseRfDevices()) {
        return ExchangeResult::Failed(IDS_UNEXPECTED_FAILURE);
    }
    if (IsNetworkChanged()) {
        m_networkChanged = true;
    }
    const int result = SendToHomeServer("setting", record.data(), static_cast<int>(record.size()));
    std::vector<std::uint8_t> readBack(kRecordBufferSize);
    int received = static_cast<int>(readBack.size());
    bool reached = false;
    if (result == kHttpNoAnswer) {
        // Every attempt ran out of time, yet the home server may have stored the record and
        // only answered too late: one read-back tells.
        const int read = RequestHomeServer(kHttpMethodRead, "read", readBack.data(), received);
        return read == kHttpSuccess && IsRecordSent(record, readBack, received)
                   ? ExchangeResult::Written()
                   : ExchangeResult::Failed(IDS_CANNOT_CONNECT);
    }
    if (result != kHttpSuccess) {
        return ExchangeResult::Failed(RequestFailureText(result));
    }
    // Read-back, unless the internal address class changed: the home server then restarts its
    // network and the record it answers differs.
    if (m_model.internalClassAsRead != m_model.network.internalClassB) {
        return ExchangeResult::Written();
    }
    const int read =
        RequestHomeServer(kHttpMethodRead, "read", readBack.data(), received, nullptr, &reached);
    if (read != kHttpSuccess && !m_networkChanged) {
        return ExchangeResult::Failed(RequestFailureText(read));
    }
    // After a change of its address the home server no longer answers at the old one. Any
    // answer there, or a connection that broke there, shows that it has not moved: the record
    // it holds is then unverified, and a failed verification.
    const bool moved = read != kHttpSuccess && !reached;
    if (moved || (read == kHttpSuccess && IsRecordSent(record, readBack, received))) {
        return ExchangeResult::Written();
    }
    return ExchangeResult::Unverified();
}

// ---- Reporting.

void CKrmSetupWizApp::ShowMessage(bool warning, int captionId, int textId) {
    n640::EndIfTerminationHeld();
    const std::string caption = LoadString(captionId);
    const std::string text = LoadString(textId);
    const UINT style = warning ? MB_OK | MB_ICONEXCLAMATION : MB_OK;
    if (m_pSheet != nullptr) {
        m_pSheet->MessageBox(text, caption, style);
    } else if (n640::IUiHost* host = n640::GetUiHost()) {
        host->MessageBox(n640::ActiveModalWindow(), text, caption, style);
    }
}

void CKrmSetupWizApp::ShowErrorList(int textId) {
    n640::EndIfTerminationHeld();
    CDlgError dialog;
    dialog.SetErrorText(LoadString(textId));
    dialog.DoModal();
}
