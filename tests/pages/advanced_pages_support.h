#pragma once
// Helpers shared by the tests of the optional pages: the wizard sheet, the tab numbers of the
// pages "高度な設定" adds, a copy of every model group a page can reach, the error list and
// the logo.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/krm_setup_wiz_app.h"
#include "framework/testing/scripted_ui_host.h"
#include "pages/setup_wiz_sheet.h"

namespace n640::testing {

// Tabs once "高度な設定" has added all five optional pages.
inline constexpr int kDynamicDnsTab = 7;  // 高度なＩ Ｐ設定
inline constexpr int kNetNtpTab = 8;      // 時刻設定

inline std::unique_ptr<CPropertySheet> MakeWizardSheet(const std::string& caption) {
    return std::make_unique<CSetupWizSheet>(caption);
}

// Every group of the settings model as the getters give it.
struct ModelSnapshot {
    UnitNamesArray unitNames;
    UnitStateArray unitStates;
    NetworkSettings network;
    PopSettings pop;
    MailSendSettings mailSend;
    DdnsSettings ddns;
    WebSettings web;

    static ModelSnapshot Of(const CKrmSetupWizApp& app) {
        return {app.GetUnitNames(),   app.GetUnitStates(),       app.GetNetworkSettings(),
                app.GetPopSettings(), app.GetMailSendSettings(), app.GetDdnsSettings(),
                app.GetWebSettings()};
    }
    bool operator==(const ModelSnapshot&) const = default;
};

// The next modal run must be the error list (dialog 165): its text goes to `listed`, then OK.
inline void ExpectErrorList(ScriptedUiHost& host, std::string& listed) {
    host.ExpectDialog(165, [&host, &listed](CDialog& dialog) {
        dialog.GetDlgItemText(1005, listed);
        host.Click(dialog, IDOK);
    });
}

// The page paints the logo at (345, 0), light grey left out.
inline void ExpectLogo(ScriptedUiHost& host, CWnd& page) {
    const RecordingDeviceContext dc = host.Paint(page);
    ASSERT_FALSE(dc.Ops().empty());
    EXPECT_EQ(dc.Ops()[0].target, CRect(345, 0, 478, 14));
    EXPECT_TRUE(dc.Ops()[0].transparent);
    EXPECT_EQ(dc.Ops()[0].transparentColour, RGB(192, 192, 192));
}

}  // namespace n640::testing
