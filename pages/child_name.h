#pragma once
// CChildName: the device settings page "機器設定" (dialog 130), the third tab of the wizard
// sheet. For each of the four child units it shows the kind of unit, lets the user name the
// unit's five appliances (機器１ to 機器５), sets whether the home server may mail about the
// unit, and for RF sensor units opens the sensor mail timing dialog (CDlgMailSendTime) per
// appliance. Check box 1188 is the home server's mail permission for all units.
//
// What each unit kind shows (ChildUnitState::unitKind):
//   1 remote control  "リモコン"   default names; mail check hidden, mailEnabled stored as 1
//   2 power tap       "監視タップ" tap presets; "電源検知：" and the wattage of appliance 1
//   3 RF sensor       "センサー"   sensor places; "名称", "メール送信" and five "メール設定"
//                                  buttons; the name combos are 84 pixels wide
//   other             "未接続"     default names; mail check hidden, mailEnabled stored as 1
// The lists are columns of the preset appliance table (preset/preset_table.h).
//
// Names (CP932):
// - Showing a name selects the first list item that begins with it (ASCII letters without
//   case) and shows that item's full text, so a stored "テレビ" on a power-tap unit is shown,
//   and stored when the page is left, as "テレビ小"; a name no item begins with is shown as
//   it is.
// - 200 ms after the last edit of a name (timer 1, restarted by every edit) the edited names
//   get full-width katakana for half-width ones and are cut to 20 bytes (10 full-width or 20
//   half-width characters) at a character boundary; the caret keeps its distance from the
//   end of the text. Leaving the page does the same at once for every name, then empties
//   names made of spaces only (blank, tab, ideographic space).
// - An unregistered unit shows its names empty and disabled, and none of them is stored; an
//   absent entry (entryRegistered 0) of a registered unit is shown and stored empty.
// The page refuses nothing: leaving it always succeeds. Framework exceptions while it is
// activated or left are reported with "ErrorCode 104" (string 231).

#include <array>
#include <semaphore>
#include <string>

#include "app/settings_model.h"
#include "framework/all.h"
#include "res/child_name_template.h"
#include "ui/property_page_common.h"

class CChildName : public CPropertyPageCommon {
public:
    CChildName();
    ~CChildName() override;

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;

    // The page's copies of the model (as last read or shown).
    const UnitNamesArray& UnitNames() const { return m_unitNames; }
    const UnitStateArray& UnitStates() const { return m_unitState; }
    // Whether a name edit of unit u (0..3), appliance a (0..4) waits for the timer.
    bool IsNamePending(int unit, int appliance) const;
    // Id of the running name timer; 0 = none.
    UINT_PTR NameTimerId() const { return m_nameTimerId; }

    static constexpr UINT_PTR kNameTimer = 1;
    static constexpr UINT kNameTimerMs = 200;
    static constexpr int kNameLimitBytes = 20;
    static constexpr int kSensorComboWidth = 84;   // pixels
    static constexpr int kSensorComboHeight = 40;  // pixels, with the drop-down part

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    // The names by StoreUnitNames; the unit states whole (the kinds and entry marks as loaded,
    // all units' mail as checked, the mail timing as the timing dialog set it).
    void Store(SettingsModel& model) override;

private:
    void FillList(int unit, const std::vector<std::string>& items);
    void AdjustUnit(int unit);
    void AdjustAppliance(int unit, int appliance);

    void OnNameEdited(int unit, int appliance);
    void OnFirstNameSelected(int unit);
    void OnMailSettings(int unit, int appliance);
    void OnAllUnitsMail();

    void NormaliseName(int unit, int appliance);
    void EmptyIfBlank(int unit, int appliance);
    void SetWattageFromName(int unit);
    void SetWattageText(int unit, const std::string& text);
    CComboBox* NameCombo(int unit, int appliance) const;
    void KillNameTimer();

    UnitNamesArray m_loadedNames{};  // as the model held them on activation
    UnitNamesArray m_unitNames{};
    UnitStateArray m_unitState{};
    UINT_PTR m_nameTimerId = 0;
    std::array<std::array<bool, kDeviceApplianceRows>, kDeviceUnitCount> m_pending{};
    std::binary_semaphore m_lock{1};
};
