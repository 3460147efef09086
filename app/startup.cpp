// Start-up: the run of the wizard as one straight sequence of modal windows.

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "app/dlg_con_state.h"
#include "app/dlg_prog.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/property_sheet.h"
#include "platform/executable_path.h"
#include "platform/single_instance_lock.h"
#include "platform/text_encoding.h"
#include "res/program_texts.h"
#include "res/string_table.h"

namespace {

constexpr const char* kInstanceLockName = "APPNAME";
constexpr const char* kRegistryKey = "Orvanta Technologies Ltd.";

}  // namespace

CKrmSetupWizApp::CKrmSetupWizApp() : CWinApp(AppTitleText()) {
    EnableHtmlHelp();
    m_pszHelpFilePath = HelpFilePathFor(n640::ExecutablePath());
}

// Every path returns FALSE because the whole wizard runs in modal windows inside this call. The
// outcome is left in m_runEnd or in the read and write flags, from which GetRunEnd works it out.
BOOL CKrmSetupWizApp::InitInstance() {
    // Single instance: a second one ends without a word. A lock that cannot be made at all
    // does not stop the program.
    auto lock = std::make_shared<n640::SingleInstanceLock>(kInstanceLockName,
                                                           m_environment.lockFolder);
    if (lock->GetStatus() == n640::SingleInstanceLock::Status::HeldElsewhere) {
        m_runEnd = RunEnd::AlreadyRunning;
        return FALSE;
    }
    // The member keeps the lock alive after this function returns, until ExitInstance drops it. It
    // stays empty when no lock could be made.
    if (lock->IsHeld()) {
        m_hMutex = lock;
    }
    if (m_environmentStarter && !m_environmentStarter(m_environment)) {
        m_runEnd = RunEnd::CannotStart;
        return FALSE;
    }
    CWinApp::InitInstance();

    if (!m_environment.startSockets()) {
        AfxMessageBox(LoadString(IDS_SOCKET_INIT_FAILED), MB_OK);
        m_runEnd = RunEnd::CannotStart;
        return FALSE;
    }
    SetRegistryKey(kRegistryKey);

    // The order matters: the terminal check sends its requests to the address the search stores.
    // Each step records its own end when it runs out; if the user just closes its dialog, m_runEnd
    // stays Quit.
    if (!SearchHomeServer() || !CheckTerminals()) {
        return FALSE;
    }
    CheckHelpFile();
    RunSheet();
    return FALSE;
}

// For /opt/x/bin/setup the candidates are /opt/x/bin/setup.html and
// /opt/x/share/n640-setup/setup.html.
std::string CKrmSetupWizApp::HelpFilePathFor(const std::filesystem::path& executable) {
    if (executable.empty()) {
        return {};
    }
    const std::filesystem::path page =
        std::filesystem::path(executable.filename()).replace_extension(".html");
    const std::filesystem::path beside = executable.parent_path() / page;
    const std::filesystem::path installed =
        executable.parent_path().parent_path() / "share" / "n640-setup" / page;
    std::error_code error;
    // The installed page is taken only when it exists and the one beside the program does not.
    // With neither present the path beside the program is returned, and CheckHelpFile names that
    // one in its message.
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) {
        return installed.string();
    }
    return beside.string();
}

// An end recorded during start-up comes first. A finished write is tested before the failure
// flags, so a write that succeeds on a second attempt counts as written.
RunEnd CKrmSetupWizApp::GetRunEnd() const {
    if (m_runEnd != RunEnd::Quit) {
        return m_runEnd;
    }
    if (m_writeDone) {
        return RunEnd::Written;
    }
    if (m_verifyFailed || m_writeFailed || m_writeFailedEarlier) {
        return RunEnd::WriteFailed;
    }
    return m_readFailed ? RunEnd::ReadFailed : RunEnd::Quit;
}

int ExitStatusOf(RunEnd end) {
    switch (end) {
        case RunEnd::Quit:
        case RunEnd::Written:
            return 0;
        case RunEnd::CannotStart:
            return 4;
        case RunEnd::NotFound:
            return 5;
        case RunEnd::CheckFailed:
            return 6;
        case RunEnd::ReadFailed:
            return 7;
        case RunEnd::WriteFailed:
            return 8;
        case RunEnd::AlreadyRunning:
            return 9;
    }
    // Reached only by a value that none of the cases names.
    return 1;
}

int CKrmSetupWizApp::ExitInstance() {
    m_hMutex.reset();
    return CWinApp::ExitInstance();
}

bool CKrmSetupWizApp::SearchHomeServer() {
    const bool loopbackOnly = m_environment.loopbackOnly;
    CDlgProg search(m_environment.interfaceSource, m_environment.discovery,
                    [loopbackOnly](std::uint32_t address) {
                        return !loopbackOnly || IsLoopbackAddress(address);
                    });
    search.DoModal();
    const std::uint32_t found = search.GetFoundAddress();
    // The address the user typed in the dialog, or else the one of --host, is the only one taken
    const std::uint32_t typed =
        search.GetTypedAddress() != 0 ? search.GetTypedAddress() : m_environment.typedHost;
    const bool refused = found != 0 && ((loopbackOnly && !IsLoopbackAddress(found)) ||
                                        (typed != 0 && found != typed));
    m_homeServerAddress = refused ? 0 : found;
    // A search the user closes early is not an error: m_runEnd stays Quit and the exit status is
    // 0.
    if (m_homeServerAddress == 0 && (search.HasRunOut() || refused)) {
        m_runEnd = RunEnd::NotFound;
    }
    return m_homeServerAddress != 0;
}

bool CKrmSetupWizApp::CheckTerminals() {
    bool ranOut = false;
    {
        CDlgConState check(*this, *m_environment.clock);
        check.DoModal();
        ranOut = check.HasRunOut();
    }  // no step runs any more once the dialog is gone
    // Valid data is accepted even if the check also ran out; only its absence ends the run.
    if (!IsTerminalDataValid()) {
        if (ranOut) {
            m_runEnd = RunEnd::CheckFailed;
        }
        return false;
    }
    ApplyTerminalState();
    return true;
}

void CKrmSetupWizApp::CheckHelpFile() {
    std::error_code error;
    // A failed lookup gives false without throwing, so it is reported like a missing page.
    if (std::filesystem::exists(m_pszHelpFilePath, error)) {
        return;
    }
    // A missing help page is reported once and is not fatal.
    AfxMessageBox(HelpFileMissingText() + n640::Utf8ToCp932(m_pszHelpFilePath),
                  MB_OK | MB_ICONINFORMATION);
}

void CKrmSetupWizApp::RunSheet() {
    if (!m_sheetFactory) {
        return;
    }
    std::unique_ptr<CPropertySheet> sheet = m_sheetFactory(AppTitleText(), *this);
    if (!sheet) {
        return;
    }
    // Set only while the sheet is open: messages use it as their parent, and a failed read or
    // finished write closes the sheet through it.
    m_pSheet = sheet.get();
    m_pSheet->EnableStackedTabs(FALSE);
    m_pSheet->DoModal();
    // Cleared before the sheet is destroyed on return, so later messages fall back to the host
    // instead of a dangling pointer.
    m_pSheet = nullptr;
}
