#pragma once
// CDlgProg: the search dialog (template 143, "ホームサーバー探索中･･･"). It lists the PC's IPv4
// interfaces, runs the discovery search over them and moves a progress bar on a 250 ms timer:
// 28 ticks (7 s) per interface, or 28 when there is none. The first answer closes the dialog
// on the next tick; when the bar is full without an answer it shows the failure texts
// (strings 106, 107, 108; button 109 "終了", caption 110 "終了") and waits for the user.
//
// The run always ends through OnCancel (the button, Escape, or the Escape the dialog posts to
// itself after an answer), which stops the search and waits for its worker (about 100 ms).
// GetFoundAddress afterwards: the home server's address, or 0 (nothing found, cancelled).
//
// Threads: user-interface thread only; the discovery worker is reached only through CReply.

#include <cstdint>
#include <memory>
#include <semaphore>
#include <string>

#include "discovery/local_ip_table.h"
#include "discovery/reply.h"
#include "framework/controls.h"
#include "framework/dialog.h"

class CDlgProg : public CDialog {
public:
    // Interfaces from `interfaceSource`; the discovery socket (opened now) with `discovery`.
    // The dialog's owner is the active modal window (none at start-up).
    CDlgProg(n640::Ipv4InterfaceSource interfaceSource, const ReplyOptions& discovery);
    // Stops and deletes the discovery socket first (its worker reads the interface pairs),
    // then the interface table.
    ~CDlgProg() override;

    // IPv4 address of the home server that answered (first octet most significant), 0 = none.
    std::uint32_t GetFoundAddress() const { return m_foundAddress; }

    // For observers (tests): the discovery's result right now, before the dialog's next tick
    // takes it; whether the search worker runs; the tick count; the progress maximum.
    ReplyResult SearchResult() const { return m_reply->GetResult(); }
    bool IsSearching() const { return m_reply->IsRunning(); }
    int TickCount() const { return m_tickCount; }
    int ProgressMax() const { return m_progressMax; }

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Tick();
    void ShowFailure();
    void StopTimer();

    // Taken by the timer handler and the stop routine. Both run on the user-interface thread;
    // the lock keeps a tick from running inside another one or inside the stop routine.
    std::binary_semaphore m_lock{1};
    CProgressCtrl m_progress;
    CButton m_button;
    std::string m_line1;
    std::string m_line2;
    std::string m_line3;
    std::unique_ptr<CLocalIpTable> m_ipTable;  // declared first: destroyed after m_reply
    std::unique_ptr<CReply> m_reply;
    std::uint32_t m_foundAddress = 0;
    UINT_PTR m_timerId = 0;
    std::int32_t m_tickCount = 0;
    std::int16_t m_progressMax = 28;
    std::int32_t m_ipCount = 0;
    const IpPair* m_ipPairs = nullptr;
};
