// Template of dialog 165, the error list.

#include "res/dlg_error_template.h"

#include "framework/constants.h"
#include "res/dialog_template.h"

namespace {

using n640::ControlKind;
using n640::res::ControlSource;
using n640::res::DialogSource;
namespace style = n640::style;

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

constexpr DialogSource kErrorDialog{
    .id = IDD_DLG_ERROR,
    .caption = u8"エラーが発生しました！！",
    .cx = 251,
    .cy = 135,
    .controls = kControls,
};

}  // namespace

const n640::DialogTemplate* FindErrorDialogTemplate(int id) {
    if (id != IDD_DLG_ERROR) {
        return nullptr;
    }
    static const n640::DialogTemplate built = n640::res::BuildDialogTemplate(kErrorDialog);
    return &built;
}
