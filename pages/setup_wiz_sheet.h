#pragma once
// CSetupWizSheet: the wizard's main window, a modal property sheet with one tab per settings
// page. It owns its ten pages as members, constructed in tab order; five are shown from the
// start, the other five are appended by the TOP page's two check boxes. Its OK button reads
// "全データ送信" and its Cancel button "終　了"; it has a Help button and no Apply button.
// Everything the buttons do is done by the pages' common notifications (CPropertyPageCommon).

#include <string>

#include "framework/all.h"
#include "pages/child_name.h"
#include "pages/dynamic_dns.h"
#include "pages/maintenance.h"
#include "pages/net_ip.h"
#include "pages/net_ntp.h"
#include "pages/qr_cord.h"
#include "pages/rcv_svr.h"
#include "pages/router_setup.h"
#include "pages/send_add.h"
#include "pages/web_access.h"
#include "ui/property_page_common.h"

class CSetupWizSheet : public CPropertySheet, public IOptionalPages {
public:
    // `caption` (CP932) is the window title ("N640設定"). Hands every page `session` (null:
    // none; it outlives the sheet). Adds the five basic pages (TOP, Webセキュリティ, 機器設定,
    // メール送信, メールサーバー) and the header flags for a Help button and no Apply button.
    CSetupWizSheet(const std::string& caption, ISettingsSession* session, CWnd* parent = nullptr,
                   UINT selectPage = 0);
    ~CSetupWizSheet() override;

    // The framework's initialisation, then the labels of OK and Cancel.
    BOOL OnInitDialog() override;

    // Appending the optional pages at the end of the tab row, for the TOP page. None guards
    // against adding a page twice: the TOP page disables each check box once it has been
    // checked.
    void AddDetailedPages() override;
    void AddAdvancedPages() override;
    void AddAllExtraPages() override;

private:
    CQRCord m_qrCord{*this};
    CWebAccess m_webAccess;
    CChildName m_childName;
    CSendAdd m_sendAdd;
    CRcvSvr m_rcvSvr;
    CNetIp m_netIp;
    CRouterSetup m_routerSetup;
    CDynamicDNS m_dynamicDns;
    CNetNtp m_netNtp;
    CMaintenance m_maintenance;
};
