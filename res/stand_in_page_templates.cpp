// Templates of the pages whose own templates are not written yet: the caption (the tab text)
// and the size only, so the sheet has all ten tabs in their places. The lookup of these comes
// last in FindDialogTemplate, so a page's full template, once written and listed before it,
// takes over its number without a change here.

#include <array>

#include "res/dialog_template.h"
#include "res/page_dialogs.h"

namespace {

using n640::res::DialogSource;

constexpr DialogSource StandIn(int id, std::u8string_view caption, int cx, int cy) {
    return {.id = id,
            .caption = caption,
            .cx = cx,
            .cy = cy,
            .styles = n640::dialog_style::Child,
            .controls = {}};
}

constexpr std::array kStandIns = {
    StandIn(IDD_NET_IP, u8"Ｉ Ｐ設定", 275, 303),
    StandIn(IDD_ROUTER_SETUP, u8"ルーター対応設定", 282, 303),
};

}  // namespace

const n640::DialogTemplate* FindStandInPageTemplate(int id) {
    static const auto built = [] {
        std::array<n640::DialogTemplate, kStandIns.size()> templates;
        for (std::size_t i = 0; i < kStandIns.size(); ++i) {
            templates[i] = n640::res::BuildDialogTemplate(kStandIns[i]);
        }
        return templates;
    }();
    for (const n640::DialogTemplate& tmpl : built) {
        if (tmpl.id == id) {
            return &tmpl;
        }
    }
    return nullptr;
}
