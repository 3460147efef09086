#pragma once
// CNetIp: the page "Ｉ Ｐ設定" (dialog 132), added by the TOP page's "詳細な設定". It sets how
// the home server gets its own IPv4 address (DHCP, or a fixed address with subnet mask and
// default gateway) and its DNS servers (automatic, or a preferred and an alternate address).
// It edits a copy of NetworkSettings taken on activation and gives it back when it is left:
// `dhcp`, `ipAddress`, `subnetMask`, `gateway`, `dnsAuto`, `dnsPrimary` and `dnsSecondary`
// come from the page; `ntpServer` and `internalClassB` go back as they came.
//
// Two modes, each shown by a pair of radio buttons that are alone in their groups (the page
// checks and clears both buttons of a pair):
// - IP mode: automatic (1041, DHCP) or manual (1042); manual enables the address, mask and
//   gateway controls (1048, 1000, 1044).
// - DNS mode: automatic (1052) or manual (1050); manual enables 1011 and 1012.
// A manual IP address forces manual DNS: 1052 is disabled while the IP mode is manual, and
// choosing manual IP switches DNS to manual.
//
// Loading (every activation): a home server on DHCP shows automatic IP with the three address
// controls at 0.0.0.0; DNS shows automatic only when both `dnsAuto` and `dhcp` are 1 (then
// 1011 and 1012 show 0.0.0.0), otherwise manual with the stored addresses.
//
// Leaving: the address controls are read as they are (with DHCP chosen on activation the
// fixed addresses therefore go back as 0), then checked in this order; every failed check adds
// its message and the list is shown in the error dialog, keeping the page current:
// - manual IP (so that a written record cannot cut the home server off the network):
//   179 "「IPアドレス」..." when the address is 0.0.0.0, lies in 0.0.0.0/8, 127.0.0.0/8 or
//       224.0.0.0/3, or is the network or broadcast address of its subnet (a /31 has neither);
//   180 "「サブネットマスク」..." when the mask is not ones followed by zeros, or is 0.0.0.0 or
//       255.255.255.255;
//   181 "「デフォルトゲートウェイ」..." when the gateway is 0.0.0.0, equals the address, or lies
//       outside the address's subnet (tested only with a valid mask);
// - manual DNS: 182 "「優先DNSサーバー」..." when the preferred server is 0.0.0.0 or lies in
//   0.0.0.0/8, 127.0.0.0/8 or 224.0.0.0/3; 183 "「代替DNSサーバー」..." when the alternate
//   server is not 0.0.0.0 (optional, so 0.0.0.0 is allowed) and lies in one of those ranges.
// The messages always stand in the order 179, 180, 181, 182, 183.
//
// A framework exception while activating or leaving is reported with "ErrorCode 107" (string
// 234) when it has no text of its own; the operation then goes on with the framework's
// default. Tooltips 123-131 on the radio buttons and address controls, 420 pixels wide.

#include <cstdint>
#include <string>

#include "app/settings_model.h"
#include "framework/all.h"
#include "ui/property_page_common.h"

class CNetIp : public CPropertyPageCommon {
public:
    CNetIp();
    ~CNetIp() override;

    BOOL OnInitDialog() override;

    static constexpr int kTooltipWidth = 420;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    std::vector<int> Check() override;
    void Store(SettingsModel& model) override;

private:
    // Radio exchange values: 0 = the button is checked, 1 = it is not (a button alone in its
    // group reads back -1 when unchecked).
    static constexpr int kChecked = 0;
    static constexpr int kUnchecked = 1;

    void LoadAddressControls();
    void SetIpAutomatic();
    void SetIpManual();
    void SetDnsAutomatic();
    void SetDnsManual();
    void RepairModes();
    void ReadAddressControls();
    void ShowAddress(int id, DWORD address);
    void EnableIpControls(bool enable);
    void EnableDnsControls(bool enable);

    NetworkSettings m_network;
    int m_ipAutomaticButton = kChecked;     // radio 1041
    int m_ipManualButton = kUnchecked;      // radio 1042
    int m_ipAutomatic = 1;                  // IP mode: 1 = automatic (DHCP)
    int m_dnsAutomaticButton = kChecked;    // radio 1052
    int m_dnsManualButton = kUnchecked;     // radio 1050
    int m_dnsAutomatic = 1;                 // DNS mode: 1 = automatic
    DWORD m_ipAddress = 0;
    DWORD m_subnetMask = 0;
    DWORD m_gateway = 0;
    DWORD m_dnsPrimary = 0;
    DWORD m_dnsSecondary = 0;
};
