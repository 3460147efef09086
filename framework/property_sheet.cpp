/*
 * Runs a set of pages as one modal sheet with a shared button row. DoModal builds the sheet's
 * template and models, activates the start page through OnInitDialog and hands control to the
 * backend; tab choices, buttons and keys are then handled by the Handle methods. Page changes go
 * through ActivatePage, where both the leaving and the entering page can refuse. A page's window
 * is made when the page is first activated, and pages without one are left out of OK and Cancel.
 * EndDialog only records the result; DoModal takes the windows down once the backend returns.
 */
#include "framework/property_sheet.h"

#include <algorithm>
#include <functional>

#include "framework/detail/texts.h"
#include "framework/detail/window_state.h"
#include "framework/framework.h"

namespace {

// Runs a page notification; an exception escaping it is reported and counts as a refusal.
BOOL AskPage(const std::function<BOOL()>& notification) {
    // An exception skips the assignment, so this initial value is what remains.
    BOOL answer = FALSE;
    n640::detail::RunGuarded([&] { answer = notification(); });
    return answer;
}

n640::ControlTemplate SheetButton(int id, const char* text, int x, int y, std::uint32_t extra) {
    return {id, n640::ControlKind::PushButton, text, {x, y, 50, 14}, n640::style::TabStop | extra,
            {}};
}

}  // namespace

// ---- CPropertyPage.

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId) {}

CPropertyPage::CPropertyPage(const n640::DialogTemplate& tmpl) : CDialog(tmpl) {}

BOOL CPropertyPage::OnSetActive() {
    // The first activation after the window is made leaves the controls alone; each later one
    // refills them from the page's members. EnsurePageWindow sets the flag again for a new window.
    if (firstActivation_) {
        firstActivation_ = false;
    } else {
        UpdateData(FALSE);
    }
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
    // A failed exchange returns FALSE, which keeps the page active and also stops OK.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() {
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel() {
    return TRUE;
}

bool CPropertyPage::IsEnding() const {
    // Ending the sheet sets no end state on its pages, so a page has to ask the sheet as well.
    return CDialog::IsEnding() || (sheet_ != nullptr && sheet_->IsEndRequested());
}

std::string CPropertyPage::TabText() const {
    // The template of the built window comes first; before that the caption is read from the
    // template the page would use.
    if (const n640::DialogTemplate* window = WindowTemplate()) {
        return window->caption;
    }
    const n640::DialogTemplate* tmpl = ResolveTemplate();
    return tmpl != nullptr ? tmpl->caption : std::string();
}

// ---- CPropertySheet.

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent, UINT selectPage)
    : caption_(caption), startPage_(static_cast<int>(selectPage)) {
    parent_ = parent;
}

CPropertySheet::~CPropertySheet() {
    DestroyWindowModels();
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (page == nullptr) {
        return;
    }
    page->sheet_ = this;
    pages_.push_back(page);
    MarkWindowChanged(n640::window_change::Pages);
}

int CPropertySheet::GetPageCount() const {
    return static_cast<int>(pages_.size());
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(index)];
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    const auto at = std::find(pages_.begin(), pages_.end(), page);
    return at != pages_.end() ? static_cast<int>(at - pages_.begin()) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const {
    // Outside a run current_ is -1, so the answer is the page that would open first.
    return current_ >= 0 ? current_ : startPage_;
}

BOOL CPropertySheet::SetActivePage(int index) {
    // Before the run only the start page is noted, and no page is asked.
    if (!running_) {
        if (index < 0 || index >= GetPageCount()) {
            return FALSE;
        }
        startPage_ = index;
        return TRUE;
    }
    return ActivatePage(index, true) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
    // A page that is not in this sheet gives -1, which both the stopped and the running sheet
    // refuse.
    return SetActivePage(GetPageIndex(page));
}

BOOL CPropertySheet::PressButton(int button) {
    switch (button) {
        case PSBTN_OK:
            // TRUE means that the button number is known; the button may be disabled or a page may
            // still refuse.
            HandleButton(IDOK);
            return TRUE;
        case PSBTN_CANCEL:
            HandleButton(IDCANCEL);
            return TRUE;
        case PSBTN_HELP:
            HandleButton(IDHELP);
            return TRUE;
        default:
            return FALSE;
    }
}

n640::DialogTemplate CPropertySheet::BuildSheetTemplate() const {
    n640::DialogTemplate tmpl;
    tmpl.caption = caption_;
    // The sheet takes the largest width and the largest height among its pages, which may come
    // from different pages, and the font of the first page template that can be found, as long as
    // the face is empty.
    for (const CPropertyPage* page : pages_) {
        if (const n640::DialogTemplate* pageTemplate = page->ResolveTemplate()) {
            tmpl.cx = std::max(tmpl.cx, pageTemplate->cx);
            tmpl.cy = std::max(tmpl.cy, pageTemplate->cy);
            if (tmpl.font.face.empty()) {
                tmpl.font = pageTemplate->font;
            }
        }
    }
    // Room for the tab row above the pages and the button row below them.
    tmpl.cx += 14;
    tmpl.cy += 46;
    std::vector<std::pair<int, const char*>> buttons = {{IDOK, "OK"},
                                                        {IDCANCEL, n640::detail::kTextCancel}};
    if ((m_psh.dwFlags & PSH_NOAPPLYNOW) == 0) {
        buttons.emplace_back(ID_APPLY_NOW, n640::detail::kTextApply);
    }
    if ((m_psh.dwFlags & PSH_HASHELP) != 0) {
        buttons.emplace_back(IDHELP, n640::detail::kTextHelp);
    }
    // Lines the row up with the right edge, leaving a margin of 7. Each button takes 54, its width
    // of 50 and a gap of 4, and the last gap is given back. With cx 200 and three buttons, x
    // starts at 200 - 7 - 162 + 4 = 35, and the last button runs from 143 to 193.
    int x = tmpl.cx - 7 - static_cast<int>(buttons.size()) * 54 + 4;
    for (const auto& [id, text] : buttons) {
        tmpl.controls.push_back(
            SheetButton(id, text, x, tmpl.cy - 21, id == IDOK ? n640::style::DefaultButton : 0));
        x += 54;
    }
    return tmpl;
}

INT_PTR CPropertySheet::DoModal() {
    n640::IUiHost* host = n640::GetUiHost();
    if (host == nullptr || running_ || pages_.empty()) {
        return -1;
    }
    endRequested_ = false;
    result_ = 0;
    current_ = -1;
    // The constructor takes the start page unchecked, so it is brought into range here. The upper
    // bound is valid because an empty sheet has already returned.
    startPage_ = std::clamp(startPage_, 0, GetPageCount() - 1);
    CWnd* owner = parent_ != nullptr ? parent_ : n640::ActiveModalWindow();
    CreateWindowModels(BuildSheetTemplate(), owner, n640::WindowKind::Sheet);
    MarkWindowChanged(n640::window_change::Pages | n640::window_change::ActivePage);
    // Set before OnInitDialog, so a SetActivePage call made there switches the page at once
    // instead of only noting a start page.
    running_ = true;
    n640::detail::PushModal(this);
    n640::detail::RunGuarded([this] { OnInitDialog(); });
    host->RunModalSheet(*this);
    n640::detail::PopModal(this);
    // Pages go before the sheet, since their windows were created with it as parent.
    DestroyPages();
    DestroyWindowModels();
    running_ = false;
    current_ = -1;
    // Still 0 when nothing called EndDialog during the run.
    return result_;
}

void CPropertySheet::EndDialog(int result) {
    endRequested_ = true;
    result_ = result;
}

BOOL CPropertySheet::OnInitDialog() {
    // No page is current yet, so there is none to ask for permission to leave.
    ActivatePage(startPage_, false);
    return TRUE;
}

bool CPropertySheet::EnsurePageWindow(int index) {
    CPropertyPage* page = GetPage(index);
    if (page == nullptr) {
        return false;
    }
    // An existing window is kept with its state, so coming back to a page does not build it again.
    if (page->GetSafeHwnd() != nullptr) {
        return true;
    }
    // AddPage on another sheet may have claimed the page since, so the link is set again, and the
    // end state of an earlier run is cleared.
    page->sheet_ = this;
    page->firstActivation_ = true;
    page->ResetEnd();
    return page->CreateFromTemplate(this, n640::WindowKind::Page);
}

bool CPropertySheet::ActivatePage(int index, bool askCurrent) {
    if (index < 0 || index >= GetPageCount()) {
        return false;
    }
    // Choosing the current page again succeeds without OnKillActive or OnSetActive being called.
    if (index == current_) {
        return true;
    }
    if (askCurrent && current_ >= 0) {
        CPropertyPage* leaving = GetPage(current_);
        if (!AskPage([leaving] { return leaving->OnKillActive(); })) {
            return false;
        }
    }
    if (!EnsurePageWindow(index)) {
        return false;
    }
    const int previous = current_;
    // Set before OnSetActive, so the entering page already finds itself active when it asks the
    // sheet.
    current_ = index;
    MarkWindowChanged(n640::window_change::ActivePage);
    CPropertyPage* entering = GetPage(index);
    if (AskPage([entering] { return entering->OnSetActive(); })) {
        return true;
    }
    // The page would not be shown: the previous one comes back.
    current_ = previous;
    // On the first activation previous is -1 and GetPage gives null, so a refusal then leaves the
    // sheet with no current page.
    if (CPropertyPage* back = GetPage(previous)) {
        // The answer is ignored: the page that comes back stays current even if it refuses.
        AskPage([back] { return back->OnSetActive(); });
    }
    return false;
}

bool CPropertySheet::HandleTabChoice(int index) {
    bool changed = false;
    n640::detail::RunGuarded([&] { changed = ActivatePage(index, true); });
    return changed;
}

void CPropertySheet::HandleButton(int id) {
    // Only a button that exists can block the command by being disabled or hidden. An id without a
    // button, such as IDHELP when PSH_HASHELP is not set, is still routed.
    if (const n640::ControlModel* button = ControlModelOf(id)) {
        if (!button->Enabled() || !button->Visible()) {
            return;
        }
    }
    n640::detail::RunGuarded([&] { RouteCommand(id, BN_CLICKED); });
}

bool CPropertySheet::HandleDefaultCommand(int id, UINT code) {
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
        case IDOK:
            OnOkButton();
            return true;
        case IDCANCEL:
            OnCancelButton();
            return true;
        case IDHELP:
            OnHelpButton();
            return true;
        default:
            return false;
    }
}

// Only the current page gets OnKillActive, because a page left by a tab choice has already passed
// its own. A refusal from OnApply keeps the sheet open, but the pages applied before it stay
// applied.
void CPropertySheet::OnOkButton() {
    if (current_ >= 0) {
        CPropertyPage* current = GetPage(current_);
        if (!AskPage([current] { return current->OnKillActive(); })) {
            return;
        }
    }
    // Pages may be appended meanwhile; the count is read on every round.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // A page that was not opened has no window and nothing to apply. With three pages of which
        // the first and last were visited, the middle one is skipped.
        if (page->GetSafeHwnd() == nullptr) {
            continue;
        }
        if (!AskPage([page] { return page->OnApply(); })) {
            return;
        }
    }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancelButton() {
    if (current_ >= 0) {
        CPropertyPage* current = GetPage(current_);
        // The current page alone can stop the cancel; after this the sheet closes whatever the
        // pages do.
        if (!AskPage([current] { return current->OnQueryCancel(); })) {
            return;
        }
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page->GetSafeHwnd() != nullptr) {
            // Guarded page by page, so an exception in one OnReset does not keep the others from
            // theirs.
            n640::detail::RunGuarded([page] { page->OnReset(); });
        }
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnHelpButton() {
    CPropertyPage* current = current_ >= 0 ? GetPage(current_) : nullptr;
    if (current == nullptr) {
        return;
    }
    // Lives on the stack, so the page may use the pointer it gets only during OnNotify.
    NMHDR header{this, static_cast<UINT_PTR>(IDHELP), PSN_HELP};
    LRESULT result = 0;
    n640::detail::RunGuarded(
        [&] { current->OnNotify(0, reinterpret_cast<LPARAM>(&header), &result); });
}

void CPropertySheet::HandleKeyDown(UINT key) {
    switch (key) {
        case VK_ESCAPE:
            // Keys go through HandleButton, so disabling or hiding a button also blocks its key.
            HandleButton(IDCANCEL);
            break;
        case VK_RETURN:
            HandleButton(IDOK);
            break;
        case VK_F1:
            // F1 goes straight to the page's OnHelpInfo, past the Help button and its PSN_HELP
            // notification.
            if (CPropertyPage* current = current_ >= 0 ? GetPage(current_) : nullptr) {
                HELPINFO info{};
                current->OnHelpInfo(&info);
            }
            break;
        default:
            break;
    }
}

void CPropertySheet::OnClose() {
    // Closing counts as Cancel, so the current page can refuse it and a disabled Cancel button
    // blocks it.
    HandleButton(IDCANCEL);
}

void CPropertySheet::DestroyPages() {
    // Only the window models go; the pages stay in the list, so DoModal can run the same sheet
    // again.
    for (CPropertyPage* page : pages_) {
        page->DestroyWindowModels();
        page->firstActivation_ = true;
    }
}
