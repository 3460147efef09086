/*
 * Edits a copy of the web settings and turns check marks in the terminal list into removals. Load
 * copies the settings and rebuilds the list, whose item numbers double as slot numbers throughout.
 * The click handlers enable and clear controls as the two check boxes change. ReadInput condenses
 * the controls into m_form and m_removed; Check judges m_form, and Store applies both to m_web
 * before handing it to the model. Refused empties the password entries after a mismatch.
 */
#include "pages/web_access.h"

#include <algorithm>
#include <string_view>

#include "app/settings_rules.h"
#include "pages/input_filters.h"
#include "res/program_texts.h"
#include "res/resource.h"
#include "res/web_access_template.h"

namespace {

constexpr std::string_view kLineBreak = "<br>";
constexpr std::string_view kShownLineBreak = "  ";

// `name` with every "<br>" as two spaces. '<' is never the second byte of a Shift-JIS
// character, so a match always starts a character.
std::string DisplayName(std::string name) {
    // Each search resumes behind the inserted blanks: in "A<br>B" the match at 1 gives "A  B" and
    // the next search starts at 3. The name is taken by value, so the stored one keeps its tags.
    for (std::size_t at = name.find(kLineBreak); at != std::string::npos;
         at = name.find(kLineBreak, at + kShownLineBreak.size())) {
        name.replace(at, kLineBreak.size(), kShownLineBreak);
    }
    return name;
}

constexpr int kPasswordControls[] = {IDC_WEB_PASSWORD, IDC_WEB_PASSWORD_CONFIRM,
                                     IDC_WEB_PASSWORD_RULE, IDC_WEB_PASSWORD_LABEL,
                                     IDC_WEB_CONFIRM_LABEL};

}  // namespace

CWebAccess::CWebAccess() : CPropertyPageCommon(IDD_WEB_ACCESS, IDS_ERRORCODE_WEB_SECURITY_PAGE) {
    BindCommand(IDC_CHANGE_WEB_PASSWORD, BN_CLICKED, [this] { OnClickedChangePassword(); });
    BindCommand(IDC_LOGIN_RESTRICTION, BN_CLICKED, [this] { OnClickedLoginRestriction(); });
    BindCommand(IDC_WEB_PASSWORD, EN_CHANGE, [this] { OnChangePassword(IDC_WEB_PASSWORD); });
    BindCommand(IDC_WEB_PASSWORD_CONFIRM, EN_CHANGE,
                [this] { OnChangePassword(IDC_WEB_PASSWORD_CONFIRM); });
}

CWebAccess::~CWebAccess() = default;

void CWebAccess::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CHANGE_WEB_PASSWORD, m_changePassword);
    DDX_Text(pDX, IDC_WEB_PASSWORD, m_password);
    DDV_MaxChars(pDX, m_password, static_cast<int>(kMaxPasswordBytes));
    DDX_Text(pDX, IDC_WEB_PASSWORD_CONFIRM, m_passwordConfirm);
    DDV_MaxChars(pDX, m_passwordConfirm, static_cast<int>(kMaxPasswordBytes));
    DDX_Check(pDX, IDC_LOGIN_RESTRICTION, m_web.loginRestricted);
}

// ---- Initialisation, activation, leaving.

BOOL CWebAccess::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    AddToolTip(IDC_CHANGE_WEB_PASSWORD, IDS_TIP_CHANGE_WEB_PASSWORD);
    AddToolTip(IDC_WEB_PASSWORD, IDS_TIP_NEW_WEB_PASSWORD);
    AddToolTip(IDC_WEB_PASSWORD_CONFIRM, IDS_TIP_CONFIRM_WEB_PASSWORD);
    AddToolTip(IDC_LOGIN_RESTRICTION, IDS_TIP_LOGIN_RESTRICTION);
    AddToolTip(IDC_LOGIN_TERMINALS, IDS_TIP_LOGIN_TERMINALS);
    m_changePassword = 0;
    m_web.loginRestricted = 0;
    m_web.terminalName = {};
    m_web.terminalId = {};
    m_web.terminalRegistered = {};
    m_web.terminalFlag = {};
    UpdateData(FALSE);
    return TRUE;
}

void CWebAccess::Load(const SettingsModel& model) {
    m_web = model.web;
    // The list is built from m_web and not from the check box, so it can be filled before
    // UpdateData(FALSE) sets that box.
    FillTerminalList();
    UpdateData(FALSE);
}

// ---- The terminal list.

void CWebAccess::FillTerminalList() {
    EnablePasswordControls(m_changePassword != 0);
    CCheckListBox& list = TerminalList();
    // Old items must go first: item i has to stand for slot i, which EnableTerminalItems and
    // ReadInput rely on.
    list.ResetContent();
    for (int slot = 0; slot < kTerminalCount; ++slot) {
        const std::string text =
            IsSlotEmpty(slot) ? EmptyTerminalSlotText() : DisplayName(m_web.terminalName[slot]);
        // A failed add ends the loop instead of skipping the slot, which would shift later items
        // away from their slot numbers. The list can therefore be shorter than kTerminalCount.
        if (list.AddString(text) < 0) {
            break;  // the list is full: no further items
        }
    }
    SetHorizontalExtent(list);
    EnableTerminalItems(m_web.loginRestricted == 1);
}

void CWebAccess::SetHorizontalExtent(CCheckListBox& list) {
    CClientDC dc(&list);
    // Text is measured in the list's own font, since a fresh device context has the system font
    // selected. The previous font goes back before the context is released.
    CFont* previous = dc.SelectObject(list.GetFont());
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string text;
        list.GetText(i, text);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    dc.SelectObject(previous);
    // A widest text of 180 pixels gives an extent of 200; an empty list gives 20.
    list.SetHorizontalExtent(widest + kExtentMargin);
}

// With the restriction on: the notes, the check box and the items of the slots in use are
// enabled. Off: the notes and every item are disabled, and no item stays checked.
void CWebAccess::EnableTerminalItems(bool restricted) {
    EnableControls({IDC_LOGIN_REMOVE_NOTE, IDC_LOGIN_LIST_TITLE}, restricted);
    // This box is enabled here but never disabled, as the user needs it to switch the restriction
    // on again.
    if (restricted) {
        EnableControls({IDC_LOGIN_RESTRICTION}, true);
    }
    CCheckListBox& list = TerminalList();
    for (int i = 0; i < list.GetCount(); ++i) {
        // Clearing the marks means that switching the restriction on again starts with nothing
        // chosen for removal.
        if (!restricted) {
            list.SetCheck(i, 0);
        }
        list.Enable(i, restricted && !IsSlotEmpty(i));
    }
}

// Both conditions must hold: a slot without an id but with a nonzero registered value still counts
// as in use. `slot` must be below kTerminalCount.
bool CWebAccess::IsSlotEmpty(int slot) const {
    return m_web.terminalId[slot].empty() && m_web.terminalRegistered[slot] == 0;
}

CCheckListBox& CWebAccess::TerminalList() {
    auto* list = static_cast<CCheckListBox*>(GetDlgItem(IDC_LOGIN_TERMINALS));
    // Throwing spares the callers a null check.
    if (list == nullptr) {
        throw CNotSupportedException();
    }
    return *list;
}

// ---- Typing and the check boxes.

void CWebAccess::OnChangePassword(int id) {
    FilterSingleByteEdit(*this, id, id == IDC_WEB_PASSWORD ? m_password : m_passwordConfirm);
}

void CWebAccess::OnClickedChangePassword() {
    // Reads all bound fields, not just this box. Without it, the UpdateData(FALSE) below would put
    // the login restriction box back to the value last held in m_web.
    UpdateData(TRUE);
    const bool change = m_changePassword != 0;
    EnablePasswordControls(change);
    if (!change) {
        m_password.clear();
        m_passwordConfirm.clear();
    }
    UpdateData(FALSE);
}

void CWebAccess::EnablePasswordControls(bool enable) {
    EnableControls(kPasswordControls, enable);
}

void CWebAccess::OnClickedLoginRestriction() {
    // Asks the control directly; m_web.loginRestricted catches up at the next UpdateData(TRUE).
    EnableTerminalItems(IsDlgButtonChecked(IDC_LOGIN_RESTRICTION) == BST_CHECKED);
}

// ---- Leaving.

void CWebAccess::ReadInput() {
    // The entries are filtered before UpdateData(TRUE), so m_form receives the filtered passwords.
    FilterSingleByteEdit(*this, IDC_WEB_PASSWORD, m_password);
    FilterSingleByteEdit(*this, IDC_WEB_PASSWORD_CONFIRM, m_passwordConfirm);
    UpdateData(TRUE);
    // Assigning a whole new form also drops the terminal counts of an earlier attempt to leave.
    m_form = {.changePassword = m_changePassword != 0,
              .password = m_password,
              .passwordConfirm = m_passwordConfirm,
              .loginRestricted = m_web.loginRestricted != 0};
    m_removed = {};
    const CCheckListBox& list = TerminalList();
    for (int i = 0; i < list.GetCount() && i < kTerminalCount; ++i) {
        const bool checked = list.GetCheck(i) != 0;
        m_removed[static_cast<std::size_t>(i)] = m_form.loginRestricted && checked;
        // With slots 0 to 2 in use and only item 1 checked, enabledTerminals rises by 3,
        // checkedTerminals by 1, and m_removed[1] alone is true. With the restriction off nothing
        // is counted or removed.
        if (m_form.loginRestricted && list.IsEnabled(i) != FALSE) {
            ++m_form.enabledTerminals;
            m_form.checkedTerminals += checked ? 1 : 0;
        }
    }
}

std::vector<int> CWebAccess::Check() {
    return CheckWebSecurity(m_form);
}

void CWebAccess::Refused(const std::vector<int>& errors) {
    // Other errors leave the typed passwords in place for correction.
    if (std::ranges::find(errors, IDS_ERR_WEB_PASSWORD_MISMATCH) != errors.end()) {
        // A rejected password is typed again from the start.
        m_password.clear();
        m_passwordConfirm.clear();
        UpdateData(FALSE);
    }
}

void CWebAccess::Store(SettingsModel& model) {
    // The password typed reaches the model only with the box checked and the entries accepted.
    if (m_form.changePassword) {
        m_web.webPassword = m_password;
    }
    // Any nonzero value becomes exactly 1, the value FillTerminalList compares with.
    m_web.loginRestricted = m_form.loginRestricted ? 1 : 0;
    for (std::size_t slot = 0; slot < m_removed.size(); ++slot) {
        if (m_removed[slot]) {
            // Removed: the slot counts as empty and keeps no name of a device without access.
            m_web.terminalId[slot].clear();
            m_web.terminalRegistered[slot] = 0;
            m_web.terminalName[slot].clear();
        }
    }
    // Comes last, because the password, restriction and removals above are changes to m_web only.
    StoreWebSettings(model.web, m_web);
}
