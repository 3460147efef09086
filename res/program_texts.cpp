/*
 * Converts the program's Japanese UTF-8 literals to CP932 and hands them out by const reference.
 * Each getter keeps its result in a function-local static, so later calls return the same object
 * and callers may hold the reference while the program runs. Unit and appliance names sit in
 * static arrays and go through Numbered, which turns a number counted from 1 into an index.
 * BackupFailedQuestionText differs: its text depends on the caller's reason, so it builds a new
 * string on each call and returns it by value.
 */
#include "res/program_texts.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/text_encoding.h"

using n640::FixedCp932;

namespace {

// Texts numbered from 1, each converted once.
template <std::size_t N>
const std::string& Numbered(const std::array<std::string, N>& texts, int number) {
    // N is cast to int to keep the comparison signed. With N = 4, the numbers 1 to 4 pass, while
    // 0, -1 and 5 throw. The test has to come before the subtraction, because 0 - 1 cast to size_t
    // would be a huge index.
    if (number < 1 || number > static_cast<int>(N)) {
        throw std::out_of_range("no text with this number");
    }
    // The result refers into the caller's array, so that array must be static; a local or
    // temporary one would leave the reference dangling.
    return texts[static_cast<std::size_t>(number - 1)];
}

}  // namespace

// ---- The application

const std::string& AppTitleText() {
    // If the conversion throws, the static counts as not initialized and the next call tries
    // again.
    static const std::string text = FixedCp932(u8"N640設定");
    return text;
}

const std::string& HelpFileMissingText() {
    static const std::string text = FixedCp932(u8"N640設定のヘルプファイルが見つかりません。\r\n");
    return text;
}

const std::string& TypedAddressInvalidText() {
    static const std::string text = FixedCp932(
        u8"探すホームサーバーのIPアドレスを、192.168.10.5 のように入力してください。");
    return text;
}

const std::string& TypedAddressNotAllowedText() {
    // The adjacent literals are joined at compile time, so FixedCp932 receives one text without a
    // break at the seam.
    static const std::string text = FixedCp932(
        u8"このアドレスは探せません。デモでは 127.0.0.2 のようなループバックアドレスだけを"
        u8"探せます。");
    return text;
}

std::string BackupFailedQuestionText(const std::string& reason) {
    std::string text =
        FixedCp932(u8"ホームサーバーの今の設定のバックアップを保存できませんでした。\r\n");
    // The reason arrives as UTF-8 at run time and is converted on its own before it is appended;
    // adding it unconverted would mix two encodings in one string.
    text += n640::Utf8ToCp932(reason);
    // The first line break ends the reason's line and the second leaves an empty one, so the
    // reason should not bring its own. The text names the answers はい and いいえ, so the box that
    // shows it has to offer these two.
    text += FixedCp932(
        u8"\r\n\r\nバックアップなしで設定を送信しますか？\r\n"
        u8"「はい」: バックアップなしで送信します。\r\n"
        u8"「いいえ」: 何も送信せずに中止します。");
    return text;
}

const std::string& ReadingNoteText() {
    static const std::string text = FixedCp932(u8"設定を読み込んでいます…");
    return text;
}

const std::string& ReleasingNoteText() {
    static const std::string text = FixedCp932(u8"RFセンサーを解除しています…");
    return text;
}

const std::string& SendingNoteText() {
    static const std::string text = FixedCp932(u8"設定を送信しています…");
    return text;
}

const std::string& VerifyingNoteText() {
    static const std::string text = FixedCp932(u8"設定を確認しています…");
    return text;
}

// ---- The wizard sheet

const std::string& MailNotConfiguredText() {
    static const std::string text = FixedCp932(
        u8"メール送信、メールサーバーの設定が完了していません。\r\n"
        u8"メール送信タブ、メールサーバータブから情報を入力してください。");
    return text;
}

const std::string& QuitQuestionText() {
    static const std::string text = FixedCp932(u8"終了してよろしいでしょうか？");
    return text;
}

const std::string& SendAllButtonText() {
    static const std::string text = FixedCp932(u8"全データ送信");
    return text;
}

const std::string& QuitButtonText() {
    // The wide space is written as an escape so that it stays visible in the source and is not
    // replaced by an ASCII space.
    static const std::string text = FixedCp932(u8"終\u3000了");
    return text;
}

// ---- The pages

const std::string& NoGlobalAddressText() {
    static const std::string text = FixedCp932(u8"グローバルＩＰアドレスが取得できません");
    return text;
}

const std::string& AccessUrlFontFace() {
    // A font is found by its exact name: the two letters are full-width, but the space after them
    // is an ordinary ASCII one.
    static const std::string face = FixedCp932(u8"ＭＳ ゴシック");
    return face;
}

const std::string& EmptyTerminalSlotText() {
    static const std::string text = FixedCp932(u8"未登録");
    return text;
}

const std::string& RemoteUnitText() {
    static const std::string text = FixedCp932(u8"リモコン");
    return text;
}

const std::string& PowerTapUnitText() {
    static const std::string text = FixedCp932(u8"監視タップ");
    return text;
}

const std::string& SensorUnitText() {
    static const std::string text = FixedCp932(u8"センサー");
    return text;
}

const std::string& UnconnectedUnitText() {
    static const std::string text = FixedCp932(u8"未接続");
    return text;
}

const std::string& UnitNumberText(int unit) {
    // The first call converts all four names, whichever unit is asked for. The digits are
    // full-width, unlike the ASCII digits in the maintenance template's unit labels, so the two
    // sets do not compare equal.
    static const std::array<std::string, 4> texts = {
        FixedCp932(u8"子機１"), FixedCp932(u8"子機２"), FixedCp932(u8"子機３"),
        FixedCp932(u8"子機４")};
    return Numbered(texts, unit);
}

const std::string& ApplianceNumberText(int appliance) {
    // The array's length sets the accepted range: N is deduced as 5 here, so 5 is valid for an
    // appliance but throws for a unit.
    static const std::array<std::string, 5> texts = {
        FixedCp932(u8"機器１"), FixedCp932(u8"機器２"), FixedCp932(u8"機器３"),
        FixedCp932(u8"機器４"), FixedCp932(u8"機器５")};
    return Numbered(texts, appliance);
}

const std::string& DefaultMailIntervalText() {
    static const std::string text = FixedCp932(u8"1時間");
    return text;
}

const std::string& QuietPeriodErrorText() {
    static const std::string text = FixedCp932(
        u8"送信禁止時間帯が正しく設定されていません。\r\n設定を確認してください。");
    return text;
}

const std::string& UnitReleaseQuestionText() {
    static const std::string text = FixedCp932(
        u8"チェックを外すと、親子認証の操作が再度必要となります。\r\nよろしいでしょうか？");
    return text;
}

const std::string& RfReleaseQuestionText() {
    // Apart from naming RF, this says the same as the unit question; a change of wording in one
    // usually belongs in both.
    static const std::string text = FixedCp932(
        u8"チェックを外すと、RFの親子認証操作が再度必要となります。\r\nよろしいでしょうか？");
    return text;
}
