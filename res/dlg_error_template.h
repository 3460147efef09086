#pragma once
// Dialog 165, the error list: "エラーが発生しました！！", a line of explanation, a read-only
// multi-line edit box with the collected messages, and OK.

namespace n640 {
struct DialogTemplate;
}

inline constexpr int IDD_DLG_ERROR = 165;
inline constexpr int IDC_ERROR_TEXT = 1005;  // the error text (multi-line, read-only)

// The template of dialog 165, or null for other ids.
const n640::DialogTemplate* FindErrorDialogTemplate(int id);
