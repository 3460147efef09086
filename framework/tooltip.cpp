/*
 * Keeps no tips of its own: delays, width and the active state live in the parent window's tooltip
 * settings, and each text lives in its control's model. Create must succeed first, since the other
 * methods work through the parent it stores. They check again on each call that the parent has a
 * window, and otherwise change nothing or return a fallback. The parent is a plain pointer, so it
 * must outlive the use of this object.
 */
#include "framework/tooltip.h"

#include <functional>

#include "framework/framework.h"

namespace {

bool HasWindow(const CWnd* window) {
    return window != nullptr && window->WindowTemplate() != nullptr;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD /*style*/) {
    if (!HasWindow(parent)) {
        return FALSE;
    }
    parent_ = parent;
    relayed_ = 0;
    // Copied, changed and set back, so delays already chosen for the window survive. A failed
    // Create returns earlier and keeps the former parent.
    n640::TooltipSettings settings = parent_->Tooltips();
    settings.created = true;
    parent_->SetTooltips(settings);
    return TRUE;
}

// Changes the parent's settings through `edit`; nothing without a parent window.
static void EditSettings(CWnd* parent, const std::function<void(n640::TooltipSettings&)>& edit) {
    if (!HasWindow(parent)) {
        return;
    }
    // SetTooltips takes the whole set, so the current values are read first and fields that `edit`
    // leaves alone keep theirs.
    n640::TooltipSettings settings = parent->Tooltips();
    edit(settings);
    parent->SetTooltips(settings);
}

// Accepts only controls whose direct parent is the stored one. A second call for the same control
// replaces its text.
BOOL CToolTipCtrl::AddTool(CWnd* control, const std::string& text) {
    if (!HasWindow(parent_) || control == nullptr || control->GetParent() != parent_) {
        return FALSE;
    }
    n640::ControlModel* model = control->Model();
    if (model == nullptr) {
        return FALSE;
    }
    model->SetTooltipText(text);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* control, UINT textId) {
    const n640::IResourceProvider* resources = n640::GetResourceProvider();
    if (resources == nullptr) {
        return FALSE;
    }
    const std::optional<std::string> text = resources->LoadText(static_cast<int>(textId));
    // A missing text returns FALSE and leaves the control's present tip untouched.
    return text.has_value() ? AddTool(control, *text) : FALSE;
}

void CToolTipCtrl::DelTool(CWnd* control) {
    // Removing a tool means giving it an empty text; a control that AddTool refuses is silently
    // ignored.
    AddTool(control, std::string());
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* control) {
    AddTool(control, text);
}

void CToolTipCtrl::SetDelayTime(DWORD which, int ms) {
    EditSettings(parent_, [which, ms](n640::TooltipSettings& settings) {
        switch (which) {
            case TTDT_INITIAL:
                settings.initialMs = ms;
                break;
            case TTDT_AUTOPOP:
                settings.autoPopMs = ms;
                break;
            case TTDT_RESHOW:
                settings.reshowMs = ms;
                break;
            case TTDT_AUTOMATIC:
                // One value sets all three delays: 500 gives 500 ms initial, 5000 ms display and
                // 100 ms reshow. The division is integral, so values below 5 give a reshow delay
                // of 0.
                settings.initialMs = ms;
                settings.autoPopMs = ms * 10;
                settings.reshowMs = ms / 5;
                break;
            default:
                break;
        }
    });
}

int CToolTipCtrl::GetDelayTime(DWORD which) const {
    // Without a parent window the defaults of TooltipSettings are reported.
    const n640::TooltipSettings settings =
        HasWindow(parent_) ? parent_->Tooltips() : n640::TooltipSettings{};
    switch (which) {
        case TTDT_INITIAL:
        case TTDT_AUTOMATIC:
            return settings.initialMs;
        case TTDT_AUTOPOP:
            return settings.autoPopMs;
        case TTDT_RESHOW:
            return settings.reshowMs;
        default:
            return 0;
    }
}

// Returns the width in force before the change, or -1 without a parent window, where nothing is
// stored.
int CToolTipCtrl::SetMaxTipWidth(int width) {
    const int previous = GetMaxTipWidth();
    EditSettings(parent_, [width](n640::TooltipSettings& settings) { settings.maxWidth = width; });
    return previous;
}

int CToolTipCtrl::GetMaxTipWidth() const {
    return HasWindow(parent_) ? parent_->Tooltips().maxWidth : -1;
}

void CToolTipCtrl::Activate(BOOL active) {
    EditSettings(parent_,
                 [active](n640::TooltipSettings& settings) { settings.active = active != FALSE; });
}

// Only counts the message; nothing is passed on from here.
void CToolTipCtrl::RelayEvent(MSG* msg) {
    if (msg != nullptr && HasWindow(parent_)) {
        ++relayed_;
    }
}

HWND CToolTipCtrl::GetSafeHwnd() const {
    // The object's own address serves as the handle, so it is non-null only while the parent has a
    // window.
    return HasWindow(parent_) ? this : nullptr;
}
