#pragma once
// Shared by the tests of the IP settings and router settings pages: the wizard against the
// emulator started with a chosen record, the two pages opened through "詳細な設定", and leaving
// a page with its error list expected (the builders: tests/support/wizard_builders.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "res/qr_cord_template.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {

inline constexpr int kNetIpTab = 5;
inline constexpr int kRouterTab = 6;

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

    // Tries to leave the current page for tab `to`, expecting the error list `expected` (none:
    // the tab changes and no dialog runs). Returns whether the tab changed.
    bool LeaveExpecting(CPropertySheet& sheet, int to, const std::vector<int>& expected) {
        std::string shown;
        if (!expected.empty()) {
            ExpectErrorList(host_, shown);
        }
        const bool changed = host_.ChooseTab(sheet, to);
        EXPECT_EQ(changed, expected.empty());
        EXPECT_EQ(shown, ErrorListOf(expected));
        return changed;
    }
};

}  // namespace n640::testing
