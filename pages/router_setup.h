#pragma once
// CRouterSetup: the page "ルーター対応設定" (dialog 216), added by the TOP page's "詳細な設定".
// It edits three things of a copy of WebSettings taken on activation and gives the copy back
// when it is left: the ping interval (`pingInterval`), the web server port (`webPort`) and how
// the home server learns its global address for web access from outside
// (`globalAddressSource`, `globalAddressUrl`). Every other field goes back as it came.
//
// The three methods, radio group 1218, 1219, 1009 (page values 0, 1, 2):
//   1218 the UPnP router       -> source 0, URL empty
//   1009 the maker's service   -> source 1, URL = MakerServiceUrl()
//   1219 an external site      -> source 1, the URL typed into 1017 (at most 100 bytes)
// The record has no value of its own for the maker's service: a stored source 1 whose URL
// equals MakerServiceUrl() exactly (case-sensitive) is shown as 1009, any other source 1, and
// any source other than 0 and 1, as 1219 with its URL. Choosing 1218 or 1009 empties the URL
// field at once and disables it with its note (1226); 1219 enables them and keeps the text.
// A radio button changes no other control.
//
// Fields:
// - ping interval (1217): the digits of `pingInterval`; the number filter keeps what the user
//   types within 0..1440 (4 characters at most); an empty field is stored as 0. Showing a loaded
//   value raises no notification (data exchange locks them out), so a value set elsewhere
//   goes back unchanged unless it is edited.
// - port (1016): a sorted drop-down list of "80", "8060", "8080" showing the entry that is the
//   stored text. A stored text that is no entry exactly (a port set elsewhere, such as 8 or
//   8000) is added to the list and shown as it is, so that what will be written can be seen;
//   it is written back unchanged unless another entry is chosen, and never stored as an empty
//   text (which would be written as port 0).
// - URL (1017): the single-byte filter at every change and once more when the page is left.
//
// Leaving with the external site chosen and an empty URL shows message 197 in the error dialog
// and keeps the page current; nothing is stored. A framework exception while activating or
// leaving is reported with "ErrorCode 108" (string 235) when it has no text of its own.

#include <string>

#include "app/settings_model.h"
#include "framework/all.h"
#include "ui/property_page_common.h"

class CRouterSetup : public CPropertyPageCommon {
public:
    CRouterSetup();
    ~CRouterSetup() override;

    BOOL OnInitDialog() override;

    // "http://" + the maker's web host + "/service/whereiam.cgi", chosen when the program is
    // built (CMake cache variable N640_MAKER_SERVICE_URL).
    static const std::string& MakerServiceUrl();

    // Page values of the radio group.
    static constexpr int kByUpnp = 0;
    static constexpr int kBySite = 1;
    static constexpr int kByService = 2;
    static constexpr int kPingMaximum = 1440;
    static constexpr int kPingMaxChars = 4;
    static constexpr int kUrlMaxChars = 100;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    std::vector<int> Check() override;
    void Store(SettingsModel& model) override;

private:
    void PreparePortList();
    void ChooseMethod(int method);
    void OnClickedMethod(int method);
    void OnChangePingInterval();
    void OnChangeUrl();

    WebSettings m_web;         // the copy; its source holds the page value while shown
    std::string m_pingText;    // edit 1217
    std::string m_loadedPort;  // the port text as it came on activation
};
