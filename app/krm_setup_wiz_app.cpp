#include "app/krm_setup_wiz_app.h"

// ---- The settings session: ReadSettings and WriteSettings, answered as outcomes.

ReadOutcome CKrmSetupWizApp::Read() {
    if (m_homeServerAddress == 0) {
        m_lastRead = ReadOutcome::NoHomeServer;
        return m_lastRead;
    }
    // A failure of the access text alone is shown and reading goes on (ReadSettings is true).
    m_lastRead = ReadSettings() ? ReadOutcome::Read : ReadOutcome::Failed;
    return LastRead();
}

WriteOutcome CKrmSetupWizApp::Write() {
    // A failure before counts for the run's end; this attempt starts afresh.
    ClearWriteFailed();
    WriteSettings();
    const WriteOutcome outcome = LastWrite();
    ClearWriteFailed();
    return outcome;
}

ReadOutcome CKrmSetupWizApp::LastRead() const {
    return m_readFailed ? ReadOutcome::Failed : m_lastRead;
}

WriteOutcome CKrmSetupWizApp::LastWrite() const {
    if (m_writeDone) {
        return WriteOutcome::Written;
    }
    if (m_verifyFailed) {
        return WriteOutcome::VerifyFailed;
    }
    if (m_writeFailed || m_writeFailedEarlier) {
        return WriteOutcome::Failed;
    }
    return WriteOutcome::NotWritten;
}
