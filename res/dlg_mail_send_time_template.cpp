// Template of dialog 106, "センサー メール送信設定": which unit and appliance, its name, the
// four timing lists (filled here, in the order the dialog's position table counts them), the
// explanations and the two buttons.

#include "res/dlg_mail_send_time_template.h"

#include <array>

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

// "　 －　": ideographic space, space, full-width minus, ideographic space.
#define N640_NO_VALUE u8"\u3000 \uFF0D\u3000"

// The entries are deliberately left unsorted by length: position 0 is one hour, 1 is stop, 2 is no
// waiting time, and 3 to 5 are 3, 6 and 12 hours. Sorting them would change which setting a
// position stands for.
constexpr std::u8string_view kIntervalItems[] = {u8"1時間", u8"停止",  u8"常に",
                                                 u8"3時間", u8"6時間", u8"12時間"};
// Position equals hours here: 0 is the blank entry, 1 is one hour, 12 is twelve hours.
constexpr std::u8string_view kSilenceItems[] = {
    N640_NO_VALUE, u8"1時間", u8"2時間", u8"3時間",  u8"4時間",  u8"5時間", u8"6時間",
    u8"7時間",     u8"8時間", u8"9時間", u8"10時間", u8"11時間", u8"12時間"};
// After the blank entry, position n means 21:00 plus (n - 1) quarter hours, running past midnight:
// position 13 is 21:00 + 180 minutes = 0:00, and position 20 is 1:45. The space before a one-digit
// hour is part of the text, so a comparison by text must include it.
constexpr std::u8string_view kQuietStartItems[] = {
    N640_NO_VALUE, u8"21:00", u8"21:15", u8"21:30", u8"21:45", u8"22:00", u8"22:15",
    u8"22:30",     u8"22:45", u8"23:00", u8"23:15", u8"23:30", u8"23:45", u8" 0:00",
    u8" 0:15",     u8" 0:30", u8" 0:45", u8" 1:00", u8" 1:15", u8" 1:30", u8" 1:45"};
// Built like the start list, but counted from 3:00: position 13 is 6:00 and position 20 is 7:45.
// The latest start, 1:45, lies before the earliest end, 3:00, so two chosen times always form one
// span across the night, from 1:15 to 10:45 hours long.
constexpr std::u8string_view kQuietEndItems[] = {
    N640_NO_VALUE, u8" 3:00", u8" 3:15", u8" 3:30", u8" 3:45", u8" 4:00", u8" 4:15",
    u8" 4:30",     u8" 4:45", u8" 5:00", u8" 5:15", u8" 5:30", u8" 5:45", u8" 6:00",
    u8" 6:15",     u8" 6:30", u8" 6:45", u8" 7:00", u8" 7:15", u8" 7:30", u8" 7:45"};

#undef N640_NO_VALUE

// Group on every list makes each one start a control group of its own, so none is joined to the
// controls before it.
constexpr std::uint32_t kList = style::VScroll | style::TabStop | style::Group;

// clang-format off
constexpr ControlSource kControls[] = {
    {IDC_MST_UNIT, ControlKind::Static, u8"子機１", {10, 7, 28, 8}},
    {IDC_MST_APPLIANCE, ControlKind::Static, u8"機器１", {40, 7, 28, 8}},
    {IDC_MST_NAME, ControlKind::Edit, u8"", {72, 5, 122, 12},
     style::ReadOnly | style::Border | style::AutoHScroll},
    {IDC_STATIC, ControlKind::GroupBox, u8"送信頻度", {7, 20, 189, 52}},
    {IDC_MST_INTERVAL, ControlKind::DropDownList, u8"", {14, 31, 56, 100}, kList,
     kIntervalItems},
    {IDC_STATIC, ControlKind::Static,
     u8"1度メールを送信すると、この時間が経過するまでは新たな\r\nメールを送信しません。",
     {14, 45, 178, 25}},
    {IDC_STATIC, ControlKind::GroupBox, u8"無反応検知", {7, 74, 189, 60}},
    {IDC_MST_SILENCE, ControlKind::DropDownList, u8"", {14, 85, 56, 120}, kList, kSilenceItems},
    {IDC_STATIC, ControlKind::Static,
     u8"センサーが一定時間無反応の場合に、メールを送信します。\r\n"
     u8"(上の送信頻度よりも優先されます。)\r\n"
     u8"ただし、送信禁止時間帯には送信しません。",
     {14, 99, 178, 33}},
    {IDC_STATIC, ControlKind::GroupBox, u8"送信禁止時間帯", {7, 136, 189, 28}},
    {IDC_MST_QUIET_START, ControlKind::DropDownList, u8"", {14, 148, 56, 120}, kList,
     kQuietStartItems, u8"送信禁止時間帯（開始）"},
    {IDC_STATIC, ControlKind::Static, u8"～", {76, 150, 10, 8}, style::CenterText},
    {IDC_MST_QUIET_END, ControlKind::DropDownList, u8"", {92, 148, 56, 120}, kList,
     kQuietEndItems, u8"送信禁止時間帯（終了）"},
    {IDC_STATIC, ControlKind::Static,
     u8"「設定」ボタンを押しただけでは、設定はホームサーバーに反映\r\n"
     u8"されません。「全データ送信」を押して、ホームサーバーにデータを送信してください。",
     {10, 167, 186, 34}},
    {IDC_MST_SET, ControlKind::PushButton, u8"設　定", {44, 205, 50, 14},
     style::DefaultButton | style::TabStop | style::Group},
    {IDC_MST_CANCEL, ControlKind::PushButton, u8"キャンセル", {108, 205, 50, 14},
     style::TabStop},
};
// clang-format on

}  // namespace

// The lowest controls, the two buttons, end at 205 + 14 = 219 of 223 units, so another row of text
// needs a larger cy.
constexpr DialogSource kDlgMailSendTimeTemplate{
    .id = IDD_MAIL_SEND_TIME,
    .caption = u8"センサー メール送信設定",
    .cx = 203,
    .cy = 223,
    .controls = kControls,
};

}  // namespace n640::res
