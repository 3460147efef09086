/*
 * Gives one class two roles: a window that owns its state (template, control models, wrapper
 * objects, timers, pending change bits) or a wrapper that points weakly at a control model of such
 * a window. CreateWindowModels builds the state and DestroyWindowModels drops it; in between,
 * setters alter models or set change bits, which a backend collects with TakeWindowChanges. Input
 * and posted messages enter through RouteMessage, pass the PreTranslateMessage filters where these
 * apply, and end in an overridable, a bound handler or RouteCommand. Timers, posted messages and
 * repaints asked for on a control are redirected to its owning window.
 */
#include "framework/wnd.h"

#include <algorithm>
#include <utility>

#include "framework/app.h"
#include "framework/controls.h"
#include "framework/data_exchange.h"
#include "framework/detail/window_state.h"
#include "framework/exception.h"
#include "framework/framework.h"

using n640::ControlKind;
using n640::ControlModel;
using n640::WindowKind;
using n640::detail::RunGuarded;

namespace {

// GetDlgItem hands these objects out as CWnd pointers, so the class picked here decides what a
// caller can cast the result to.
std::unique_ptr<CWnd> MakeControlObject(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
            return std::make_unique<CEdit>();
        case ControlKind::DropDownCombo:
        case ControlKind::DropDownList:
            return std::make_unique<CComboBox>();
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::GroupBox:
            return std::make_unique<CButton>();
        case ControlKind::ProgressBar:
            return std::make_unique<CProgressCtrl>();
        case ControlKind::IpAddress:
            return std::make_unique<CIPAddressCtrl>();
        case ControlKind::CheckListBox:
            return std::make_unique<CCheckListBox>();
        case ControlKind::Static:
        case ControlKind::Picture:
            // Leaves the switch for the CStatic below, which also serves a kind that has no case.
            break;
    }
    return std::make_unique<CStatic>();
}

WORD LowWord(WPARAM value) {
    return static_cast<WORD>(value & 0xFFFF);
}
// Takes bits 16 to 31 even where WPARAM is 64 bits wide. With wParam 0x03000064, LowWord gives
// 0x64 (100, the control id) and this gives 0x0300 (768, the notification code).
WORD HighWord(WPARAM value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}

}  // namespace

// The token is shared with posted tasks and held close requests, so it can outlive the window and
// still tell them that it is gone.
CWnd::CWnd() : token_(std::make_shared<n640::detail::WindowToken>()) {}

// Closes the token and leaves the list of open windows before the memory goes, so a task posted
// earlier finds the token closed and does not touch this object.
CWnd::~CWnd() {
    DestroyWindowModels();
}

// ---- Identity.

HWND CWnd::GetSafeHwnd() const {
    // The handle is the address of this object. Two wrappers of the same control therefore have
    // different handles, and neither equals the window's.
    if (window_ != nullptr || Model() != nullptr) {
        return this;
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->Id() : 0;
}

// For a control this is the window holding it; for a window it is the parent given at creation,
// which may be null.
CWnd* CWnd::GetParent() const {
    return Model() != nullptr ? controlOwner_ : parent_;
}

// The raw pointer stays valid because the window's state holds the shared reference, not because
// of this call. Once the window's models are destroyed the result is null, so do not keep the
// pointer across a handler that may close the window.
n640::ControlModel* CWnd::Model() const {
    return control_.lock().get();
}

// controlOwner_ is a plain pointer and is followed only after Model() proved non-null: a living
// model means the owner still has its state.
CWnd* CWnd::OwnerWindow() {
    return Model() != nullptr ? controlOwner_ : this;
}

WindowKind CWnd::Kind() const {
    if (window_ != nullptr) {
        return window_->kind;
    }
    return Model() != nullptr ? WindowKind::Control : WindowKind::None;
}

// ---- Text and state.

void CWnd::SetWindowText(const std::string& text) {
    // Goes through the owner, because the change notification of an edit must run the handlers
    // bound there.
    if (ControlModel* model = Model()) {
        controlOwner_->SetTextOfModel(*model, text);
        return;
    }
    // An unchanged caption sets no bit, so the backend is not asked to update it.
    if (window_ != nullptr && window_->tmpl.caption != text) {
        window_->tmpl.caption = text;
        window_->changes |= n640::window_change::Caption;
    }
}

// Text set by the program raises EN_CHANGE for an edit, as typing does, but without EN_UPDATE;
// other kinds stay silent. Equal text returns early, which also ends the recursion when an
// EN_CHANGE handler sets the same text again.
void CWnd::SetTextOfModel(ControlModel& model, const std::string& text) {
    if (!model.SetText(text)) {
        return;
    }
    if (model.Kind() == ControlKind::Edit) {
        const int id = model.Id();
        RunGuarded([&] { RouteCommand(id, EN_CHANGE); });
    }
}

void CWnd::GetWindowText(std::string& text) const {
    text = GetWindowText();
}

std::string CWnd::GetWindowText() const {
    if (const ControlModel* model = Model()) {
        return model->Text();
    }
    return window_ != nullptr ? window_->tmpl.caption : std::string();
}

// Counts bytes, not characters: a two-byte CP932 character adds 2.
int CWnd::GetWindowTextLength() const {
    return static_cast<int>(GetWindowText().size());
}

BOOL CWnd::EnableWindow(BOOL enable) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return FALSE;
    }
    // The result tells whether the control was disabled before the call, not whether the call
    // worked. A window that is not a control also gives FALSE and stays as it is.
    const BOOL wasDisabled = model->Enabled() ? FALSE : TRUE;
    model->SetEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    if (const ControlModel* model = Model()) {
        return model->Enabled() ? TRUE : FALSE;
    }
    return window_ != nullptr ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int cmdShow) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = model->Visible() ? TRUE : FALSE;
    // Every command other than SW_HIDE shows the control; there is no minimised or maximised state
    // here.
    model->SetVisible(cmdShow != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    if (const ControlModel* model = Model()) {
        return model->Visible() ? TRUE : FALSE;
    }
    return window_ != nullptr ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    MoveWindow(CRect(x, y, x + width, y + height), repaint);
}

// Moves controls only; on a window the call has no effect. The rectangle is stored in pixels and
// from then on takes the place of the template position in GetWindowRect.
void CWnd::MoveWindow(const CRect& rect, BOOL /*repaint*/) {
    if (ControlModel* model = Model()) {
        model->SetPixelRect(rect);
    }
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (rect == nullptr) {
        return;
    }
    // A control without a pixel rectangle of its own falls back to its template rectangle,
    // converted from dialog units. The result is relative to the owning window, whose own
    // rectangle starts at 0,0 below.
    if (const ControlModel* model = Model()) {
        *rect = model->PixelRect().value_or(n640::DialogUnitsToPixels(model->TemplateRect()));
        return;
    }
    if (window_ != nullptr) {
        *rect = n640::DialogUnitsToPixels({0, 0, window_->tmpl.cx, window_->tmpl.cy});
        return;
    }
    *rect = CRect();
}

void CWnd::GetClientRect(CRect* rect) const {
    if (rect == nullptr) {
        return;
    }
    // Shifts the window rectangle to the origin: a control moved to x 10, y 20 with size 100 by 30
    // has window rectangle (10, 20, 110, 50) and client rectangle (0, 0, 100, 30).
    CRect window;
    GetWindowRect(&window);
    *rect = CRect(0, 0, window.Width(), window.Height());
}

// Both conversions leave the rectangle alone, since GetWindowRect already answers in coordinates
// of the owning window.
void CWnd::ScreenToClient(CRect* /*rect*/) const {}
void CWnd::ClientToScreen(CRect* /*rect*/) const {}

void CWnd::SetFont(CFont* font, BOOL /*redraw*/) {
    ControlModel* model = Model();
    // A null font or one not yet created keeps the current font.
    if (model != nullptr && font != nullptr && font->IsCreated()) {
        model->SetFont(font->Spec());
    }
}

// The result points at a cache inside this object, which the next call overwrites; use it before
// asking again and do not delete it. A control without a font of its own reports the font of its
// window's template.
CFont* CWnd::GetFont() const {
    if (const ControlModel* model = Model()) {
        if (model->Font().has_value()) {
            fontCache_.SetSpec(*model->Font());
        } else if (const n640::DialogTemplate* tmpl = controlOwner_->WindowTemplate()) {
            fontCache_.SetSpec(tmpl->font);
        }
        return &fontCache_;
    }
    if (window_ != nullptr) {
        fontCache_.SetSpec(window_->tmpl.font);
        return &fontCache_;
    }
    return nullptr;
}

DWORD CWnd::GetStyle() const {
    const ControlModel* model = Model();
    return model != nullptr ? model->Styles() : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT /*flags*/) {
    ControlModel* model = Model();
    if (model == nullptr) {
        return FALSE;
    }
    model->ModifyStyles(remove, add);
    return TRUE;
}

void CWnd::SetTextColor(COLORREF colour) {
    if (ControlModel* model = Model()) {
        model->SetTextColour(colour);
    }
}

void CWnd::SetControlCursor(n640::CursorKind cursor) {
    if (ControlModel* model = Model()) {
        model->SetCursor(cursor);
    }
}

// ---- Controls of this window.

CWnd* CWnd::GetDlgItem(int id) const {
    if (window_ == nullptr) {
        return nullptr;
    }
    // byId maps an id to an index that is valid in both controls and models, so the two vectors
    // must stay parallel. The returned object belongs to the window and dies with its models.
    const auto at = window_->byId.find(id);
    return at != window_->byId.end() ? window_->controls[at->second].get() : nullptr;
}

n640::ControlModel* CWnd::ControlModelOf(int id) const {
    if (window_ == nullptr) {
        return nullptr;
    }
    const auto at = window_->byId.find(id);
    return at != window_->byId.end() ? window_->models[at->second].get() : nullptr;
}

std::vector<n640::ControlModel*> CWnd::ControlModels() const {
    std::vector<ControlModel*> models;
    if (window_ != nullptr) {
        for (const auto& model : window_->models) {
            models.push_back(model.get());
        }
    }
    return models;
}

// Uses SetWindowText, so filling an edit this way runs its EN_CHANGE handler. An id the window
// lacks is ignored.
void CWnd::SetDlgItemText(int id, const std::string& text) {
    if (CWnd* item = GetDlgItem(id)) {
        item->SetWindowText(text);
    }
}

void CWnd::EnableControls(std::span<const int> ids, bool enable) {
    for (const int id : ids) {
        if (CWnd* control = GetDlgItem(id)) {
            control->EnableWindow(enable ? TRUE : FALSE);
        }
    }
}

void CWnd::EnableControls(std::initializer_list<int> ids, bool enable) {
    EnableControls(std::span<const int>(ids.begin(), ids.size()), enable);
}

// A control that does not exist gives empty text and 0, the same as an empty control.
int CWnd::GetDlgItemText(int id, std::string& text) const {
    const CWnd* item = GetDlgItem(id);
    text = item != nullptr ? item->GetWindowText() : std::string();
    return static_cast<int>(text.size());
}

// Sets the state in the model without a notification, so no BN_CLICKED handler runs.
void CWnd::CheckDlgButton(int id, UINT check) {
    if (ControlModel* model = ControlModelOf(id)) {
        model->SetCheck(static_cast<int>(check));
    }
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    const ControlModel* model = ControlModelOf(id);
    return model != nullptr ? static_cast<UINT>(model->Check()) : 0;
}

// Works on the id range and pays no heed to group styles. With 101, 103 and 102, button 102 is set
// while 101 and 103 are cleared; a checkId outside the range clears every radio button in it.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (ControlModel* model : ControlModels()) {
        if (model->Kind() == ControlKind::RadioButton && model->Id() >= firstId &&
            model->Id() <= lastId) {
            model->SetCheck(model->Id() == checkId ? 1 : 0);
        }
    }
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    // Searches in template order and returns the first checked button; 0 means none is checked.
    for (const ControlModel* model : ControlModels()) {
        if (model->Kind() == ControlKind::RadioButton && model->Id() >= firstId &&
            model->Id() <= lastId && model->Check() == 1) {
            return model->Id();
        }
    }
    return 0;
}

// ---- Data exchange.

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    if (window_ == nullptr) {
        return FALSE;
    }
    CDataExchange exchange(this, saveAndValidate);
    // Control notifications raised while the exchange runs are not dispatched (the classic
    // lockout): a handler that reads the controls would read those not shown yet.
    struct Lockout {
        // A counter rather than a flag, so a nested UpdateData does not lift the lockout of the
        // outer one. The guard keeps a reference to the window's state, so DoDataExchange must not
        // destroy or recreate the window.
        n640::detail::WindowState& state;
        explicit Lockout(n640::detail::WindowState& s) : state(s) { ++state.exchanging; }
        ~Lockout() { --state.exchanging; }
        Lockout(const Lockout&) = delete;
        Lockout& operator=(const Lockout&) = delete;
    } lockout(*window_);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

// ---- Messages, timers, painting.

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    n640::IUiHost* host = n640::GetUiHost();
    // Without a backend nobody can answer, so the question counts as cancelled.
    if (host == nullptr) {
        return IDCANCEL;
    }
    return host->MessageBox(OwnerWindow(), text, caption.empty() ? n640::AppTitle() : caption,
                            type);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void* /*unusedCallback*/) {
    CWnd* window = OwnerWindow();
    n640::IUiHost* host = n640::GetUiHost();
    // Id 0 is refused because 0 is the failure result. A control's timer is stored under its
    // window, so its id must differ from the ids the window itself uses.
    if (window->window_ == nullptr || id == 0 || host == nullptr) {
        return 0;
    }
    // Recorded before the backend starts it: input::Timer drops ticks whose id HasTimer does not
    // know, and DestroyWindowModels cancels whatever is listed.
    window->window_->timers.insert(id);
    host->SetTimer(*window, id, elapseMs);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    CWnd* window = OwnerWindow();
    if (window->window_ == nullptr || window->window_->timers.erase(id) == 0) {
        return FALSE;
    }
    if (n640::IUiHost* host = n640::GetUiHost()) {
        host->KillTimer(*window, id);
    }
    return TRUE;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    n640::IUiHost* host = n640::GetUiHost();
    if (host == nullptr) {
        return FALSE;
    }
    CWnd* window = OwnerWindow();
    const int controlId = GetDlgCtrlID();
    std::shared_ptr<n640::detail::WindowToken> token = window->token_;
    // Remembers which opening of the window the message is for. If the same object is closed and
    // opened again before the task runs, the generation has moved on, say from 3 to 4, and the
    // message is dropped.
    const unsigned generation = token->generation.load();
    host->Post([window, token, generation, message, wParam, lParam, controlId] {
        // The order matters: `window` may already be deleted, so the token, which the task keeps
        // alive, is asked before IsEnding() touches the object.
        if (!token->open.load() || token->generation.load() != generation || window->IsEnding()) {
            return;  // the window is gone, or its run is over
        }
        MSG msg{window, message, wParam, lParam, controlId};
        RunGuarded([&] { window->RouteMessage(msg); });
    });
    // TRUE means the message was queued; it may still be dropped later.
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* window = OwnerWindow();
    MSG msg{window, message, wParam, lParam, GetDlgCtrlID()};
    // Stays 0 when a handler throws, as RunGuarded ends the exception before a result is assigned.
    LRESULT result = 0;
    RunGuarded([&] { result = window->RouteMessage(msg); });
    return result;
}

void CWnd::Invalidate(BOOL /*erase*/) {
    CWnd* window = OwnerWindow();
    if (window->window_ == nullptr) {
        return;
    }
    // The bit is set even without a backend, so the request is kept in the window's state.
    window->window_->changes |= n640::window_change::Paint;
    if (n640::IUiHost* host = n640::GetUiHost()) {
        host->Invalidate(*window);
    }
}

// ---- Message map.

void CWnd::BindCommand(int id, UINT code, std::function<void()> handler) {
    // Stored as a range of one id, so single and range bindings share one list and one lookup.
    BindCommandRange(id, id, code, [handler = std::move(handler)](int) { handler(); });
}

void CWnd::BindCommandRange(int firstId, int lastId, UINT code,
                            std::function<void(int id)> handler) {
    // Binding the same range and code again replaces the old handler. Ranges that merely overlap
    // are both kept, and RunBoundCommand chooses between them.
    std::erase_if(commands_, [&](const CommandBinding& binding) {
        return binding.firstId == firstId && binding.lastId == lastId && binding.code == code;
    });
    commands_.push_back({firstId, lastId, code, std::move(handler)});
}

void CWnd::BindMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    std::erase_if(messages_, [&](const auto& binding) { return binding.first == message; });
    messages_.emplace_back(message, std::move(handler));
}

bool CWnd::RunBoundCommand(int id, UINT code) {
    // A binding for the one id comes before a binding for a range holding it.
    const CommandBinding* found = nullptr;
    for (const CommandBinding& binding : commands_) {
        if (binding.code != code || id < binding.firstId || id > binding.lastId) {
            continue;
        }
        // With bindings for 100 to 199 and for 150 alone, id 150 gets the latter whichever was
        // bound first. Between two ranges holding the id, the one earlier in the list wins.
        if (found == nullptr ||
            (binding.firstId == binding.lastId && found->firstId != found->lastId)) {
            found = &binding;
        }
    }
    if (found == nullptr) {
        return false;
    }
    // A copy: the handler may change the bindings.
    const std::function<void(int)> handler = found->handler;
    handler(id);
    return true;
}

void CWnd::RouteCommand(int id, UINT code) {
    if (window_ != nullptr && window_->exchanging > 0) {
        return;
    }
    // The default runs only when nothing is bound, so a handler bound to IDOK or IDCANCEL takes
    // the place of the default action and must do any closing itself.
    if (!RunBoundCommand(id, code)) {
        HandleDefaultCommand(id, code);
    }
}

bool CWnd::HandleDefaultCommand(int /*id*/, UINT /*code*/) {
    return false;
}

bool CWnd::PreTranslateUp(MSG& msg) {
    // A page asks its own filter first and then its parent's; the walk ends at the first window
    // that is not a page. One TRUE stops the message for good.
    for (CWnd* window = this; window != nullptr;
         window = window->Kind() == WindowKind::Page ? window->parent_ : nullptr) {
        if (window->PreTranslateMessage(&msg) != FALSE) {
            return true;
        }
    }
    return false;
}

LRESULT CWnd::RouteMessage(MSG& msg) {
    if (msg.hwnd == nullptr) {
        msg.hwnd = GetSafeHwnd();
    }
    // Only these five messages are filtered; others, such as WM_CLOSE and WM_COMMAND, go straight
    // to the second switch.
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_TIMER:
            if (PreTranslateUp(msg)) {
                return 0;
            }
            break;
        default:
            break;
    }
    switch (msg.message) {
        case WM_KEYDOWN:
            HandleKeyDown(static_cast<UINT>(msg.wParam));
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_TIMER:
            OnTimer(msg.wParam);
            return 0;
        // Passes on the id of the control the message came from, whereas F1 in HandleKeyDown
        // reports control 0.
        case WM_HELP: {
            HELPINFO info{msg.controlId};
            return OnHelpInfo(&info);
        }
        case WM_COMMAND:
            RouteCommand(LowWord(msg.wParam), HighWord(msg.wParam));
            return 0;
        default:
            break;
    }
    // Reached only by messages without a case above; a handler bound with BindMessage to WM_TIMER
    // or WM_CLOSE, for example, is not called.
    for (const auto& [message, handler] : messages_) {
        if (message == msg.message) {
            // The handler may bind messages itself, which would move or erase the entry while it
            // runs, so a copy is called.
            const auto copy = handler;
            return copy(msg.wParam, msg.lParam);
        }
    }
    return 0;
}

void CWnd::HandleKeyDown(UINT key) {
    // A page leaves Escape and Enter to its parent, which owns the closing buttons, but answers F1
    // itself.
    const bool page = Kind() == WindowKind::Page && parent_ != nullptr;
    switch (key) {
        case VK_ESCAPE:
            if (page) {
                parent_->HandleKeyDown(key);
            } else {
                RouteCommand(IDCANCEL, BN_CLICKED);
            }
            break;
        case VK_RETURN: {
            if (page) {
                parent_->HandleKeyDown(key);
                break;
            }
            // Used when no push button has the default style; otherwise the first such button in
            // template order is pressed.
            int id = IDOK;
            for (const ControlModel* model : ControlModels()) {
                if (model->Kind() == ControlKind::PushButton &&
                    model->HasStyle(n640::style::DefaultButton)) {
                    id = model->Id();
                    break;
                }
            }
            RouteCommand(id, BN_CLICKED);
            break;
        }
        case VK_F1: {
            HELPINFO info{};
            OnHelpInfo(&info);
            break;
        }
        default:
            break;
    }
}

// ---- Overridables.

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/) {
    return FALSE;
}
void CWnd::OnTimer(UINT_PTR /*id*/) {}
void CWnd::OnPaint() {}

BOOL CWnd::OnHelpInfo(HELPINFO* /*info*/) {
    if (CWinApp* app = AfxGetApp()) {
        app->OnHelp();
    }
    return TRUE;
}

void CWnd::OnClose() {
    // Closing a dialog is the same command as Cancel, so a handler bound to IDCANCEL sees both. A
    // page hands the request to its parent.
    if (Kind() == WindowKind::Dialog) {
        RouteCommand(IDCANCEL, BN_CLICKED);
    } else if (Kind() == WindowKind::Page && parent_ != nullptr) {
        parent_->OnClose();
    }
}

BOOL CWnd::OnNotify(WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*pResult*/) {
    return FALSE;
}

// ---- Framework side.

const n640::DialogTemplate* CWnd::WindowTemplate() const {
    return window_ != nullptr ? &window_->tmpl : nullptr;
}

std::uint32_t CWnd::PendingWindowChanges() const {
    return window_ != nullptr ? window_->changes : 0;
}

std::uint32_t CWnd::TakeWindowChanges() {
    if (window_ == nullptr) {
        return 0;
    }
    // Reads and clears in one step, so each change is reported once; PendingWindowChanges looks
    // without clearing.
    return std::exchange(window_->changes, 0);
}

void CWnd::MarkWindowChanged(std::uint32_t bits) {
    if (window_ != nullptr) {
        window_->changes |= bits;
    }
}

const n640::TooltipSettings& CWnd::Tooltips() const {
    // Lets the function return a reference even when there is no window state; such a caller sees
    // the default settings.
    static const n640::TooltipSettings kNone{};
    return window_ != nullptr ? window_->tooltips : kNone;
}

void CWnd::SetTooltips(const n640::TooltipSettings& settings) {
    if (window_ != nullptr && window_->tooltips != settings) {
        window_->tooltips = settings;
        window_->changes |= n640::window_change::Tooltips;
    }
}

void CWnd::SetPictureText(int key, const CRect& area, const std::string& text) {
    if (window_ == nullptr) {
        return;
    }
    std::vector<n640::PictureText>& pictures = window_->pictures;
    const auto found = std::find_if(pictures.begin(), pictures.end(),
                                    [key](const n640::PictureText& p) { return p.key == key; });
    // Empty text removes the entry for the key; removing one that is not there changes nothing and
    // sets no bit.
    if (text.empty()) {
        if (found == pictures.end()) {
            return;
        }
        pictures.erase(found);
    } else if (found == pictures.end()) {
        pictures.push_back({key, area, text});
    } else if (found->area != area || found->text != text) {
        *found = {key, area, text};
    } else {
        // Same area and same text: leaving here keeps the Pictures bit unset.
        return;
    }
    window_->changes |= n640::window_change::Pictures;
}

const std::vector<n640::PictureText>& CWnd::PictureTexts() const {
    static const std::vector<n640::PictureText> kNone;
    return window_ != nullptr ? window_->pictures : kNone;
}

bool CWnd::HasTimer(UINT_PTR id) const {
    return window_ != nullptr && window_->timers.count(id) != 0;
}

bool CWnd::AttachToControl(CWnd& window, int id) {
    if (window.window_ == nullptr) {
        return false;
    }
    const auto at = window.window_->byId.find(id);
    if (at == window.window_->byId.end()) {
        return false;
    }
    // Shares the model with the window's own control object, so both see the same state. The
    // reference is weak: when the window's models go, this wrapper becomes unattached by itself. A
    // failed attach leaves an earlier one in place.
    control_ = window.window_->models[at->second];
    controlOwner_ = &window;
    return true;
}

void CWnd::DetachControl() {
    control_.reset();
    controlOwner_ = nullptr;
}

void CWnd::CreateWindowModels(const n640::DialogTemplate& tmpl, CWnd* parent, WindowKind kind) {
    // Frees the old state before `tmpl` is copied, so `tmpl` must not be the reference this
    // window's own WindowTemplate() returned.
    DestroyWindowModels();
    auto state = std::make_unique<n640::detail::WindowState>();
    state->kind = kind;
    state->tmpl = tmpl;
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const n640::ControlTemplate& control = tmpl.controls[i];
        auto model = std::make_shared<ControlModel>(control);
        std::unique_ptr<CWnd> object = MakeControlObject(control.kind);
        object->control_ = model;
        object->controlOwner_ = this;
        // Model and object are appended together, which keeps index i the same in both vectors and
        // in byId.
        state->models.push_back(std::move(model));
        state->controls.push_back(std::move(object));
        if (control.id != n640::kNoControlId) {
            // emplace keeps the first entry for a repeated id: a later control with that id still
            // appears in ControlModels() but cannot be found by id.
            state->byId.emplace(control.id, i);
        }
    }
    // Starts with these bits set so that the backend's first collection picks up the new window,
    // its caption and its tooltip settings.
    state->changes =
        n640::window_change::Created | n640::window_change::Caption | n640::window_change::Tooltips;
    window_ = std::move(state);
    // A null parent keeps the one from an earlier creation.
    if (parent != nullptr) {
        parent_ = parent;
    }
    // A new generation makes messages posted for an earlier opening, or before this one, stale.
    token_->generation.fetch_add(1);
    token_->open.store(true);
    n640::detail::RegisterOpenWindow(this);
}

void CWnd::DestroyWindowModels() {
    // Makes repeated calls harmless: closing a window and then destroying the object runs the
    // steps below once.
    if (window_ == nullptr) {
        return;
    }
    if (n640::IUiHost* host = n640::GetUiHost()) {
        // Timers are cancelled while the list of ids still exists; the reset below discards it.
        for (UINT_PTR id : window_->timers) {
            host->KillTimer(*this, id);
        }
    }
    token_->open.store(false);
    n640::detail::UnregisterOpenWindow(this);
    // Ends the models and control objects, so pointers from GetDlgItem and ControlModelOf dangle
    // from here on. Command and message bindings live outside this state and are still there when
    // the window is created again.
    window_.reset();
}
