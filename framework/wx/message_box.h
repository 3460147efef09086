#pragma once
// Message boxes as the program expects them: an icon, a fixed set of buttons with Japanese
// labels, and a chosen default button. Built on the toolkit's generic message dialog because
// the GTK one shows no icon.

#include <wx/msgdlg.h>
// The generic message dialog builds on the declarations above.
#include <wx/generic/msgdlgg.h>

#include <memory>

namespace n640 {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Error, Warning, Question, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBoxRequest {
    wxString text;
    wxString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // 0 = first button, 1 = second, 2 = third; out of range means the first.
    int defaultButton = 0;
};

// The dialog for `request`, not shown, owned by `owner`; without an owner it has no parent
// (never one the toolkit picks, which could go while the box is shown). Buttons that the
// toolkit lacks (retry, abort, ignore) are its standard buttons relabelled; ToAnswer maps
// them back.
std::unique_ptr<wxGenericMessageDialog> CreateMessageBox(wxWindow* owner,
                                                         const MessageBoxRequest& request);

// The answer for the toolkit's result `code` (wxID_OK, wxID_YES...). Escape gives wxID_CANCEL:
// in a box without a Cancel button it means the safe answer (No, or the only button).
MessageAnswer ToAnswer(MessageButtons buttons, int code);

// Shows the box modally and returns the answer.
MessageAnswer ShowMessageBox(wxWindow* owner, const MessageBoxRequest& request);

}  // namespace n640
