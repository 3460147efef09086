// Template of dialog 165, the error list.

#include "res/dlg_error_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

// clang-format off
constexpr ControlSource kControls[] = {
    {IDC_STATIC, ControlKind::Static, u8"以下に表示された誤りを訂正してください。",
     {12, 7, 228, 8}},
    {IDC_ERROR_TEXT, ControlKind::Edit, u8"", {12, 18, 228, 90},
     style::Multiline | style::ReadOnly | style::Border | style::VScroll | style::AutoVScroll |
         style::TabStop},
    {IDOK, ControlKind::PushButton, u8"OK", {100, 114, 50, 14},
     style::DefaultButton | style::TabStop | style::Group},
};
// clang-format on

}  // namespace

// No style or font is named, so the DialogSource defaults apply: system menu, modal frame, 9 point
// MS Shell Dlg. The OK button ends at 114 + 14 = 128 of 135 units, so a taller edit box means
// moving both.
constexpr DialogSource kDlgErrorTemplate{
    .id = IDD_DLG_ERROR,
    .caption = u8"エラーが発生しました！！",
    .cx = 251,
    .cy = 135,
    .controls = kControls,
};

}  // namespace n640::res
