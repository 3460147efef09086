// Every field of the wizard in real windows (label gui), typed and pasted into as a person
// does (xdotool through the X server: full-width letters, digits and kana, a paste over the
// shown text): once the keys are handled, every edit field, combo box and address control
// shows exactly what its control holds, which is what its page reads and stores when it is
// left. The walk covers every tab of the sheet (one wizard run per tab, ended with "終　了"),
// the sensor mail timing dialog and the error list.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/krm_setup_wiz_app.h"
#include "framework/all.h"
#include "framework/framework.h"
#include "framework/user_input.h"
#include "framework/wx/ipv4_address_ctrl.h"
#include "framework/wx/wx_text.h"
#include "framework/wx/wx_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "res/dlg_error_template.h"
#include "res/dlg_mail_send_time_template.h"
#include "res/qr_cord_template.h"
#include "res/rcv_svr_template.h"
#include "res/resources.h"
#include "res/web_access_template.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/wizard_window_test.h"
#include "tests/support/x_input.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;

constexpr int kTabCount = 10;
constexpr int kDeviceTab = 2;
constexpr int kRcvSvrTab = 4;
constexpr int kWebTab = 1;

// What a control shows (UTF-8) and what its model holds, in the same form.
struct Seen {
    std::string shown;
    std::string held;
};

Seen SeenOf(const ControlModel& model, wxWindow& widget) {
    if (auto* address = dynamic_cast<Ipv4AddressCtrl*>(&widget)) {
        // Blank parts count as 0; all blank is the model's blank.
        std::uint32_t value = 0;
        bool blank = true;
        for (int i = 0; i < 4; ++i) {
            long part = 0;
            const wxString text = address->Field(i)->GetValue();
            blank = blank && text.empty();
            if (!text.empty() && !text.ToLong(&part)) {
                part = -1;  // not a number: can never equal a value
            }
            value = (value << 8) | static_cast<std::uint32_t>(part & 0xFF);
            if (part < 0 || part > 255) {
                return {"part \"" + std::string(text.utf8_str()) + "\"",
                        FormatIpv4(model.Address())};
            }
        }
        return {blank ? "(blank)" : FormatIpv4(value),
                model.AddressBlank() ? "(blank)" : FormatIpv4(model.Address())};
    }
    wxString shown;
    if (auto* text = dynamic_cast<wxTextCtrl*>(&widget)) {
        shown = text->GetValue();
    } else if (auto* combo = dynamic_cast<wxComboBox*>(&widget)) {
        shown = combo->GetValue();
    }
    wxString held = SjisToDisplay(model.Text());
    // A multi-line field shows a line break however the toolkit spells it.
    shown.Replace("\r\n", "\n");
    held.Replace("\r\n", "\n");
    return {std::string(shown.utf8_str()), std::string(held.utf8_str())};
}

// Polls (on a toolkit timer, so also inside a nested modal loop) for an open window built
// from template `dialogId` and shown by the host, then runs `act` on it once.
class WhenShown {
public:
    WhenShown(WxUiHost& host, int dialogId, std::function<void(CWnd&)> act)
        : host_(host), dialogId_(dialogId), act_(std::move(act)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        timer_.Start(50);
    }
    bool Done() const { return done_; }

private:
    void Poll() {
        for (CWnd* window : OpenWindows()) {
            const DialogTemplate* tmpl = window->WindowTemplate();
            if (tmpl != nullptr && tmpl->id == dialogId_ && host_.ViewOf(*window) != nullptr) {
                timer_.Stop();
                done_ = true;
                act_(*window);
                return;
            }
        }
    }

    WxUiHost& host_;
    int dialogId_;
    std::function<void(CWnd&)> act_;
    wxTimer timer_;
    bool done_ = false;
};

class ShownIsStoredTest : public WizardWindowTest {
protected:
    void SetUp() override {
        WizardWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        HomeServerOptions options = LoopbackServerOptions();
        options.units = kDemoUnits;
        StartServer(std::move(options));
        // The units the check would have found: the device page's fields take typing.
        app_.Model().unitState = UnitStatesOf(server_->Units());
    }

    // Runs the wizard with all ten tabs on tab `tab`, runs `script` on that page, then quits.
    void RunOnTab(int tab, const std::function<void(CPropertySheet&, CWnd&)>& script) {
        RunWizard([this, tab, script](CPropertySheet& sheet) {
            CWnd& top = *sheet.GetPage(0);
            host_->Deliver([&top] { input::Clicked(top, IDC_DETAILED_SETTINGS); });
            host_->Deliver([&top] { input::Clicked(top, IDC_ADVANCED_SETTINGS); });
            EXPECT_EQ(sheet.GetPageCount(), kTabCount);
            host_->Deliver([&sheet, tab] { input::TabChosen(sheet, tab); });
            if (sheet.GetActiveIndex() == tab) {
                PumpFor(milliseconds(200));
                script(sheet, *sheet.GetActivePage());
            } else {
                ADD_FAILURE() << "tab " << tab << " was not chosen";
            }
        });
    }

    // Waits until `widget` shows what `model` holds and it stays so past the deferred filters;
    // a failure names the control and both texts.
    void ExpectShownIsHeld(const std::string& where, const ControlModel& model, wxWindow& widget) {
        PumpUntil([&] {
            const Seen seen = SeenOf(model, widget);
            return seen.shown == seen.held;
        });
        PumpFor(milliseconds(300));  // the 200 ms rewriting of the kana fields
        const Seen seen = SeenOf(model, widget);
        EXPECT_EQ(seen.shown, seen.held) << where << " control " << model.Id();
        ++checked_;
    }

    static void PutOnClipboard(const std::string& utf8) {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(utf8)));
            wxTheClipboard->Close();
        }
    }

    // Every field of `window` that takes typing: over what it shows, type full-width text and
    // compare; then paste over it and compare again.
    void Walk(const std::string& where, CWnd& window) {
        WindowView* view = host_->ViewOf(window);
        ASSERT_NE(view, nullptr) << where;
        for (ControlModel* model : window.ControlModels()) {
            const ControlKind kind = model->Kind();
            if ((kind != ControlKind::Edit && kind != ControlKind::DropDownCombo &&
                 kind != ControlKind::IpAddress) ||
                !model->Enabled() || !model->Visible()) {
                continue;
            }
            wxWindow* widget = view->Widget(model->Id());
            ASSERT_NE(widget, nullptr) << where << " control " << model->Id();
            if (auto* address = dynamic_cast<Ipv4AddressCtrl*>(widget)) {
                ASSERT_TRUE(ClickMiddle(*address->Field(0)));
                ASSERT_TRUE(PressKeys({"ctrl+a"}));
                ASSERT_TRUE(TypeKeys("１７２．１６．０．９"));
                ExpectShownIsHeld(where + " typed", *model, *widget);
                PutOnClipboard("192.168.1.77");
                ASSERT_TRUE(ClickMiddle(*address->Field(2)));
                ASSERT_TRUE(PressKeys({"ctrl+a", "ctrl+v"}));
                ExpectShownIsHeld(where + " pasted", *model, *widget);
                continue;
            }
            ASSERT_TRUE(ClickMiddle(*widget));
            ASSERT_TRUE(PressKeys({"ctrl+a"}));
            ASSERT_TRUE(TypeKeys("Ａ１ｶﾞ7"));
            ExpectShownIsHeld(where + " typed", *model, *widget);
            PutOnClipboard("ｘ8 ９");
            ASSERT_TRUE(PressKeys({"ctrl+a", "ctrl+v"}));
            ExpectShownIsHeld(where + " pasted", *model, *widget);
        }
    }

    int checked_ = 0;
};

TEST_F(ShownIsStoredTest, EveryFieldOfEveryPageShowsWhatItsPageStores) {
    for (int tab = 1; tab < kTabCount; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        RunOnTab(tab, [&](CPropertySheet&, CWnd& page) {
            if (tab == kWebTab) {
                // The password entries take typing once the change is asked for.
                host_->Deliver([&page] { input::Clicked(page, IDC_CHANGE_WEB_PASSWORD); });
            }
            Walk("tab " + std::to_string(tab), page);
        });
    }
    EXPECT_GE(checked_, 2 * 35) << "fields walked, twice each";
}

TEST_F(ShownIsStoredTest, TheTwoDialogsShowWhatTheyHold) {
    // The sensor mail timing dialog, from the first enabled "メール設定" of the device page.
    RunOnTab(kDeviceTab, [&](CPropertySheet&, CWnd& page) {
        int button = 0;
        for (ControlModel* model : page.ControlModels()) {
            if (model->Kind() == ControlKind::PushButton && model->Enabled() && model->Visible()) {
                button = model->Id();
                break;
            }
        }
        ASSERT_NE(button, 0) << "the demo has a sensor unit";
        WhenShown timing(*host_, IDD_MAIL_SEND_TIME, [&](CWnd& dialog) {
            Walk("mail timing dialog", dialog);
            host_->Deliver([&dialog] { input::KeyDown(dialog, VK_ESCAPE); });
        });
        host_->Deliver([&page, button] { input::Clicked(page, button); });
        EXPECT_TRUE(timing.Done());
    });
    // The error list, from leaving the mail server page with its server emptied.
    RunOnTab(kRcvSvrTab, [&](CPropertySheet& sheet, CWnd& page) {
        host_->Deliver([&page] { input::TextEdited(page, IDC_SMTP_SERVER, "", 0, 0); });
        WhenShown errors(*host_, IDD_DLG_ERROR, [&](CWnd& dialog) {
            Walk("error list", dialog);
            host_->Deliver([&dialog] { input::KeyDown(dialog, VK_RETURN); });
        });
        host_->Deliver([&sheet] { input::TabChosen(sheet, 0); });
        EXPECT_TRUE(errors.Done());
        EXPECT_EQ(sheet.GetActiveIndex(), kRcvSvrTab);
    });
}

}  // namespace
}  // namespace n640::testing
