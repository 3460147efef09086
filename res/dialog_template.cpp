/*
 * Turns constant UTF-8 dialog descriptions into runtime templates and routes a dialog number to
 * the unit that holds it. BuildDialogTemplate copies one source and passes the caption, font face,
 * control texts, accessible names and combo items through ToCp932. FindDialogTemplate converts
 * nothing itself: it asks the listed lookups in turn, and the first non-null answer wins.
 */
#include "res/dialog_template.h"

#include <stdexcept>
#include <string>

#include "platform/text_encoding.h"
#include "res/device_dialogs.h"
#include "res/dlg_error_template.h"
#include "res/dynamic_dns_template.h"
#include "res/mail_page_templates.h"
#include "res/maintenance_template.h"
#include "res/net_ntp_template.h"
#include "res/network_page_dialogs.h"
#include "res/page_dialogs.h"
#include "res/startup_dialogs.h"
#include "res/web_access_template.h"

namespace n640::res {
namespace {

std::string ToCp932(std::u8string_view utf8) {
    const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    std::optional<std::string> converted = Utf8ToCp932Exact(bytes);
    // The throw leaves BuildDialogTemplate before its return, so a caller never receives a partly
    // converted dialog.
    if (!converted.has_value()) {
        throw std::logic_error("dialog template text without a CP932 form");
    }
    return *std::move(converted);
}

}  // namespace

DialogTemplate BuildDialogTemplate(const DialogSource& source) {
    DialogTemplate tmpl;
    tmpl.id = source.id;
    tmpl.caption = ToCp932(source.caption);
    tmpl.cx = source.cx;
    tmpl.cy = source.cy;
    tmpl.font.face = ToCp932(source.fontFace);
    tmpl.font.pointSize = source.fontPointSize;
    tmpl.styles = source.styles;
    for (const ControlSource& control : source.controls) {
        // Filled by position, so this order must follow the members of ControlTemplate. The empty
        // braces are the item list, which the loop below fills.
        ControlTemplate built{
            control.id,     control.kind, ToCp932(control.text),          control.rect,
            control.styles, {},           ToCp932(control.accessibleName)};
        for (std::u8string_view item : control.items) {
            built.items.push_back(ToCp932(item));
        }
        tmpl.controls.push_back(std::move(built));
    }
    return tmpl;
}

}  // namespace n640::res

const n640::DialogTemplate* FindDialogTemplate(int id) {
    // Each unit that holds templates answers for its own numbers.
    using Lookup = const n640::DialogTemplate* (*)(int);
    // A template whose lookup is not listed here cannot be found by number through this function.
    // If two lookups knew the same number, the earlier entry would hide the later one.
    static constexpr Lookup kLookups[] = {
        &FindStartupDialogTemplate, &FindErrorDialogTemplate, &FindTopPageTemplate,
        &FindDynamicDnsTemplate,
        &FindNetNtpTemplate,
        &FindWebAccessTemplate,
        &FindMaintenanceTemplate,
        &FindChildNameTemplate,
        &FindMailSendTimeTemplate,
        &FindMailPageTemplate,
        &FindNetIpTemplate,
        &FindRouterSetupTemplate,
    };
    for (Lookup lookup : kLookups) {
        if (const n640::DialogTemplate* found = lookup(id)) {
            return found;
        }
    }
    return nullptr;
}
