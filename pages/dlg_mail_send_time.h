#pragma once
// CDlgMailSendTime: the modal dialog "センサー メール送信設定" (dialog 106) that the device
// settings page opens with the "メール設定" button of an appliance of an RF sensor unit. It
// edits the four mail timing settings of that one appliance, given with its name and a copy of
// the page's unit states when it is constructed:
//   送信頻度       mailInterval  at most one mail per 1, 3, 6 or 12 hours; 0 常に; -1 停止
//   無反応検知     silenceHours  mail after 1..12 hours without a reaction; 0 off
//   送信禁止時間帯 quietStart    21:00..23:45 or 0:00..1:45 in minutes after midnight; -1 none
//                  quietEnd      3:00..7:45 in minutes after midnight; -1 none
//
// A choice is taken into the dialog's copy of the unit states when the list's drop-down part
// closes (a selection moved with the arrow keys while the list is closed is not taken).
// "設　定" ends the dialog with IDOK, and UnitStates() is then what the caller takes (the page
// stores it into the model when it is left; it reaches the home server with "全データ送信"),
// unless the quiet period is not whole (IsQuietPeriodWhole, app/settings_rules.h: exactly one
// of the two quiet-period lists at "　 －　"), which is refused with an error box.
// "キャンセル", Escape and the close box end it with IDCANCEL.

#include <optional>
#include <string>

#include "app/settings_model.h"
#include "framework/all.h"

// The four lists and the table between their positions and the stored values (the record's
// bytes: 0xFF for 停止, 0xFFFF for no quiet time).
enum class MailTimingList { kInterval, kSilence, kQuietStart, kQuietEnd };

// Stored value of list position `position`; nullopt for a position the list does not have.
//   interval    1, 0xFF, 0, 3, 6, 12 for positions 0..5
//   silence     k for k = 0..12
//   quiet start 0xFFFF; 1260 + 15 (k - 1) for k = 1..12; 15 (k - 13) for k = 13..20
//   quiet end   0xFFFF; 180 + 15 (k - 1) for k = 1..20
std::optional<int> MailTimingValue(MailTimingList list, int position);
// The position whose stored value is `value` (compared as the field's 8 or 16 bits, so -1 and
// 0xFF are the same interval); -1 when no position encodes it.
int MailTimingPosition(MailTimingList list, int value);

class CDlgMailSendTime : public CDialog {
public:
    // Unit 1..4 and appliance 1..5 of `unitStates`, with the appliance's `name` (CP932). A unit
    // or appliance out of range leaves its label as the template has it and edits nothing.
    CDlgMailSendTime(int unit, int appliance, std::string name, const UnitStateArray& unitStates,
                     CWnd* parent = nullptr);
    ~CDlgMailSendTime() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The dialog's copy of the unit states (changed by the lists' close-ups); the result after
    // IDOK.
    const UnitStateArray& UnitStates() const { return m_unitState; }

    static constexpr int kTooltipInitialMs = 200;
    static constexpr int kTooltipAutoPopMs = 20000;
    static constexpr int kTooltipMaxWidth = 400;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowSelection();
    void OnListClosed(MailTimingList list, int id);
    void OnSet();
    ChildUnitState* SelectedState();

    UnitStateArray m_unitState{};
    int m_unit = 0;       // 1..4
    int m_appliance = 0;  // 1..5
    std::string m_name;
    std::string m_interval;
    std::string m_silence;
    std::string m_quietStart;
    std::string m_quietEnd;
    CToolTipCtrl m_toolTip;
};
