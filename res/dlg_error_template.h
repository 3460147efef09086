#pragma once
// Dialog 165, the error list (CDlgError): "エラーが発生しました！！", a line of explanation, a
// read-only multi-line edit box with the collected messages, and OK.

namespace n640::res {
struct DialogSource;
extern const DialogSource kDlgErrorTemplate;  // res/dlg_error_template.cpp
}  // namespace n640::res

inline constexpr int IDD_DLG_ERROR = 165;
inline constexpr int IDC_ERROR_TEXT = 1005;  // the error text (multi-line, read-only)
