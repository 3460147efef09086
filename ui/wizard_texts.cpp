/*
 * Builds each fixed text as CP932 on its first request and returns a reference to that same
 * function-local static afterwards.
 */
#include "ui/wizard_texts.h"

#include <string_view>

#include "platform/fixed_text.h"

const std::string& MailNotConfiguredText() {
    static const std::string text = n640::FixedCp932(
        u8"メール送信、メールサーバーの設定が完了していません。\r\n"
        u8"メール送信タブ、メールサーバータブから情報を入力してください。");
    return text;
}

const std::string& QuitQuestionText() {
    static const std::string text = n640::FixedCp932(u8"終了してよろしいでしょうか？");
    return text;
}

const std::string& SendAllButtonText() {
    static const std::string text = n640::FixedCp932(u8"全データ送信");
    return text;
}

const std::string& QuitButtonText() {
    // The escape keeps the ideographic space distinguishable from an ordinary one in the source.
    static const std::string text = n640::FixedCp932(u8"終\u3000了");
    return text;
}
