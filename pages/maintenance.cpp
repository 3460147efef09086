/*
 * Lets the user mark registered units and their RF devices for release by clearing check boxes.
 * Load copies names and states from the model and enables the boxes, the click handlers confirm
 * each release and change only these copies, and Store puts them back into the model. A refused
 * release is undone by showing the members again.
 */
#include "pages/maintenance.h"

#include "res/maintenance_template.h"
#include "res/program_texts.h"
#include "res/resource.h"

CMaintenance::CMaintenance()
    : CPropertyPageCommon(IDD_MAINTENANCE, IDS_ERRORCODE_MAINTENANCE_PAGE) {
    for (int u = 0; u < kChildUnitCount; ++u) {
        BindCommand(kUnitCheckIds[u], BN_CLICKED, [this, u] { OnClickedUnit(u); });
        for (int e = 0; e < kApplianceCount; ++e) {
            BindCommand(RfCheckId(u, e), BN_CLICKED, [this, u, e] { OnClickedRf(u, e); });
        }
    }
}

CMaintenance::~CMaintenance() = default;

void CMaintenance::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    for (int u = 0; u < kChildUnitCount; ++u) {
        DDX_Check(pDX, kUnitCheckIds[u], m_unitNames[u].registered);
        for (int e = 0; e < kApplianceCount; ++e) {
            DDX_Check(pDX, RfCheckId(u, e), m_unitState[u].entryKeep[e]);
        }
    }
}

// ---- Initialisation, activation, leaving.

BOOL CMaintenance::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    for (int u = 0; u < kChildUnitCount; ++u) {
        AddToolTip(kUnitCheckIds[u], IDS_TIP_UNIT_PAIRING);
        for (int e = 0; e < kApplianceCount; ++e) {
            AddToolTip(RfCheckId(u, e), IDS_TIP_RF_PAIRING);
        }
    }
    return TRUE;
}

void CMaintenance::Load(const SettingsModel& model) {
    m_unitNames = model.unitNames;
    m_unitState = model.unitState;
    EnableUnitControls();
    UpdateData(FALSE);
}

void CMaintenance::EnableUnitControls() {
    // Called from Load and not from the click handlers, so an item released during this visit
    // stays enabled and can be checked again.
    for (int u = 0; u < kChildUnitCount; ++u) {
        const int registered = m_unitNames[u].registered;
        EnableControls({kUnitCheckIds[u]}, registered != 0);
        const bool rfUnit = registered == 1 && m_unitState[u].unitKind == kUnitKindRfSensor;
        EnableControls({kRfLabelIds[u]}, rfUnit);
        for (int e = 0; e < kApplianceCount; ++e) {
            const bool kept = rfUnit && m_unitState[u].entryKeep[e] != 0;
            EnableControls({RfCheckId(u, e), ApplianceLabelId(u, e)}, kept);
        }
    }
}

void CMaintenance::ReadInput() {
    UpdateData(TRUE);
}

void CMaintenance::Store(SettingsModel& model) {
    StoreUnitNames(model.unitNames, m_unitNames);
    model.unitState = m_unitState;
}

// ---- The check boxes (each has toggled already when its handler runs).

void CMaintenance::OnClickedUnit(int unit) {
    // The controls are not read first, so the member still holds the value from before the click:
    // non-zero means the box has just been cleared, and a refusal only has to show the old value
    // again.
    if (m_unitNames[unit].registered == 0) {
        // Checked again after a release during this visit: read when the page is left.
        return;
    }
    if (AskRelease(UnitReleaseQuestionText())) {
        m_unitNames[unit].registered = 0;
    } else {
        UpdateData(FALSE);
    }
}

void CMaintenance::OnClickedRf(int unit, int entry) {
    UpdateData(TRUE);
    // Here the controls have been read, so the slot holds the state after the click: non-zero
    // means checked again, which needs no question.
    if (m_unitState[unit].entryKeep[entry] != 0) {
        return;
    }
    m_unitState[unit].entryKeep[entry] = AskRelease(RfReleaseQuestionText()) ? 0 : 1;
    UpdateData(FALSE);
}

bool CMaintenance::AskRelease(const std::string& question) {
    // Anything but an explicit Yes, including a message box that fails and returns 0, keeps the
    // registration.
    return MessageBox(question, AppTitleText(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}
