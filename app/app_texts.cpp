/*
 * Builds the application's own messages in CP932 from UTF-8 literals. The fixed ones are converted
 * once, on the first call, and handed out by reference to a function-local static, so callers
 * share one string for the rest of the run. The backup question alone is assembled anew on each
 * call, because it carries a reason.
 */
#include "app/app_texts.h"

#include <string_view>

#include "platform/fixed_text.h"
#include "platform/text_encoding.h"

const std::string& AppTitleText() {
    static const std::string text = n640::FixedCp932(u8"N640設定");
    return text;
}

const std::string& TypedAddressInvalidText() {
    static const std::string text = n640::FixedCp932(
        u8"探すホームサーバーのIPアドレスを、192.168.10.5 のように入力してください。");
    return text;
}

const std::string& TypedAddressNotAllowedText() {
    static const std::string text = n640::FixedCp932(
        u8"このアドレスは探せません。デモでは 127.0.0.2 のようなループバックアドレスだけを"
        u8"探せます。");
    return text;
}

const std::string& HelpFileMissingText() {
    static const std::string text =
        n640::FixedCp932(u8"N640設定のヘルプファイルが見つかりません。\r\n");
    return text;
}

std::string BackupFailedQuestionText(const std::string& reason) {
    std::string text =
        n640::FixedCp932(u8"ホームサーバーの今の設定のバックアップを保存できませんでした。\r\n");
    // The reason arrives as UTF-8 and the text around it is already CP932, so joining it
    // unconverted would mix two encodings in one string.
    text += n640::Utf8ToCp932(reason);
    text += n640::FixedCp932(
        u8"\r\n\r\nバックアップなしで設定を送信しますか？\r\n"
        u8"「はい」: バックアップなしで送信します。\r\n"
        u8"「いいえ」: 何も送信せずに中止します。");
    return text;
}

const std::string& ReadingNoteText() {
    static const std::string text = n640::FixedCp932(u8"設定を読み込んでいます…");
    return text;
}

const std::string& ReleasingNoteText() {
    static const std::string text = n640::FixedCp932(u8"RFセンサーを解除しています…");
    return text;
}

const std::string& SendingNoteText() {
    static const std::string text = n640::FixedCp932(u8"設定を送信しています…");
    return text;
}

const std::string& VerifyingNoteText() {
    static const std::string text = n640::FixedCp932(u8"設定を確認しています…");
    return text;
}
