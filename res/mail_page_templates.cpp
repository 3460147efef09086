// Templates of dialog 136 (mail send page) and dialog 135 (mail server page). Controls stand
// in tab order; every edit scrolls sideways.

#include "res/mail_page_templates.h"

#include "framework/constants.h"
#include "res/dialog_template.h"
#include "res/page_dialogs.h"

namespace {

using n640::ControlKind;
using n640::res::ControlSource;
using n640::res::DialogSource;
namespace style = n640::style;

constexpr std::uint32_t kEdit = style::AutoHScroll | style::Border | style::TabStop;
// Number limits the characters typed, not the value: 70000 passes this style as well as 25 does.
constexpr std::uint32_t kPortEdit = kEdit | style::Number | style::RightText;
// Password only masks what is displayed; the control still holds the plain text.
constexpr std::uint32_t kPasswordEdit = kEdit | style::Password;

// The second to fourth address fields take their ids by adding 1 to 3 to IDC_MAIL_DESTINATION1, so
// those numbers must not be given to other controls on this page. The five address rows stand 18
// units apart, from 186 to 258. No edit here sets an accessibleName, so a screen reader depends on
// the label beside each one; move a label and its edit together.
constexpr ControlSource kSendAddControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, u8"タイトル", {24, 36, 222, 78}},
    {IDC_STATIC,
     ControlKind::Static,
     u8"ホームサーバーが送信するメールで使用します。",
     {42, 48, 159, 8}},
    {IDC_STATIC, ControlKind::Static, u8"メール件名", {47, 66, 37, 8}},
    {IDC_MAIL_SUBJECT, ControlKind::Edit, u8"", {85, 67, 144, 12}, kEdit},
    {IDC_STATIC, ControlKind::Static, u8"送信者名", {48, 90, 32, 8}},
    {IDC_MAIL_SENDER_NAME, ControlKind::Edit, u8"", {85, 91, 144, 12}, kEdit},
    {IDC_STATIC, ControlKind::GroupBox, u8"送信先", {24, 132, 222, 150}},
    {IDC_STATIC,
     ControlKind::Static,
     u8"普段お使いの携帯電話やPC等のメールアドレスを入力してください。ホームサーバーが操作結果"
     u8"や状況をメールでお知らせします。",
     {28, 150, 216, 18}},
    {IDC_STATIC,
     ControlKind::Static,
     u8"５件までメールアドレスが登録できます。",
     {42, 168, 131, 8}},
    {IDC_STATIC, ControlKind::Static, u8"メールアドレス１", {30, 186, 53, 8}},
    {IDC_MAIL_DESTINATION1, ControlKind::Edit, u8"", {84, 186, 144, 12}, kEdit},
    {IDC_STATIC, ControlKind::Static, u8"メールアドレス２", {30, 204, 53, 8}},
    {IDC_MAIL_DESTINATION1 + 1, ControlKind::Edit, u8"", {84, 204, 144, 12}, kEdit},
    {IDC_STATIC, ControlKind::Static, u8"メールアドレス３", {30, 222, 53, 8}},
    {IDC_MAIL_DESTINATION1 + 2, ControlKind::Edit, u8"", {84, 222, 144, 12}, kEdit},
    {IDC_STATIC, ControlKind::Static, u8"メールアドレス４", {30, 240, 53, 8}},
    {IDC_MAIL_DESTINATION1 + 3, ControlKind::Edit, u8"", {84, 240, 144, 12}, kEdit},
    {IDC_STATIC, ControlKind::Static, u8"メールアドレス５", {30, 258, 53, 8}},
    {IDC_MAIL_DESTINATION5, ControlKind::Edit, u8"", {84, 258, 144, 12}, kEdit},
};

// Naming Child replaces the default system menu and modal frame instead of adding to them, so the
// page can sit inside another window.
constexpr DialogSource kSendAddPage{
    .id = IDD_SEND_ADD,
    .caption = u8"メール送信",
    .cx = 275,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kSendAddControls,
};

// Template order differs from screen order for the two routes. The relay button comes first and
// opens the radio group, so it is button 0 although it stands at the bottom (y 258); the provider
// button at the top (y 42) is button 1. Group on the sender address label closes that radio group,
// and without it the controls after it would belong to the group too. The SMTP user and password,
// with their labels, start disabled to match the unchecked SMTP-AUTH box, while the POP fields
// start enabled. The untitled group box shares y 42 with the provider button, which stands where
// its title would be.
constexpr ControlSource kRcvSvrControls[] = {
    {IDC_STATIC,
     ControlKind::Static,
     u8"メール送信の設定を行います。詳しくは、ヘルプをご覧下さい。",
     {6, 6, 203, 8}},
    {IDC_STATIC,
     ControlKind::Static,
     u8"通常はお客様のご契約いただいたプロバイダをご利用ください。",
     {18, 18, 211, 8}},
    {IDC_STATIC,
     ControlKind::Static,
     u8"＊設定につきましては、ご契約のプロバイダへお問い合わせください。",
     {18, 30, 226, 8}},
    {IDC_STATIC, ControlKind::GroupBox, u8"", {12, 42, 246, 210}},
    {IDC_RELAY_ROUTE,
     ControlKind::RadioButton,
     u8"オルバンタ経由でメールを送信する",
     {18, 258, 134, 10},
     style::Auto | style::Group | style::TabStop},
    {IDC_PROVIDER_ROUTE,
     ControlKind::RadioButton,
     u8"プロバイダー経由でメールを送信する",
     {18, 42, 139, 10},
     style::Auto},
    {IDC_SENDER_ADDRESS_LABEL,
     ControlKind::Static,
     u8"送信元メールアドレス（ホームサーバーが送信するメールで差出人となるメールアドレス）",
     {24, 52, 230, 16},
     style::Group},
    {IDC_SENDER_ADDRESS, ControlKind::Edit, u8"", {72, 69, 144, 12}, kEdit},
    {IDC_SMTP_HEADING, ControlKind::Static, u8"送信（SMTP)サーバー", {24, 85, 75, 8}},
    {IDC_SMTP_SERVER_LABEL, ControlKind::Static, u8"サーバー名", {32, 97, 39, 8}},
    {IDC_SMTP_SERVER, ControlKind::Edit, u8"", {72, 97, 96, 13}, kEdit},
    {IDC_SMTP_PORT_LABEL, ControlKind::Static, u8"ポート番号", {172, 97, 37, 8}},
    {IDC_SMTP_PORT, ControlKind::Edit, u8"", {210, 97, 25, 12}, kPortEdit},
    {IDC_SMTP_AUTH,
     ControlKind::CheckBox,
     u8"このサーバーは認証が必要(SMTP-AUTH)",
     {96, 115, 160, 10},
     style::Auto | style::TabStop},
    {IDC_SMTP_USER_LABEL, ControlKind::Static, u8"ユーザー名", {117, 133, 38, 8}, style::Disabled},
    {IDC_SMTP_USER, ControlKind::Edit, u8"", {156, 133, 78, 12}, kEdit | style::Disabled},
    {IDC_SMTP_PASSWORD_LABEL,
     ControlKind::Static,
     u8"パスワード",
     {120, 151, 35, 8},
     style::Disabled},
    {IDC_SMTP_PASSWORD,
     ControlKind::Edit,
     u8"",
     {156, 151, 78, 12},
     kPasswordEdit | style::Disabled},
    {IDC_POP_NOTE,
     ControlKind::Static,
     u8"POP認証（POP before SMTP）が必要な方は、以下もご入力ください。",
     {22, 169, 234, 8}},
    {IDC_POP_HEADING, ControlKind::Static, u8"受信(POP)サーバー", {24, 181, 68, 8}},
    {IDC_POP_SERVER_LABEL, ControlKind::Static, u8"サーバー名", {32, 193, 39, 8}},
    {IDC_POP_SERVER, ControlKind::Edit, u8"", {72, 193, 96, 12}, kEdit},
    {IDC_POP_PORT_LABEL, ControlKind::Static, u8"ポート番号", {172, 193, 37, 8}},
    {IDC_POP_PORT, ControlKind::Edit, u8"", {210, 193, 25, 12}, kPortEdit},
    {IDC_POP_USER_LABEL, ControlKind::Static, u8"ユーザー名", {33, 211, 38, 8}},
    {IDC_POP_USER, ControlKind::Edit, u8"", {72, 211, 78, 12}, kEdit},
    {IDC_POP_PASSWORD_LABEL, ControlKind::Static, u8"パスワード", {36, 229, 35, 8}},
    {IDC_POP_PASSWORD, ControlKind::Edit, u8"", {72, 229, 78, 12}, kPasswordEdit},
    {IDC_STATIC,
     ControlKind::Static,
     u8"こちらを選択された方で、携帯電話のドメイン指定受信を設定されている方は"
     u8"\"orbanta.example\"をご指定ください。",
     {30, 276, 210, 18}},
};

// The closing note ends at 276 + 18 = 294 of 301 units, so there is hardly room for another line
// below it.
constexpr DialogSource kRcvSvrPage{
    .id = IDD_RCV_SVR,
    .caption = u8"メールサーバー",
    .cx = 275,
    .cy = 301,
    .styles = n640::dialog_style::Child,
    .controls = kRcvSvrControls,
};

}  // namespace

// Answers for the two mail pages only. Null for any other number is a normal result: it tells
// FindDialogTemplate to go on to its next lookup.
const n640::DialogTemplate* FindMailPageTemplate(int id) {
    if (id == IDD_SEND_ADD) {
        // A function-local static is initialised once even when several threads arrive together,
        // and the returned address stays the same on later calls. If the conversion throws, the
        // static remains uninitialised and the next call tries again.
        static const n640::DialogTemplate built = n640::res::BuildDialogTemplate(kSendAddPage);
        return &built;
    }
    if (id == IDD_RCV_SVR) {
        // This static is separate from the one above, so asking for one page does not convert the
        // texts of the other.
        static const n640::DialogTemplate built = n640::res::BuildDialogTemplate(kRcvSvrPage);
        return &built;
    }
    return nullptr;
}
