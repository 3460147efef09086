#pragma once
// A property sheet as a dialog: one scrolling row of tabs (a notebook) over the pages, and the
// sheet's buttons in the classic order (OK, Cancel, [Apply], Help) at the bottom right. The
// sheet's rules stay in the framework: a tab the user picks is refused by the notebook and
// handed to the framework, and the notebook then shows whichever page the framework made
// current. A page's widgets are built the first time the framework gives it a window.
//
// A tab chosen through the accessibility interface takes the way of a click. Ctrl+PageDown and
// Ctrl+Tab step to the next tab, Ctrl+PageUp and Ctrl+Shift+Tab to the one before; a tab change
// that leaves nothing focused focuses the tabs, so Enter (the default button) and Escape keep
// working. Pages become the notebook's GTK children only when they are added as pages, and the
// notebook hides its tabs before it takes its pages away, so a screen reader's bridge never asks
// for the tab of a child that is no page.

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <map>
#include <memory>
#include <vector>

#include "framework/property_sheet.h"
#include "framework/wx/window_view.h"

namespace n640 {

class SheetView {
public:
    // Creates the (not yet shown) dialog owned by `owner` (may be null).
    SheetView(ViewHost& host, CPropertySheet& sheet, wxWindow* owner);
    ~SheetView();
    SheetView(const SheetView&) = delete;
    SheetView& operator=(const SheetView&) = delete;

    wxDialog& Dialog() const { return *dialog_; }
    wxNotebook& Notebook() const { return *notebook_; }
    CPropertySheet& Sheet() const { return sheet_; }
    // The view of page `index`, or null while the page has no window.
    WindowView* PageView(int index) const;
    WindowView* ViewOf(const CWnd& window) const;
    // The sheet button with id IDOK, IDCANCEL, IDHELP or ID_APPLY_NOW, or null.
    wxButton* Button(int id) const;

    // Brings tabs, the current page, page widgets, buttons and the caption in step with the
    // framework.
    void Sync();

    // Shows `text` at the left of the button row (what the program waits for); an empty text
    // hides it.
    void ShowNote(const wxString& text);
    // The note shown now (empty: none).
    wxString NoteText() const;

private:
    void CreateButtons();
    void AddMissingTabs();
    // The tabs' texts as their names on the accessibility interface.
    void NameTabs();
    void BuildPageWindows();
    void ShowActivePage();
    void FitPages();
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnKey(wxKeyEvent& event);
    // Hands tab `target` to the framework's tab rule, then shows its current page.
    void ChooseTab(int target);
    static int TabStepOf(const wxKeyEvent& event);

    ViewHost& host_;
    CPropertySheet& sheet_;
    wxDialog* dialog_;
    wxNotebook* notebook_;
    wxBoxSizer* buttonRow_ = nullptr;
    wxStaticText* note_ = nullptr;
    std::vector<wxPanel*> panels_;
    std::vector<std::unique_ptr<WindowView>> pages_;
    std::map<const ControlModel*, wxButton*> buttons_;
    int applying_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace n640
