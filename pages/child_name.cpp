/*
 * Runs a settings page where the appliances of each unit are named and their mail settings opened.
 * Load copies the model into the page's own arrays, fits the lists and controls to each unit's
 * kind and shows the result; ReadInput and then Store take the edits back to the model. In
 * between, UpdateData moves names and mail ticks between the controls and m_unitNames, always for
 * the whole page at once. Typing only marks a name as pending and restarts a timer, and the tick
 * that follows normalises the marked names. m_lock guards that timer and, while typing, the
 * pending marks.
 */
#include "pages/child_name.h"

#include <vector>

#include "pages/dlg_mail_send_time.h"
#include "pages/input_filters.h"
#include "platform/try_lock.h"
#include "preset/preset_table.h"
#include "record/japanese_text.h"
#include "res/child_name_template.h"
#include "res/program_texts.h"
#include "res/resource.h"

namespace {

// The index is not checked, so callers must pass 0 to kDeviceUnitCount - 1.
const DeviceUnitControls& Ids(int unit) {
    return kDeviceUnitControls[static_cast<std::size_t>(unit)];
}

// Kinds that keep the list OnInitDialog filled in; Load refills the lists of the two others.
bool IsDefaultListKind(int kind) {
    return kind != kUnitKindPowerTap && kind != kUnitKindRfSensor;
}

const std::string& KindText(int kind) {
    switch (kind) {
        case kUnitKindRemote:
            return RemoteUnitText();
        case kUnitKindPowerTap:
            return PowerTapUnitText();
        case kUnitKindRfSensor:
            return SensorUnitText();
        default:
            return UnconnectedUnitText();
    }
}

// Whether `name` holds nothing but spaces (blank, tab, line breaks, ideographic space).
bool IsBlankName(const std::string& name) {
    // Steps by character, not by byte: a double-byte character advances i by 2, so its second byte
    // is never tested as a character of its own. The flag i + 1 == length marks the last byte,
    // which has no partner. An empty name counts as blank here, which is why EmptyIfBlank tests
    // for empty first.
    const char* text = name.c_str();
    const std::size_t length = name.size();
    std::size_t i = 0;
    while (i < length) {
        const bool isDouble = IsDoubleByteAt(text + i, i + 1 == length);
        if (!IsSpaceChar(text + i, isDouble)) {
            return false;
        }
        i += isDouble ? 2 : 1;
    }
    return true;
}

}  // namespace

// The handlers capture u and a by value, since they run long after the loops have ended. Only the
// first row also listens for a list selection, because the wattage label follows that row alone.
CChildName::CChildName() : CPropertyPageCommon(IDD_CHILD_NAME, IDS_ERRORCODE_DEVICE_PAGE) {
    for (ChildUnitNames& names : m_unitNames) {
        names.mailEnabled = 1;
    }
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        const DeviceUnitControls& ids = Ids(u);
        for (int a = 0; a < kDeviceApplianceRows; ++a) {
            const auto row = static_cast<std::size_t>(a);
            BindCommand(ids.nameCombo[row], CBN_EDITUPDATE, [this, u, a] { OnNameEdited(u, a); });
            BindCommand(ids.mailButton[row], BN_CLICKED, [this, u, a] { OnMailSettings(u, a); });
        }
        BindCommand(ids.nameCombo[0], CBN_SELCHANGE, [this, u] { OnFirstNameSelected(u); });
    }
    BindCommand(IDC_ALL_UNITS_MAIL, BN_CLICKED, [this] { OnAllUnitsMail(); });
}

CChildName::~CChildName() = default;

// Every UpdateData call passes through here and covers all units and rows. UpdateData(TRUE)
// therefore overwrites any change made to m_unitNames alone, so such a change must be shown with
// UpdateData(FALSE) before the next read.
void CChildName::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        const DeviceUnitControls& ids = Ids(u);
        ChildUnitNames& names = m_unitNames[static_cast<std::size_t>(u)];
        for (int a = 0; a < kDeviceApplianceRows; ++a) {
            const auto row = static_cast<std::size_t>(a);
            DDX_CBString(pDX, ids.nameCombo[row], names.applianceName[row]);
        }
        DDX_Check(pDX, ids.mailCheck, names.mailEnabled);
    }
}

// True from an edit until OnTimer has normalised that name. Unlike the private helpers, it accepts
// out-of-range indices and answers false for them.
bool CChildName::IsNamePending(int unit, int appliance) const {
    if (unit < 0 || unit >= kDeviceUnitCount || appliance < 0 ||
        appliance >= kDeviceApplianceRows) {
        return false;
    }
    return m_pending[static_cast<std::size_t>(unit)][static_cast<std::size_t>(appliance)];
}

CComboBox* CChildName::NameCombo(int unit, int appliance) const {
    return static_cast<CComboBox*>(
        GetDlgItem(Ids(unit).nameCombo[static_cast<std::size_t>(appliance)]));
}

// ---- Initialisation: tips, the default names everywhere, kind-specific controls hidden.

BOOL CChildName::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    const std::vector<std::string> defaults = PresetDefaultList();
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        const DeviceUnitControls& ids = Ids(u);
        AddToolTip(ids.mailCheck, IDS_TIP_UNIT_MAIL);
        for (int a = 0; a < kDeviceApplianceRows; ++a) {
            AddToolTip(ids.nameCombo[static_cast<std::size_t>(a)], IDS_TIP_APPLIANCE_NAME);
        }
    }
    AddToolTip(IDC_ALL_UNITS_MAIL, IDS_TIP_ALL_UNITS_MAIL);
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        const DeviceUnitControls& ids = Ids(u);
        for (int a = 0; a < kDeviceApplianceRows; ++a) {
            CComboBox* combo = NameCombo(u, a);
            for (const std::string& item : defaults) {
                combo->AddString(item);
            }
            GetDlgItem(ids.mailButton[static_cast<std::size_t>(a)])->ShowWindow(SW_HIDE);
        }
        for (int id : {ids.nameHeader, ids.mailHeader, ids.powerHeader, ids.wattageLabel}) {
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        }
    }
    return TRUE;
}

// ---- Activation: the model in, controls adjusted to each unit, the members shown.

void CChildName::Load(const SettingsModel& model) {
    // Kept as read, because AdjustAppliance empties names in m_unitNames; OnMailSettings starts
    // from this copy.
    m_loadedNames = model.unitNames;
    m_unitNames = model.unitNames;
    m_unitState = model.unitState;
    const std::vector<std::string> tapList = PresetTapList();
    const std::vector<std::string> sensorList = PresetSensorList();
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        if (m_unitState[static_cast<std::size_t>(u)].unitKind == kUnitKindPowerTap) {
            FillList(u, tapList);
        }
    }
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        if (m_unitState[static_cast<std::size_t>(u)].unitKind == kUnitKindRfSensor) {
            FillList(u, sensorList);
        }
    }
    GetDlgItem(IDC_ALL_UNITS_MAIL)->EnableWindow(TRUE);
    CheckDlgButton(IDC_ALL_UNITS_MAIL,
                   m_unitState[0].allUnitsMail == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Must follow the FillList calls, since the wattage is found by searching the first row's
    // list, and must precede UpdateData(FALSE), since it changes names and mail ticks that the
    // controls have to show.
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        AdjustUnit(u);
    }
    UpdateData(FALSE);
}

void CChildName::FillList(int unit, const std::vector<std::string>& items) {
    for (int a = 0; a < kDeviceApplianceRows; ++a) {
        CComboBox* combo = NameCombo(unit, a);
        // Deletes from the end, so the indices still to be visited do not shift.
        for (int i = combo->GetCount() - 1; i >= 0; --i) {
            combo->DeleteString(static_cast<UINT>(i));
        }
        for (const std::string& item : items) {
            combo->AddString(item);
        }
    }
}

void CChildName::AdjustUnit(int unit) {
    const DeviceUnitControls& ids = Ids(unit);
    const ChildUnitState& state = m_unitState[static_cast<std::size_t>(unit)];
    ChildUnitNames& names = m_unitNames[static_cast<std::size_t>(unit)];
    CWnd* mailCheck = GetDlgItem(ids.mailCheck);
    mailCheck->EnableWindow(state.unitKind > 1 && names.registered != 0);
    GetDlgItem(ids.kindLabel)->SetWindowText(KindText(state.unitKind));
    if (state.unitKind == kUnitKindPowerTap) {
        SetWattageFromName(unit);
        GetDlgItem(ids.powerHeader)->ShowWindow(SW_SHOW);
        GetDlgItem(ids.wattageLabel)->ShowWindow(SW_SHOW);
    }
    if (IsDefaultListKind(state.unitKind)) {
        // Only power-tap and sensor units mail on their own; the others always may.
        mailCheck->ShowWindow(SW_HIDE);
        // Load's closing UpdateData(FALSE) carries this to the hidden check box, so later reads of
        // the controls bring back 1.
        names.mailEnabled = 1;
    } else {
        mailCheck->ShowWindow(SW_SHOW);
    }
    for (int a = 0; a < kDeviceApplianceRows; ++a) {
        AdjustAppliance(unit, a);
    }
}

void CChildName::AdjustAppliance(int unit, int appliance) {
    const DeviceUnitControls& ids = Ids(unit);
    const auto row = static_cast<std::size_t>(appliance);
    const ChildUnitState& state = m_unitState[static_cast<std::size_t>(unit)];
    ChildUnitNames& names = m_unitNames[static_cast<std::size_t>(unit)];
    CWnd* label = GetDlgItem(ids.applianceLabel[row]);
    CComboBox* combo = NameCombo(unit, appliance);
    CWnd* button = GetDlgItem(ids.mailButton[row]);
    if (state.unitKind == kUnitKindRfSensor) {
        CRect rect;
        // GetWindowRect gives screen coordinates while MoveWindow expects those of the parent's
        // client area, hence the conversion. The position stays the same and only the size
        // changes.
        combo->GetWindowRect(&rect);
        ScreenToClient(&rect);
        combo->MoveWindow(rect.left, rect.top, kSensorComboWidth, kSensorComboHeight);
        button->ShowWindow(SW_SHOW);
        GetDlgItem(ids.nameHeader)->ShowWindow(SW_SHOW);
        GetDlgItem(ids.mailHeader)->ShowWindow(SW_SHOW);
    }
    // In a registered unit the entry decides on label, name and button together. In an
    // unregistered one the label and name are always disabled and the name emptied, but the button
    // still follows the entry.
    const BOOL present = state.entryRegistered[row] != 0 ? TRUE : FALSE;
    if (names.registered == 1) {
        label->EnableWindow(present);
        combo->EnableWindow(present);
        button->EnableWindow(present);
        GetDlgItem(ids.kindLabel)->EnableWindow(TRUE);
        GetDlgItem(ids.group)->EnableWindow(TRUE);
        if (present == FALSE) {
            names.applianceName[row].clear();
        }
    } else {
        label->EnableWindow(FALSE);
        combo->EnableWindow(FALSE);
        GetDlgItem(ids.kindLabel)->EnableWindow(FALSE);
        GetDlgItem(ids.group)->EnableWindow(FALSE);
        names.applianceName[row].clear();
        button->EnableWindow(present);
    }
}

// ---- Names while typing.

void CChildName::OnNameEdited(int unit, int appliance) {
    {
        // The lock covers only the timer and the mark, and is released before the controls are
        // read below. When it cannot be taken, the edit is left unmarked; ReadInput normalises
        // every name anyway.
        const n640::TryLock lock(m_lock);
        if (!lock.Held()) {
            return;
        }
        // Each edit restarts the wait, so normalising begins only after a pause of kNameTimerMs.
        // Marks add up meanwhile: names edited in two rows within one wait are both handled by the
        // same tick.
        if (m_nameTimerId != 0) {
            KillTimer(m_nameTimerId);
        }
        m_nameTimerId = SetTimer(kNameTimer, kNameTimerMs);
        m_pending[static_cast<std::size_t>(unit)][static_cast<std::size_t>(appliance)] = true;
    }
    if (appliance == 0 &&
        m_unitState[static_cast<std::size_t>(unit)].unitKind == kUnitKindPowerTap) {
        // SetWattageFromName compares the member, so the typed text has to be fetched first.
        UpdateData(TRUE);
        SetWattageFromName(unit);
    }
}

void CChildName::OnTimer(UINT_PTR id) {
    const n640::TryLock lock(m_lock);
    // Ignores ticks of other timers. The test for 0 matters because m_nameTimerId is 0 while no
    // timer runs.
    if (!lock.Held() || id == 0 || id != m_nameTimerId) {
        return;
    }
    // Stopping the timer first makes it fire once per pause in typing.
    KillNameTimer();
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        for (int a = 0; a < kDeviceApplianceRows; ++a) {
            bool& pending = m_pending[static_cast<std::size_t>(u)][static_cast<std::size_t>(a)];
            if (pending) {
                NormaliseName(u, a);
                pending = false;
            }
        }
    }
}

void CChildName::KillNameTimer() {
    if (m_nameTimerId != 0) {
        KillTimer(m_nameTimerId);
        m_nameTimerId = 0;
    }
}

// Full-width katakana and the 20-byte cut; the caret keeps its distance from the end.
void CChildName::NormaliseName(int unit, int appliance) {
    UpdateData(TRUE);
    FilterFullWidthKanaEdit(*this, Ids(unit).nameCombo[static_cast<std::size_t>(appliance)],
                            m_unitNames[static_cast<std::size_t>(unit)]
                                .applianceName[static_cast<std::size_t>(appliance)],
                            kNameLimitBytes);
}

void CChildName::EmptyIfBlank(int unit, int appliance) {
    std::string& name = m_unitNames[static_cast<std::size_t>(unit)]
                            .applianceName[static_cast<std::size_t>(appliance)];
    if (!name.empty() && IsBlankName(name)) {
        name.clear();
        // Shown at once because the next NormaliseName reads all controls again and would bring
        // the blanks back.
        UpdateData(FALSE);
    }
}

// ---- Wattage label of a power-tap unit.

void CChildName::SetWattageFromName(int unit) {
    // Looks for an exact match in the list, whose 0-based index k becomes the 1-based argument of
    // PresetWattage: a match on the third item, k = 2, asks for 3. A name that is not in the list
    // shows "15W".
    const std::string& name = m_unitNames[static_cast<std::size_t>(unit)].applianceName[0];
    const CComboBox* combo = NameCombo(unit, 0);
    std::string text = "15W";
    for (int k = 0; k < combo->GetCount(); ++k) {
        if (combo->GetLBText(k) == name) {
            text = PresetWattage(k + 1);
            break;
        }
    }
    SetWattageText(unit, text);
}

void CChildName::OnFirstNameSelected(int unit) {
    // Uses the selected index, not the text, because the edit field does not yet hold the new
    // choice when CBN_SELCHANGE arrives. Without a selection the argument is 0.
    const int selected = NameCombo(unit, 0)->GetCurSel();
    SetWattageText(unit, PresetWattage(selected == CB_ERR ? 0 : selected + 1));
}

void CChildName::SetWattageText(int unit, const std::string& text) {
    GetDlgItem(Ids(unit).wattageLabel)->SetWindowText(text);
}

// ---- Buttons.

void CChildName::OnMailSettings(int unit, int appliance) {
    UpdateData(TRUE);
    if (Session() == nullptr) {
        return;
    }
    // The dialog shows the name as leaving the page would store it (an unregistered unit's
    // names as they were read); what it sets is kept here until the page is left.
    UnitNamesArray names = m_loadedNames;
    StoreUnitNames(names, m_unitNames);
    // The dialog takes 1-based numbers: unit 0, row 2 is passed as 1 and 3. It gets the current
    // unit states, and its own are taken over only on IDOK, so cancelling changes nothing.
    CDlgMailSendTime dialog(
        unit + 1, appliance + 1,
        names[static_cast<std::size_t>(unit)].applianceName[static_cast<std::size_t>(appliance)],
        m_unitState);
    if (dialog.DoModal() == IDOK) {
        m_unitState = dialog.UnitStates();
    }
}

void CChildName::OnAllUnitsMail() {
    // The setting for all units is kept in the state of unit 0, where Load also reads it.
    m_unitState[0].allUnitsMail = IsDlgButtonChecked(IDC_ALL_UNITS_MAIL) == BST_CHECKED ? 1 : 0;
}

// ---- Leaving: every name final, then stored. Nothing is refused.

void CChildName::ReadInput() {
    UpdateData(TRUE);
    {
        // Held only while the timer is stopped. The loop below then handles every name, marked or
        // not, so one typed just before leaving is normalised without waiting for a tick.
        const n640::TryLock lock(m_lock);
        if (lock.Held()) {
            KillNameTimer();
        }
    }
    for (int u = 0; u < kDeviceUnitCount; ++u) {
        for (int a = 0; a < kDeviceApplianceRows; ++a) {
            NormaliseName(u, a);
            EmptyIfBlank(u, a);
        }
    }
}

// Expects ReadInput to have run, as it does not read the controls itself. The unit states replace
// the model's as a whole.
void CChildName::Store(SettingsModel& model) {
    StoreUnitNames(model.unitNames, m_unitNames);
    model.unitState = m_unitState;
}
