// The IP settings and router settings pages in real windows (label gui; run under xvfb-run),
// against the emulator on loopback: a screenshot of each page in <build>/screenshots/, and
// digits typed with the keyboard (XTest through the X server) into an address control landing
// in the right octets of the page's value.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "framework/all.h"
#include "framework/user_input.h"
#include "framework/wx/ipv4_address_ctrl.h"
#include "framework/wx/wx_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "res/net_ip_template.h"
#include "res/qr_cord_template.h"
#include "res/resources.h"
#include "res/router_setup_template.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"
#include "tests/support/wizard_window_test.h"
#include "tests/support/x_input.h"

namespace n640 {
namespace {

constexpr int kNetIpTab = 5;
constexpr int kRouterTab = 6;

class NetworkPagesGuiTest : public testing::WizardWindowTest {
protected:
    void SetUp() override {
        testing::WizardWindowTest::SetUp();
        if (!IsSkipped()) {
            StartServer(testing::LoopbackServerOptions());
        }
    }

    // Runs the wizard sheet with `steps` run one after the other inside its modal loop; a
    // failing step quits the sheet so that the test cannot hang.
    void RunSheet(std::vector<std::function<void(CPropertySheet&)>> steps) {
        steps_ = std::move(steps);
        // Through the host: a posted task waits while the TOP page reads the settings off the
        // user-interface thread, so the first step finds the sheet shown.
        host_->Post([this] { NextStep(0); });
        testing::Seam(app_).RunSheet();
    }

    void NextStep(std::size_t index) {
        CPropertySheet* sheet = Sheet();
        if (sheet == nullptr || index >= steps_.size()) {
            return;
        }
        testing::PumpEvents();
        steps_[index](*sheet);
        if (HasFailure()) {
            Quit(*sheet);
            return;
        }
        wxTheApp->CallAfter([this, index] { NextStep(index + 1); });
    }

    // Chooses a tab the way a click on it does: the notebook asks, the framework decides.
    void ChooseTab(CPropertySheet& sheet, int index) {
        wxNotebook& notebook = host_->SheetViewOf(sheet)->Notebook();
        wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, notebook.GetId(), index,
                                 notebook.GetSelection());
        changing.SetEventObject(&notebook);
        notebook.GetEventHandler()->ProcessEvent(changing);
    }

    void Click(CWnd& page, int id) {
        host_->Deliver([&page, id] { input::Clicked(page, id); });
    }

    void Quit(CPropertySheet& sheet) {
        host_->Deliver([&sheet] { input::SheetButton(sheet, IDCANCEL); });
    }

    Ipv4AddressCtrl* AddressControl(CWnd& page, int id) {
        WindowView* view = host_->ViewOf(page);
        return view != nullptr ? dynamic_cast<Ipv4AddressCtrl*>(view->Widget(id)) : nullptr;
    }

    // Lets the X server draw what the last steps changed before a screenshot is taken.
    static void Settle() {
        for (int i = 0; i < 30; ++i) {
            testing::PumpEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }

    // Waits (real time, bounded) until `done`, letting the toolkit handle what arrives.
    static bool WaitUntil(const std::function<bool()>& done) {
        const wxDateTime until = wxDateTime::UNow() + wxTimeSpan::Seconds(5);
        while (!done() && wxDateTime::UNow() < until) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        return done();
    }

    std::vector<std::function<void(CPropertySheet&)>> steps_;
};

TEST_F(NetworkPagesGuiTest, BothPagesAreShownAndTypedDigitsLandInTheirOctets) {
    std::vector<std::string> screenshots;
    RunSheet({
        [&](CPropertySheet& sheet) {
            Click(*sheet.GetPage(0), IDC_DETAILED_SETTINGS);
            ASSERT_EQ(sheet.GetPageCount(), 7);
            ChooseTab(sheet, kNetIpTab);
        },
        [&](CPropertySheet& sheet) {
            ASSERT_EQ(sheet.GetActiveIndex(), kNetIpTab);
            Settle();
            screenshots.push_back(testing::SaveScreenshot("pages_net_ip"));
            // Real keys: the pointer on the first field (the keyboard follows it without a
            // window manager), a click, then the digits. Three digits advance by themselves,
            // "." advances after fewer.
            CPropertyPage& page = *sheet.GetPage(kNetIpTab);
            Ipv4AddressCtrl* address = AddressControl(page, IDC_IP_ADDRESS);
            ASSERT_NE(address, nullptr);
            ASSERT_TRUE(address->IsEnabled()) << "the demo home server has a fixed address";
            wxTextCtrl* first = address->Field(0);
            first->SelectAll();
            wxUIActionSimulator keys;
            keys.MouseMove(first->GetScreenPosition() + wxPoint(4, 4));
            keys.MouseClick();
            WaitUntil([&] { return wxWindow::FindFocus() == first; });
            for (int i = 0; i < 4; ++i) {
                address->Field(i)->ChangeValue("");
            }
            first->SetFocus();
            keys.Text("1721605.9");
            const std::uint32_t expected = MakeIpv4(172, 160, 5, 9);
            const ControlModel& model = *page.ControlModelOf(IDC_IP_ADDRESS);
            EXPECT_TRUE(WaitUntil([&] { return model.Address() == expected; }))
                << FormatIpv4(model.Address());
            EXPECT_EQ(address->Field(0)->GetValue(), "172");
            EXPECT_EQ(address->Field(1)->GetValue(), "160");
            EXPECT_EQ(address->Field(2)->GetValue(), "5");
            EXPECT_EQ(address->Field(3)->GetValue(), "9");
            // Mask and gateway to match, as the widgets report a user's edit.
            AddressControl(page, IDC_SUBNET_MASK)->SetValue(MakeIpv4(255, 255, 0, 0));
            AddressControl(page, IDC_GATEWAY)->SetValue(MakeIpv4(172, 160, 0, 1));
            host_->Deliver([&page] {
                input::AddressEdited(page, IDC_SUBNET_MASK, MakeIpv4(255, 255, 0, 0), false);
                input::AddressEdited(page, IDC_GATEWAY, MakeIpv4(172, 160, 0, 1), false);
            });
            Settle();
            screenshots.push_back(testing::SaveScreenshot("pages_net_ip_typed"));
            ChooseTab(sheet, kRouterTab);
        },
        [&](CPropertySheet& sheet) {
            ASSERT_EQ(sheet.GetActiveIndex(), kRouterTab) << "the typed address was accepted";
            EXPECT_EQ(app_.Model().network.ipAddress, MakeIpv4(172, 160, 5, 9));
            CPropertyPage& page = *sheet.GetPage(kRouterTab);
            Click(page, IDC_GLOBAL_BY_SITE);
            host_->Deliver([&page] {
                input::TextEdited(page, IDC_GLOBAL_URL, "http://checkip.example.net/", 27, 27);
            });
            EXPECT_EQ(page.ControlModelOf(IDC_GLOBAL_BY_SITE)->Check(), 1);
            EXPECT_EQ(page.ControlModelOf(IDC_GLOBAL_URL)->Text(), "http://checkip.example.net/");
            WindowView* view = host_->ViewOf(page);
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->Widget(IDC_GLOBAL_URL)->IsEnabled());
            Settle();
            screenshots.push_back(testing::SaveScreenshot("pages_router_setup"));
            Quit(sheet);
        },
    });
    ASSERT_EQ(screenshots.size(), 3u);
    for (const std::string& shot : screenshots) {
        EXPECT_FALSE(shot.empty());
        std::cout << "screenshot: " << shot << "\n";
    }
}

// As people type addresses: over the one shown (all of a part selected, digits with dots), and
// with full-width digits. What the controls show is what the page stores and what the home
// server receives.
TEST_F(NetworkPagesGuiTest, AddressesTypedOverTheShownOnesReachTheHomeServer) {
    const auto typeOver = [this](CWnd& page, int id, const std::string& utf8) {
        Ipv4AddressCtrl* address = AddressControl(page, id);
        ASSERT_NE(address, nullptr) << id;
        ASSERT_TRUE(testing::ClickMiddle(*address->Field(0)));
        ASSERT_TRUE(testing::PumpUntil([&] { return address->Field(0)->HasFocus(); }));
        ASSERT_TRUE(testing::PressKeys({"ctrl+a"}));
        ASSERT_TRUE(testing::TypeKeys(utf8));
    };
    RunSheet({
        [&](CPropertySheet& sheet) {
            Click(*sheet.GetPage(0), IDC_DETAILED_SETTINGS);
            ChooseTab(sheet, kNetIpTab);
        },
        [&](CPropertySheet& sheet) {
            ASSERT_EQ(sheet.GetActiveIndex(), kNetIpTab);
            CPropertyPage& page = *sheet.GetPage(kNetIpTab);
            typeOver(page, IDC_IP_ADDRESS, "192.168.1.77");
            typeOver(page, IDC_GATEWAY, "192.168.1.1");
            typeOver(page, IDC_DNS_SECONDARY, "８．８．４．４");
            const std::pair<int, const char*> shown[] = {{IDC_IP_ADDRESS, "192.168.1.77"},
                                                         {IDC_GATEWAY, "192.168.1.1"},
                                                         {IDC_DNS_SECONDARY, "8.8.4.4"}};
            for (const auto& [id, text] : shown) {
                Ipv4AddressCtrl* address = AddressControl(page, id);
                std::string fields;
                for (int i = 0; i < 4; ++i) {
                    fields +=
                        (i > 0 ? "." : "") + std::string(address->Field(i)->GetValue().utf8_str());
                }
                EXPECT_EQ(fields, text) << id;
                EXPECT_EQ(FormatIpv4(page.ControlModelOf(id)->Address()), text) << id;
            }
            ChooseTab(sheet, kRouterTab);
        },
        [&](CPropertySheet& sheet) {
            ASSERT_EQ(sheet.GetActiveIndex(), kRouterTab) << "the typed addresses were accepted";
            const NetworkSettings stored = app_.Model().network;
            EXPECT_EQ(FormatIpv4(stored.ipAddress), "192.168.1.77");
            EXPECT_EQ(FormatIpv4(stored.gateway), "192.168.1.1");
            EXPECT_EQ(FormatIpv4(stored.dnsSecondary), "8.8.4.4");
            host_->Deliver([&sheet] { input::SheetButton(sheet, IDOK); });
        },
    });
    // "全データ送信" wrote the record; the home server holds what was typed.
    SettingsModelGroups written;
    const std::vector<std::uint8_t> record = server_->Record();
    ASSERT_EQ(DecodeSettings(record.data(), record.size(), written), 0);
    EXPECT_EQ(FormatIpv4(written.network.ipAddress), "192.168.1.77");
    EXPECT_EQ(FormatIpv4(written.network.gateway), "192.168.1.1");
    EXPECT_EQ(FormatIpv4(written.network.dnsSecondary), "8.8.4.4");
}

// The options of one group are radio buttons to the keyboard too: the arrow keys move the
// choice within the group and round at its ends, as on every desktop.
TEST_F(NetworkPagesGuiTest, ArrowKeysMoveTheChoiceWithinAnOptionGroup) {
    RunSheet({
        [&](CPropertySheet& sheet) {
            Click(*sheet.GetPage(0), IDC_DETAILED_SETTINGS);
            ChooseTab(sheet, kRouterTab);
        },
        [&](CPropertySheet& sheet) {
            ASSERT_EQ(sheet.GetActiveIndex(), kRouterTab);
            CPropertyPage& page = *sheet.GetPage(kRouterTab);
            WindowView* view = host_->ViewOf(page);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(testing::ClickMiddle(*view->Widget(IDC_GLOBAL_BY_UPNP)));
            const auto chosen = [&] {
                for (int id : {IDC_GLOBAL_BY_UPNP, IDC_GLOBAL_BY_SITE, IDC_GLOBAL_BY_SERVICE}) {
                    if (page.ControlModelOf(id)->Check() == 1) {
                        return id;
                    }
                }
                return 0;
            };
            ASSERT_TRUE(testing::PumpUntil([&] { return chosen() == IDC_GLOBAL_BY_UPNP; }));
            // Template order: UPnP, external site, the maker's service.
            const std::pair<const char*, int> steps[] = {{"Down", IDC_GLOBAL_BY_SITE},
                                                         {"Right", IDC_GLOBAL_BY_SERVICE},
                                                         {"Down", IDC_GLOBAL_BY_UPNP},
                                                         {"Up", IDC_GLOBAL_BY_SERVICE},
                                                         {"Left", IDC_GLOBAL_BY_SITE}};
            for (const auto& [key, expected] : steps) {
                SCOPED_TRACE(key);
                ASSERT_TRUE(testing::PressKeys({key}));
                EXPECT_TRUE(testing::PumpUntil([&] { return chosen() == expected; }));
                EXPECT_TRUE(view->Widget(expected)->HasFocus());
            }
            // Choosing the external site by keys enables its URL field, as a click does.
            EXPECT_TRUE(page.ControlModelOf(IDC_GLOBAL_URL)->Enabled());
            Quit(sheet);
        },
    });
}

}  // namespace
}  // namespace n640
