// Template of dialog 135, the mail server page. Controls stand in tab order; every edit scrolls
// sideways.

#include "res/rcv_svr_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

// AutoHScroll lets an entry grow longer than its box, which matters for server names and mail
// addresses in fields only 78 to 144 units wide.
constexpr std::uint32_t kEdit = style::AutoHScroll | style::Border | style::TabStop;
// Number is about which characters are typed, not about the value: 70000 consists of digits but
// exceeds the highest port, 65535. The range has to be checked where the field is read.
constexpr std::uint32_t kPortEdit = kEdit | style::Number | style::RightText;
// Password changes only what is displayed; reading the control still gives the text as typed.
constexpr std::uint32_t kPasswordEdit = kEdit | style::Password;

// The two radios must stay adjacent. Group on IDC_RELAY_ROUTE opens their group and Group on
// IDC_SENDER_ADDRESS_LABEL closes it, so Auto clears one when the other is chosen. Array order is
// not screen order here: the relay button comes first but stands at y = 258, below the frame that
// ends at 42 + 210 = 252, while the provider button sits on the frame's top edge at y = 42. The
// SMTP user and password controls start disabled, matching the SMTP-AUTH box, which starts
// unchecked; the POP fields start enabled.
constexpr ControlSource kControls[] = {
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

}  // namespace

// The last control ends at y = 276 + 18 = 294, which leaves 7 units below it within the height of
// 301. Apart from IDC_STATIC, each control number occurs once in this dialog, so a lookup within
// the page is unambiguous.
constexpr DialogSource kRcvSvrTemplate{
    .id = IDD_RCV_SVR,
    .caption = u8"メールサーバー",
    .cx = 275,
    .cy = 301,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
