// Template of dialog 218, the maintenance page. Positions in dialog units: the four unit frames
// are 48 x 120 at x = 12, 78, 144, 210 and y = 84; inside each, the unit check box sits on the
// top edge, "RF" heads the right column 18 units lower, and the five rows start 30 units below
// the top, 18 apart.

#include "res/maintenance_template.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

constexpr std::array<int, 4> kFrameX = {12, 78, 144, 210};
constexpr int kFrameY = 84;
constexpr std::array<std::u8string_view, 4> kUnitTexts = {u8"子機1", u8"子機2", u8"子機3",
                                                          u8"子機4"};
constexpr std::array<std::u8string_view, 5> kApplianceTexts = {u8"機器１", u8"機器２", u8"機器３",
                                                               u8"機器４", u8"機器５"};

// Three lines above the frames, per frame 3 + 2 per appliance, one line below.
constexpr std::size_t kControlCount = 3 + 4 * (3 + 2 * 5) + 1;

constexpr std::array<ControlSource, kControlCount> BuildControls() {
    std::array<ControlSource, kControlCount> controls = {{
        {IDC_STATIC,
         ControlKind::Static,
         u8"ホームサーバーから子機の登録を解除したり、KRM-N640RFからセキュリティーセンサーなどの"
         u8"登録を解除したり出来ます。",
         {12, 18, 252, 18}},
        {IDC_STATIC,
         ControlKind::Static,
         u8"・チェックをはずすと、解除されます。",
         {12, 42, 252, 8}},
        {IDC_STATIC,
         ControlKind::Static,
         u8"再度登録するには、取扱説明書の「機器の増設」の手順を行ってください。",
         {12, 56, 252, 18}},
    }};
    constexpr std::uint32_t kDisabledBox = style::Auto | style::TabStop | style::Disabled;
    std::size_t next = 3;
    for (int u = 0; u < 4; ++u) {
        const int x = kFrameX[static_cast<std::size_t>(u)];
        controls[next++] = {IDC_STATIC, ControlKind::GroupBox, u8"", {x, kFrameY, 48, 120}};
        controls[next++] = {kUnitCheckIds[static_cast<std::size_t>(u)],
                            ControlKind::CheckBox,
                            kUnitTexts[static_cast<std::size_t>(u)],
                            {x + 6, kFrameY, 38, 10},
                            kDisabledBox | style::Group};
        controls[next++] = {kRfLabelIds[static_cast<std::size_t>(u)],
                            ControlKind::Static,
                            u8"RF",
                            {x + 31, kFrameY + 18, 12, 8},
                            style::CenterText | style::Disabled};
        for (int e = 0; e < 5; ++e) {
            const int y = kFrameY + 30 + e * 18;
            controls[next++] = {ApplianceLabelId(u, e),
                                ControlKind::Static,
                                kApplianceTexts[static_cast<std::size_t>(e)],
                                {x + 6, y + 1, 26, 8},
                                style::Disabled};
            controls[next++] =
                {RfCheckId(u, e), ControlKind::CheckBox, u8"", {x + 33, y, 10, 10}, kDisabledBox};
        }
    }
    controls[next++] = {IDC_STATIC,
                        ControlKind::Static,
                        u8"【注】解除した場合、「N640設定」ソフトからは再登録できません。",
                        {12, 214, 252, 18}};
    return controls;
}

constexpr std::array<ControlSource, kControlCount> kControls = BuildControls();

}  // namespace

constexpr DialogSource kMaintenanceTemplate{
    .id = IDD_MAINTENANCE,
    .caption = u8"メンテナンス",
    .cx = 275,
    .cy = 303,
    .styles = dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
