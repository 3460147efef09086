/*
 * Builds a small world around the application object: the constructor installs the resources and
 * the fixed wall clock, StartServer brings up an emulator and points the application at it, and
 * RunSheet drives a sheet through a scripted handler. Requests reads the emulator's log, so it
 * needs StartServer first, while BoxesWithText reads the scripted host. TearDown fails a test that
 * left a script unfinished.
 */
#include "tests/ui/wizard_fixture.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/ipv4_address.h"
#include "res/resources.h"
#include "sim/demo_record.h"
#include "tests/support/wait_for.h"

namespace n640::testing {
namespace {

// A fixed local time for the PC clock section of written records.
std::chrono::system_clock::time_point WallTime() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    // Months count from 0, so 4 is May, while the day of the month counts from 1.
    local.tm_mon = 4;
    local.tm_mday = 6;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace

WizardTest::WizardTest() : wallClock_(WallTime()) {
    SetResourceProvider(&ProgramResources());
}

WizardTest::~WizardTest() {
    if (server_) {
        server_->Stop();
    }
    SetResourceProvider(nullptr);
}

void WizardTest::TearDown() {
    // The streamed front() is evaluated only when the list is not empty, because the assertion
    // skips its message on success.
    EXPECT_TRUE(host_.Problems().empty()) << host_.Problems().front();
    EXPECT_EQ(host_.PendingExpectations(), 0u);
}

void WizardTest::StartServer(HomeServerOptions options) {
    options.bindAddress = "127.0.0.1";
    options.udpPort = 0;
    options.httpPort = 0;
    if (options.initialRecord.empty()) {
        options.initialRecord = BuildDemoRecord();
    }
    server_ = std::make_unique<HomeServerEmulator>(std::move(options));
    AppEnvironment environment;
    // The real port is known only once Start has bound port 0, so the environment is filled in
    // afterwards.
    environment.http.port = server_->Start().http;
    environment.http.attemptLimit = std::chrono::milliseconds(300);
    environment.http.attempts = 2;
    environment.http.clock = &httpClock_;
    environment.clock = &wallClock_;
    app_.SetEnvironment(environment);
    Seam(app_).homeServerAddress = kLoopbackAddress;
}

void WizardTest::RunSheet(SheetFactory factory, ScriptedUiHost::SheetHandler handler) {
    app_.SetSheetFactory(std::move(factory));
    // The handler has to be in place first, since the modal run returns only after the sheet
    // closes.
    host_.ExpectSheet(std::move(handler));
    Seam(app_).RunSheet();
}

void WizardTest::Quit(CPropertySheet& sheet) {
    host_.AnswerMessageBox(IDYES);
    host_.PressButton(sheet, IDCANCEL);
}

int WizardTest::Requests(std::string_view operation, int expected) const {
    const auto count = [&] {
        const std::vector<HomeServerRequest> log = server_->RequestLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& request) {
            return request.channel == HomeServerRequest::Channel::kHttp &&
                   request.target == operation;
        }));
    };
    // The outcome of the wait is not used; after a timeout the count returned below falls short of
    // `expected`.
    WaitFor([&] { return count() >= expected; }, std::chrono::seconds(5));
    return count();
}

int WizardTest::BoxesWithText(const std::string& text) const {
    const auto& boxes = host_.MessageBoxes();
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                          [&](const auto& box) { return box.text == text; }));
}

}  // namespace n640::testing
