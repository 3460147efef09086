// Failures that arrive as exceptions, injected where they come from: making the HTTP client of a
// request to the home server (the framework runs out of memory) and building the record in a
// buffer too small for it. Each is shown with its place's text ("ErrorCode 100" on the TOP page,
// "ErrorCode112" for "全データ送信") or the exception's own, and none loses the user's input
// or writes what was not read.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/dlg_error.h"
#include "pages/setup_wiz_sheet.h"
#include "res/dlg_error_template.h"
#include "res/program_texts.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ExceptionFallbackTest : public WizardTest {
protected:
    // From now on, making client number `failingClient` (counted from 1 over the run) runs
    // `fail`, which throws; every other client is made as the program makes it.
    void FailClient(int failingClient, std::function<void()> fail = ThrowNoMemory) {
        AppEnvironment environment = app_.GetEnvironment();
        environment.makeHttpClient = [this, failingClient, fail](const HttpOptions& options) {
            if (++clientsMade_ == failingClient) {
                fail();
            }
            return std::make_unique<CHttp>(options);
        };
        app_.SetEnvironment(environment);
    }

    static void ThrowNoMemory() { throw CMemoryException(); }

    // A fresh emulator, and a run in which client `failingClient` fails; returns the record the
    // emulator holds before the run.
    Bytes StartWithFailingClient(int failingClient, std::function<void()> fail = ThrowNoMemory) {
        clientsMade_ = 0;
        StartServer();
        FailClient(failingClient, std::move(fail));
        return server_->Record();
    }

    void SetRecordCapacity(std::size_t capacity) {
        AppEnvironment environment = app_.GetEnvironment();
        environment.recordCapacity = capacity;
        app_.SetEnvironment(environment);
    }

    // "全データ送信" on the device page; returns whether the sheet stayed open.
    bool SendAll(CPropertySheet& sheet) {
        host_.ChooseTab(sheet, 2);
        host_.PressButton(sheet, IDOK);
        return !sheet.IsEndRequested();
    }

    // Message boxes shown since `first` boxes had been shown.
    std::vector<ShownMessageBox> BoxesSince(std::size_t first) const {
        const auto& boxes = host_.MessageBoxes();
        return {boxes.begin() + static_cast<std::ptrdiff_t>(first), boxes.end()};
    }

    static int WithText(const std::vector<ShownMessageBox>& boxes, const std::string& text) {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                              [&](const auto& box) { return box.text == text; }));
    }

    int clientsMade_ = 0;
};

// Reading on the TOP page fails with an exception: the page reports it, and the run then counts
// as a failed read (the sheet closes without the quit question) rather than going on with a
// model that was never read, which "全データ送信" would write over the home server.
TEST_F(ExceptionFallbackTest, AnExceptionWhileTheTopPageReadsEndsTheRunUnwritten) {
    struct Case {
        const char* name;
        int failingClient;  // 1 the record, 2 the access text
        std::function<void()> fail;
        std::string shown;
    };
    const Case cases[] = {
        {"no memory for the record's request", 1, ThrowNoMemory,
         LoadString(IDS_ERRORCODE_TOP_PAGE)},
        {"no memory for the access text's request", 2, ThrowNoMemory,
         LoadString(IDS_ERRORCODE_TOP_PAGE)},
        {"an exception with its own text", 1,
         [] { throw CException(Sjis("メモリが不足しています。")); }, Sjis("メモリが不足しています。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shownBefore = host_.MessageBoxes().size();
        Seam(app_).readFailed = false;
        const Bytes before = StartWithFailingClient(c.failingClient, c.fail);
        bool handlerRan = false;
        RunSheet(MakeWizardSheet, [&](CPropertySheet&) { handlerRan = true; });

        EXPECT_FALSE(handlerRan);  // closed before the user could act
        const std::vector<ShownMessageBox> shown = BoxesSince(shownBefore);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.shown);
        EXPECT_EQ(shown[0].caption, AppTitleText());
        EXPECT_TRUE(app_.IsReadFailed());
        EXPECT_EQ(Requests("setting", 0), 0);
        server_->Stop();
        EXPECT_EQ(server_->Record(), before);
    }
}

// "全データ送信" fails with an exception in the middle of the write: "ErrorCode112" (or the
// exception's own text), and the sheet stays open with the user's input so that the next press
// writes. Before the record was sent the home server keeps its record; after, it holds exactly
// the one sent, and the next press sends it again and verifies it.
TEST_F(ExceptionFallbackTest, AnExceptionDuringTheWriteKeepsTheSheetOpenForTheNextPress) {
    struct Case {
        const char* name;
        int failingClient;  // after reading (1, 2): 3 `setting`, 4 the read-back
        bool storedBeforeTheFault;
    };
    const Case cases[] = {
        {"no memory to send the record", 3, false},
        {"no memory to read it back", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shownBefore = host_.MessageBoxes().size();
        Seam(app_).writeDone = false;
        const Bytes before = StartWithFailingClient(c.failingClient);
        bool stayedOpen = false;
        bool closedOnTheSecondPress = false;
        Bytes storedAfterTheFault;
        RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
            stayedOpen = SendAll(sheet);
            const std::vector<ShownMessageBox> shown = BoxesSince(shownBefore);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, LoadString(IDS_ERRORCODE_APPLY));
            storedAfterTheFault = server_->Record();
            closedOnTheSecondPress = !SendAll(sheet);
        });

        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(storedAfterTheFault == before, !c.storedBeforeTheFault);
        EXPECT_TRUE(closedOnTheSecondPress);
        const std::vector<ShownMessageBox> shown = BoxesSince(shownBefore);
        EXPECT_EQ(WithText(shown, LoadString(IDS_WRITE_DONE)), 1);
        EXPECT_EQ(WithText(shown, QuitQuestionText()), 0);
        server_->Stop();
        EXPECT_EQ(server_->Record(), server_->LastPostedRecord());
    }
}

// A record that cannot be built (here: it does not fit its buffer) is never sent: text 171 in
// the error list, the sheet stays open, and once it fits the next press writes it.
TEST_F(ExceptionFallbackTest, ARecordThatCannotBeBuiltIsListedAndNothingIsSent) {
    StartServer();
    const Bytes before = server_->Record();
    std::string errorList;
    RunSheet(MakeWizardSheet, [&](CPropertySheet& sheet) {
        SetRecordCapacity(before.size() / 2);
        host_.ExpectDialog(IDD_DLG_ERROR, [&](CDialog& dialog) {
            errorList = dynamic_cast<CDlgError&>(dialog).ErrorText();
            host_.Click(dialog, IDOK);
        });
        EXPECT_TRUE(SendAll(sheet));
        EXPECT_EQ(Requests("setting", 0), 0);
        EXPECT_EQ(server_->Record(), before);

        SetRecordCapacity(kRecordBufferSize);
        EXPECT_FALSE(SendAll(sheet));
    });
    EXPECT_EQ(errorList, LoadString(IDS_ENCODE_FAILED));
    EXPECT_EQ(Requests("setting", 1), 1);
    EXPECT_EQ(BoxesWithText(LoadString(IDS_WRITE_DONE)), 1);
}

}  // namespace
}  // namespace n640::testing
