#include "framework/user_input.h"

#include "framework/background_work.h"
#include "framework/detail/sjis.h"
#include "framework/detail/window_state.h"
#include "framework/property_sheet.h"
#include "framework/wnd.h"

using n640::ControlKind;
using n640::ControlModel;
using n640::detail::RunGuarded;

namespace n640::input {
namespace {

// What the user can change in a control; a refused action puts it back on the screen.
constexpr std::uint32_t kUserState = change::Text | change::Check | change::Items |
                                     change::Selection | change::Caret | change::Address |
                                     change::DropDown;

// While work runs off the user-interface thread, the user cannot act. The toolkit may already
// have changed the widget (input that came another way than the pointer and the keyboard), so
// the control is marked for the backend to show its model again.
bool Refused(CWnd& window, int id) {
    if (!IsUserInputBlocked()) {
        return false;
    }
    if (ControlModel* model = window.ControlModelOf(id)) {
        model->MarkChanged(kUserState);
    }
    return true;
}

// The control the user can act on: it exists, is enabled and visible, and input is not
// refused.
ControlModel* Usable(CWnd& window, int id) {
    ControlModel* model = window.ControlModelOf(id);
    if (model == nullptr || Refused(window, id) || !model->Enabled() || !model->Visible()) {
        return nullptr;
    }
    return model;
}

bool IsCombo(const ControlModel& model) {
    return model.Kind() == ControlKind::DropDownCombo || model.Kind() == ControlKind::DropDownList;
}

// An automatic radio button clears the other radio buttons of its group.
void ClearRadioGroup(CWnd& window, const ControlModel& clicked) {
    const std::vector<ControlModel*> models = window.ControlModels();
    std::size_t at = 0;
    while (models[at] != &clicked) {
        ++at;
    }
    std::size_t first = at;
    while (first > 0 && !models[first]->HasStyle(style::Group)) {
        --first;
    }
    for (std::size_t i = first; i < models.size(); ++i) {
        if (i > first && models[i]->HasStyle(style::Group)) {
            break;
        }
        if (models[i] != &clicked && models[i]->Kind() == ControlKind::RadioButton) {
            models[i]->SetCheck(0);
        }
    }
}

// Close requests that came while input was refused, handled once the user's action that was
// running then (the press that started a write, with its messages) has ended.
struct HeldClose {
    CWnd* window;
    std::weak_ptr<detail::WindowToken> token;
    unsigned generation;
};
std::vector<HeldClose> g_heldCloses;
int g_actionDepth = 0;  // user actions being handled (nested through handlers)

// One user action being handled, from the notification to the end of its handlers.
class ActionScope {
public:
    ActionScope() { ++g_actionDepth; }
    ~ActionScope() {
        if (--g_actionDepth == 0) {
            detail::ReleaseCloseRequests();
        }
    }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
};

void Route(CWnd& window, int id, UINT code) {
    const ActionScope action;
    RunGuarded([&] { window.RouteCommand(id, code); });
}

void RouteMessage(CWnd& window, UINT message, WPARAM wParam, int controlId) {
    const ActionScope action;
    MSG msg{window.GetSafeHwnd(), message, wParam, 0, controlId};
    RunGuarded([&] { window.RouteMessage(msg); });
}

}  // namespace

void TextEdited(CWnd& window, int id, const std::string& text, int selStart, int selEnd) {
    ControlModel* model = Usable(window, id);
    if (model == nullptr || model->HasStyle(style::ReadOnly) ||
        (model->Kind() != ControlKind::Edit && model->Kind() != ControlKind::DropDownCombo)) {
        return;
    }
    const UINT update = model->Kind() == ControlKind::Edit ? EN_UPDATE : CBN_EDITUPDATE;
    const UINT change = model->Kind() == ControlKind::Edit ? EN_CHANGE : CBN_EDITCHANGE;
    // The handlers see the text as typed, also past the limit: a handler that rewrites what is
    // typed (full-width letters made single-byte) shortens it before the limit applies.
    const bool changed = model->SetText(text);
    model->SetSelectionRange(selStart, selEnd);
    if (!changed) {
        return;
    }
    Route(window, id, update);
    Route(window, id, change);
    model = window.ControlModelOf(id);  // the handlers may have closed the window
    if (model == nullptr) {
        return;
    }
    const std::size_t limit = model->TextLimit();
    if (limit == 0 || model->Text().size() <= limit) {
        return;
    }
    // Still too long: the text is cut at the limit, as typing never goes past it.
    const int caret = model->SelEnd();
    std::string cut = model->Text();
    cut.resize(detail::SjisCutPoint(cut, limit));
    model->SetText(std::move(cut));
    model->SetSelectionRange(caret, caret);
    Route(window, id, update);
    Route(window, id, change);
}

void CaretMoved(CWnd& window, int id, int selStart, int selEnd) {
    if (Refused(window, id)) {
        return;
    }
    if (ControlModel* model = window.ControlModelOf(id)) {
        model->SetSelectionRange(selStart, selEnd);
    }
}

void Clicked(CWnd& window, int id) {
    ControlModel* model = Usable(window, id);
    if (model == nullptr) {
        return;
    }
    switch (model->Kind()) {
        case ControlKind::CheckBox:
            if (model->HasStyle(style::Auto)) {
                model->SetCheck(model->Check() == 1 ? 0 : 1);
            }
            break;
        case ControlKind::RadioButton:
            if (model->HasStyle(style::Auto)) {
                model->SetCheck(1);
                ClearRadioGroup(window, *model);
            }
            break;
        case ControlKind::Static:
        case ControlKind::Picture:
            if (model->HasStyle(style::Notify)) {
                Route(window, id, STN_CLICKED);
            }
            return;
        case ControlKind::PushButton:
            break;
        default:
            return;
    }
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&window)) {
        const ActionScope action;
        sheet->HandleButton(id);
        return;
    }
    Route(window, id, BN_CLICKED);
}

void DropDownOpened(CWnd& window, int id) {
    ControlModel* model = Usable(window, id);
    if (model == nullptr || !IsCombo(*model)) {
        return;
    }
    model->SetDroppedDown(true);
    Route(window, id, CBN_DROPDOWN);
}

void SelectionChanged(CWnd& window, int id, int index) {
    ControlModel* model = Usable(window, id);
    if (model == nullptr || index < -1 || index >= model->ItemCount() || index == model->CurSel()) {
        return;
    }
    model->SetCurSel(index);
    if (IsCombo(*model)) {
        model->SetSelectionRange(0, -1);
        Route(window, id, CBN_SELCHANGE);
    } else {
        Route(window, id, LBN_SELCHANGE);
    }
}

void DropDownClosed(CWnd& window, int id) {
    ControlModel* model = Usable(window, id);
    if (model == nullptr || !IsCombo(*model)) {
        return;
    }
    model->SetDroppedDown(false);
    Route(window, id, CBN_CLOSEUP);
}

void ItemCheckChanged(CWnd& window, int id, int index, bool checked) {
    ControlModel* model = Usable(window, id);
    if (model == nullptr || model->Kind() != ControlKind::CheckListBox || index < 0 ||
        index >= model->ItemCount()) {
        return;
    }
    const ListItem& item = model->Items()[static_cast<std::size_t>(index)];
    if (!item.enabled || item.checked == checked) {
        return;
    }
    model->SetItemChecked(index, checked);
    Route(window, id, CLBN_CHKCHANGE);
}

void AddressEdited(CWnd& window, int id, std::uint32_t address, bool blank) {
    ControlModel* model = Usable(window, id);
    if (model == nullptr || model->Kind() != ControlKind::IpAddress) {
        return;
    }
    if (blank == model->AddressBlank() && (blank || address == model->Address())) {
        return;
    }
    if (blank) {
        model->ClearAddress();
    } else {
        model->SetAddress(address);
    }
    Route(window, id, IPN_FIELDCHANGED);
    Route(window, id, EN_CHANGE);
}

void KeyDown(CWnd& window, UINT key, int controlId) {
    if (window.GetSafeHwnd() == nullptr || IsUserInputBlocked()) {
        return;
    }
    RouteMessage(window, WM_KEYDOWN, key, controlId);
}

void Mouse(CWnd& window, UINT message, int controlId) {
    if (window.GetSafeHwnd() == nullptr || IsUserInputBlocked()) {
        return;
    }
    RouteMessage(window, message, 0, controlId);
}

void CloseBox(CWnd& window) {
    if (window.GetSafeHwnd() == nullptr) {
        return;
    }
    if (IsUserInputBlocked()) {
        // Handled after the work, like a close request behind a busy thread, and after
        // whatever the action that started the work still shows (its message, the error list).
        g_heldCloses.push_back({&window, window.Token(), window.Token()->generation.load()});
        return;
    }
    RouteMessage(window, WM_CLOSE, 0, 0);
}

bool TabChosen(CPropertySheet& sheet, int index) {
    if (sheet.GetSafeHwnd() == nullptr || IsUserInputBlocked()) {
        return false;
    }
    const ActionScope action;
    return sheet.HandleTabChoice(index);
}

void SheetButton(CPropertySheet& sheet, int id) {
    if (sheet.GetSafeHwnd() == nullptr || Refused(sheet, id)) {
        return;
    }
    const ActionScope action;
    sheet.HandleButton(id);
}

void Timer(CWnd& window, UINT_PTR id) {
    if (!window.HasTimer(id)) {
        return;
    }
    RouteMessage(window, WM_TIMER, id, 0);
}

void Paint(CWnd& window, IDeviceContext& dc) {
    if (window.GetSafeHwnd() == nullptr) {
        return;
    }
    window.SetCurrentPaintTarget(&dc);
    RunGuarded([&] { window.OnPaint(); });
    window.SetCurrentPaintTarget(nullptr);
}

}  // namespace n640::input

namespace n640::detail {

void ReleaseCloseRequests() {
    if (input::g_actionDepth > 0 || IsUserInputBlocked()) {
        return;
    }
    std::vector<input::HeldClose> held;
    held.swap(input::g_heldCloses);
    for (const input::HeldClose& close : held) {
        const std::shared_ptr<WindowToken> token = close.token.lock();
        if (token && token->open.load() && token->generation.load() == close.generation) {
            close.window->PostMessage(WM_CLOSE);
        }
    }
}

}  // namespace n640::detail
