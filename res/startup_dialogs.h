#pragma once
// Numbers of the two start-up dialogs and of their controls: the search dialog (143) and the
// child-terminal check dialog (207), and their templates (res/startup_dialogs.cpp).

// Search dialog "ホームサーバー探索中･･･".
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

// Child-terminal check dialog "端末確認中・・・".
inline constexpr int IDD_DLG_CON_STATE = 207;
inline constexpr int IDC_CON_STATE_BAR = 1000;     // progress bar, 0..160
inline constexpr int IDC_CON_STATE_BUTTON = 1159;  // "キャンセル"; after the time limit "終了"
inline constexpr int IDC_CON_STATE_LINE1 = 1160;   // static text, line 1
inline constexpr int IDC_CON_STATE_LINE2 = 1161;   // static text, line 2
inline constexpr int IDC_CON_STATE_LINE3 = 1162;   // static text, line 3

namespace n640 {
struct DialogTemplate;
}

// The template of dialog `id` (IDD_DLG_PROG or IDD_DLG_CON_STATE), or null for other ids.
const n640::DialogTemplate* FindStartupDialogTemplate(int id);
