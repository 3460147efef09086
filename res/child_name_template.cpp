// Template of dialog 130, the device settings page "機器設定": two lines of explanation, check
// box 1188 and four groups of child-unit controls (unit 1 top left, 2 top right, 3 bottom
// left, 4 bottom right). The page fills the name lists, sets the kind labels and shows or
// hides the controls that belong to one kind of unit only.

#include "res/child_name_template.h"

#include <array>
#include <cstddef>

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

constexpr int kUnitDx = 138;  // units 2 and 4 lie this far to the right of units 1 and 3
constexpr int kUnitDy = 132;  // units 3 and 4 lie this far below units 1 and 2
constexpr int kRowPitch = 18;

constexpr std::array<std::u8string_view, kDeviceUnitCount> kGroupTitles = {
    u8"子機１：　", u8"子機２：　", u8"子機３：　", u8"子機４：　"};
constexpr std::array<std::u8string_view, kDeviceApplianceRows> kApplianceLabels = {
    u8"機器１", u8"機器２", u8"機器３", u8"機器４", u8"機器５"};

constexpr std::size_t kPageControls = 3;
constexpr std::size_t kUnitControls = 7 + 3 * kDeviceApplianceRows;
constexpr std::size_t kControlCount = kPageControls + kDeviceUnitCount * kUnitControls;

constexpr DluRect At(int unit, DluRect rect) {
    rect.x += (unit % 2) * kUnitDx;
    rect.y += (unit / 2) * kUnitDy;
    return rect;
}

constexpr std::array<ControlSource, kControlCount> BuildControls() {
    std::array<ControlSource, kControlCount> controls{};
    std::size_t n = 0;
    controls[n++] = {IDC_STATIC,
                     ControlKind::Static,
                     u8"接続した機器にお好きな名称を付けることが出来ます。",
                     {7, 4, 220, 8}};
    controls[n++] = {IDC_STATIC,
                     ControlKind::Static,
                     u8"・親子登録がされていない子機番号はグレーアウトになります。",
                     {7, 14, 240, 8}};
    controls[n++] = {IDC_ALL_UNITS_MAIL,
                     ControlKind::CheckBox,
                     u8"全子機メール送信許可",
                     {7, 24, 100, 10},
                     style::Auto | style::TabStop | style::Group | style::Disabled};
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        const DeviceUnitControls& ids = kDeviceUnitControls[static_cast<std::size_t>(u)];
        controls[n++] = {ids.group, ControlKind::GroupBox,
                         kGroupTitles[static_cast<std::size_t>(u)], At(u, {5, 36, 134, 126})};
        controls[n++] = {ids.kindLabel, ControlKind::Static, u8"スタティック",
                         At(u, {43, 36, 50, 8})};
        controls[n++] = {ids.mailCheck, ControlKind::CheckBox, u8"メール送信許可",
                         At(u, {17, 48, 72, 10}),
                         style::Auto | style::TabStop | style::Group | style::Disabled};
        controls[n++] = {ids.nameHeader, ControlKind::Static, u8"名称", At(u, {52, 60, 18, 8})};
        controls[n++] = {ids.powerHeader, ControlKind::Static, u8"電源検知：",
                         At(u, {72, 60, 41, 8})};
        controls[n++] = {ids.mailHeader, ControlKind::Static, u8"メール送信",
                         At(u, {93, 60, 42, 8})};
        controls[n++] = {ids.wattageLabel, ControlKind::Static, u8"15W", At(u, {113, 60, 25, 8})};
        for (int a = 0; a < kDeviceApplianceRows; ++a) {
            const auto row = static_cast<std::size_t>(a);
            const int y = 72 + kRowPitch * a;
            controls[n++] = {ids.applianceLabel[row], ControlKind::Static, kApplianceLabels[row],
                             At(u, {8, y + 2, 25, 8}), style::Disabled};
            controls[n++] = {ids.nameCombo[row], ControlKind::DropDownCombo, u8"",
                             At(u, {34, y, 84, 80}),
                             style::AutoHScroll | style::VScroll | style::TabStop | style::Group};
            controls[n++] = {ids.mailButton[row], ControlKind::PushButton, u8"メール設定",
                             At(u, {90, y, 47, 12}), style::TabStop | style::Disabled};
        }
    }
    return controls;
}

constexpr std::array<ControlSource, kControlCount> kControls = BuildControls();

}  // namespace

constexpr DialogSource kChildNameTemplate{
    .id = IDD_CHILD_NAME,
    .caption = u8"機器設定",
    .cx = 282,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
