// Template of dialog 143, the search dialog: three lines, a bar and the one button, which is
// the default button, so that Enter too takes the cancel path. No system menu: the title bar
// has no close box. Hidden until a search has found nothing, a row in the bar's place to
// search a typed address (label, IPv4 address control, "探す").
//
// The lines are 344 dialog units wide, so that the longest failure text (string 107, 41
// full-width characters, about 332 units) shows whole; at 228 units the failure texts were
// cut off in mid-sentence. The dialog grows with them; height and vertical layout stay.
// Dialog 207 (res/dlg_con_state_template.cpp) has the same frame.

#include "res/dlg_prog_template.h"

#include "res/template_source.h"

namespace n640::res {
namespace {

// The typed-address row, hidden until a search has found nothing.
constexpr std::uint32_t kAddressStyle = style::Hidden | style::TabStop;

constexpr ControlSource kControls[] = {
    {IDC_PROG_LINE1, ControlKind::Static, u8"", {6, 6, 344, 9}},
    {IDC_PROG_LINE2, ControlKind::Static, u8"", {6, 18, 344, 9}},
    {IDC_PROG_LINE3, ControlKind::Static, u8"", {6, 30, 344, 9}},
    {IDC_PROG_BAR, ControlKind::ProgressBar, u8"", {12, 48, 332, 12}, style::Border},
    {IDC_PROG_ADDRESS_LABEL, ControlKind::Static, u8"IPアドレスで探す:", {12, 50, 72, 9},
     style::Hidden},
    {IDC_PROG_ADDRESS, ControlKind::IpAddress, u8"", {86, 48, 90, 12}, kAddressStyle},
    {IDC_PROG_SEARCH_ADDRESS, ControlKind::PushButton, u8"探す", {182, 48, 42, 12},
     kAddressStyle},
    {IDC_PROG_BUTTON, ControlKind::PushButton, u8"キャンセル", {297, 66, 42, 12},
     style::DefaultButton | style::TabStop},
};

}  // namespace

constexpr DialogSource kDlgProgTemplate{
    .id = IDD_DLG_PROG,
    .caption = u8"ホームサーバー探索中･･･",
    .cx = 356,
    .cy = 87,
    .styles = dialog_style::ModalFrame,
    .controls = kControls,
};

}  // namespace n640::res
