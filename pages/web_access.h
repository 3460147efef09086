#pragma once
// CWebAccess: the tab "Webセキュリティ" (dialog 213). It changes the password of the home
// server's web pages and restricts web login to terminals that have logged in before: the
// home server keeps ten terminal slots, and the page switches the restriction on or off and
// removes terminals from the list. It edits a page copy of the model's WebSettings.
//
// Password:
// - "Webパスワードの変更" (1230) enables the rule, the two labels and the two password entries
//   (1220, 1221; at most 8 bytes each); clearing it disables them and empties both entries.
// - The entries take single-byte text only, as the rule under the box asks ("半角英数字"):
//   the single-byte filter (pages/input_filters.h) runs on every change and before the check,
//   so full-width letters and digits become ASCII and other two-byte characters are dropped.
// - The entries and the check box are not loaded from the model: they keep what was typed
//   between activations until the box is cleared or the password is rejected. The stored
//   `webPassword` is never shown.
// - Leaving with the box checked: the first entry must be 4 to 8 bytes long and equal to the
//   second (nothing else is tested); otherwise both entries are emptied and message 198 is
//   listed. The password reaches the model only when the page is left with the box checked
//   and the entries accepted; in every other case `webPassword` stays as it was loaded.
//
// Login restriction:
// - "ログイン制限する" (1008) shows `loginRestricted`. The list (1215) holds one item per slot
//   in slot order: "未登録" for an empty slot (`terminalId` empty and `terminalRegistered` 0),
//   otherwise the terminal's name with each "<br>" shown as two spaces. With the restriction
//   on, the items of the slots that are not empty can be checked for removal; the items of
//   empty slots, and every item while the restriction is off, are disabled. Items start
//   unchecked on each activation; the list's horizontal extent is its widest text plus 20
//   pixels.
// - Switching the restriction off unchecks and disables every item; leaving then removes
//   nothing and stores `loginRestricted` 0.
// - Leaving with the restriction on when every enabled item is checked, or when there is no
//   enabled item at all, lists message 199: at least one terminal must be able to log in.
// - Otherwise each checked item removes its terminal: id and name empty, `terminalRegistered`
//   0 (`terminalFlag` kept), so the slot shows as "未登録" next time. The names of the other
//   terminals are stored as loaded, with their "<br>"; the display form never reaches the
//   model.
//
// Tooltips 204 to 208. A framework exception while the page is activated or left is reported
// with "ErrorCode 103" (string 229), and the framework's default follows.

#include <array>
#include <string>

#include "app/settings_model.h"
#include "app/settings_rules.h"
#include "framework/all.h"
#include "ui/property_page_common.h"

class CWebAccess : public CPropertyPageCommon {
public:
    CWebAccess();
    ~CWebAccess() override;

    BOOL OnInitDialog() override;

    static constexpr std::size_t kMinPasswordBytes = kMinWebPasswordBytes;
    static constexpr std::size_t kMaxPasswordBytes = kMaxWebPasswordBytes;
    static constexpr int kExtentMargin = 20;  // pixels beyond the widest item

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    std::vector<int> Check() override;
    void Refused(const std::vector<int>& errors) override;
    void Store(SettingsModel& model) override;

private:
    void FillTerminalList();
    void SetHorizontalExtent(CCheckListBox& list);
    void EnablePasswordControls(bool enable);
    void EnableTerminalItems(bool restricted);
    void OnChangePassword(int id);
    void OnClickedChangePassword();
    void OnClickedLoginRestriction();
    CCheckListBox& TerminalList();
    bool IsSlotEmpty(int slot) const;

    WebSettings m_web;                // as loaded; loginRestricted bound to check box 1008
    int m_changePassword = 0;         // check box 1230
    std::string m_password;           // 1220
    std::string m_passwordConfirm;    // 1221
    WebSecurityForm m_form;           // what ReadInput found, for Check and Store
    std::array<bool, kTerminalCount> m_removed{};  // slots checked for removal on leaving
};
