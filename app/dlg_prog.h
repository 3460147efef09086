#pragma once
// CDlgProg: the search dialog (template 143, "ホームサーバー探索中･･･"), a wait dialog
// (app/dlg_wait.h). It lists the PC's IPv4 interfaces, runs the discovery search over them and
// moves a progress bar on a 250 ms timer: 28 ticks (7 s) per interface, or 28 when there is
// none. The first answer closes the dialog on the next tick; when the bar is full without an
// answer it shows the failure texts (strings 106, 107, 108; button 109 "終了", caption 110
// "終了") and waits for the user.
//
// With the failure texts, in place of the full bar, a row lets the user type the home
// server's IPv4 address and search that address alone ("探す"), as n640-setup --host does:
// the probe goes to the address only, only its answer is taken, and the dialog runs again
// with its searching texts and a bar of 28 ticks. Enter presses "探す" while the address field
// holds an address, "終了" otherwise. An address the run may not use (not a host address; off
// loopback in the demo) is refused with a message and nothing is sent.
//
// The run always ends through OnCancel (the button, Escape, or the Escape the dialog posts to
// itself after an answer), which stops the search and waits for its worker (about 100 ms).
// GetFoundAddress afterwards: the home server's address, or 0 (nothing found, cancelled).
//
// Threads: user-interface thread only; the discovery worker is reached only through CReply.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/dlg_wait.h"
#include "discovery/local_ip_table.h"
#include "discovery/reply.h"
#include "framework/controls.h"

class CDlgProg : public CDlgWait {
public:
    // Whether the user may have an address searched: the run's own rule (the demo keeps to
    // loopback). Every address given must also be a unicast host address.
    using AddressRule = std::function<bool(std::uint32_t address)>;

    // Interfaces from `interfaceSource`; the discovery socket (opened now) with `discovery`.
    // The dialog's owner is the active modal window (none at start-up).
    CDlgProg(n640::Ipv4InterfaceSource interfaceSource, const ReplyOptions& discovery,
             AddressRule addressAllowed = {});
    // Stops and deletes the discovery socket first (its worker reads the interface pairs),
    // then the interface table.
    ~CDlgProg() override;

    // IPv4 address of the home server that answered (first octet most significant), 0 = none.
    std::uint32_t GetFoundAddress() const { return m_foundAddress; }
    // The address the user typed for the latest search, 0 when that search was the run's own.
    std::uint32_t GetTypedAddress() const { return m_typedAddress; }

    // For observers (tests): the discovery's result right now, before the dialog's next tick
    // takes it; whether the search worker runs; the progress maximum; the discovery socket's
    // local port. TickCount counts the ticks of the latest search.
    ReplyResult SearchResult() const { return m_reply->GetResult(); }
    bool IsSearching() const { return m_reply->IsRunning(); }
    int ProgressMax() const { return m_progressMax; }
    std::uint16_t SearchPort() const { return m_reply->LocalPort(); }

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Tick() override;

private:
    void StartSearching();
    void ShowAddressRow(bool show);
    void UpdateDefaultButton();
    void OnSearchAddress();

    // m_lock (the frame's) is taken by the ticks, the stop routine and the start of a typed
    // search.
    CIPAddressCtrl m_address;
    CButton m_searchButton;
    std::string m_caption;  // as the template gives them, for a new search
    std::string m_buttonText;
    ReplyOptions m_discovery;
    AddressRule m_addressAllowed;
    std::unique_ptr<CLocalIpTable> m_ipTable;  // declared first: destroyed after m_reply
    std::unique_ptr<CReply> m_reply;
    std::uint32_t m_foundAddress = 0;
    std::uint32_t m_typedAddress = 0;
    IpPair m_typedPair{};
    std::int16_t m_progressMax = 28;
    std::int32_t m_ipCount = 0;
    const IpPair* m_ipPairs = nullptr;
};
