#pragma once
// Shared by the tests of the IP settings and router settings pages: the wizard against the
// emulator started with a chosen record, the two pages opened through "詳細な設定", the error
// dialog read back, and a snapshot of every settings group of the application.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "res/page_dialogs.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {

inline constexpr int kNetIpTab = 5;
inline constexpr int kRouterTab = 6;
inline constexpr int kErrorDialog = 165;
inline constexpr int kErrorText = 1005;

inline std::unique_ptr<CPropertySheet> MakeWizardSheet(const std::string& caption) {
    return std::make_unique<CSetupWizSheet>(caption);
}

// Every settings group the pages reach, as the application holds it.
struct SettingsSnapshot {
    UnitNamesArray unitNames;
    UnitStateArray unitStates;
    NetworkSettings network;
    PopSettings pop;
    MailSendSettings mailSend;
    DdnsSettings ddns;
    WebSettings web;
    bool operator==(const SettingsSnapshot&) const = default;
};

inline SettingsSnapshot TakeSnapshot(const CKrmSetupWizApp& app) {
    return {app.GetUnitNames(),       app.GetUnitStates(), app.GetNetworkSettings(),
            app.GetPopSettings(),     app.GetMailSendSettings(), app.GetDdnsSettings(),
            app.GetWebSettings()};
}

// The settings a record holds, as the wizard reads them.
inline SettingsModelGroups DecodeGroups(const std::vector<std::uint8_t>& record) {
    SettingsModelGroups groups;
    EXPECT_EQ(DecodeSettings(record.data(), record.size(), groups), 0);
    return groups;
}

// The concatenated texts of string-table messages, as the error list shows them.
inline std::string ErrorListOf(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        text += LoadString(id);
    }
    return text;
}

class NetworkPageTest : public WizardTest {
protected:
    void StartWith(const SettingsRecordData& data) {
        HomeServerOptions options;
        options.initialRecord = EncodeSettingsRecord(data);
        StartServer(options);
    }

    // Adds the two detailed pages from the TOP page and shows tab `index`.
    CPropertyPage& OpenDetailedTab(CPropertySheet& sheet, int index) {
        host_.Click(*sheet.GetPage(0), IDC_DETAILED_SETTINGS);
        EXPECT_TRUE(host_.ChooseTab(sheet, index));
        return *sheet.GetPage(index);
    }

    // The next modal run is the error dialog; its text goes to `text`, then OK closes it.
    void CatchErrorList(std::string& text) {
        host_.ExpectDialog(kErrorDialog, [this, &text](CDialog& dialog) {
            dialog.GetDlgItemText(kErrorText, text);
            host_.Click(dialog, IDOK);
        });
    }

    // Tries to leave the current page for tab `to`, expecting the error list `expected` (none:
    // the tab changes and no dialog runs). Returns whether the tab changed.
    bool LeaveExpecting(CPropertySheet& sheet, int to, const std::vector<int>& expected) {
        std::string shown;
        if (!expected.empty()) {
            CatchErrorList(shown);
        }
        const bool changed = host_.ChooseTab(sheet, to);
        EXPECT_EQ(changed, expected.empty());
        EXPECT_EQ(shown, ErrorListOf(expected));
        return changed;
    }
};

}  // namespace n640::testing
