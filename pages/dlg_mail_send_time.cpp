/*
 * Edits four mail timing values of one appliance through drop-down lists. A pair of table
 * functions translates between list positions and stored numbers, the second by searching the
 * first. On opening, stored values become positions and then item texts; when a list closes, its
 * position goes back through the table into the dialog's own array of unit states. The strings
 * exchanged with the controls serve display only, so the result has to be read from that array.
 */
#include "pages/dlg_mail_send_time.h"

#include <array>
#include <utility>

#include "app/settings_rules.h"
#include "res/dlg_mail_send_time_template.h"
#include "res/program_texts.h"
#include "res/resource.h"

namespace {

// These two are bit patterns as wide as the stored fields; in the signed 8-bit and 16-bit members
// they read back as -1.
constexpr int kNoIntervalValue = 0xFF;
constexpr int kNoQuietValue = 0xFFFF;
// The index is the list position, so this order must match the items of the interval list:
// position 2 stores 0, position 5 stores 12. Reordering only one of them changes what a choice
// means.
constexpr std::array kIntervalValues = {1, kNoIntervalValue, 0, 3, 6, 12};
constexpr int kSilencePositions = 13;
constexpr int kQuietPositions = 21;
constexpr int kQuietStartEvening = 12;  // positions 1..12: 21:00 .. 23:45

int PositionCount(MailTimingList list) {
    switch (list) {
        case MailTimingList::kInterval:
            return static_cast<int>(kIntervalValues.size());
        case MailTimingList::kSilence:
            return kSilencePositions;
        case MailTimingList::kQuietStart:
        case MailTimingList::kQuietEnd:
            return kQuietPositions;
    }
    // Reached only for a number outside the enumeration; a count of 0 makes every position
    // invalid.
    return 0;
}

// Width of the field that holds the value, needed because a sign-extended -1 would not equal 0xFF
// or 0xFFFF.
int FieldMask(MailTimingList list) {
    return list == MailTimingList::kInterval || list == MailTimingList::kSilence ? 0xFF : 0xFFFF;
}

}  // namespace

std::optional<int> MailTimingValue(MailTimingList list, int position) {
    // Also catches the -1 that GetCurSel gives when nothing is selected, and keeps the table index
    // below in range.
    if (position < 0 || position >= PositionCount(list)) {
        return std::nullopt;
    }
    switch (list) {
        case MailTimingList::kInterval:
            return kIntervalValues[static_cast<std::size_t>(position)];
        case MailTimingList::kSilence:
            return position;
        case MailTimingList::kQuietStart:
            if (position == 0) {
                return kNoQuietValue;
            }
            // The list runs across midnight, so the minutes restart: position 12 gives 1260 + 15 *
            // 11 = 1425 (23:45), position 13 gives 0 and position 20 gives 105 (1:45).
            return position <= kQuietStartEvening ? 1260 + 15 * (position - 1)
                                                  : 15 * (position - kQuietStartEvening - 1);
        case MailTimingList::kQuietEnd:
            // Position 1 is 180 (3:00) and position 20 is 180 + 15 * 19 = 465 (7:45).
            return position == 0 ? kNoQuietValue : 180 + 15 * (position - 1);
    }
    return std::nullopt;
}

// Searches the forward table instead of inverting its formulas, so the two directions cannot drift
// apart. A stored quiet start of -1 is masked to 65535 and found at position 0; 1265 lies between
// two quarter hours and yields -1.
int MailTimingPosition(MailTimingList list, int value) {
    const int mask = FieldMask(list);
    for (int position = 0; position < PositionCount(list); ++position) {
        if (MailTimingValue(list, position) == (value & mask)) {
            return position;
        }
    }
    return -1;
}

CDlgMailSendTime::CDlgMailSendTime(int unit, int appliance, std::string name,
                                   const UnitStateArray& unitStates, CWnd* parent)
    : CDialog(IDD_MAIL_SEND_TIME, parent),
      m_unitState(unitStates),
      m_unit(unit),
      m_appliance(appliance),
      m_name(std::move(name)) {
    // Stays as the shown text when the stored interval matches no list position, since
    // ShowSelection then leaves the member alone.
    m_interval = DefaultMailIntervalText();
    BindCommand(IDC_MST_INTERVAL, CBN_CLOSEUP,
                [this] { OnListClosed(MailTimingList::kInterval, IDC_MST_INTERVAL); });
    BindCommand(IDC_MST_SILENCE, CBN_CLOSEUP,
                [this] { OnListClosed(MailTimingList::kSilence, IDC_MST_SILENCE); });
    BindCommand(IDC_MST_QUIET_START, CBN_CLOSEUP,
                [this] { OnListClosed(MailTimingList::kQuietStart, IDC_MST_QUIET_START); });
    BindCommand(IDC_MST_QUIET_END, CBN_CLOSEUP,
                [this] { OnListClosed(MailTimingList::kQuietEnd, IDC_MST_QUIET_END); });
    BindCommand(IDC_MST_SET, BN_CLICKED, [this] { OnSet(); });
    BindCommand(IDC_MST_CANCEL, BN_CLICKED, [this] { EndDialog(IDCANCEL); });
}

CDlgMailSendTime::~CDlgMailSendTime() = default;

void CDlgMailSendTime::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MST_NAME, m_name);
    DDX_CBString(pDX, IDC_MST_INTERVAL, m_interval);
    DDX_CBString(pDX, IDC_MST_SILENCE, m_silence);
    DDX_CBString(pDX, IDC_MST_QUIET_START, m_quietStart);
    DDX_CBString(pDX, IDC_MST_QUIET_END, m_quietEnd);
}

// Points into the dialog's own array, so writes through it change the result. The appliance is
// checked too, although only the unit is indexed here: callers use m_appliance - 1 as a slot
// without checking again.
ChildUnitState* CDlgMailSendTime::SelectedState() {
    if (m_unit < 1 || m_unit > kChildUnitCount || m_appliance < 1 ||
        m_appliance > kApplianceCount) {
        return nullptr;
    }
    return &m_unitState[static_cast<std::size_t>(m_unit - 1)];
}

// ---- Initialisation: tips, which appliance, its name and its four values.

BOOL CDlgMailSendTime::OnInitDialog() {
    CDialog::OnInitDialog();
    m_toolTip.Create(this);
    m_toolTip.SetDelayTime(TTDT_INITIAL, kTooltipInitialMs);
    m_toolTip.SetDelayTime(TTDT_AUTOPOP, kTooltipAutoPopMs);
    m_toolTip.AddTool(GetDlgItem(IDC_MST_INTERVAL), IDS_TIP_MAIL_INTERVAL);
    m_toolTip.AddTool(GetDlgItem(IDC_MST_SILENCE), IDS_TIP_SILENCE_HOURS);
    m_toolTip.AddTool(GetDlgItem(IDC_MST_QUIET_START), IDS_TIP_QUIET_START);
    m_toolTip.AddTool(GetDlgItem(IDC_MST_QUIET_END), IDS_TIP_QUIET_END);
    // Has to come before UpdateData(FALSE), which copies the texts chosen here from the members
    // into the controls.
    ShowSelection();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgMailSendTime::ShowSelection() {
    if (m_unit >= 1 && m_unit <= kChildUnitCount) {
        SetDlgItemText(IDC_MST_UNIT, UnitNumberText(m_unit));
    }
    if (m_appliance >= 1 && m_appliance <= kApplianceCount) {
        SetDlgItemText(IDC_MST_APPLIANCE, ApplianceNumberText(m_appliance));
    }
    const ChildUnitState* state = SelectedState();
    if (state == nullptr) {
        return;
    }
    const auto slot = static_cast<std::size_t>(m_appliance - 1);
    // Each member becomes the text of the item that encodes the stored value.
    const auto show = [this](int id, MailTimingList list, int value, std::string& member) {
        // The position is used as an item index, so the items must stand in table order. A value
        // without a position leaves the member, and so the shown text, as it was.
        const int position = MailTimingPosition(list, value);
        if (position >= 0) {
            static_cast<CComboBox*>(GetDlgItem(id))->GetLBText(position, member);
        }
    };
    show(IDC_MST_INTERVAL, MailTimingList::kInterval, state->mailInterval[slot], m_interval);
    show(IDC_MST_SILENCE, MailTimingList::kSilence, state->silenceHours[slot], m_silence);
    show(IDC_MST_QUIET_START, MailTimingList::kQuietStart, state->quietStart[slot], m_quietStart);
    show(IDC_MST_QUIET_END, MailTimingList::kQuietEnd, state->quietEnd[slot], m_quietEnd);
}

BOOL CDlgMailSendTime::PreTranslateMessage(MSG* pMsg) {
    // The range covers WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP. The handle test is needed
    // because messages can arrive before OnInitDialog has created the tooltip.
    if (pMsg != nullptr && pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_LBUTTONUP &&
        m_toolTip.GetSafeHwnd() != nullptr) {
        m_toolTip.RelayEvent(pMsg);
        m_toolTip.SetMaxTipWidth(kTooltipMaxWidth);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- The lists: a choice counts when the drop-down part closes.

void CDlgMailSendTime::OnListClosed(MailTimingList list, int id) {
    const int position = static_cast<CComboBox*>(GetDlgItem(id))->GetCurSel();
    const std::optional<int> value = MailTimingValue(list, position);
    ChildUnitState* state = SelectedState();
    // With no selection, or a unit or appliance out of range, the stored values stay unchanged.
    if (!value || state == nullptr) {
        return;
    }
    const auto slot = static_cast<std::size_t>(m_appliance - 1);
    switch (list) {
        case MailTimingList::kInterval:
            // The narrowing is intended: 0xFF becomes -1 in the signed byte, and the mask in
            // MailTimingPosition turns it back into 255 when the value is shown again.
            state->mailInterval[slot] = static_cast<std::int8_t>(*value);
            break;
        case MailTimingList::kSilence:
            state->silenceHours[slot] = static_cast<std::uint8_t>(*value);
            break;
        case MailTimingList::kQuietStart:
            // 0xFFFF becomes -1 here in the same way, while real times, at most 1425, fit
            // unchanged.
            state->quietStart[slot] = static_cast<std::int16_t>(*value);
            break;
        case MailTimingList::kQuietEnd:
            state->quietEnd[slot] = static_cast<std::int16_t>(*value);
            break;
    }
}

// ---- "設　定": a quiet period needs both ends or neither.

void CDlgMailSendTime::OnSet() {
    const int start = static_cast<CComboBox*>(GetDlgItem(IDC_MST_QUIET_START))->GetCurSel();
    const int end = static_cast<CComboBox*>(GetDlgItem(IDC_MST_QUIET_END))->GetCurSel();
    // Works on list positions, where 0 means no time. Start 5 (22:00) with end 0 is refused and
    // the dialog stays open; 0 with 0 passes.
    if (!IsQuietPeriodWhole(start, end)) {
        MessageBox(QuietPeriodErrorText(), {}, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
