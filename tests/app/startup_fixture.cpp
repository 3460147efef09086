#include "tests/app/startup_fixture.h"

#include <fstream>

#include "res/resources.h"
#include "res/startup_dialogs.h"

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
    EXPECT_TRUE(host_.Problems().empty()) << host_.Problems().front();
    SetResourceProvider(nullptr);
}

void StartupTest::StartServer(HomeServerOptions options) {
    options.bindAddress = "127.0.0.2";
    options.udpPort = 0;
    options.httpPort = 0;
    server_ = std::make_unique<HomeServerEmulator>(std::move(options));
    ports_ = server_->Start();
}

AppEnvironment StartupTest::Environment() {
    AppEnvironment environment =
        LoopbackEnvironment(kDemoLoopbackAddress, ports_.udp, ports_.http);
    environment.http.attemptLimit = std::chrono::milliseconds(500);
    environment.http.retryPause = std::chrono::milliseconds(10);
    environment.http.attempts = 2;
    environment.http.clock = &httpClock_;
    environment.lockFolder = dir_.Path();
    environment.clock = &waitClock_;
    return environment;
}

void StartupTest::PrepareApp() {
    app_.SetEnvironment(Environment());
    const std::filesystem::path help = dir_.Path() / "n640-setup.html";
    std::ofstream(help) << "<html></html>\n";
    app_.m_pszHelpFilePath = help.string();
    app_.SetSheetFactory([this](const std::string& caption) {
        ++sheetsMade_;
        sheetCaption_ = caption;
        return std::make_unique<OnePageSheet>(caption);
    });
}

void StartupTest::ExpectSearchFinds() {
    host_.ExpectDialog(IDD_DLG_PROG, [this](CDialog& dialog) {
        auto& search = dynamic_cast<CDlgProg&>(dialog);
        ASSERT_TRUE(WaitFor([&] { return search.SearchResult().address != 0; }));
        host_.Advance(kSearchTick);
        EXPECT_TRUE(search.IsEndRequested());
    });
}

void StartupTest::ExpectCheckPasses(int maxTicks) {
    host_.ExpectDialog(IDD_DLG_CON_STATE, [this, maxTicks](CDialog& dialog) {
        EXPECT_NE(CheckTicksUntilEnd(dynamic_cast<CDlgConState&>(dialog), maxTicks), 0);
    });
}

void StartupTest::ExpectSheetClosed() {
    host_.ExpectSheet([this](CPropertySheet& sheet) { host_.PressButton(sheet, IDCANCEL); });
}

void StartupTest::CheckTick(CDlgConState& check) {
    ASSERT_TRUE(WaitFor([&] { return !check.IsWorkerRunning(); }));
    host_.Advance(kCheckTick);
}

int StartupTest::CheckTicksUntilEnd(CDlgConState& check, int maxTicks) {
    for (int tick = 1; tick <= maxTicks; ++tick) {
        CheckTick(check);
        if (check.IsEndRequested()) {
            return tick;
        }
    }
    return 0;
}

int StartupTest::Requests(const std::string& name) const {
    int count = 0;
    for (const HomeServerRequest& request : server_->RequestLog()) {
        count += request.target == name && request.status == 200 ? 1 : 0;
    }
    return count;
}

bool StartupTest::Answered(const std::string& name, int count) const {
    WaitFor([&] { return Requests(name) >= count; }, std::chrono::seconds(5));
    return Requests(name) == count;
}

}  // namespace n640::testing
