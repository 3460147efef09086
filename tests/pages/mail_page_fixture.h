#pragma once
// What the tests of the two mail pages share: the wizard fixture, records made from the demo
// settings with a change, the tabs of the pages, and leaving a page with its error list read
// (the builders: tests/support/wizard_builders.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "pages/setup_wiz_sheet.h"
#include "res/dlg_error_template.h"
#include "res/rcv_svr_template.h"
#include "res/send_add_template.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "tests/support/wizard_builders.h"
#include "tests/ui/wizard_fixture.h"

namespace n640::testing {

inline constexpr int kSendAddTab = 3;
inline constexpr int kRcvSvrTab = 4;

// The demo record with `change` applied to its settings.
inline std::vector<std::uint8_t> DemoRecordWith(
    const std::function<void(SettingsRecordData&)>& change) {
    SettingsRecordData data = DemoSettingsData();
    change(data);
    return EncodeSettingsRecord(data);
}

class MailPageTest : public WizardTest {
protected:
    void StartWith(const std::function<void(SettingsRecordData&)>& change) {
        HomeServerOptions options;
        options.initialRecord = DemoRecordWith(change);
        StartServer(options);
    }

    // Chooses tab `tab`, leaving the current page. When the page refuses, its error list is
    // returned (the error dialog is answered with OK); otherwise "".
    std::string LeaveFor(CPropertySheet& sheet, int tab) {
        std::string shown;
        bool ran = false;
        const int before = sheet.GetActiveIndex();
        host_.ExpectDialog(IDD_DLG_ERROR, [&](CDialog& dialog) {
            ran = true;
            shown = dialog.GetDlgItem(IDC_ERROR_TEXT)->GetWindowText();
            dialog.EndDialog(IDOK);
        });
        const bool changed = host_.ChooseTab(sheet, tab);
        const bool refused = ran;
        if (!refused) {
            // Nothing refused: use up the expectation with a dialog of our own.
            CDialog unused(IDD_DLG_ERROR);
            unused.DoModal();
        }
        EXPECT_EQ(changed, !refused);
        EXPECT_EQ(sheet.GetActiveIndex(), refused ? before : tab);
        return refused ? shown : std::string();
    }

    // The text of control `id` of `page`.
    static std::string Text(CWnd& page, int id) { return page.GetDlgItem(id)->GetWindowText(); }
    static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
};

}  // namespace n640::testing
