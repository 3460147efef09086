// The two mail pages in real windows (label gui): the wizard sheet on the wx backend against
// the emulator on loopback, driven through the X server as a person would (xdotool: clicks on
// the tabs, the fields and "全データ送信", keys typed into the fields). What is typed ends up
// filtered in the fields, and the record the emulator keeps holds it. A picture of each page
// is saved under <build>/screenshots/.
//
// Characters outside the keyboard map (kana, full-width letters) are typed through keys that
// the test first binds to their Unicode keysyms on spare key codes, as a Japanese keyboard
// layout would carry them; GTK's input method then commits them like any typed character.
// The full-width "＠" is not typed as a key: its Unicode keysym collides with the compose key
// in the toolkit, so the scripted tests cover it.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/process.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/krm_setup_wiz_app.h"
#include "app/settings_mapping.h"
#include "framework/all.h"
#include "framework/wx/wx_text.h"
#include "framework/wx/wx_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "res/rcv_svr_template.h"
#include "res/resources.h"
#include "res/send_add_template.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/sjis.h"
#include "tests/support/wizard_window_test.h"
#include "tests/support/x_input.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kSendAddTab = 3;
constexpr int kRcvSvrTab = 4;

class MailPagesWindowTest : public WizardWindowTest {
protected:
    // How the keys reach the window: one at a time as it handles them, or all at once after a
    // moment in which it was busy (a fast typist on a slow machine).
    enum class Keys { AsTheyCome, QueuedWhileBusy };

    // Types into both pages, checks each field, writes, and checks the record written.
    void TypeFilterAndWrite();

    void SetUp() override {
        WizardWindowTest::SetUp();
        if (!IsSkipped()) {
            StartServer(LoopbackServerOptions());
        }
    }

    // Clicks the tab `index` of the sheet's notebook where the notebook says it is; a tab
    // scrolled out of the row is brought in with the row's arrow at its right end.
    bool ClickTab(CPropertySheet& sheet, int index) {
        wxNotebook& notebook = host_->SheetViewOf(sheet)->Notebook();
        for (int scroll = 0; scroll < 10; ++scroll) {
            for (int y = 2; y < 40; y += 4) {
                for (int x = 2; x < notebook.GetSize().x - 24; x += 4) {
                    if (notebook.HitTest(wxPoint(x, y)) == index) {
                        return ClickAt(notebook, wxPoint(x + 4, y)) &&
                               PumpUntil([&] { return sheet.GetActiveIndex() == index; });
                    }
                }
            }
            if (!ClickAt(notebook, wxPoint(notebook.GetSize().x - 10, 14))) {
                return false;
            }
            PumpUntil([] { return false; }, milliseconds(200));
        }
        return false;
    }

    // A picture of the screen once the toolkit has drawn what the models hold.
    void Picture(const std::string& name) {
        if (keys_ != Keys::AsTheyCome) {
            return;  // the same picture
        }
        PumpUntil([] { return false; }, milliseconds(300));
        EXPECT_FALSE(SaveScreenshot(name).empty());
    }

    wxTextCtrl& Field(CPropertySheet& sheet, int id) {
        CWnd& page = *sheet.GetActivePage();
        auto* field = dynamic_cast<wxTextCtrl*>(host_->ViewOf(page)->Widget(id));
        EXPECT_NE(field, nullptr) << id;
        return *field;
    }

    // Clicks into the field, empties it with the keyboard and types `utf8`.
    bool TypeInto(CPropertySheet& sheet, int id, const std::string& utf8) {
        wxTextCtrl& field = Field(sheet, id);
        if (!ClickMiddle(field) || !PumpUntil([&] { return field.HasFocus(); })) {
            return false;
        }
        MapKeysFor(utf8);
        PumpUntil([] { return false; }, milliseconds(200));  // the toolkit takes the new map
        if (!Xdotool({"key", "ctrl+a", "BackSpace"}) ||
            !PumpUntil([&] { return field.GetValue().empty(); })) {
            return false;
        }
        if (keys_ == Keys::AsTheyCome) {
            return TypeKeys(utf8);
        }
        // Typed while the test does not let the window look at its queue.
        return Xdotool({"type", "--delay", "20", utf8});
    }

    std::string Model(CPropertySheet& sheet, int id) {
        return sheet.GetActivePage()->GetDlgItem(id)->GetWindowText();
    }

    // The field shows `utf8` with the caret at its end, and its model holds it too.
    bool Shows(CPropertySheet& sheet, int id, std::string_view utf8) {
        wxTextCtrl& field = Field(sheet, id);
        const wxString expected = wxString::FromUTF8(utf8.data(), utf8.size());
        const bool shown = PumpUntil([&] {
            return Model(sheet, id) == Sjis(utf8) && field.GetValue() == expected &&
                   field.GetInsertionPoint() == static_cast<long>(expected.length());
        });
        if (!shown) {
            ADD_FAILURE() << "control " << id << " shows \"" << field.GetValue().utf8_str().data()
                          << "\" with the caret at " << field.GetInsertionPoint()
                          << ", its model holds \"" << SjisToWx(Model(sheet, id)).utf8_str().data()
                          << "\" with the caret at "
                          << sheet.GetActivePage()->ControlModelOf(id)->SelEnd();
        }
        return shown;
    }

    Keys keys_ = Keys::AsTheyCome;
};

void MailPagesWindowTest::TypeFilterAndWrite() {
    RunWizard([this](CPropertySheet& sheet) {
        ASSERT_TRUE(ClickTab(sheet, kSendAddTab));
        // Half-width katakana in the subject: full-width 200 ms after the last key.
        ASSERT_TRUE(TypeInto(sheet, IDC_MAIL_SUBJECT, "ｹﾞﾝｶﾝﾉﾗｲｷｬｸ"));
        EXPECT_TRUE(Shows(sheet, IDC_MAIL_SUBJECT, "ゲンカンノライキャク"))
            << Field(sheet, IDC_MAIL_SUBJECT).GetValue().utf8_str().data();
        // Full-width letters in a destination: ASCII at once.
        ASSERT_TRUE(TypeInto(sheet, IDC_MAIL_DESTINATION1 + 2, "ｐａｐａ@ｅｘ．ｊｐ"));
        EXPECT_TRUE(Shows(sheet, IDC_MAIL_DESTINATION1 + 2, "papa@ex.jp"));
        // Kana and kanji typed into an address are dropped.
        ASSERT_TRUE(TypeInto(sheet, IDC_MAIL_DESTINATION5, "ﾏﾏmama漢@ex.jp"));
        EXPECT_TRUE(Shows(sheet, IDC_MAIL_DESTINATION5, "mama@ex.jp"));
        Picture("mail-send-page");

        ASSERT_TRUE(ClickTab(sheet, kRcvSvrTab));
        ASSERT_TRUE(TypeInto(sheet, IDC_SMTP_SERVER, "ｍａｉｌ．ｅｘ．ｊｐ"));
        EXPECT_TRUE(Shows(sheet, IDC_SMTP_SERVER, "mail.ex.jp"));
        ASSERT_TRUE(TypeInto(sheet, IDC_SMTP_PORT, "0x465"));
        EXPECT_TRUE(Shows(sheet, IDC_SMTP_PORT, "465"));
        // SMTP-AUTH on with a real click, then the account.
        ASSERT_TRUE(ClickMiddle(*host_->ViewOf(*sheet.GetActivePage())->Widget(IDC_SMTP_AUTH)));
        ASSERT_TRUE(PumpUntil([&] { return Field(sheet, IDC_SMTP_USER).IsEnabled(); }));
        ASSERT_TRUE(TypeInto(sheet, IDC_SMTP_USER, "n640"));
        ASSERT_TRUE(TypeInto(sheet, IDC_SMTP_PASSWORD, "ﾊﾟｽs3cret"));
        EXPECT_TRUE(PumpUntil([&] { return Model(sheet, IDC_SMTP_PASSWORD) == "s3cret"; }));
        Picture("mail-server-page");

        // "全データ送信": the write, then "設定完了" (answered by the test).
        wxButton* sendAll = host_->SheetViewOf(sheet)->Button(IDOK);
        ASSERT_NE(sendAll, nullptr);
        ASSERT_TRUE(ClickMiddle(*sendAll));
        EXPECT_TRUE(PumpUntil([&] { return sheet.IsEndRequested(); }, milliseconds(10000)));
    });
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, wxString::FromUTF8("設定完了"));

    SettingsModelGroups written;
    const std::vector<std::uint8_t> record = server_->Record();
    ASSERT_EQ(DecodeSettings(record.data(), record.size(), written), 0);
    EXPECT_EQ(written.mailSend.subject, Sjis("ゲンカンノライキャク"));
    EXPECT_EQ(written.mailSend.destination[2], "papa@ex.jp");
    EXPECT_EQ(written.mailSend.destination[4], "mama@ex.jp");
    EXPECT_EQ(written.mailSend.smtpServer, "mail.ex.jp");
    EXPECT_EQ(written.mailSend.smtpPort, 465);
    EXPECT_EQ(written.mailSend.smtpUser, "n640");
    EXPECT_EQ(written.mailSend.smtpPassword, "s3cret");
}

TEST_F(MailPagesWindowTest, TypedTextIsFilteredAndWritten) {
    TypeFilterAndWrite();
}

// Each key is filtered as if it had come alone: the field is rewritten before the next key.
TEST_F(MailPagesWindowTest, TextTypedWhileTheWindowIsBusyIsFilteredTheSame) {
    keys_ = Keys::QueuedWhileBusy;
    TypeFilterAndWrite();
}

}  // namespace
}  // namespace n640::testing
