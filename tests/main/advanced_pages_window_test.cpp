// The advanced IP page and the time settings page as real windows (wx backend), in the wizard
// sheet against the emulator on 127.0.0.2: the TOP page's "高度な設定" adds them, each is shown
// and photographed (<build>/screenshots/advanced-ip-page.png, time-page.png), every text on
// them is drawn whole, a text typed into each goes through its filter, and "終　了" ends the
// sheet.

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_environment.h"
#include "framework/framework.h"
#include "framework/user_input.h"
#include "framework/wx/window_view.h"
#include "framework/wx/wx_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "res/dynamic_dns_template.h"
#include "res/net_ntp_template.h"
#include "res/qr_cord_template.h"
#include "res/resources.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/wizard_window_test.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;

constexpr int kDynamicDnsTab = 7;
constexpr int kNetNtpTab = 8;

// Texts of the page showing control `anyId` that the desktop draws cut: a static whose lines
// are taller or wider than its rectangle, a check box or radio button smaller than what its
// label needs, a group box narrower than its title.
std::vector<std::string> CutTexts(WxUiHost& host, CWnd& page, int anyId) {
    std::vector<std::string> cut;
    WindowView* view = host.ViewOf(page);
    wxWindow* widget = view != nullptr ? view->Widget(anyId) : nullptr;
    if (widget == nullptr) {
        return {"page not shown"};
    }
    for (wxWindow* child : widget->GetParent()->GetChildren()) {
        const wxSize size = child->GetSize();
        const wxString label = child->GetLabel();
        const int lines = static_cast<int>(label.Freq('\n')) + 1;
        bool fits = true;
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            fits = lines * text->GetCharHeight() <= size.GetHeight() + 1;
            for (const wxString& line : wxSplit(label, '\n', '\0')) {
                fits = fits && text->GetTextExtent(line).GetWidth() <= size.GetWidth();
            }
        } else if (auto* check = dynamic_cast<wxCheckBox*>(child)) {
            check->InvalidateBestSize();
            fits = check->GetBestSize().GetWidth() <= size.GetWidth() &&
                   lines * check->GetCharHeight() <= size.GetHeight() + 1;
        } else if (auto* group = dynamic_cast<wxStaticBox*>(child)) {
            fits = group->GetTextExtent(label).GetWidth() + 16 <= size.GetWidth();
        }
        if (!fits) {
            cut.push_back(label.utf8_string());
        }
    }
    return cut;
}

class AdvancedPagesWindowTest : public WizardWindowTest {
protected:
    void SetUp() override {
        WizardWindowTest::SetUp();
        if (!IsSkipped()) {
            StartServer();
        }
    }
};

TEST_F(AdvancedPagesWindowTest, BothPagesAreShownAndTakeTypedText) {
    std::string ddnsShot;
    std::string ntpShot;
    std::string host;
    std::string ntp;
    std::vector<std::string> ddnsCut;
    std::vector<std::string> ntpCut;
    std::thread user([&] {
        std::this_thread::sleep_for(milliseconds(1500));  // the TOP page reads the settings
        OnUiThread([&] {
            CPropertySheet& sheet = *Sheet();
            input::Clicked(*sheet.GetPage(0), IDC_ADVANCED_SETTINGS);
            input::TabChosen(sheet, kDynamicDnsTab);
            CPropertyPage& page = *sheet.GetPage(kDynamicDnsTab);
            input::Clicked(page, IDC_DDNS_DYNDNS);
            const std::string typed = Sjis("ｍｙｈｏｍｅ.example.org");
            const int end = static_cast<int>(typed.size());
            input::TextEdited(page, IDC_DDNS_HOST, typed, end, end);
            host = page.ControlModelOf(IDC_DDNS_HOST)->Text();
            // Leaving DynDNS needs all three fields, or the error list would open.
            input::TextEdited(page, IDC_DDNS_USER, "n640user", 8, 8);
            input::TextEdited(page, IDC_DDNS_PASSWORD, "S3cret!", 7, 7);
            input::Clicked(page, IDC_INTERNAL_CLASS_B);
        });
        std::this_thread::sleep_for(milliseconds(700));
        OnUiThread(
            [&] { ddnsCut = CutTexts(*host_, *Sheet()->GetPage(kDynamicDnsTab), IDC_DDNS_NONE); });
        ddnsShot = SaveScreenshot("advanced-ip-page");
        OnUiThread([&] {
            CPropertySheet& sheet = *Sheet();
            input::TabChosen(sheet, kNetNtpTab);
            CPropertyPage& page = *sheet.GetPage(kNetNtpTab);
            const std::string typed = Sjis("ｔｉｍｅ時刻.example.net");
            const int end = static_cast<int>(typed.size());
            input::TextEdited(page, IDC_NTP_SERVER, typed, end, end);
            ntp = page.ControlModelOf(IDC_NTP_SERVER)->Text();
        });
        std::this_thread::sleep_for(milliseconds(700));
        OnUiThread(
            [&] { ntpCut = CutTexts(*host_, *Sheet()->GetPage(kNetNtpTab), IDC_NTP_SERVER); });
        ntpShot = SaveScreenshot("time-page");
        OnUiThread([&] { input::SheetButton(*Sheet(), IDCANCEL); });
    });
    Seam(app_).RunSheet();
    user.join();

    EXPECT_EQ(host, "myhome.example.org");
    EXPECT_EQ(ntp, "time.example.net");
    EXPECT_EQ(ddnsCut, std::vector<std::string>{});
    EXPECT_EQ(ntpCut, std::vector<std::string>{});
    EXPECT_FALSE(ddnsShot.empty());
    EXPECT_FALSE(ntpShot.empty());
}

}  // namespace
}  // namespace n640::testing
