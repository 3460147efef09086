// The note shown while work runs off the user-interface thread, and the windows that open right
// after such work: a message box or a dialog opens while the note is still on the screen,
// outlives it and is answered once the note has gone, whether the sheet is shown yet (the note
// in its button row) or not (the note in a window of its own, as when the first page reads the
// settings while the sheet is made). Each piece of work lasts until its note is shown, so the
// windows always meet; nothing sleeps. A toolkit assertion or GTK critical fails the test.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
// The generic message dialog builds on the declarations above.
#include <wx/generic/msgdlgg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/all.h"
#include "framework/user_input.h"
#include "framework/wx/wx_ui_host.h"
#include "tests/support/sjis.h"
#include "tests/support/window_test.h"

namespace n640 {
namespace {

using std::chrono::milliseconds;
using testing::Sjis;

DialogTemplate ErrorListTemplate() {
    DialogTemplate t;
    t.id = 961;
    t.caption = Sjis("エラー");
    t.cx = 160;
    t.cy = 60;
    t.font = {"MS Shell Dlg", 9};
    t.controls = {
        {IDOK, ControlKind::PushButton, "OK", {55, 40, 50, 14}, style::DefaultButton, {}}};
    return t;
}

DialogTemplate PageTemplate() {
    DialogTemplate t;
    t.id = 962;
    t.caption = "TOP";
    t.cx = 200;
    t.cy = 80;
    t.font = {"MS Shell Dlg", 9};
    t.styles = dialog_style::Child;
    return t;
}

// A first page that does its work as its window is made, as the TOP page reads the settings.
class WorkingPage final : public CPropertyPage {
public:
    explicit WorkingPage(std::function<void(CPropertyPage&)> onInit)
        : CPropertyPage(PageTemplate()), onInit_(std::move(onInit)) {}
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        onInit_(*this);
        return TRUE;
    }

private:
    std::function<void(CPropertyPage&)> onInit_;
};

class OnePageSheet final : public CPropertySheet {
public:
    explicit OnePageSheet(std::function<void(CPropertyPage&)> onInit)
        : CPropertySheet(Sjis("N640設定")), page_(std::move(onInit)) {
        AddPage(&page_);
    }

private:
    WorkingPage page_;
};

// What opens right after the work.
enum class Then { kMessageBox, kDialog };

class WorkNoteTest : public testing::WindowTest {
protected:
    // Work off the user-interface thread that ends once its note is shown; remembers the
    // note's window, if it has one of its own.
    void WorkUntilNoteShown() {
        std::atomic<bool> shown{false};
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!host_->Note().ShownText().empty()) {
                noteWindow_ = host_->Note().Window();
                shown = true;
            }
        });
        watch.Start(10);
        host_->RunOffUiThread(Sjis("設定を読み込んでいます…"), [&shown] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!shown && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(milliseconds(5));
            }
        });
        watch.Stop();
        EXPECT_TRUE(shown) << "the note was never shown";
        noteShownAtTheEnd_ = !host_->Note().ShownText().empty();
    }

    // The message box or the dialog, answered by a watcher once the note has gone (its window
    // deleted, not only hidden).
    void OpenAndAnswer(Then then, CWnd& owner) {
        wxTimer answerer;
        answerer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { AnswerOnceTheNoteHasGone(); });
        answerer.Start(20);
        if (then == Then::kMessageBox) {
            EXPECT_EQ(owner.MessageBox(Sjis("ホームサーバーからデータを受信できませんでした。"),
                                       Sjis("N640設定"), MB_OK | MB_ICONEXCLAMATION),
                      IDOK);
        } else {
            CDialog errors(ErrorListTemplate());
            EXPECT_EQ(errors.DoModal(), IDOK);
        }
        answerer.Stop();
        EXPECT_TRUE(answered_) << "nothing was answered";
    }

    void AnswerOnceTheNoteHasGone() {
        if (answered_ || noteWindow_.get() != nullptr || !host_->Note().ShownText().empty()) {
            return;
        }
        for (wxWindow* window : wxTopLevelWindows) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            if (box != nullptr && box->IsModal()) {
                answered_ = true;
                box->EndModal(wxID_OK);
                return;
            }
        }
        for (CWnd* window : OpenWindows()) {
            const DialogTemplate* tmpl = window->WindowTemplate();
            if (tmpl != nullptr && tmpl->id == ErrorListTemplate().id &&
                host_->ViewOf(*window) != nullptr) {
                answered_ = true;
                host_->Deliver([window] { input::Clicked(*window, IDOK); });
                return;
            }
        }
    }

    wxWeakRef<wxDialog> noteWindow_;
    bool noteShownAtTheEnd_ = false;
    bool answered_ = false;
};

TEST_F(WorkNoteTest, WindowThatOpensRightAfterTheNoteOutlivesIt) {
    struct Case {
        const char* name;
        bool sheetShown;  // false: the work runs as the sheet's first page is made
        Then then;
    };
    const Case cases[] = {
        {"before the sheet shows, a message box", false, Then::kMessageBox},
        {"before the sheet shows, a dialog", false, Then::kDialog},
        {"in the shown sheet, a message box", true, Then::kMessageBox},
        {"in the shown sheet, a dialog", true, Then::kDialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answered_ = false;
        bool noteHadItsWindow = false;
        auto workThenOpen = [&](CWnd& owner) {
            WorkUntilNoteShown();
            noteHadItsWindow = noteWindow_.get() != nullptr;
            EXPECT_TRUE(noteShownAtTheEnd_) << "the note stays until the event loop runs";
            OpenAndAnswer(c.then, owner);
        };
        OnePageSheet sheet([&](CPropertyPage& page) {
            if (!c.sheetShown) {
                workThenOpen(page);
                // As after a failed read: the sheet closes by itself.
                page.GetParent()->PostMessage(WM_CLOSE);
            }
        });
        if (c.sheetShown) {
            host_->Post([&] {
                workThenOpen(sheet);
                sheet.EndDialog(IDOK);
            });
        }
        sheet.DoModal();
        EXPECT_TRUE(answered_);
        EXPECT_EQ(noteHadItsWindow, !c.sheetShown);
        testing::PumpEvents();
    }
}

}  // namespace
}  // namespace n640
