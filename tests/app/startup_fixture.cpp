/*
 * Starts an emulated home server on loopback, points the application at it and queues scripted
 * answers for the dialogs a run opens. StartServer must come first, since Environment builds on
 * the ports it stores and PrepareApp installs that environment. Tests queue their expectations on
 * the shared host before calling Run, then read the request log and the sheet counter.
 */
#include "tests/app/startup_fixture.h"

#include "res/resources.h"

namespace n640::testing {
namespace {

DialogTemplate PageTemplate() {
    DialogTemplate page;
    page.id = 9001;
    page.caption = "TOP";
    page.cx = 200;
    page.cy = 100;
    page.styles = dialog_style::Child;
    return page;
}


}  // namespace

OnePageSheet::OnePageSheet(const std::string& caption)
    : CPropertySheet(caption), page_(PageTemplate()) {
    AddPage(&page_);
}

StartupTest::StartupTest() {
    SetResourceProvider(&ProgramResources());
    // Loopback from the start, even for a test that runs the application without a server.
    app_.SetEnvironment(LoopbackEnvironment(kDemoLoopbackAddress, 0, 0));
}

StartupTest::~StartupTest() {
    // The streamed front() is evaluated just when the expectation fails, so it is not called on an
    // empty problem list.
    EXPECT_TRUE(host_.Problems().empty()) << host_.Problems().front();
    SetResourceProvider(nullptr);
}

void StartupTest::StartServer(HomeServerOptions options) {
    // These three settings overwrite the caller's; port 0 lets the system pick free ports, which
    // Start reports.
    options.bindAddress = "127.0.0.2";
    options.udpPort = 0;
    options.httpPort = 0;
    server_ = std::make_unique<HomeServerEmulator>(std::move(options));
    ports_ = server_->Start();
}

AppEnvironment StartupTest::Environment() {
    return ScriptedStartupEnvironment(ports_, waitClock_, httpClock_, dir_.Path());
}

void StartupTest::PrepareApp() {
    app_.SetEnvironment(Environment());
    app_.m_pszHelpFilePath = WriteHelpPage(dir_.Path());
    app_.SetSheetFactory([this](const std::string& caption, ISettingsSession&) {
        ++sheetsMade_;
        sheetCaption_ = caption;
        return std::make_unique<OnePageSheet>(caption);
    });
}

void StartupTest::ExpectSearchFinds() {
    testing::ExpectSearchFinds(host_);
}

void StartupTest::ExpectCheckPasses(int maxTicks) {
    testing::ExpectCheckPasses(host_, maxTicks);
}

void StartupTest::ExpectSheetClosed() {
    host_.ExpectSheet([this](CPropertySheet& sheet) { host_.PressButton(sheet, IDCANCEL); });
}

void StartupTest::CheckTick(CDlgConState& check) {
    testing::CheckTick(host_, check);
}

int StartupTest::CheckTicksUntilEnd(CDlgConState& check, int maxTicks) {
    return testing::CheckTicksUntilEnd(host_, check, maxTicks);
}

int StartupTest::Requests(const std::string& name) const {
    int count = 0;
    for (const HomeServerRequest& request : server_->RequestLog()) {
        count += request.target == name && request.status == 200 ? 1 : 0;
    }
    return count;
}

bool StartupTest::Answered(const std::string& name, int count) const {
    // With count 0 the condition holds at once and nothing is waited for; with a larger count the
    // exact comparison below still rejects extra answers.
    WaitFor([&] { return Requests(name) >= count; }, std::chrono::seconds(5));
    return Requests(name) == count;
}

}  // namespace n640::testing
