#pragma once
// The wizard against the emulator in real windows: a layer over the window fixture
// (tests/support/window_test.h) for the window tests of the wizard sheet. For each test the
// program's resources are the framework's, message boxes are answered without being shown
// (recorded in boxes_; Yes to a question, OK to the rest) and URLs and the help page are
// recorded instead of opened. StartServer starts the emulator and points the application at
// it; RunWizard runs the wizard sheet modally with a script acting as the user.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/krm_setup_wiz_app.h"
#include "framework/all.h"
#include "framework/wx/message_box.h"
#include "sim/home_server_emulator.h"
#include "tests/support/window_test.h"
#include "tests/support/wiz_app_seam.h"
#include "tests/support/wizard_builders.h"

namespace n640::testing {

class WizardWindowTest : public WindowTest {
protected:
    WizardWindowTest();

    void SetUp() override;
    // The window fixture's tear-down, then the emulator stops.
    void TearDown() override;

    // Starts the emulator with `options` and points the application at it: HTTP to its port
    // (the program's time limits), its bind address as the home server's address, the wizard
    // sheet as the sheet.
    void StartServer(HomeServerOptions options = DemoServerOptions());

    // Runs the wizard sheet as start-up does (the application's RunSheet). `script` acts as
    // the user on the user-interface thread once the sheet is shown (posted through the host,
    // which holds it while the TOP page reads the settings); a sheet it leaves open is then
    // quit with "終　了", so that a failing script cannot hang the test.
    void RunWizard(const std::function<void(CPropertySheet&)>& script);
    // The sheet while it runs, else null.
    CPropertySheet* Sheet() { return Seam(app_).sheet; }

    std::unique_ptr<HomeServerEmulator> server_;
    CKrmSetupWizApp app_;
    std::vector<MessageBoxRequest> boxes_;
    std::vector<wxString> openedUrls_;
};

}  // namespace n640::testing
