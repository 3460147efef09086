#pragma once
// A dialog for framework tests: opens without a modal run and logs every notification its
// controls raise, in order.

#include <utility>
#include <vector>

#include "framework/all.h"
#include "tests/framework/test_templates.h"

namespace n640::testing {

struct Event {
    int id;
    UINT code;
    bool operator==(const Event&) const = default;
};

class LoggingDialog : public CDialog {
public:
    explicit LoggingDialog(const DialogTemplate& tmpl) : CDialog(tmpl) {
        for (UINT code : {BN_CLICKED, STN_CLICKED, EN_CHANGE, EN_UPDATE, CBN_SELCHANGE,
                          CBN_DROPDOWN, CBN_CLOSEUP, CBN_EDITCHANGE, CBN_EDITUPDATE, LBN_SELCHANGE,
                          CLBN_CHKCHANGE, IPN_FIELDCHANGED}) {
            BindCommandRange(1, 0xFFFF, code, [this, code](int id) {
                events.push_back({id, code});
            });
        }
    }
    // Builds the window (models, OnInitDialog) without a modal run.
    void Open() { CreateFromTemplate(nullptr, WindowKind::Dialog); }
    void Close() { DestroyWindowModels(); }

    std::vector<Event> events;
};

}  // namespace n640::testing
