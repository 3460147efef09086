#include "framework/wx/message_box.h"

namespace n640 {
namespace {

wxString Label(const char* utf8) {
    return wxString::FromUTF8(utf8);
}

long ButtonStyle(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return wxOK;
        case MessageButtons::OkCancel:
        case MessageButtons::RetryCancel:
            return wxOK | wxCANCEL;
        case MessageButtons::YesNo:
            return wxYES_NO;
        case MessageButtons::YesNoCancel:
        case MessageButtons::AbortRetryIgnore:
            return wxYES_NO | wxCANCEL;
    }
    return wxOK;
}

long IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return wxICON_NONE;
        case MessageIcon::Error:
            return wxICON_ERROR;
        case MessageIcon::Warning:
            return wxICON_WARNING;
        case MessageIcon::Question:
            return wxICON_QUESTION;
        case MessageIcon::Information:
            return wxICON_INFORMATION;
    }
    return wxICON_NONE;
}

long DefaultStyle(MessageButtons buttons, int defaultButton) {
    const long byPosition[3][6] = {
        // Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore
        {wxOK_DEFAULT, wxOK_DEFAULT, wxYES_DEFAULT, wxYES_DEFAULT, wxOK_DEFAULT, wxYES_DEFAULT},
        {wxOK_DEFAULT, wxCANCEL_DEFAULT, wxNO_DEFAULT, wxNO_DEFAULT, wxCANCEL_DEFAULT,
         wxNO_DEFAULT},
        {wxOK_DEFAULT, wxOK_DEFAULT, wxYES_DEFAULT, wxCANCEL_DEFAULT, wxOK_DEFAULT,
         wxCANCEL_DEFAULT},
    };
    const int position = defaultButton >= 0 && defaultButton < 3 ? defaultButton : 0;
    return byPosition[position][static_cast<int>(buttons)];
}

void SetLabels(wxGenericMessageDialog& dialog, MessageButtons buttons) {
    const wxString ok = "OK";
    const wxString cancel = Label("キャンセル");
    switch (buttons) {
        case MessageButtons::Ok:
            dialog.SetOKLabel(ok);
            break;
        case MessageButtons::OkCancel:
            dialog.SetOKCancelLabels(ok, cancel);
            break;
        case MessageButtons::YesNo:
            dialog.SetYesNoLabels(Label("はい"), Label("いいえ"));
            break;
        case MessageButtons::YesNoCancel:
            dialog.SetYesNoCancelLabels(Label("はい"), Label("いいえ"), cancel);
            break;
        case MessageButtons::RetryCancel:
            dialog.SetOKCancelLabels(Label("再試行"), cancel);
            break;
        case MessageButtons::AbortRetryIgnore:
            dialog.SetYesNoCancelLabels(Label("中止"), Label("再試行"), Label("無視"));
            break;
    }
}

}  // namespace

std::unique_ptr<wxGenericMessageDialog> CreateMessageBox(wxWindow* owner,
                                                         const MessageBoxRequest& request) {
    const long style = ButtonStyle(request.buttons) | IconStyle(request.icon) |
                       DefaultStyle(request.buttons, request.defaultButton) | wxCENTRE;
    auto dialog =
        std::make_unique<wxGenericMessageDialog>(owner, request.text, request.caption, style);
    SetLabels(*dialog, request.buttons);
    return dialog;
}

MessageAnswer ToAnswer(MessageButtons buttons, int code) {
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return code == wxID_OK ? MessageAnswer::Ok : MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return code == wxID_YES ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            return code == wxID_YES  ? MessageAnswer::Yes
                   : code == wxID_NO ? MessageAnswer::No
                                     : MessageAnswer::Cancel;
        case MessageButtons::RetryCancel:
            return code == wxID_OK ? MessageAnswer::Retry : MessageAnswer::Cancel;
        case MessageButtons::AbortRetryIgnore:
            // Escape in the classic box is refused; here it counts as the third button.
            return code == wxID_YES  ? MessageAnswer::Abort
                   : code == wxID_NO ? MessageAnswer::Retry
                                     : MessageAnswer::Ignore;
    }
    return MessageAnswer::Cancel;
}

MessageAnswer ShowMessageBox(wxWindow* owner, const MessageBoxRequest& request) {
    auto dialog = CreateMessageBox(owner, request);
    return ToAnswer(request.buttons, dialog->ShowModal());
}

}  // namespace n640
