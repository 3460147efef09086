#pragma once
// CDynamicDNS: the optional page "高度なＩ Ｐ設定" (dialog 214), added by the TOP page's
// "高度な設定". It edits the dynamic DNS settings the home server keeps (DdnsSettings; the wizard
// itself never updates a DNS name) and the private address class the home server and its
// child units use between themselves (NetworkSettings::internalClassB).
//
// - Mode radio group: 1010 "ダイナミックDNSを使用しない" (mode 0: host, user, password and URL
//   emptied, all fields disabled), 1009 "DynDNSを使用する" (mode 1: host up to 100 bytes, user
//   and password up to 50, the URL emptied and disabled), 1216 "DynDNS以外の..." (mode 2:
//   update URL up to 220 bytes; host, user and password emptied and disabled). A switch empties
//   the fields at once, so switching back shows them empty.
// - Class radio group: 1011 class A (stored as 0), 1012 class B (stored as 1).
// - Each of the four texts is cleaned as it is typed: full-width ASCII becomes ASCII, other
//   two-byte characters and half-width katakana are dropped, the caret keeps its distance
//   from the end.
// - Activation takes both groups; mode 1 and 2 show as such, any other mode as 1010 (empty
//   fields); a class other than 0 shows as class B.
// - Leaving cleans the four texts once more and checks: mode 1 lists 192 (host), 193 (user),
//   194 (password) for each empty field, in this order; mode 2 lists 195 for an empty URL.
//   Any message keeps the page and stores nothing; otherwise the dynamic DNS copy goes back
//   whole and the network copy taken at activation goes back with only internalClassB set.
// A framework exception while activating or leaving is reported with "ErrorCode 109"
// (string 236); the page then behaves as a plain page.

#include <string>

#include "app/settings_model.h"
#include "framework/all.h"
#include "ui/property_page_common.h"

class CDynamicDNS : public CPropertyPageCommon {
public:
    CDynamicDNS();
    ~CDynamicDNS() override;

    BOOL OnInitDialog() override;

    static constexpr int kHostNameMax = 100;  // bytes
    static constexpr int kUserNameMax = 50;
    static constexpr int kPasswordMax = 50;
    static constexpr int kUpdateUrlMax = 220;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    std::vector<int> Check() override;
    void Store(SettingsModel& model) override;

private:
    void OnClickedNoDdns();
    void OnClickedDynDns();
    void OnClickedOtherDdns();
    void OnClickedClass(int internalClass);
    void EnableFields(bool dynDns, bool updateUrl);
    void OnChangedText(int id);
    void FilterAllTexts();
    std::string& TextOf(int id);

    DdnsSettings m_ddns;        // copy taken at activation; mode bound to 1010/1009/1216
    NetworkSettings m_network;  // copy taken at activation; only internalClassB changes
    int m_class = 0;            // 0 = class A (1011), 1 = class B (1012)
};
