/*
 * Runs the shared part of a wait dialog: a timer message passes through OnTimer into
 * RunGuardedTick, which calls the derived Tick under m_lock. The three line members reach the
 * screen through data exchange. A nonzero m_timerId is what marks the timer as running.
 */
#include "app/dlg_wait.h"

#include <utility>

#include "app/error_report.h"
#include "framework/constants.h"
#include "framework/data_exchange.h"
#include "res/string_table.h"

namespace {

constexpr UINT_PTR kWaitTimer = 1;

}  // namespace

CDlgWait::CDlgWait(UINT templateId, const WaitDialogControls& ids, int fallbackErrorId,
                   std::string line2, std::string line3)
    : CDialog(templateId),
      m_line2(std::move(line2)),
      m_line3(std::move(line3)),
      m_ids(ids),
      m_fallbackErrorId(fallbackErrorId) {
    BindCommand(m_ids.button, BN_CLICKED, [this] { OnCancel(); });
}

void CDlgWait::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_ids.bar, m_progress);
    DDX_Control(pDX, m_ids.button, m_button);
    DDX_Text(pDX, m_ids.line1, m_line1);
    DDX_Text(pDX, m_ids.line2, m_line2);
    DDX_Text(pDX, m_ids.line3, m_line3);
}

void CDlgWait::OnTimer(UINT_PTR id) {
    if (id != kWaitTimer) {
        CDialog::OnTimer(id);
        return;
    }
    RunGuardedTick(m_lock, m_fallbackErrorId, [this] { Tick(); });
}

void CDlgWait::StartTimer(UINT periodMs) {
    m_timerId = SetTimer(kWaitTimer, periodMs);
}

void CDlgWait::StopTimer() {
    if (m_timerId != 0) {
        KillTimer(m_timerId);
        // Clearing the id makes IsTimerRunning false, which OnCancel in the terminal check uses to
        // skip its wait.
        m_timerId = 0;
    }
}

void CDlgWait::ShowFailure(int line1Id, int line2Id, int line3Id) {
    m_ranOut = true;
    m_line1 = LoadString(line1Id);
    m_line2 = LoadString(line2Id);
    m_line3 = LoadString(line3Id);
    m_button.SetWindowText(LoadString(IDS_QUIT_BUTTON));
    SetWindowText(LoadString(IDS_QUIT_CAPTION));
    // FALSE copies the members to the controls; until then the three lines still show the old
    // texts.
    UpdateData(FALSE);
}
