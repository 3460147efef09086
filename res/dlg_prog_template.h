#pragma once
// Dialog 143, the search dialog "ホームサーバー探索中･･･" (CDlgProg): three lines, a bar and
// the one button; hidden until a search has found nothing, a row to search a typed address.

namespace n640::res {
struct DialogSource;
extern const DialogSource kDlgProgTemplate;  // res/dlg_prog_template.cpp
}  // namespace n640::res

inline constexpr int IDD_DLG_PROG = 143;
inline constexpr int IDC_PROG_BAR = 1042;     // progress bar: time spent
inline constexpr int IDC_PROG_LINE1 = 1043;   // static text, line 1
inline constexpr int IDC_PROG_LINE2 = 1044;   // static text, line 2
inline constexpr int IDC_PROG_BUTTON = 1045;  // "キャンセル"; after a failed search "終了"
inline constexpr int IDC_PROG_LINE3 = 1046;   // static text, line 3
// Shown with the failure texts, in place of the bar: search a typed address.
inline constexpr int IDC_PROG_ADDRESS_LABEL = 1047;   // static text "IPアドレスで探す:"
inline constexpr int IDC_PROG_ADDRESS = 1049;         // IPv4 address control
inline constexpr int IDC_PROG_SEARCH_ADDRESS = 1051;  // "探す"
