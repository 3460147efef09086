#pragma once
// CMaintenance: the tab "メンテナンス" (dialog 218), added by the TOP page's "高度な設定". It
// releases registrations: a child unit from the home server, and the RF devices (security
// sensors and the like) registered to an RF sensor unit. The page only marks the releases in
// the settings model; "全データ送信" carries them out (the session's Write): a
// released unit is written as not registered, and each released RF device gets a release_rf
// request before the settings are sent. Nothing can be registered here: a box can only be
// cleared.
//
// - Unit box u (1009, 1003, 1002, 1001 for units 1..4) shows `registered` of unit u and is
//   enabled exactly when it is non-zero.
// - RF box (u, e) (1168..1187) shows slot e (0..4) of `entryKeep` of unit u. For a registered
//   (1) unit of kind 3 (RF sensor unit) the unit's "RF" heading is enabled, and the box and its
//   label 機器(e+1) are enabled exactly when the slot is non-zero; for every other unit all of
//   them are disabled.
// - Clearing a checked unit box asks "チェックを外すと、親子認証の操作が再度必要となります。
//   よろしいでしょうか？" (Yes/No, No the default): Yes releases the unit, any other answer
//   checks the box again. Checking the box again while the page is current undoes the release
//   (read when the page is left).
// - Clearing an RF box asks the same about "RFの親子認証操作": Yes clears the slot, any other
//   answer keeps it and checks the box again.
// - Leaving stores all four units' names (registration) and states as the page holds them; the
//   page has no validation. Since the enabling is recomputed from the model on each
//   activation, a released unit or device comes back disabled and cleared: a release cannot be
//   taken back once the page has been left.
// - Tooltips 116 (unit boxes) and 224 (RF boxes), 400 pixels wide.
// A framework exception while the page is activated or left is reported with "ErrorCode 111"
// (string 238), and the framework's default follows.

#include "app/settings_model.h"
#include "framework/all.h"
#include "ui/property_page_common.h"

class CMaintenance : public CPropertyPageCommon {
public:
    CMaintenance();
    ~CMaintenance() override;

    BOOL OnInitDialog() override;

    // The page's copies, as the controls were last read or shown (for tests).
    const UnitNamesArray& UnitNames() const { return m_unitNames; }
    const UnitStateArray& UnitStates() const { return m_unitState; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    void Store(SettingsModel& model) override;

private:
    void EnableUnitControls();
    void OnClickedUnit(int unit);
    void OnClickedRf(int unit, int entry);
    bool AskRelease(const std::string& question);

    UnitNamesArray m_unitNames{};  // only `registered` is used here
    UnitStateArray m_unitState{};  // `unitKind` and `entryKeep` are used here
};
