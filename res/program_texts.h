#pragma once
// The program's fixed texts that have no number in the string table (res/string_table.h):
// messages, questions, captions, button and label texts, as CP932 bytes. Each is converted
// once, on first use; all functions are thread-safe.

#include <string>

// ---- The application

// "N640設定": the title of the application's message boxes and the sheet's caption.
const std::string& AppTitleText();
// "N640設定のヘルプファイルが見つかりません。\r\n", followed by the path at start-up.
const std::string& HelpFileMissingText();
// The search dialog refuses a typed address: not a complete host address, or (second text) not
// one the run may search (the demo searches loopback only).
const std::string& TypedAddressInvalidText();
const std::string& TypedAddressNotAllowedText();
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

// ---- The wizard sheet

// "メール送信、メールサーバーの設定が完了していません。\r\n..." : "全データ送信" with mail
// settings that are not complete.
const std::string& MailNotConfiguredText();
// "終了してよろしいでしょうか？": the question of "終　了".
const std::string& QuitQuestionText();
// "全データ送信" and "終　了" (with the ideographic space U+3000): the sheet's OK and Cancel.
const std::string& SendAllButtonText();
const std::string& QuitButtonText();

// ---- The pages

// TOP page: "グローバルＩＰアドレスが取得できません", shown and encoded when the home server
// gave no access text; "ＭＳ ゴシック", the face of the access URL's font.
const std::string& NoGlobalAddressText();
const std::string& AccessUrlFontFace();

// Web security page: "未登録", the name shown for an empty login terminal slot.
const std::string& EmptyTerminalSlotText();

// Device page: what a child unit is ("リモコン", "監視タップ", "センサー", "未接続").
const std::string& RemoteUnitText();
const std::string& PowerTapUnitText();
const std::string& SensorUnitText();
const std::string& UnconnectedUnitText();

// Sensor mail timing dialog: "子機１" .. "子機４" for `unit` 1..4 and "機器１" .. "機器５" for
// `appliance` 1..5 (std::out_of_range for other numbers); "1時間", the interval shown before
// the appliance's own is loaded; the refusal of a quiet period that is not set right.
const std::string& UnitNumberText(int unit);
const std::string& ApplianceNumberText(int appliance);
const std::string& DefaultMailIntervalText();
const std::string& QuietPeriodErrorText();

// Maintenance page: the questions before a child unit's pairing (first) or an RF sensor's
// pairing (second) is released.
const std::string& UnitReleaseQuestionText();
const std::string& RfReleaseQuestionText();
