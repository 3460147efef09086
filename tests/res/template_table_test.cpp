// The table of dialog templates: every dialog of the program is found by its number, once,
// as the template of that number, built once; any other number finds nothing.

#include "res/template_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/dialog_resource.h"
#include "res/child_name_template.h"
#include "res/dlg_con_state_template.h"
#include "res/dlg_error_template.h"
#include "res/dlg_mail_send_time_template.h"
#include "res/dlg_prog_template.h"
#include "res/dynamic_dns_template.h"
#include "res/maintenance_template.h"
#include "res/net_ip_template.h"
#include "res/net_ntp_template.h"
#include "res/qr_cord_template.h"
#include "res/rcv_svr_template.h"
#include "res/router_setup_template.h"
#include "res/send_add_template.h"
#include "res/web_access_template.h"

namespace {

// The program's dialogs: the two start-up dialogs, the error list, the ten pages and the mail
// timing dialog.
const std::vector<int> kDialogs = {
    IDD_DLG_PROG,   IDD_DLG_CON_STATE, IDD_DLG_ERROR,      IDD_QR_CORD,      IDD_WEB_ACCESS,
    IDD_CHILD_NAME, IDD_SEND_ADD,      IDD_RCV_SVR,        IDD_NET_IP,       IDD_ROUTER_SETUP,
    IDD_DYNAMIC_DNS, IDD_NET_NTP,      IDD_MAINTENANCE,    IDD_MAIL_SEND_TIME,
};

TEST(TemplateTableTest, EveryDialogIsFoundByItsNumberAndBuiltOnce) {
    for (const int id : kDialogs) {
        SCOPED_TRACE(id);
        const n640::DialogTemplate* found = FindDialogTemplate(id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, id);
        EXPECT_FALSE(found->controls.empty());
        EXPECT_EQ(FindDialogTemplate(id), found);
    }
}

TEST(TemplateTableTest, NoOtherNumberFindsATemplate) {
    const std::set<int> dialogs(kDialogs.begin(), kDialogs.end());
    ASSERT_EQ(dialogs.size(), kDialogs.size());
    for (int id = -1; id < 2000; ++id) {
        if (!dialogs.contains(id)) {
            EXPECT_EQ(FindDialogTemplate(id), nullptr) << id;
        }
    }
}

}  // namespace
