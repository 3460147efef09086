/*
 * Checks how a MessageBoxRequest becomes a wx dialog and how the dialog's result becomes a
 * MessageAnswer. Two tests build a dialog with CreateMessageBox and read its style bits and labels
 * without showing it. The table test calls ToAnswer by itself with toolkit codes, and the last
 * test takes the whole path through ShowMessageBox, with the modal call answered by the toolkit's
 * testing hook.
 */
#include "framework/wx/message_box.h"

#include <gtest/gtest.h>
#include <wx/testing.h>

#include "tests/support/window_test.h"

namespace n640 {
namespace {

using MessageBoxTest = testing::WindowTest;

TEST_F(MessageBoxTest, QuestionHasJapaneseYesNoWithNoAsDefault) {
    // The final 1 is the default button counted from zero: Yes is 0 and No is 1, hence
    // wxNO_DEFAULT below.
    const MessageBoxRequest request{wxString::FromUTF8("終了してよろしいでしょうか？"),
                                    wxString::FromUTF8("N640設定"), MessageButtons::YesNo,
                                    MessageIcon::Question, 1};
    const auto dialog = CreateMessageBox(nullptr, request);
    const long style = dialog->GetMessageDialogStyle();
    EXPECT_TRUE(style & wxICON_QUESTION);
    EXPECT_TRUE(style & wxNO_DEFAULT);
    EXPECT_FALSE(style & wxCANCEL);
    EXPECT_EQ(dialog->GetYesLabel(), wxString::FromUTF8("はい"));
    EXPECT_EQ(dialog->GetNoLabel(), wxString::FromUTF8("いいえ"));
    EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("N640設定"));
    EXPECT_EQ(dialog->GetMessage(), request.text);
}

TEST_F(MessageBoxTest, ErrorBoxHasAnOkButtonAndAnErrorIcon) {
    const auto dialog =
        CreateMessageBox(nullptr, {"x", "y", MessageButtons::Ok, MessageIcon::Error, 0});
    EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_ERROR);
    EXPECT_EQ(dialog->GetOKLabel(), "OK");
}

TEST_F(MessageBoxTest, MapsToolkitResultsToAnswers) {
    struct Case {
        const char* name;
        MessageButtons buttons;
        int code;
        MessageAnswer answer;
    };
    // The same code means different things in different boxes: wxID_CANCEL gives No, Cancel or Ok
    // depending on the buttons, so ToAnswer needs both arguments.
    const Case cases[] = {
        {"yes", MessageButtons::YesNo, wxID_YES, MessageAnswer::Yes},
        {"no", MessageButtons::YesNo, wxID_NO, MessageAnswer::No},
        {"escape in a yes/no box means no", MessageButtons::YesNo, wxID_CANCEL, MessageAnswer::No},
        {"cancel", MessageButtons::YesNoCancel, wxID_CANCEL, MessageAnswer::Cancel},
        {"retry is the relabelled OK", MessageButtons::RetryCancel, wxID_OK, MessageAnswer::Retry},
        {"escape in an OK box", MessageButtons::Ok, wxID_CANCEL, MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToAnswer(c.buttons, c.code), c.answer);
    }
}

TEST_F(MessageBoxTest, ShowsModallyAndReturnsTheAnswer) {
    const MessageBoxRequest request{"a", "b", MessageButtons::YesNo, MessageIcon::Question, 1};
    // Starts as the opposite of the expected answer, so the check cannot pass unless the call
    // assigns it.
    MessageAnswer answer = MessageAnswer::Yes;
    // The hook intercepts the modal call and hands back wxID_NO, so nobody has to click. A dialog
    // of another class than wxGenericMessageDialog fails the expectation.
    wxTEST_DIALOG(answer = ShowMessageBox(nullptr, request),
                  wxExpectDismissableModal<wxGenericMessageDialog>(wxID_NO));
    EXPECT_EQ(answer, MessageAnswer::No);
}

}  // namespace
}  // namespace n640
