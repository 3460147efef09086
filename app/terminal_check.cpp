// The child-terminal check's three steps, run on the check dialog's worker thread.

#include <memory>
#include <string>

#include "app/krm_setup_wiz_app.h"
#include "framework/exception.h"
#include "framework/framework.h"
#include "net/http.h"
#include "res/string_table.h"

namespace {

// A worker never opens windows: a framework failure inside a step is reported on the
// user-interface thread, with the step's own fallback text.
void ReportOnUiThread(const CException& exception) {
    std::string message;
    exception.GetErrorMessage(message);
    n640::PostToUiThread([message] {
        CException(message).ReportError(MB_OK, LoadString(IDS_ERRORCODE_TERMINAL_REQUEST));
    });
}

template <typename Step>
void RunStep(Step step) {
    try {
        step();
    } catch (const CException& exception) {
        ReportOnUiThread(exception);
    } catch (...) {
        // A network or other failure: the step simply did not succeed; a later tick retries.
    }
}

}  // namespace

void CKrmSetupWizApp::RequestTerminalUpdate() {
    RunStep([this] {
        const std::unique_ptr<CHttp> http = m_environment.makeHttpClient(m_environment.http);
        if (http->IsBusy() != 0) {
            return;
        }
        int length = 0;
        int status = 0;
        int result = 0;
        http->Request(kHttpMethodWrite, m_homeServerAddress, "krmnet_update", nullptr, length,
                     status, result);
        if (result == kHttpSuccess) {
            m_terminalUpdateDone.store(true, std::memory_order_release);
        }
    });
}

void CKrmSetupWizApp::RequestTerminalRead() {
    RunStep([this] {
        std::array<std::uint8_t, kTerminalAnswerSize> answer{};
        const std::unique_ptr<CHttp> http = m_environment.makeHttpClient(m_environment.http);
        if (http->IsBusy() != 0) {
            return;
        }
        int length = static_cast<int>(answer.size());
        int status = 0;
        int result = 0;
        http->Request(kHttpMethodRead, m_homeServerAddress, "krmnet_read", answer.data(), length,
                     status, result);
        // A shorter answer leaves the rest zero; only data marked ready is taken.
        if (result == kHttpSuccess && answer[0] == kTerminalDataReady) {
            m_terminalAnswer = answer;
            m_terminalReadDone.store(true, std::memory_order_release);
        }
    });
}

void CKrmSetupWizApp::ParseTerminalAnswer() {
    m_terminalUnits = ParseTerminalData(m_terminalAnswer);
    m_terminalDataValid.store(true, std::memory_order_release);
}

void CKrmSetupWizApp::ApplyTerminalState() {
    if (!IsTerminalDataValid()) {
        return;
    }
    for (int u = 0; u < kChildUnitCount; ++u) {
        ChildUnitState& state = m_model.unitState[u];
        state.unitKind = m_terminalUnits[u].unitKind;
        state.entryRegistered = m_terminalUnits[u].entryRegistered;
        state.entryKeep = m_terminalUnits[u].entryKeep;
    }
}
