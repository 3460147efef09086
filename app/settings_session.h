#pragma once
// ISettingsSession: what the wizard's sheet and pages work with. The settings model of the
// run, and reading it from and writing it to the home server, each of which answers with how
// it ended. The sheet is handed one (CSetupWizSheet) and hands it to its pages
// (CPropertyPageCommon::SetSession); no page sees the application.
//
// User-interface thread only. Read and Write show their own messages (the reading and writing
// messages of the home server's settings, the error list) and ask the running sheet to close
// where the run ends (a failed read, a verified write); the caller only decides what its
// window does next.

#include "app/settings_model.h"

// How a read of the settings ended.
enum class ReadOutcome {
    NotRead,         // no read has been made yet (LastRead only)
    Read,            // the record was read into the model, and the access text unless its
                     // failure was shown (accessUri then stays as it was)
    NoHomeServer,    // no home server address is known: nothing was asked or shown
    Failed,          // the record could not be read, or was invalid (shown); the model is as
                     // it was and the sheet has been asked to close
};

// How a write of the settings ended.
enum class WriteOutcome {
    NotWritten,    // no write has been made yet (LastWrite only)
    Written,       // written and verified ("設定完了" shown); later writes do nothing and
                   // answer Written again
    Failed,        // not written: encoding, no address, a release, the send or an
                   // unreachable read-back failed (shown in the error list), or the backup
                   // could not be kept and the user chose not to write without it; the next
                   // write tries again
    VerifyFailed,  // written, but the read-back differed or was invalid (174/175 shown)
};

class ISettingsSession {
public:
    // The model of the run, which pages load from and store into.
    virtual SettingsModel& Model() = 0;
    virtual const SettingsModel& Model() const = 0;

    // Reads the record and the access text into the model (see the outcomes). An exception
    // leaves the model as it was and counts as a failed read (LastRead Failed).
    virtual ReadOutcome Read() = 0;
    // Writes the model, releasing the RF devices the maintenance page marked, and verifies it
    // (see the outcomes). An exception leaves LastWrite as the write had come (a failure
    // before "設定完了" is not Written).
    virtual WriteOutcome Write() = 0;

    // How the last read and the last write ended.
    virtual ReadOutcome LastRead() const = 0;
    virtual WriteOutcome LastWrite() const = 0;

protected:
    ~ISettingsSession() = default;
};
