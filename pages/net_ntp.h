#pragma once
// CNetNtp: the optional page "時刻設定" (dialog 133), added by the TOP page's "高度な設定". It
// edits one setting: the NTP server from which the home server sets its built-in clock
// (NetworkSettings::ntpServer). The wizard itself never contacts that server.
//
// - Edit 1004 holds at most 100 bytes and is cleaned as it is typed: full-width ASCII becomes
//   ASCII, other two-byte characters and half-width katakana are dropped, the caret keeps its
//   distance from the end.
// - The label under the field names the default server (a build-time setting); the page never
//   fills it in by itself.
// - Leaving cleans the text once more; an empty name lists 184 in the error dialog and keeps
//   the page. Otherwise the network copy taken at activation goes back with only ntpServer set.
// A framework exception while activating or leaving is reported with "ErrorCode 110"
// (string 237); the page then behaves as a plain page.

#include <string>

#include "app/settings_model.h"
#include "framework/all.h"
#include "ui/property_page_common.h"

class CNetNtp : public CPropertyPageCommon {
public:
    CNetNtp();
    ~CNetNtp() override;

    BOOL OnInitDialog() override;

    static constexpr int kServerMax = 100;  // bytes

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    std::vector<int> Check() override;
    void Store(SettingsModel& model) override;

private:
    void FilterServer();
    void OnChangedServer();

    NetworkSettings m_network;  // copy taken at activation; only ntpServer changes
    std::string m_server;       // edit 1004
};
