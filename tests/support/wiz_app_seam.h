#pragma once
// The application's test seam: what the tests set and read of CKrmSetupWizApp beyond its
// public interface (the state start-up, the check and reading fill in, the sheet while it
// runs) and the protected stages they run on their own. Seam(app) gives references into `app`,
// valid while it lives:
//
//     Seam(app_).homeServerAddress = kLoopbackAddress;
//     Seam(app_).RunSheet();

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/krm_setup_wiz_app.h"

struct CKrmSetupWizApp::TestSeam {
    explicit TestSeam(CKrmSetupWizApp& app)
        : app_(app),
          homeServerAddress(app.m_homeServerAddress),
          sheet(app.m_pSheet),
          singleInstanceLock(app.m_hMutex),
          unitNames(app.m_model.unitNames),
          unitState(app.m_model.unitState),
          extraEntryName(app.m_model.extraEntryName),
          network(app.m_model.network),
          networkAsRead(app.m_model.networkAsRead),
          networkChanged(app.m_networkChanged),
          pop(app.m_model.pop),
          web(app.m_model.web),
          internalClassAsRead(app.m_model.internalClassAsRead),
          terminalAnswer(app.m_terminalAnswer),
          readFailed(app.m_readFailed),
          verifyFailed(app.m_verifyFailed),
          writeDone(app.m_writeDone),
          writeFailed(app.m_writeFailed) {}

    // The start-up stage that runs the sheet (m_pSheet set while it runs, modal).
    void RunSheet() { app_.RunSheet(); }
    // The check's parsed terminal fields copied into the unit states.
    void ApplyTerminalState() { app_.ApplyTerminalState(); }
    // The model groups the record carries, as reading and writing take them.
    SettingsModelGroups GetModelGroups() const { return app_.GetModelGroups(); }

private:
    CKrmSetupWizApp& app_;

public:
    std::uint32_t& homeServerAddress;
    CPropertySheet*& sheet;
    std::shared_ptr<void>& singleInstanceLock;
    UnitNamesArray& unitNames;
    UnitStateArray& unitState;
    std::array<std::array<std::string, kUnitEntryCount>, kChildUnitCount>& extraEntryName;
    NetworkSettings& network;
    NetworkSettings& networkAsRead;
    bool& networkChanged;
    PopSettings& pop;
    WebSettings& web;
    int& internalClassAsRead;
    std::array<std::uint8_t, kTerminalAnswerSize>& terminalAnswer;
    bool& readFailed;
    bool& verifyFailed;
    bool& writeDone;
    bool& writeFailed;
};

namespace n640::testing {

inline CKrmSetupWizApp::TestSeam Seam(CKrmSetupWizApp& app) {
    return CKrmSetupWizApp::TestSeam(app);
}

}  // namespace n640::testing
