// Every message box of the program as a real window (wx backend): each one is made by the
// program's own code, found on the screen while it is shown, read back (caption, text, icon,
// buttons from left to right, default button), photographed and answered with one of its
// buttons. A toolkit assertion while a box is made or shown fails the test (test main).

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
// The generic message dialog builds on the declarations above.
#include <wx/generic/msgdlgg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <semaphore>
#include <string>
#include <vector>

#include "app/error_report.h"
#include "app/krm_setup_wiz_app.h"
#include "framework/detail/texts.h"
#include "framework/exception.h"
#include "framework/framework.h"
#include "framework/wx/wx_ui_host.h"
#include "platform/text_encoding.h"
#include "res/program_texts.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"
#include "res/resources.h"
#include "res/string_table.h"
#include "tests/support/window_test.h"
#include "ui/property_page_common.h"

namespace n640::testing {
namespace {

// Shows each message box through the program's own calls and compares what its widgets held with a
// table of expected values. Showing a box blocks the caller, so a timer started just before the
// call reads and answers the box from inside the box's own event loop. The reading is kept as
// plain strings and flags, which the test compares after the call has returned and the dialog is
// closed. The watcher must therefore exist before the box is shown, and its list is complete only
// afterwards.
enum class Icon { None, Error, Warning, Question, Information };

// What a box showed, read from its widgets.
struct ShownBox {
    std::string caption;
    std::string text;  // the static texts, one line each
    Icon icon = Icon::None;
    // Stays false for a box without an icon, so the test expects it to be true exactly when an
    // icon is expected.
    bool iconDrawn = false;  // the icon's picture is the toolkit's picture for that kind
    std::vector<std::string> buttons;
    std::string defaultButton;
};

// The buffer from utf8_str() may be a temporary, so its bytes are copied into the string before
// the expression ends.
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str().data());
}

// Turns a resource text into the form the labels are read back in: UTF-8 with bare line feeds, so
// "A\r\nB" becomes "A\nB". Each replacement shortens the text by one character, so the loop ends.
std::string Display(const std::string& cp932) {
    std::string text = Cp932ToUtf8(cp932);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n")) {
        text.replace(at, 2, "\n");
    }
    return text;
}

Icon IconOf(long style) {
    // The mask drops the button and other style bits; a style with no icon bits ends in the
    // default case.
    switch (style & wxICON_MASK) {
        case wxICON_ERROR:
            return Icon::Error;
        case wxICON_WARNING:
            return Icon::Warning;
        case wxICON_QUESTION:
            return Icon::Question;
        case wxICON_INFORMATION:
            return Icon::Information;
        default:
            return Icon::None;
    }
}

// Compares the RGB bytes only; an alpha channel is not looked at. The sizes must be equal before
// the bytes are read, because std::equal takes the same number from both images: 32 by 32 pixels
// give 3072 bytes each.
bool SamePicture(const wxBitmap& shown, long style) {
    const wxBitmap expected(wxArtProvider::GetMessageBoxIcon(style));
    if (!shown.IsOk() || !expected.IsOk() || shown.GetSize() != expected.GetSize()) {
        return false;
    }
    const wxImage a = shown.ConvertToImage();
    const wxImage b = expected.ConvertToImage();
    const std::size_t bytes = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

// Watches the screen while the program shows boxes: reads each modal message box once it is
// on the screen, takes a picture, and presses the button labelled `answer`.
class BoxWatcher final : public wxTimer {
public:
    BoxWatcher(std::string picture, std::string answer)
        : picture_(std::move(picture)), answer_(std::move(answer)) {
        // Repeats every 20 ms. The ticks arrive only while an event loop runs, which here is the
        // loop of the modal box.
        Start(20);
    }
    ~BoxWatcher() override { Stop(); }

    const std::vector<ShownBox>& Boxes() const { return boxes_; }

    // Handles at most one box per tick and returns right after answering, since closing a dialog
    // can change the window list being walked.
    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            if (box == nullptr || !box->IsModal() || !box->IsShownOnScreen()) {
                continue;
            }
            // One more tick so that the box is painted before the picture.
            if (box != pending_) {
                // The first tick that sees a box only remembers it; the next one, about 20 ms
                // later, reads and answers it.
                pending_ = box;
                return;
            }
            // Forgotten before the answer, so that a later box created at the same address still
            // gets its extra tick.
            pending_ = nullptr;
            Answer(*box);
            return;
        }
    }

private:
    // Reads the widgets first, then takes the picture, and presses the button last, because the
    // press ends the modal loop.
    void Answer(wxGenericMessageDialog& box) {
        ShownBox shown;
        shown.caption = Utf8(box.GetTitle());
        const long style = box.GetMessageDialogStyle();
        shown.icon = IconOf(style);
        std::vector<wxButton*> buttons;
        for (wxWindow* child : box.GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child)) {
                // A message spread over several static texts is joined in child order: "A" and "B"
                // give "A\nB".
                shown.text += (shown.text.empty() ? "" : "\n") + Utf8(label->GetLabel());
            } else if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) {
                shown.iconDrawn = bitmap->IsShown() && SamePicture(bitmap->GetBitmap(), style);
                if (shown.icon == Icon::None) {
                    // Recording an error icon that is not drawn makes the comparison fail
                    // whichever icon the case expects: None differs in the kind, and Error differs
                    // in iconDrawn.
                    shown.icon = Icon::Error;  // a picture where none was asked for
                    shown.iconDrawn = false;
                }
            } else if (auto* button = dynamic_cast<wxButton*>(child); button && button->IsShown()) {
                buttons.push_back(button);
            }
        }
        // Children come in the order they were added, which need not be the order on the screen,
        // so the horizontal position decides.
        std::sort(buttons.begin(), buttons.end(), [](const wxButton* a, const wxButton* b) {
            return a->GetScreenPosition().x < b->GetScreenPosition().x;
        });
        wxButton* press = nullptr;
        for (wxButton* button : buttons) {
            shown.buttons.push_back(Utf8(button->GetLabel()));
            if (box.GetDefaultItem() == button) {
                shown.defaultButton = shown.buttons.back();
            }
            if (shown.buttons.back() == answer_) {
                press = button;
            }
        }
        boxes_.push_back(shown);
        // The box is already in the list, so the first picture has the plain name and a second one
        // ends in "-2".
        SaveScreenshot(picture_ + (boxes_.size() > 1 ? "-" + std::to_string(boxes_.size()) : ""));
        if (press == nullptr) {
            ADD_FAILURE() << "no button \"" << answer_ << "\" in the box";
            // The box is closed even without the wanted button; otherwise the call that showed it
            // would not return and the test would hang.
            box.EndModal(wxID_CANCEL);
            return;
        }
        // The event is handed to the button's own handler and travels up to the dialog as a real
        // click would; the button's id tells the dialog which answer was given.
        wxCommandEvent click(wxEVT_BUTTON, press->GetId());
        click.SetEventObject(press);
        press->GetEventHandler()->ProcessEvent(click);
    }

    std::string picture_;
    std::string answer_;
    // Only compared with other pointers, never dereferenced, so it does no harm if that dialog is
    // gone.
    wxGenericMessageDialog* pending_ = nullptr;
    std::vector<ShownBox> boxes_;
};

// A page of the wizard for its apply and quit questions, working with the application's
// session as the sheet would hand it over; it needs no window for them.
class QuestionPage final : public CPropertyPageCommon {
public:
    explicit QuestionPage(ISettingsSession& session) : CPropertyPageCommon(IDD_QR_CORD) {
        // The session is passed by address, so it must outlive the page; the cases below build the
        // page inside the call that receives the application.
        SetSession(&session);
    }
};

class MessageBoxesWindowTest : public WindowTest {
protected:
    MessageBoxesWindowTest() : WindowTest(ProgramResources()) {}

    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base set-up returns only from that function, so it is checked here before
        // host_ is used.
        if (IsSkipped()) {
            return;
        }
        // Refusing every address makes the help call end in its failure box and keeps a browser
        // from opening during the test.
        host_->SetUrlLauncher([](const wxString&) { return false; });
    }
};

TEST_F(MessageBoxesWindowTest, EveryBoxShowsItsCaptionTextIconAndButtons) {
    const std::string title = Cp932ToUtf8(AppTitleText());
    const std::string ok = "OK";
    struct Case {
        const char* name;  // also the picture's name
        std::function<void(CKrmSetupWizApp&)> show;
        std::string caption;
        std::string text;
        Icon icon;
        std::vector<std::string> buttons;
        std::string defaultButton;
        std::string answer;
    };
    auto message = [](bool warning, int caption, int text) {
        // Captures by copy, because the parameters are gone by the time the case runs.
        return [=](CKrmSetupWizApp& app) { app.ShowMessage(warning, caption, text); };
    };
    auto text = [](int id) { return Display(LoadString(id)); };
    auto failingTick = [](int fallback) {
        return [fallback](CKrmSetupWizApp&) {
            // A count of 1 means the lock is free, so the tick can run; the exception it throws
            // carries no text of its own, and the box is expected to show the fallback text.
            std::binary_semaphore lock(1);
            RunGuardedTick(lock, fallback, [] { throw CException(); });
        };
    };
    // Texts taken from the resources check that the right one reaches the box, not its wording;
    // those written out here check the wording too.
    const Case cases[] = {
        {"box-read-failed",
         message(true, IDS_READ_FAILED_CAPTION, IDS_READ_FAILED),
         text(IDS_READ_FAILED_CAPTION),
         text(IDS_READ_FAILED),
         Icon::Warning,
         {ok},
         ok,
         ok},
        {"box-record-invalid",
         message(true, IDS_RECORD_INVALID_CAPTION, IDS_RECORD_INVALID),
         text(IDS_RECORD_INVALID_CAPTION),
         text(IDS_RECORD_INVALID),
         Icon::Warning,
         {ok},
         ok,
         ok},
        {"box-access-text-failed",
         message(true, IDS_URI_READ_FAILED_CAPTION, IDS_URI_READ_FAILED),
         text(IDS_URI_READ_FAILED_CAPTION),
         text(IDS_URI_READ_FAILED),
         Icon::Warning,
         {ok},
         ok,
         ok},
        {"box-verification-failed",
         message(true, IDS_WRITE_FAILED_CAPTION, IDS_WRITE_FAILED),
         text(IDS_WRITE_FAILED_CAPTION),
         text(IDS_WRITE_FAILED),
         Icon::Warning,
         {ok},
         ok,
         ok},
        {"box-write-done",
         message(false, IDS_WRITE_DONE_CAPTION, IDS_WRITE_DONE),
         text(IDS_WRITE_DONE_CAPTION),
         text(IDS_WRITE_DONE),
         Icon::None,
         {ok},
         ok,
         ok},
        {"box-quit-question",
         [](CKrmSetupWizApp& app) {
             // Pressing "いいえ" must come back through the page as FALSE, which shows that the
             // pressed button really decides the result.
             QuestionPage page(app);
             EXPECT_EQ(page.OnQueryCancel(), FALSE) << "answered No";
         },
         title,
         Display(QuitQuestionText()),
         Icon::Question,
         {"はい", "いいえ"},
         "いいえ",
         "いいえ"},
        {"box-mail-not-configured",
         [](CKrmSetupWizApp& app) {
             QuestionPage page(app);
             EXPECT_EQ(page.OnApply(), FALSE);
         },
         title,
         Display(MailNotConfiguredText()),
         Icon::Error,
         {ok},
         ok,
         ok},
        {"box-help-file-missing",
         [](CKrmSetupWizApp&) {
             // As the start-up reports a help page that is not beside the program.
             AfxMessageBox(HelpFileMissingText() + "/opt/n640/n640-setup.html",
                           MB_OK | MB_ICONINFORMATION);
         },
         title,
         Display(HelpFileMissingText()) + "/opt/n640/n640-setup.html",
         Icon::Information,
         {ok},
         ok,
         ok},
        {"box-help-failed",
         [](CKrmSetupWizApp& app) { app.HtmlHelp(0, HH_DISPLAY_TOPIC); },
         title,
         "ヘルプを表示できませんでした。",
         Icon::Warning,
         {ok},
         ok,
         ok},
        {"box-socket-start-failed",
         [](CKrmSetupWizApp&) { AfxMessageBox(LoadString(IDS_SOCKET_INIT_FAILED), MB_OK); },
         title,
         text(IDS_SOCKET_INIT_FAILED),
         Icon::None,
         {ok},
         ok,
         ok},
        {"box-search-failed",
         failingTick(IDS_ERRORCODE_SEARCH),
         title,
         text(IDS_ERRORCODE_SEARCH),
         Icon::None,
         {ok},
         ok,
         ok},
        {"box-check-failed",
         failingTick(IDS_ERRORCODE_TERMINAL_CHECK),
         title,
         text(IDS_ERRORCODE_TERMINAL_CHECK),
         Icon::None,
         {ok},
         ok,
         ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKrmSetupWizApp app;  // mail settings empty: "全データ送信" is refused
        // Declared after the application and before the call, so it is already ticking when the
        // box opens and is stopped before the application is destroyed.
        BoxWatcher watcher(c.name, c.answer);
        c.show(app);
        // An assertion rather than an expectation: front() needs a box to be there. A wrong count
        // also ends the whole test, so later cases do not run.
        ASSERT_EQ(watcher.Boxes().size(), 1u) << "boxes shown";
        const ShownBox& box = watcher.Boxes().front();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.iconDrawn, c.icon != Icon::None);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
    }
}

}  // namespace
}  // namespace n640::testing
