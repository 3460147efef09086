#pragma once
// CWnd: the base of every window the program deals with. A CWnd object is one of three:
//
// - a window: a dialog, a property page or a sheet, built from a template. While it exists
//   (GetSafeHwnd() is not null) it owns one ControlModel per control and one control object
//   per model, which GetDlgItem(id) returns.
// - a control: a CEdit, CComboBox, ... object bound to one model of a window, either the one
//   GetDlgItem hands out or a member of the program bound with DDX_Control. It acts on the
//   model and raises the classic notifications in its window.
// - unattached: every call is a no-op and every query returns 0 / empty.
//
// Notifications a control raises go to the handlers its window registered with BindCommand
// (the message map); they run at once, inside the call that raised them, as classic controls
// do. Only the user-interface thread may call anything here, except PostMessage.
//
// Window rectangles are in client pixels of the dialog; ScreenToClient/ClientToScreen are
// identities.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "framework/control_model.h"
#include "framework/dialog_resource.h"
#include "framework/gdi.h"
#include "framework/win_types.h"

class CDataExchange;

namespace n640 {
namespace detail {
struct WindowState;
struct WindowToken;
}  // namespace detail

// Changes of a window itself (TakeWindowChanges); control changes are in the models.
namespace window_change {
inline constexpr std::uint32_t Created = 1u << 0;  // models built (a page got its window)
inline constexpr std::uint32_t Caption = 1u << 1;
inline constexpr std::uint32_t Tooltips = 1u << 2;    // TooltipSettings
inline constexpr std::uint32_t Pages = 1u << 3;       // sheet: a page was appended
inline constexpr std::uint32_t ActivePage = 1u << 4;  // sheet: another page is current
inline constexpr std::uint32_t Paint = 1u << 5;       // Invalidate() was called
inline constexpr std::uint32_t Pictures = 1u << 6;    // PictureText entries
}  // namespace window_change

// A picture the window paints itself (a logo, a QR code), described in words for those who
// cannot see it: screen readers read `text` (CP932) as a picture at `area` (client pixels).
struct PictureText {
    int key = 0;
    CRect area;
    std::string text;
    bool operator==(const PictureText&) const = default;
};

// Tooltip settings of a window (set through CToolTipCtrl); texts are per control model.
struct TooltipSettings {
    bool created = false;
    bool active = true;
    int initialMs = 500;
    int autoPopMs = 5000;
    int reshowMs = 100;
    int maxWidth = -1;  // pixels; -1 = no limit
    bool operator==(const TooltipSettings&) const = default;
};

enum class WindowKind : std::uint8_t { None, Dialog, Page, Sheet, Control };
}  // namespace n640

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // ---- Identity.
    HWND GetSafeHwnd() const;
    int GetDlgCtrlID() const;  // a control's id; 0 for a window
    CWnd* GetParent() const;   // a control's window; a page's sheet; a dialog's owner

    // ---- Text and state: of the control, or of the window (its caption).
    void SetWindowText(const std::string& text);
    void GetWindowText(std::string& text) const;
    std::string GetWindowText() const;
    int GetWindowTextLength() const;
    // Returns TRUE when the window was disabled before the call (classic meaning).
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // SW_HIDE hides, anything else shows. Returns TRUE when it was visible before.
    BOOL ShowWindow(int cmdShow);
    BOOL IsWindowVisible() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    void ScreenToClient(CRect* rect) const;
    void ClientToScreen(CRect* rect) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    // The control's font (its own, or the dialog font); valid until the next SetFont.
    CFont* GetFont() const;
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    // Text colour of a static or edit control (what a classic program sets when the control
    // asks for its colours).
    void SetTextColor(COLORREF colour);
    // Mouse cursor over the control.
    void SetControlCursor(n640::CursorKind cursor);

    // ---- Controls of this window.
    CWnd* GetDlgItem(int id) const;
    // Enables or disables every control of `ids` this window has; an id it lacks is skipped.
    void EnableControls(std::span<const int> ids, bool enable);
    void EnableControls(std::initializer_list<int> ids, bool enable);
    void SetDlgItemText(int id, const std::string& text);
    int GetDlgItemText(int id, std::string& text) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Checks `checkId` and clears every other radio button with an id in [first, last].
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The first checked radio button with an id in [first, last], or 0.
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // ---- Data exchange. UpdateData(TRUE) reads the controls into the members, FALSE shows the
    // members. Returns FALSE when an exchange failed (CDataExchange::Fail); other exceptions
    // thrown by DoDataExchange pass through. While it runs, notifications of this window's
    // controls are not dispatched (the EN_CHANGE of a text being shown reaches no handler), so
    // a handler that reads the controls never runs half-way through a show.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // ---- Messages, timers, painting.
    // A message box owned by this window (its sheet for a page). Empty caption: AppTitle().
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT type = MB_OK);
    // Starts (or restarts) timer `id`; OnTimer(id) runs every `elapseMs` on the user-interface
    // thread. Returns `id`, or 0 when the window does not exist or id is 0.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unusedCallback = nullptr);
    BOOL KillTimer(UINT_PTR id);
    // Queues the message for this window; it is handled later on the user-interface thread as
    // if it came from the user (PreTranslateMessage first, then the default handling: Escape
    // cancels, WM_CLOSE closes, WM_USER+n goes to BindMessage handlers). A message for a window
    // that is gone by then is dropped. Any thread. Returns FALSE when there is no backend.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Handles the message now, the same way.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow() {}
    // Describes the picture this window paints at `area` (client pixels) in a short text for
    // screen readers (n640::PictureText). `key` tells the window's pictures apart: a later call
    // with the same key replaces the entry, one with an empty text removes it. Ignored while
    // the window does not exist.
    void SetPictureText(int key, const CRect& area, const std::string& text);

    // ---- The message map: handlers the window registers, usually in its constructor.
    // `code` is a notification code (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, ...). A later
    // binding of the same id (or range) and code replaces the earlier one; a binding of a
    // single id goes before a range holding it.
    void BindCommand(int id, UINT code, std::function<void()> handler);
    void BindCommandRange(int firstId, int lastId, UINT code, std::function<void(int id)> handler);
    void BindMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);

    // ---- Overridables.
    // Sees keyboard and mouse messages (WM_KEYDOWN, WM_MOUSEMOVE, WM_LBUTTONDOWN/UP) and
    // timer messages before the default handling; TRUE consumes the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void OnTimer(UINT_PTR id);
    // Draw with a CPaintDC made inside the handler.
    virtual void OnPaint();
    // The help key. Default: the application's help (CWinApp::OnHelp); returns TRUE.
    virtual BOOL OnHelpInfo(HELPINFO* info);
    // The close box or WM_CLOSE. Default for a dialog: as Cancel.
    virtual void OnClose();
    // Notifications with a header (the sheet's PSN_HELP). FALSE = not handled.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // ---- For the framework and backends (program code does not call these).
    n640::WindowKind Kind() const;
    // The template the window was built from (caption as built, size, font); null for
    // controls and while the window does not exist.
    const n640::DialogTemplate* WindowTemplate() const;
    // Models of the window's controls, in template order (empty without window).
    std::vector<n640::ControlModel*> ControlModels() const;
    n640::ControlModel* ControlModelOf(int id) const;
    // For a control: its model (null when unattached or its window is gone).
    n640::ControlModel* Model() const;
    std::uint32_t PendingWindowChanges() const;
    std::uint32_t TakeWindowChanges();
    void MarkWindowChanged(std::uint32_t bits);
    const n640::TooltipSettings& Tooltips() const;
    // The window's described pictures, in the order first described.
    const std::vector<n640::PictureText>& PictureTexts() const;
    // Stores new settings; marks window_change::Tooltips when they differ.
    void SetTooltips(const n640::TooltipSettings& settings);
    // Runs the notification `code` of control `id` through the message map (the handler for
    // id/code, then the default: BN_CLICKED of IDOK/IDCANCEL ends a dialog). Exceptions pass.
    void RouteCommand(int id, UINT code);
    // Handles a message now (see PostMessage). Exceptions pass.
    LRESULT RouteMessage(MSG& msg);
    // The window's modal run has been asked to end: messages posted to it are dropped from now
    // on, as a classic modal loop never delivers them once it has ended.
    virtual bool IsEnding() const { return false; }
    // Whether timer `id` of this window runs (set and not killed).
    bool HasTimer(UINT_PTR id) const;
    // Binds this control object to the model of control `id` of `window` (DDX_Control).
    // Returns false when the window has no such control.
    bool AttachToControl(CWnd& window, int id);
    void DetachControl();
    // The paint target while OnPaint runs (CPaintDC picks it up).
    n640::IDeviceContext* CurrentPaintTarget() const { return paintTarget_; }
    void SetCurrentPaintTarget(n640::IDeviceContext* target) { paintTarget_ = target; }
    // The token posted messages check to see whether the window still exists.
    const std::shared_ptr<n640::detail::WindowToken>& Token() const { return token_; }

protected:
    // Builds the models from `tmpl` (the window now exists) or destroys them. The window's
    // timers are killed when it is destroyed. `kind` is Dialog, Page or Sheet.
    void CreateWindowModels(const n640::DialogTemplate& tmpl, CWnd* parent, n640::WindowKind kind);
    void DestroyWindowModels();
    // Default handling of a key (Escape, Enter, F1) after PreTranslateMessage.
    virtual void HandleKeyDown(UINT key);
    // Default handling of a notification no handler is bound to. Returns whether it was
    // handled. CDialog: BN_CLICKED of IDOK runs OnOK, of IDCANCEL OnCancel.
    virtual bool HandleDefaultCommand(int id, UINT code);

private:
    friend class CDataExchange;
    struct CommandBinding {
        int firstId;
        int lastId;
        UINT code;
        std::function<void(int)> handler;
    };
    // Stores a text a program call gives to one of this window's controls and raises what
    // the control raises (EN_CHANGE of an edit, when the text changed).
    void SetTextOfModel(n640::ControlModel& model, const std::string& text);
    bool RunBoundCommand(int id, UINT code);
    // The window a control belongs to, or this window.
    CWnd* OwnerWindow();
    bool PreTranslateUp(MSG& msg);

    // Window side.
    std::unique_ptr<n640::detail::WindowState> window_;
    std::vector<CommandBinding> commands_;
    std::vector<std::pair<UINT, std::function<LRESULT(WPARAM, LPARAM)>>> messages_;
    std::shared_ptr<n640::detail::WindowToken> token_;
    n640::IDeviceContext* paintTarget_ = nullptr;

    // Control side.
    std::weak_ptr<n640::ControlModel> control_;
    CWnd* controlOwner_ = nullptr;
    mutable CFont fontCache_;

    // Owner of a dialog (parent given at construction) or a page's sheet.
    CWnd* parent_ = nullptr;
    friend class CDialog;
    friend class CPropertySheet;
    friend class CPropertyPage;
};
