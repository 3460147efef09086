// Templates of the two start-up dialogs: the search (143) and the child-terminal check (207).
// Both: three lines, a bar and the one button, which is the default button, so that Enter
// too takes the cancel path. No system menu: the title bar has no close box. The search dialog
// also holds, hidden until a search has found nothing, a row in the bar's place to search a
// typed address (label, IPv4 address control, "探す").
//
// The lines are 344 dialog units wide, so that the longest failure text (string 107, 41
// full-width characters, about 332 units) shows whole; at 228 units the failure texts were
// cut off in mid-sentence. The dialogs grow with them; heights and the vertical layout stay.

#include "res/startup_dialogs.h"

#include "res/dialog_template.h"

namespace {

using n640::ControlKind;
using n640::res::ControlSource;
using n640::res::DialogSource;
namespace style = n640::style;

// The typed-address row, hidden until a search has found nothing.
constexpr const char8_t* kAddressLabel = u8"IPアドレスで探す:";
constexpr const char8_t* kSearch = u8"探す";
constexpr std::uint32_t kAddressStyle = style::Hidden | style::TabStop;

constexpr ControlSource kSearchControls[] = {
    {IDC_PROG_LINE1, ControlKind::Static, u8"", {6, 6, 344, 9}},
    {IDC_PROG_LINE2, ControlKind::Static, u8"", {6, 18, 344, 9}},
    {IDC_PROG_LINE3, ControlKind::Static, u8"", {6, 30, 344, 9}},
    {IDC_PROG_BAR, ControlKind::ProgressBar, u8"", {12, 48, 332, 12}, style::Border},
    {IDC_PROG_ADDRESS_LABEL, ControlKind::Static, kAddressLabel, {12, 50, 72, 9}, style::Hidden},
    {IDC_PROG_ADDRESS, ControlKind::IpAddress, u8"", {86, 48, 90, 12}, kAddressStyle},
    {IDC_PROG_SEARCH_ADDRESS, ControlKind::PushButton, kSearch, {182, 48, 42, 12}, kAddressStyle},
    {IDC_PROG_BUTTON, ControlKind::PushButton, u8"キャンセル", {297, 66, 42, 12},
     style::DefaultButton | style::TabStop},
};

constexpr DialogSource kSearchDialog{
    .id = IDD_DLG_PROG,
    .caption = u8"ホームサーバー探索中･･･",
    .cx = 356,
    .cy = 87,
    .styles = n640::dialog_style::ModalFrame,
    .controls = kSearchControls,
};

constexpr ControlSource kCheckControls[] = {
    {IDC_CON_STATE_LINE1, ControlKind::Static, u8"", {6, 6, 344, 9}},
    {IDC_CON_STATE_LINE2, ControlKind::Static, u8"", {6, 18, 344, 9}},
    {IDC_CON_STATE_LINE3, ControlKind::Static, u8"", {6, 30, 344, 9}},
    {IDC_CON_STATE_BAR, ControlKind::ProgressBar, u8"", {12, 48, 332, 12}, style::Border},
    {IDC_CON_STATE_BUTTON, ControlKind::PushButton, u8"キャンセル", {297, 66, 42, 12},
     style::DefaultButton | style::TabStop},
};

constexpr DialogSource kCheckDialog{
    .id = IDD_DLG_CON_STATE,
    .caption = u8"端末確認中・・・",
    .cx = 356,
    .cy = 87,
    .styles = n640::dialog_style::ModalFrame,
    .controls = kCheckControls,
};

}  // namespace

const n640::DialogTemplate* FindStartupDialogTemplate(int id) {
    if (id == IDD_DLG_PROG) {
        static const n640::DialogTemplate built = n640::res::BuildDialogTemplate(kSearchDialog);
        return &built;
    }
    if (id == IDD_DLG_CON_STATE) {
        static const n640::DialogTemplate built = n640::res::BuildDialogTemplate(kCheckDialog);
        return &built;
    }
    return nullptr;
}
