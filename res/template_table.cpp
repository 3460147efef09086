/*
 * Finds a dialog template by walking a fixed table of sources and comparing numbers, then hands
 * out a converted copy kept in a cache that runs parallel to the table. Row N of the cache belongs
 * to row N of the table, so both are indexed by the same counter.
 */
#include "res/template_table.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>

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
#include "res/template_source.h"
#include "res/web_access_template.h"

namespace {

using n640::res::DialogSource;

// One row per template unit; each source carries its own number.
constexpr std::array kTemplates = {
    &n640::res::kDlgProgTemplate,      &n640::res::kDlgConStateTemplate,
    &n640::res::kDlgErrorTemplate,     &n640::res::kQrCordTemplate,
    &n640::res::kWebAccessTemplate,    &n640::res::kChildNameTemplate,
    &n640::res::kDlgMailSendTimeTemplate, &n640::res::kSendAddTemplate,
    &n640::res::kRcvSvrTemplate,       &n640::res::kNetIpTemplate,
    &n640::res::kRouterSetupTemplate,  &n640::res::kDynamicDnsTemplate,
    &n640::res::kNetNtpTemplate,       &n640::res::kMaintenanceTemplate,
};

// The runtime form of each row, built on its first lookup.
struct BuiltTemplate {
    // A once_flag can be neither copied nor moved, so entries have to live in place in a fixed
    // array.
    std::once_flag once;
    std::optional<n640::DialogTemplate> built;
};

}  // namespace

const n640::DialogTemplate* FindDialogTemplate(int id) {
    static std::array<BuiltTemplate, kTemplates.size()> cache;
    for (std::size_t row = 0; row < kTemplates.size(); ++row) {
        const DialogSource& source = *kTemplates[row];
        if (source.id == id) {
            BuiltTemplate& entry = cache[row];
            // Concurrent first callers wait here until one has finished. An exception leaves the
            // flag unset, so `built` is only dereferenced below after a conversion that succeeded.
            std::call_once(entry.once,
                           [&] { entry.built = n640::res::BuildDialogTemplate(source); });
            return &*entry.built;
        }
    }
    return nullptr;
}
