#pragma once
// CDlgWait: the frame of the two start-up wait dialogs, the search (CDlgProg) and the
// child-terminal check (CDlgConState): three lines of text, a progress bar and one button that
// takes the cancel path (OnCancel). A timer paces the dialog; each tick runs the dialog's Tick
// under its lock (a tick never runs inside another one) and in the exception report with the
// dialog's fallback error text. When its time runs out, a dialog stops the timer and shows its
// failure texts: three lines from the string table, the button "終了" (string 109) and the
// caption "終了" (string 110), and waits for the user.
//
// Threads: user-interface thread only.

#include <semaphore>
#include <string>

#include "framework/controls.h"
#include "framework/dialog.h"

// Control numbers of a wait dialog's frame.
struct WaitDialogControls {
    int bar;     // progress bar
    int button;  // the one button: "キャンセル", after the failure texts "終了"
    int line1;   // static texts, lines 1 to 3
    int line2;
    int line3;
};

class CDlgWait : public CDialog {
public:
    // True once the time ran out and the failure texts were shown.
    bool HasRunOut() const { return m_ranOut; }
    // For observers (tests): the ticks counted so far.
    int TickCount() const { return m_tickCount; }

    void OnTimer(UINT_PTR id) override;

protected:
    // The frame of template `templateId` with the controls `ids`; a framework exception out of
    // a tick is reported with string `fallbackErrorId`. The lines start as `line2`, `line3`
    // (line 1 empty).
    CDlgWait(UINT templateId, const WaitDialogControls& ids, int fallbackErrorId,
             std::string line2, std::string line3);

    void DoDataExchange(CDataExchange* pDX) override;

    // One tick of the timer, under m_lock.
    virtual void Tick() = 0;

    // The timer: one tick every `periodMs`; stopping a stopped timer does nothing.
    void StartTimer(UINT periodMs);
    void StopTimer();
    bool IsTimerRunning() const { return m_timerId != 0; }

    // The failure texts: strings `line1Id`, `line2Id`, `line3Id` in the lines, "終了" on the
    // button and in the title bar.
    void ShowFailure(int line1Id, int line2Id, int line3Id);

    // Taken by the ticks and by whatever must not run inside a tick (OnCancel, a new search).
    std::binary_semaphore m_lock{1};
    CProgressCtrl m_progress;
    CButton m_button;
    std::string m_line1;
    std::string m_line2;
    std::string m_line3;
    int m_tickCount = 0;

private:
    WaitDialogControls m_ids;
    int m_fallbackErrorId;
    UINT_PTR m_timerId = 0;
    bool m_ranOut = false;
};
