#pragma once
// Property sheet and pages. The sheet's rules live here, so every backend shows the same
// behaviour:
//
// - A page gets its window (models, OnInitDialog) when it is first shown; a page never shown
//   has no window and receives no page notification.
// - Changing the tab (user or SetActivePage) asks the current page OnKillActive first; FALSE
//   keeps it current. Then the new page is created if needed and gets OnSetActive.
// - OK: OnKillActive of the current page (FALSE: nothing else happens); then OnApply of every
//   page that has a window, in tab order, stopping at the first FALSE (the sheet stays open on
//   the current tab); if none refuses, the sheet ends with IDOK.
// - Cancel, the close box, Escape and a WM_CLOSE request: OnQueryCancel of the current page;
//   TRUE: OnReset of every page with a window, and the sheet ends with IDCANCEL.
// - Help: the current page receives OnNotify with PSN_HELP.
// - Pages can be appended while the sheet runs; there is no removal.
//
// Buttons: OK (IDOK), Cancel (IDCANCEL), Help (IDHELP, with PSH_HASHELP) and Apply
// (ID_APPLY_NOW, unless PSH_NOAPPLYNOW) are control models of the sheet, so the program
// relabels them with GetDlgItem(IDOK)->SetWindowText(...).
//
// An exception escaping a page notification is reported (CException::ReportError, or a
// generic text) and counts as a refusal.

#include <string>
#include <vector>

#include "framework/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // The page's tab text is the caption of its template.
    explicit CPropertyPage(UINT templateId);
    explicit CPropertyPage(const n640::DialogTemplate& tmpl);

    // Default: shows the members, except on the first activation after the window was built
    // (OnInitDialog has just shown them). Returns TRUE.
    virtual BOOL OnSetActive();
    // Default: UpdateData(TRUE).
    virtual BOOL OnKillActive();
    // Default: OnOK(), TRUE.
    virtual BOOL OnApply();
    // Default: OnCancel().
    virtual void OnReset();
    // Default: TRUE.
    virtual BOOL OnQueryCancel();
    // A page's OK and Cancel do nothing by default (they never end anything).
    void OnOK() override {}
    void OnCancel() override {}

    CPropertySheet* GetParentSheet() const { return sheet_; }
    bool IsEnding() const override;
    // The tab text (template caption, CP932); empty when the template is missing.
    std::string TabText() const;

private:
    friend class CPropertySheet;
    CPropertySheet* sheet_ = nullptr;
    bool firstActivation_ = true;
};

struct PROPSHEETHEADER {
    DWORD dwFlags = PSH_DEFAULT;
};

class CPropertySheet : public CWnd {
public:
    // `caption` is CP932. `selectPage` is the page shown first.
    explicit CPropertySheet(const std::string& caption, CWnd* parent = nullptr,
                            UINT selectPage = 0);
    ~CPropertySheet() override;

    // Appends a page (the sheet does not own it). While the sheet runs the tab appears at once;
    // the page gets its window when it is first shown.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const;
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Asks the current page to deactivate first; FALSE when it refused or the index is bad.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    // Acts as if the user pressed a button: PSBTN_OK, PSBTN_CANCEL, PSBTN_HELP.
    BOOL PressButton(int button);
    void EnableStackedTabs(BOOL stacked) { stackedTabs_ = stacked != FALSE; }
    bool StackedTabs() const { return stackedTabs_; }

    // Builds the sheet and its start page, runs it, returns IDOK / IDCANCEL (or the EndDialog
    // result), or -1 without backend or pages.
    virtual INT_PTR DoModal();
    void EndDialog(int result);
    // Default: creates and activates the start page. Overrides call it first.
    virtual BOOL OnInitDialog();

    PROPSHEETHEADER m_psh;

    // ---- For backends (user input goes through framework/user_input.h).
    bool IsEndRequested() const { return endRequested_; }
    bool IsEnding() const override { return endRequested_; }
    int ModalResult() const { return result_; }
    // The button the user pressed (IDOK, IDCANCEL, IDHELP, ID_APPLY_NOW): the sheet's rules.
    void HandleButton(int id);
    // The user chose tab `index`: the tab-change rule. Returns whether it is now current.
    bool HandleTabChoice(int index);

protected:
    void HandleKeyDown(UINT key) override;
    bool HandleDefaultCommand(int id, UINT code) override;
    void OnClose() override;

private:
    n640::DialogTemplate BuildSheetTemplate() const;
    bool ActivatePage(int index, bool askCurrent);
    bool EnsurePageWindow(int index);
    void OnOkButton();
    void OnCancelButton();
    void OnHelpButton();
    void DestroyPages();

    std::string caption_;
    std::vector<CPropertyPage*> pages_;
    int startPage_ = 0;
    int current_ = -1;
    bool stackedTabs_ = true;
    bool endRequested_ = false;
    bool running_ = false;
    int result_ = 0;
};
