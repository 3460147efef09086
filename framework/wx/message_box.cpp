#include "framework/wx/message_box.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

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

// No icon is no icon bit at all: the generic dialog asks the art provider for any icon bit
// it finds, and the art provider has no picture for wxICON_NONE.
long IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return 0;
        case MessageIcon::Error:
            return wxICON_ERROR;
        case MessageIcon::Warning:
            return wxICON_WARNING;
        case MessageIcon::Question:
            return wxICON_QUESTION;
        case MessageIcon::Information:
            return wxICON_INFORMATION;
    }
    return 0;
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

// The toolkit lays the buttons out in the desktop's order (No before Yes); the program's boxes
// keep the classic order: OK or Yes first, then No, then Cancel. The generic dialog makes its
// buttons only when it is shown, so they are put in order once it is initialised.
void PutButtonsInClassicOrder(wxDialog& dialog) {
    static const int kOrder[] = {wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL};
    std::vector<wxWindow*> buttons;
    for (const int id : kOrder) {
        if (wxWindow* button = dialog.FindWindow(id)) {
            buttons.push_back(button);
        }
    }
    wxSizer* row = buttons.empty() ? nullptr : buttons.front()->GetContainingSizer();
    if (row == nullptr || buttons.size() < 2) {
        return;
    }
    std::vector<wxSizerItem*> slots;
    for (wxWindow* button : buttons) {
        wxSizerItem* slot = row->GetItem(button);
        if (slot == nullptr) {
            return;
        }
        slots.push_back(slot);
    }
    // The slots in the order they are laid out, then each filled with the next button.
    const wxSizerItemList& items = row->GetChildren();
    std::sort(slots.begin(), slots.end(), [&items](wxSizerItem* a, wxSizerItem* b) {
        return items.IndexOf(a) < items.IndexOf(b);
    });
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i]->AssignWindow(buttons[i]);
        if (i > 0) {
            buttons[i]->MoveAfterInTabOrder(buttons[i - 1]);
        }
    }
    dialog.Layout();
}

}  // namespace

std::unique_ptr<wxGenericMessageDialog> CreateMessageBox(wxWindow* owner,
                                                         const MessageBoxRequest& request) {
    // A box without an owner has no parent at all: the toolkit would otherwise take whatever
    // window is on top (a note about to go, a sheet not shown yet) and destroy the box with it.
    const long style = ButtonStyle(request.buttons) | IconStyle(request.icon) |
                       DefaultStyle(request.buttons, request.defaultButton) | wxCENTRE |
                       (owner == nullptr ? wxDIALOG_NO_PARENT : 0);
    auto dialog =
        std::make_unique<wxGenericMessageDialog>(owner, request.text, request.caption, style);
    SetLabels(*dialog, request.buttons);
    wxDialog* window = dialog.get();
    dialog->Bind(wxEVT_INIT_DIALOG, [window](wxInitDialogEvent& event) {
        event.Skip();
        PutButtonsInClassicOrder(*window);
    });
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
