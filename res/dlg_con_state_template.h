#pragma once
// Dialog 207, the child-terminal check dialog "端末確認中・・・" (CDlgConState): three lines,
// a bar and the one button.

namespace n640::res {
struct DialogSource;
extern const DialogSource kDlgConStateTemplate;  // res/dlg_con_state_template.cpp
}  // namespace n640::res

inline constexpr int IDD_DLG_CON_STATE = 207;
inline constexpr int IDC_CON_STATE_BAR = 1000;     // progress bar, 0..160
inline constexpr int IDC_CON_STATE_BUTTON = 1159;  // "キャンセル"; after the time limit "終了"
inline constexpr int IDC_CON_STATE_LINE1 = 1160;   // static text, line 1
inline constexpr int IDC_CON_STATE_LINE2 = 1161;   // static text, line 2
inline constexpr int IDC_CON_STATE_LINE3 = 1162;   // static text, line 3
