// Template of dialog 136, the mail send page. Controls stand in tab order; every edit scrolls
// sideways.

#include "res/send_add_template.h"

#include "framework/constants.h"
#include "res/template_source.h"

namespace n640::res {
namespace {

// Styles shared by all the edits of the page. The static texts and group boxes are listed without
// TabStop, so the Tab key moves from edit to edit.
constexpr std::uint32_t kEdit = style::AutoHScroll | style::Border | style::TabStop;

// The destination rows are 18 units apart, at y = 186, 204, 222, 240 and 258, and their edits
// count up from IDC_MAIL_DESTINATION1: the fourth is 1059 + 3 = 1062. Another row at 276 would
// leave the group box, which ends at 132 + 150 = 282, since an edit is 12 high.
constexpr ControlSource kControls[] = {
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

}  // namespace

// A constexpr object is local to its source file unless declared extern before. The declaration in
// res/send_add_template.h provides that, so the include must stay or other files fail to link.
constexpr DialogSource kSendAddTemplate{
    .id = IDD_SEND_ADD,
    .caption = u8"メール送信",
    .cx = 275,
    .cy = 303,
    .styles = n640::dialog_style::Child,
    .controls = kControls,
};

}  // namespace n640::res
