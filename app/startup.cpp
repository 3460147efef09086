// Start-up: the run of the wizard as one straight sequence of modal windows.

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "app/app_texts.h"
#include "app/dlg_con_state.h"
#include "app/dlg_prog.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/property_sheet.h"
#include "platform/executable_path.h"
#include "platform/single_instance_lock.h"
#include "platform/text_encoding.h"
#include "res/string_table.h"

namespace {

constexpr const char* kInstanceLockName = "APPNAME";
constexpr const char* kRegistryKey = "Orvanta Technologies Ltd.";

}  // namespace

CKrmSetupWizApp::CKrmSetupWizApp() : CWinApp(AppTitleText()) {
    EnableHtmlHelp();
    m_pszHelpFilePath = HelpFilePathFor(n640::ExecutablePath());
}

BOOL CKrmSetupWizApp::InitInstance() {
    // Single instance: a second one ends without a word. A lock that cannot be made at all
    // does not stop the program.
    auto lock = std::make_shared<n640::SingleInstanceLock>(kInstanceLockName,
                                                           m_environment.lockFolder);
    if (lock->GetStatus() == n640::SingleInstanceLock::Status::HeldElsewhere) {
        return FALSE;
    }
    if (lock->IsHeld()) {
        m_hMutex = lock;
    }
    CWinApp::InitInstance();

    if (!m_environment.startSockets()) {
        AfxMessageBox(LoadString(IDS_SOCKET_INIT_FAILED), MB_OK);
        return FALSE;
    }
    SetRegistryKey(kRegistryKey);

    if (!SearchHomeServer() || !CheckTerminals()) {
        return FALSE;
    }
    CheckHelpFile();
    RunSheet();
    return FALSE;
}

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
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) {
        return installed.string();
    }
    return beside.string();
}

int CKrmSetupWizApp::ExitInstance() {
    m_hMutex.reset();
    return CWinApp::ExitInstance();
}

bool CKrmSetupWizApp::SearchHomeServer() {
    CDlgProg search(m_environment.interfaceSource, m_environment.discovery);
    search.DoModal();
    const std::uint32_t found = search.GetFoundAddress();
    const bool refused = (m_environment.loopbackOnly && !IsLoopbackAddress(found)) ||
                         (m_environment.typedHost != 0 && found != m_environment.typedHost);
    m_homeServerAddress = refused ? 0 : found;
    return m_homeServerAddress != 0;
}

bool CKrmSetupWizApp::CheckTerminals() {
    {
        CDlgConState check(*this, *m_environment.clock);
        check.DoModal();
    }  // no step runs any more once the dialog is gone
    if (!IsTerminalDataValid()) {
        return false;
    }
    ApplyTerminalState();
    return true;
}

void CKrmSetupWizApp::CheckHelpFile() {
    std::error_code error;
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
    std::unique_ptr<CPropertySheet> sheet = m_sheetFactory(AppTitleText());
    if (!sheet) {
        return;
    }
    m_pSheet = sheet.get();
    m_pSheet->EnableStackedTabs(FALSE);
    m_pSheet->DoModal();
    m_pSheet = nullptr;
}
