#pragma once
// Fixed texts of the application that are not in the string table, as CP932 bytes.

#include <string>

// The search dialog refuses a typed address: not a complete host address, or (second text) not
// one the run may search (the demo searches loopback only).
const std::string& TypedAddressInvalidText();
const std::string& TypedAddressNotAllowedText();
// "N640設定": the title of the application's message boxes and the sheet's caption.
const std::string& AppTitleText();
// "N640設定のヘルプファイルが見つかりません。\r\n", followed by the path at start-up.
const std::string& HelpFileMissingText();
// The question asked when the backup of the record about to be replaced cannot be saved
// (disk full, no permission): `reason` (UTF-8, one line naming the path) is shown as the
// system gave it; "はい" writes without the backup, "いいえ" stops with nothing sent.
std::string BackupFailedQuestionText(const std::string& reason);

// Notes shown while the wizard waits for the home server (after about half a second).
// "設定を読み込んでいます…": reading the record and the access text.
const std::string& ReadingNoteText();
// "RFセンサーを解除しています…": the releases before a write.
const std::string& ReleasingNoteText();
// "設定を送信しています…": the record being written.
const std::string& SendingNoteText();
// "設定を確認しています…": the read-back after the write.
const std::string& VerifyingNoteText();
