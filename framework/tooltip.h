#pragma once
// CToolTipCtrl: tooltips of one window. The texts live in the models of the controls they
// belong to (ControlModel::TooltipText) and the delays and width in the window's
// TooltipSettings; a backend shows them natively.

#include <string>

#include "framework/wnd.h"

class CToolTipCtrl {
public:
    // Attaches the tooltips to `parent` (a dialog or page with its window). FALSE without one.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // Tip `text` (CP932) for `control`, a control of the parent. FALSE when it is not one.
    BOOL AddTool(CWnd* control, const std::string& text);
    // Tip from the string table (through the resource provider).
    BOOL AddTool(CWnd* control, UINT textId);
    void DelTool(CWnd* control);
    void UpdateTipText(const std::string& text, CWnd* control);
    // TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW in milliseconds.
    void SetDelayTime(DWORD which, int ms);
    int GetDelayTime(DWORD which) const;
    int SetMaxTipWidth(int width);  // returns the previous width
    int GetMaxTipWidth() const;
    void Activate(BOOL active);
    // Mouse messages relayed from PreTranslateMessage. The backend shows tips natively, so
    // this only counts them (RelayedCount) for tests.
    void RelayEvent(MSG* msg);
    int RelayedCount() const { return relayed_; }
    HWND GetSafeHwnd() const;

private:
    CWnd* parent_ = nullptr;
    int relayed_ = 0;
};
