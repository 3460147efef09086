/*
 * Puts the real wizard sheet in front of an emulated home server, with a posted script in the
 * user's place. StartServer comes first: it gives the application the port, address and sheet
 * factory that RunWizard's modal run then uses. The host's hooks append to boxes_ and openedUrls_
 * meanwhile.
 */
#include "tests/support/wizard_window_test.h"

#include "framework/user_input.h"
#include "framework/wx/wx_ui_host.h"
#include "platform/ipv4_address.h"
#include "res/resources.h"

namespace n640::testing {

WizardWindowTest::WizardWindowTest() : WindowTest(ProgramResources()) {}

void WizardWindowTest::SetUp() {
    WindowTest::SetUp();
    if (IsSkipped()) {
        return;
    }
    host_->SetMessageBoxRunner([this](wxWindow*, const MessageBoxRequest& request) {
        boxes_.push_back(request);
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    });
    host_->SetUrlLauncher([this](const wxString& url) {
        openedUrls_.push_back(url);
        return true;
    });
}

void WizardWindowTest::TearDown() {
    WindowTest::TearDown();
    if (server_) {
        server_->Stop();
    }
}

void WizardWindowTest::StartServer(HomeServerOptions options) {
    // Parsed before the move below takes `options`; an address that does not parse becomes 0.
    const std::uint32_t address = ParseIpv4(options.bindAddress).value_or(0);
    server_ = std::make_unique<HomeServerEmulator>(std::move(options));
    AppEnvironment environment;
    environment.http.port = server_->Start().http;
    app_.SetEnvironment(environment);
    Seam(app_).homeServerAddress = address;
    app_.SetSheetFactory(MakeWizardSheet);
}

void WizardWindowTest::RunWizard(const std::function<void(CPropertySheet&)>& script) {
    // Queued first because RunSheet below blocks until the sheet closes.
    host_->Post([this, script] {
        CPropertySheet* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        if (PumpUntil([&] { return host_->SheetViewOf(*sheet) != nullptr; })) {
            script(*sheet);
        }
        // Also reached when the view never appeared, so that RunSheet can still return.
        if (!sheet->IsEndRequested()) {
            host_->Deliver([sheet] { input::SheetButton(*sheet, IDCANCEL); });
        }
    });
    Seam(app_).RunSheet();
}

}  // namespace n640::testing
