// Template of dialog 207, the child-terminal check dialog: the frame of the search dialog
// (res/dlg_prog_template.cpp) without its typed-address row.

#include "res/dlg_con_state_template.h"

#include "res/template_source.h"

namespace n640::res {
namespace {

constexpr ControlSource kControls[] = {
    {IDC_CON_STATE_LINE1, ControlKind::Static, u8"", {6, 6, 344, 9}},
    {IDC_CON_STATE_LINE2, ControlKind::Static, u8"", {6, 18, 344, 9}},
    {IDC_CON_STATE_LINE3, ControlKind::Static, u8"", {6, 30, 344, 9}},
    {IDC_CON_STATE_BAR, ControlKind::ProgressBar, u8"", {12, 48, 332, 12}, style::Border},
    {IDC_CON_STATE_BUTTON, ControlKind::PushButton, u8"キャンセル", {297, 66, 42, 12},
     style::DefaultButton | style::TabStop},
};

}  // namespace

constexpr DialogSource kDlgConStateTemplate{
    .id = IDD_DLG_CON_STATE,
    .caption = u8"端末確認中・・・",
    .cx = 356,
    .cy = 87,
    .styles = dialog_style::ModalFrame,
    .controls = kControls,
};

}  // namespace n640::res
