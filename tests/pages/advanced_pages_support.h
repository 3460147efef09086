#pragma once
// Helpers shared by the tests of the optional pages: the tab numbers of the pages "高度な設定"
// adds and the logo (the wizard sheet, the model snapshot and the error list:
// tests/support/wizard_builders.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/krm_setup_wiz_app.h"
#include "framework/testing/scripted_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "tests/support/wizard_builders.h"

namespace n640::testing {

// Tabs once "高度な設定" has added all five optional pages.
inline constexpr int kDynamicDnsTab = 7;  // 高度なＩ Ｐ設定
inline constexpr int kNetNtpTab = 8;      // 時刻設定

// The page paints the logo at (345, 0), light grey left out.
inline void ExpectLogo(ScriptedUiHost& host, CWnd& page) {
    const RecordingDeviceContext dc = host.Paint(page);
    ASSERT_FALSE(dc.Ops().empty());
    EXPECT_EQ(dc.Ops()[0].target, CRect(345, 0, 478, 14));
    EXPECT_TRUE(dc.Ops()[0].transparent);
    EXPECT_EQ(dc.Ops()[0].transparentColour, RGB(192, 192, 192));
}

}  // namespace n640::testing
