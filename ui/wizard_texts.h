#pragma once
// Fixed texts of the wizard shell (the sheet and the common page behaviour) that are not in
// the string table, as CP932 bytes.

#include <string>

// "メール送信、メールサーバーの設定が完了していません。\r\n..." : "全データ送信" with mail
// settings that are not complete.
const std::string& MailNotConfiguredText();
// "終了してよろしいでしょうか？": the question of "終　了".
const std::string& QuitQuestionText();
// "全データ送信" and "終　了" (with the ideographic space U+3000): the sheet's OK and Cancel.
const std::string& SendAllButtonText();
const std::string& QuitButtonText();
