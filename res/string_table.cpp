/*
 * Holds the program's texts as UTF-8 literals in an array sorted by number and hands them out in
 * CP932 or in UTF-8. Checks at compile time tie the array to kAllStringIds, and the binary search
 * behind every lookup relies on the order they prove. LoadStringUtf8 returns a view straight into
 * the literals, while LoadString copies from a map that the first call fills by converting the
 * whole table. Both throw std::logic_error for an unknown number, so callers that are not sure of
 * a number ask HasString first.
 */
#include "res/string_table.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "platform/text_encoding.h"

namespace {

// One row of the table. It holds just a number and a pointer to a literal, so the whole table can
// be built and checked at compile time.
struct StringEntry {
    // The search key. Numbers must rise from row to row, or FindEntry would miss entries that are
    // there.
    int id;
    // Must point to a zero-terminated literal and never be null, since AsChars measures the length
    // by looking for the terminator.
    const char8_t* text;  // UTF-8
};

// clang-format off
constexpr StringEntry kStringTable[] = {
    {IDS_SOCKET_INIT_FAILED, u8"Windows ソケットの初期化に失敗しました。"},
    {IDS_SEARCHING_HOME_SERVER, u8"LANに接続されているホームサーバーを探しています。"},
    {IDS_PLEASE_WAIT, u8"しばらくお待ちください。"},
    {IDS_HOME_SERVER_NOT_FOUND, u8"ホームサーバーが見つかりませんでした。ホームサーバーがLANに接続されているか、"},
    {IDS_CHECK_FIREWALL, u8"セキュリティソフトのファイアーウォール機能が”無効になっている\"かをご確認ください。"},
    {IDS_RUN_AGAIN_AFTER_CHECK, u8"確認が出来ましたら、再度本アプリケーションを実行してください。"},
    {IDS_QUIT_BUTTON, u8"終了"},
    {IDS_QUIT_CAPTION, u8"終了"},
    {IDS_TIP_UNIT_PAIRING, u8"親子認証の設定をします。\r\nここでは解除のみ行え、チェックを外すと親子認証が解除できます。"},
    {IDS_TIP_APPLIANCE_NAME, u8"お好きな名称を入力できます。(半角20文字以下、全角10文字以下)"},
    {IDS_READ_FAILED_CAPTION, u8"ホームサーバーからデータを受信できませんでした。"},
    {IDS_READ_FAILED, u8"ホームサーバーからデータを受信できませんでした。ボタンを押すと、終了します。\r\n数分経過してから再度本アプリケーションを実行してください。\r\n再びこのエラーが発生するようであれば、セキュリティソフトのファイアウォールで\r\n通信が遮断されている可能性があります。その設定をご確認のうえ、遮断さ\r\nれている場合は遮断されないように設定変更をお願いします。"},
    {IDS_RECORD_INVALID_CAPTION, u8"ホームサーバーから読み出したデータが不正です。"},
    {IDS_RECORD_INVALID, u8"ホームサーバーから読み出したデータが不正です。ボタンを押すと、終了します。"},
    {IDS_TIP_IP_DHCP, u8"IPアドレスをDHCPサーバーから自動取得する時はこちらを選択してください。"},
    {IDS_TIP_IP_MANUAL, u8"IPアドレスを手動設定するときはこちらを選択してください。"},
    {IDS_TIP_IP_ADDRESS, u8"ホームサーバーのIPアドレスです。"},
    {IDS_TIP_SUBNET_MASK, u8"ホームサーバーのサブネットマスクです。"},
    {IDS_TIP_GATEWAY, u8"デフォルトゲートウェイのアドレスです。"},
    {IDS_TIP_DNS_AUTO, u8"DNSサーバーアドレスをDHCPサーバーから自動取得する時はこちらを選択してください。"},
    {IDS_TIP_DNS_MANUAL, u8"DNSサーバーのアドレスを手動設定するときにはこちらを選択してください。"},
    {IDS_TIP_DNS_PRIMARY, u8"優先DNSサーバーのアドレスです。"},
    {IDS_TIP_DNS_SECONDARY, u8"代替DNSサーバーのアドレスです。"},
    {IDS_TIP_NTP_SERVER, u8"NTPサーバー名です。\r\n初期NTPサーバー名か、プロバイダ推奨のサーバー名を入力してください。\r\n半角100文字以下。"},
    {IDS_TIP_INTERNAL_CLASS_A, u8"ホームサーバーと子機の通信にクラスAのプライベートIPアドレスを使う場合はこちらを選択してください。(推奨)"},
    {IDS_TIP_INTERNAL_CLASS_B, u8"ホームサーバーと子機の通信にクラスBのプライベートIPアドレスを使う場合はこちらを選択してください。"},
    {IDS_ERR_POP_SERVER_EMPTY, u8"「POPサーバー名」が空です。POPサーバー名を入力してください。\r\n\r\n"},
    {IDS_ERR_POP_PORT_EMPTY, u8"「POPサーバーのポート」が空です。1～65535の番号を入れてください。\r\n\r\n"},
    {IDS_ERR_POP_USER_EMPTY, u8"「POPサーバーのユーザー名」が空です。アカウント名やログイン名とも呼ばれます。それを入力してください。\r\n\r\n"},
    {IDS_ERR_POP_PASSWORD_EMPTY, u8"「POPサーバーのパスワード」が空です。パスワードを入力してください。\r\n\r\n"},
    {IDS_TIP_POP_SERVER, u8"POPサーバーのアドレスです。(半角100文字以下)"},
    {IDS_TIP_POP_PORT, u8"POPサーバーのポート番号です。"},
    {IDS_TIP_POP_USER, u8"POPサーバーの認証に使うユーザー名です。\r\nアカウント名やログイン名と呼ばれることもあります。(半角50文字以下)"},
    {IDS_TIP_POP_PASSWORD, u8"POPサーバーの認証に使うパスワードです。(半角50文字以下)"},
    {IDS_TIP_DESTINATION, u8"送信先のメールアドレスを入力してください。\r\n最大５件までメールアドレスを登録できます。(半角100文字以下)"},
    {IDS_ERR_DESTINATION_EMPTY, u8"「送信先メールアドレス」が空です。e-mailアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_DESTINATION1_NO_AT, u8"「送信先メールアドレス1」に @ がありません。正しいe-mailアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_DESTINATION2_NO_AT, u8"「送信先メールアドレス2」に @ がありません。正しいe-mailアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_DESTINATION3_NO_AT, u8"「送信先メールアドレス3」に @ がありません。正しいe-mailアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_SUBJECT_EMPTY, u8"「メール件名」が空です。1文字以上の文字を入力してください。\r\n\r\n"},
    {IDS_ERR_SENDER_NAME_EMPTY, u8"「送信者名」が空です。1文字以上の文字を入力してください。\r\n\r\n"},
    {IDS_ERR_SENDER_ADDRESS_EMPTY, u8"「送信元メールアドレス」が空です。e-mailアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_SENDER_ADDRESS_NO_AT, u8"「送信元メールアドレス」に @ がありません。正しいe-mailアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_SMTP_SERVER_EMPTY, u8"「SMTPサーバー名」が空です。SMTPサーバー名を入力してください。\r\n\r\n"},
    {IDS_ERR_SMTP_PORT_EMPTY, u8"「SMTPサーバーのポート」が空です。1～65535の番号を入れてください。\r\n\r\n"},
    {IDS_TIP_SUBJECT, u8"メール件名を入力してください。(半角1～40文字、全角1～20文字)"},
    {IDS_TIP_SENDER_NAME, u8"送信者名を入力してください。(半角1～40文字、全角1～20文字)"},
    {IDS_TIP_SENDER_ADDRESS, u8"送信元メールアドレスを入力してください。(半角100文字以下)"},
    {IDS_TIP_SMTP_SERVER, u8"SMTPサーバーのアドレスを入力してください。(半角100文字以下)"},
    {IDS_TIP_SMTP_PORT, u8"SMTPサーバーのポート番号を入力してください。"},
    {IDS_TIP_SMTP_USER, u8"SMTP-AUTHの認証に使うユーザー名です。\r\nアカウント名やログイン名と呼ばれることもあります。(半角50文字以下)"},
    {IDS_TIP_SMTP_PASSWORD, u8"SMTP-AUTHの認証に使うパスワードです。(半角50文字以下)"},
    {IDS_ERR_DESTINATION4_NO_AT, u8"「送信先メールアドレス4」に @ がありません。正しいe-mailアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_DESTINATION5_NO_AT, u8"「送信先メールアドレス5」に @ がありません。正しいe-mailアドレスを入力してください。"},
    {IDS_ENCODE_FAILED, u8"申し訳ありません。データ作成に失敗しました。入力したデータに問題が無いかご確認ください。"},
    {IDS_CANNOT_CONNECT, u8"ホームサーバーと接続できません。\r\nホームサーバーとPCの接続を確認してください。"},
    {IDS_UNEXPECTED_FAILURE, u8"ホームサーバーとの通信で予期しない失敗が発生しました。"},
    {IDS_WRITE_FAILED_CAPTION, u8"書き込み失敗。"},
    {IDS_WRITE_FAILED, u8"申し訳ありません。ホームサーバーへの書き込みで失敗しました。"},
    {IDS_WRITE_DONE_CAPTION, u8"設定完了"},
    {IDS_WRITE_DONE, u8"設定を完了しました。ボタンを押すと終了します。"},
    {IDS_ERR_IP_ADDRESS, u8"「IPアドレス」に誤りがあります。正しいアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_SUBNET_MASK, u8"「サブネットマスク」に誤りがあります。正しい値を入力してください。\r\n\r\n"},
    {IDS_ERR_GATEWAY, u8"「デフォルトゲートウェイ」に誤りがあります。\r\n\r\n"},
    {IDS_ERR_DNS_PRIMARY, u8"「優先DNSサーバー」に誤りがあります。正しいアドレスを入力してください。\r\n\r\n"},
    {IDS_ERR_DNS_SECONDARY, u8"「代替DNSサーバー」に誤りがあります。"},
    {IDS_ERR_NTP_SERVER_EMPTY, u8"「NTPサーバー」が空です。NTPサーバーアドレスを入力してください。\r\n\r\n"},
    {IDS_TIP_SMTP_AUTH, u8"SMTP-AUTHの有効／無効を設定します。\r\nSMTP-AUTHの認証が必要であればチェックをして必要項目を入力してください。"},
    {IDS_TIP_UNIT_MAIL, u8"メール送信の許可／禁止を設定します。\r\nチェックが付いていれば許可、チェックが無ければ禁止です。"},
    {IDS_CHECKING_TERMINALS, u8"子機の端末を確認しています。"},
    {IDS_TERMINAL_DATA_NOT_READ, u8"ホームサーバーから子機端末データが読み取れませんでした。"},
    {IDS_CHECK_UNIT_CONNECTION, u8"ホームサーバーと子機の接続を確認して、再度本アプリケーションを実行してください。"},
    {IDS_ERR_SMTP_USER_EMPTY, u8"「SMTP-AUTHのユーザー名」が空です。ユーザー名を入力してください。\r\n\r\n"},
    {IDS_ERR_SMTP_PASSWORD_EMPTY, u8"「SMTP-AUTHのパスワード」が空です。パスワードを入力してください。\r\n\r\n"},
    {IDS_ERR_DDNS_HOST_EMPTY, u8"「ホスト名」が空です。ホスト名を入力してください。\r\n\r\n"},
    {IDS_ERR_DDNS_USER_EMPTY, u8"「ユーザー名」が空です。ユーザー名を入力してください。\r\n\r\n"},
    {IDS_ERR_DDNS_PASSWORD_EMPTY, u8"「パスワード」が空です。パスワードを入力してください。\r\n\r\n"},
    {IDS_ERR_DDNS_UPDATE_URL_EMPTY, u8"「更新URL」が空です。更新URLを入力してください。\r\n\r\n"},
    {IDS_ERR_GLOBAL_ADDRESS_URL_EMPTY, u8"「グローバルIP取得URL」が空です。グローバルIP取得URLを入力してください。\r\n\r\n"},
    {IDS_ERR_WEB_PASSWORD_MISMATCH, u8"２回入力したパスワードが一致していないか、パスワードの条件に合致していません。再度入力してください。パスワード変更が必要ない場合は、チェックボックスのチェックをオフにしてください。\r\n\r\n"},
    {IDS_ERR_NO_LOGIN_TERMINAL, u8"「アクセス制限」のログイン情報がないので、ログインできる端末が一台もありません。ログイン情報は１件以上必ず必要となります。"},
    {IDS_URI_READ_FAILED_CAPTION, u8"グローバルIPアドレスが取得できませんでした。"},
    {IDS_URI_READ_FAILED, u8"グローバルIPアドレスが取得できませんでした。正しい取得先を入力してください。\r\n設定が完了した後、ホームサーバーの電源を入れなおし１～２分待って再度アプリケーションを起動してください。"},
    {IDS_TIP_DETAILED_TABS, u8"IPアドレス、DNSサーバー、ルーターの設定を行うタブが追加されます。"},
    {IDS_TIP_ADVANCED_TABS, u8"ダイナミックDNS、NTPサーバーの設定やメンテナンスを行うタブが追加されます。"},
    {IDS_TIP_CHANGE_WEB_PASSWORD, u8"Webアクセスのパスワード変更を行うことが出来ます。"},
    {IDS_TIP_NEW_WEB_PASSWORD, u8"変更するパスワードを入力してください。"},
    {IDS_TIP_CONFIRM_WEB_PASSWORD, u8"上で入力したパスワードと同じものを入力してください。"},
    {IDS_TIP_LOGIN_RESTRICTION, u8"ホームサーバーへのログイン制限を行うことが出来ます。"},
    {IDS_TIP_LOGIN_TERMINALS, u8"ホームサーバーへのログインを禁止したいものにチェックを付けてください。\r\n未登録の項目はチェックをすることが出来ません。"},
    {IDS_TIP_ALL_UNITS_MAIL, u8"ホームサーバーが送信するメールの許可/禁止を設定します。\r\nチェックをすると送信、チェック外すと送信しません。"},
    {IDS_TIP_PROVIDER_SMTP, u8"お客様がご契約されているプロバイダー経由でメールを送信します。\r\n通常はこちらをお選びください。"},
    {IDS_TIP_RELAY_SMTP, u8"オルバンタ経由でメールを送信します。\r\nプロバイダー経由でメールが送信できない時は、こちらをお選びください。"},
    {IDS_TIP_PING_INTERVAL, u8"ping送信間隔を設定します。\r\n送信間隔：1～1440(分)\r\n0(分)を入力するとホームサーバーはpingを送信しません。"},
    {IDS_TIP_WEB_PORT, u8"Webサーバーポート番号を設定します。\r\n80、8060、8080の中から選択してください。"},
    {IDS_TIP_GLOBAL_ADDRESS_AUTO, u8"Webアクセス用のグローバルIPアドレスを自動で取得します。"},
    {IDS_TIP_GLOBAL_ADDRESS_EXTERNAL_SITE, u8"Webアクセス用のグローバルIPアドレスを入力した外部サイトから取得します。"},
    {IDS_TIP_GLOBAL_ADDRESS_URL, u8"グローバルIPアドレスを取得するアドレスを設定します。\r\n「http://」も含めて半角100文字以下。"},
    {IDS_TIP_DDNS_NONE, u8"ダイナミックDNSを使用しない時に選択してください。"},
    {IDS_TIP_DDNS_DYNDNS, u8"DｙｎDNSのダイナミックDNSを使用する時に選択してください。"},
    {IDS_TIP_DDNS_HOST, u8"DynDNSで使用するホスト名を入力してください。(半角100文字以下)"},
    {IDS_TIP_DDNS_USER, u8"DynDNSで使用するユーザー名を入力してください。(半角50文字以下)"},
    {IDS_TIP_DDNS_PASSWORD, u8"DynDNSで使用するパスワードを入力してください。(半角50文字以下)"},
    {IDS_TIP_DDNS_OTHER, u8"DynDNS以外のダイナミックDNSを使用するときに選択してください。"},
    {IDS_TIP_DDNS_UPDATE_URL, u8"自動更新用URLを入力してください。\r\n「http://」も含めて半角220文字以下。"},
    {IDS_TIP_RF_PAIRING, u8"RF端末の親子認証の設定をします。\r\nここでは解除のみ行え、チェックを外すとRF端末の親子認証が解除できます。"},
    {IDS_ERRORCODE_TOP_PAGE, u8"ErrorCode 100"},
    {IDS_ERRORCODE_SEARCH, u8"ErrorCode 101"},
    {IDS_ERRORCODE_TERMINAL_CHECK, u8"ErrorCode 102"},
    {IDS_ERRORCODE_WEB_SECURITY_PAGE, u8"ErrorCode 103"},
    {IDS_ERRORCODE_TERMINAL_REQUEST, u8"ErrorCode 099"},
    {IDS_ERRORCODE_DEVICE_PAGE, u8"ErrorCode 104"},
    {IDS_ERRORCODE_MAIL_SERVER_PAGE, u8"ErrorCode 105"},
    {IDS_ERRORCODE_MAIL_SEND_PAGE, u8"ErrorCode 106"},
    {IDS_ERRORCODE_IP_PAGE, u8"ErrorCode 107"},
    {IDS_ERRORCODE_ROUTER_PAGE, u8"ErrorCode 108"},
    {IDS_ERRORCODE_ADVANCED_IP_PAGE, u8"ErrorCode 109"},
    {IDS_ERRORCODE_TIME_PAGE, u8"ErrorCode 110"},
    {IDS_ERRORCODE_MAINTENANCE_PAGE, u8"ErrorCode 111"},
    {IDS_ERRORCODE_APPLY, u8"ErrorCode112"},
    {IDS_TIP_GLOBAL_ADDRESS_MAKER_SITE, u8"Webアクセス用のグローバルIPアドレスをオルバンタのサイトから取得します。"},
    {IDS_TIP_MAIL_INTERVAL, u8"メールの送信頻度を設定します。"},
    {IDS_TIP_SILENCE_HOURS, u8"設定した時間内にセンサーが反応しないとメールを送信します。"},
    {IDS_TIP_QUIET_START, u8"送信禁止時間帯を設定します。\r\n送信禁止を開始する時刻を設定してください。"},
    {IDS_TIP_QUIET_END, u8"送信禁止時間帯を設定します。\r\n送信禁止を終了する時刻を設定してください。"},
};
// clang-format on

static_assert(std::ranges::adjacent_find(kAllStringIds, std::ranges::greater_equal{}) ==
                  kAllStringIds.end(),
              "string numbers must be unique and ascending");
// The comparison below would also fail on differing lengths. Checking the count by itself tells a
// forgotten or surplus row apart from a wrong or misplaced number.
static_assert(std::size(kStringTable) == kAllStringIds.size());
// Compares the id of each row with the array element at the same place. As the array was just
// shown to be strictly ascending, the table is too, which is what the binary search in FindEntry
// needs.
static_assert(std::ranges::equal(kStringTable, kAllStringIds, {}, &StringEntry::id),
              "the table must list exactly kAllStringIds, in the same order");

// Views UTF-8 text as plain char without copying it; the language allows any object's bytes to be
// read through char. The view stays valid as long as the text does, which for the literals of the
// table is the whole run of the program.
std::string_view AsChars(const char8_t* text) {
    return std::string_view(reinterpret_cast<const char*>(text));
}

// Finds the row by binary search, or returns null. For 105 the search stops at the row of 105 and
// returns it; for 111, which has no text, it stops at 116, the next higher number, and the
// comparison of the ids turns that into null.
const StringEntry* FindEntry(int id) {
    // lower_bound gives the first row whose id is not below the wanted one, so a hit here does not
    // yet mean that the number exists.
    const auto* it = std::ranges::lower_bound(kStringTable, id, {}, &StringEntry::id);
    // The test for the end has to come first: for a number above the last one, 245, the search
    // returns the end, and reading an id there would be out of bounds.
    return it != std::end(kStringTable) && it->id == id ? it : nullptr;
}

// For callers that require the text to exist. The reference points into the constant table, so it
// can be kept without regard to lifetime.
const StringEntry& EntryOrThrow(int id) {
    const StringEntry* entry = FindEntry(id);
    // Numbers are constants of the program, not user input, so an unknown one is a programming
    // error; the exception carries the number to make it easy to find.
    if (entry == nullptr) {
        throw std::logic_error("string " + std::to_string(id) + " is not in the string table");
    }
    return *entry;
}

// Every text converted to CP932 once; a text CP932 cannot hold is a fault of the table.
const std::unordered_map<int, std::string>& Cp932Texts() {
    // Filled on the first call and kept until the program ends; the language makes this
    // initialization run once even if several threads arrive together. If the conversion throws,
    // the map stays unbuilt and the next call tries again, so one unsuitable text makes LoadString
    // fail for every number, not only for its own.
    static const auto texts = [] {
        std::unordered_map<int, std::string> converted;
        for (const StringEntry& entry : kStringTable) {
            auto cp932 = n640::Utf8ToCp932Exact(AsChars(entry.text));
            // No replacement character is put in: a text that does not convert stops the whole
            // build of the map, and the message names its number. New texts must therefore keep to
            // characters that CP932 has.
            if (!cp932) {
                throw std::logic_error("string " + std::to_string(entry.id) +
                                       " has characters CP932 cannot hold");
            }
            // Moving saves a copy, as the converted string is not used again. emplace would
            // silently keep the first of two equal numbers, but the checks on the table rule out
            // duplicates.
            converted.emplace(entry.id, std::move(*cp932));
        }
        return converted;
    }();
    return texts;
}

}  // namespace

// Returns its own copy in CP932, which the caller may change freely. Lengths differ from the UTF-8
// form: the two characters of IDS_QUIT_BUTTON take 4 bytes here and 6 in UTF-8.
std::string LoadString(int id) {
    // Called only for its exception; the row itself is not used. Without it an unknown number
    // would surface as the out_of_range of at(), which does not say which text was asked for.
    EntryOrThrow(id);
    // Cannot miss after the check above, because the map has one element for each row of the
    // table.
    return Cp932Texts().at(id);
}

// Answers without throwing and without starting the CP932 conversion. The resource provider in
// res/resources.cpp uses it to turn unknown numbers into an empty result.
bool HasString(int id) {
    return FindEntry(id) != nullptr;
}

// Needs no conversion, so it works even if some text does not fit CP932. The view refers to the
// literal itself and stays valid for the whole run; an unknown number throws std::logic_error as
// in LoadString.
std::string_view LoadStringUtf8(int id) {
    return AsChars(EntryOrThrow(id).text);
}
