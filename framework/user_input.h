#pragma once
// How a backend hands user input to the framework. Each function changes the models as the
// user's action does and then raises the notifications a classic control raises, running the
// window's handlers at once. An exception escaping a handler is reported here
// (CException::ReportError, or the framework's generic text) and goes no further.
//
// After each call the backend collects model and window changes (ControlModel::TakeChanges,
// CWnd::TakeWindowChanges over n640::OpenWindows()) and checks whether a modal run was asked
// to end (CDialog::IsEndRequested, CPropertySheet::IsEndRequested).
//
// `window` is the dialog or page that holds control `id`. Calls for a control the window does
// not have, for a disabled or hidden control, or for a window that does not exist are ignored
// (a user cannot act on them). While work runs off the user-interface thread
// (framework/background_work.h) every user action is refused, and the control it was meant
// for is marked changed so that the backend shows its model again; a close request is handled
// once the work has ended and the user action that started it (a press of "全データ送信" with
// the messages it shows) is over. Timer and Paint go on. User-interface thread only.

#include <cstdint>
#include <string>

#include "framework/ui_host.h"
#include "framework/win_types.h"

class CWnd;
class CPropertySheet;

namespace n640::input {

// The user changed the text of an edit or of a combo's edit part to `text` (CP932), with the
// caret/selection [selStart, selEnd) in bytes. Raises EN_UPDATE and EN_CHANGE (edit) or
// CBN_EDITUPDATE and CBN_EDITCHANGE (combo) when the text changed. The handlers see the text
// as typed; when it is still longer than the text limit after them, it is cut at the limit
// (at a character boundary, the caret kept within it) and the two notifications come again.
// So a handler that rewrites typed text (full-width letters made single-byte) acts before the
// limit counts. Read-only edits ignore it.
void TextEdited(CWnd& window, int id, const std::string& text, int selStart, int selEnd);
// The caret or selection moved (no notification).
void CaretMoved(CWnd& window, int id, int selStart, int selEnd);
// A click: a push button raises BN_CLICKED (IDOK/IDCANCEL end a dialog by default); an
// automatic check box toggles and an automatic radio button checks itself and clears the
// other radio buttons of its group, then BN_CLICKED; a static with the notify style raises
// STN_CLICKED.
void Clicked(CWnd& window, int id);
// The drop-down part of a combo opened (CBN_DROPDOWN).
void DropDownOpened(CWnd& window, int id);
// The user moved the selection of a combo or list to `index` (CBN_SELCHANGE / LBN_SELCHANGE;
// a combo shows the item's text). Nothing happens when the index is already selected.
void SelectionChanged(CWnd& window, int id, int index);
// The drop-down part closed (CBN_CLOSEUP).
void DropDownClosed(CWnd& window, int id);
// The user toggled the check of item `index` of a check list box (CLBN_CHKCHANGE). Disabled
// items ignore it.
void ItemCheckChanged(CWnd& window, int id, int index, bool checked);
// The user edited an IPv4 address control (IPN_FIELDCHANGED then EN_CHANGE).
void AddressEdited(CWnd& window, int id, std::uint32_t address, bool blank);
// A key: Escape cancels (the dialog's IDCANCEL command; in a page or sheet, the sheet's
// Cancel), Enter presses the default button (IDOK when there is none), F1 asks for help
// (OnHelpInfo). PreTranslateMessage sees it first. `controlId` is the focused control, 0 for
// none.
void KeyDown(CWnd& window, UINT key, int controlId = 0);
// Mouse messages over a control (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP), for
// PreTranslateMessage (tooltip relays).
void Mouse(CWnd& window, UINT message, int controlId);
// The window's close box (WM_CLOSE).
void CloseBox(CWnd& window);
// The user chose tab `index`: the sheet's tab-change rule. Returns whether the tab changed;
// the backend shows the sheet's GetActiveIndex() either way.
bool TabChosen(CPropertySheet& sheet, int index);
// A sheet button: IDOK, IDCANCEL, IDHELP, ID_APPLY_NOW.
void SheetButton(CPropertySheet& sheet, int id);
// A timer set with CWnd::SetTimer is due.
void Timer(CWnd& window, UINT_PTR id);
// Paints the window's client area through `dc` (OnPaint).
void Paint(CWnd& window, IDeviceContext& dc);

}  // namespace n640::input
