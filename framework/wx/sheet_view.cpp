#include "framework/wx/sheet_view.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "framework/constants.h"
#include "framework/user_input.h"
#include "framework/wx/accessibility.h"
#include "framework/wx/key_input.h"
#include "framework/wx/wx_text.h"

namespace n640 {
namespace {

// A screen reader's bridge asks the notebook for the tab of every child it is told about, and
// GTK reports a critical error when the child is no page (yet, or any more):
// - the toolkit's notebook makes a new child window its own GTK child at once, before the
//   child is a page. Our pages become GTK children when they are added as pages, and not
//   before: nothing sizes them before that;
// - a page taken away is announced after it has left the notebook. The notebook hides its
//   tabs before it takes its pages away, so that nobody asks for a tab then.
class PageNotebook final : public wxNotebook {
public:
    explicit PageNotebook(wxWindow* parent) : wxNotebook(parent, wxID_ANY) {}
    ~PageNotebook() override { gtk_notebook_set_show_tabs(GTK_NOTEBOOK(GetHandle()), FALSE); }
    PageNotebook(const PageNotebook&) = delete;
    PageNotebook& operator=(const PageNotebook&) = delete;

private:
    void AddChildGTK(wxWindowGTK* /*child*/) override {}
};

}  // namespace

SheetView::SheetView(ViewHost& host, CPropertySheet& sheet, wxWindow* owner)
    : host_(host), sheet_(sheet), alive_(std::make_shared<bool>(true)) {
    dialog_ = new wxDialog(owner, wxID_ANY, SjisToDisplay(sheet.GetWindowText()), wxDefaultPosition,
                           wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // The dialog font goes on the top-level window before any child exists.
    dialog_->SetFont(DialogFont());
    dialog_->SetEscapeId(wxID_NONE);
    notebook_ = new PageNotebook(dialog_);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(notebook_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 7);
    buttonRow_ = new wxBoxSizer(wxHORIZONTAL);
    // The note (hidden while empty) takes the free width and is cut with an ellipsis when it
    // is longer; the spacer keeps the buttons at the right while it is hidden.
    note_ = new wxStaticText(dialog_, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxST_ELLIPSIZE_END);
    note_->SetMinSize(wxSize(0, -1));
    note_->Hide();
    buttonRow_->Add(note_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    buttonRow_->AddStretchSpacer();
    column->Add(buttonRow_, 0, wxEXPAND | wxALL, 7);
    dialog_->SetSizer(column);
    CreateButtons();

    // A tab chosen through the accessibility interface takes the way of a click, without
    // the toolkit's own change (which it cannot refuse cleanly from there).
    RouteAccessibleSelection(*notebook_, [this, alive = alive_](int target) {
        dialog_->CallAfter([this, alive, target] {
            if (*alive) {
                ChooseTab(target);
            }
        });
    });
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this, alive = alive_](wxBookCtrlEvent& e) {
        if (*alive) {
            OnPageChanging(e);
        }
    });
    dialog_->Bind(wxEVT_CHAR_HOOK, [this, alive = alive_](wxKeyEvent& e) {
        if (*alive) {
            OnKey(e);
        } else {
            e.Skip();
        }
    });
    dialog_->Bind(wxEVT_CLOSE_WINDOW, [this, alive = alive_](wxCloseEvent& e) {
        if (!*alive || !e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        host_.Deliver([this] { input::CloseBox(sheet_); });
    });
    Sync();
    dialog_->CentreOnScreen();
}

SheetView::~SheetView() {
    *alive_ = false;
    UnrouteAccessibleSelection(*notebook_);
    pages_.clear();
}

void SheetView::CreateButtons() {
    for (ControlModel* model : sheet_.ControlModels()) {
        if (model->Kind() != ControlKind::PushButton) {
            continue;
        }
        auto* button = new wxButton(dialog_, wxID_ANY, SjisToDisplay(model->Text()));
        const int id = model->Id();
        if (id == IDOK) {
            button->SetDefault();  // shown as the button Enter presses
        }
        button->Bind(wxEVT_BUTTON, [this, alive = alive_, id](wxCommandEvent&) {
            if (*alive) {
                host_.Deliver([this, id] { input::SheetButton(sheet_, id); });
            }
        });
        buttonRow_->Add(button, 0, wxLEFT, 6);
        buttons_.emplace(model, button);
        model->TakeChanges();
    }
}

WindowView* SheetView::PageView(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index].get() : nullptr;
}

WindowView* SheetView::ViewOf(const CWnd& window) const {
    for (const auto& page : pages_) {
        if (page && &page->Window() == &window) {
            return page.get();
        }
    }
    return nullptr;
}

wxButton* SheetView::Button(int id) const {
    for (const auto& [model, button] : buttons_) {
        if (model->Id() == id) {
            return button;
        }
    }
    return nullptr;
}

void SheetView::Sync() {
    ++applying_;
    const std::uint32_t changes = sheet_.TakeWindowChanges();
    if ((changes & window_change::Caption) != 0) {
        dialog_->SetTitle(SjisToDisplay(sheet_.GetWindowText()));
    }
    AddMissingTabs();
    BuildPageWindows();
    bool renamed = false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i] && (pages_[i]->Sync() & window_change::Caption) != 0) {
            notebook_->SetPageText(i, SjisToDisplay(pages_[i]->Window().GetWindowText()));
            renamed = true;
        }
    }
    if (renamed) {
        NameTabs();
    }
    for (const auto& [model, button] : buttons_) {
        const std::uint32_t buttonChanges = const_cast<ControlModel*>(model)->TakeChanges();
        if ((buttonChanges & change::Text) != 0) {
            button->SetLabel(SjisToDisplay(model->Text()));
        }
        if ((buttonChanges & change::Enabled) != 0) {
            button->Enable(model->Enabled());
        }
        if ((buttonChanges & change::Visible) != 0) {
            button->Show(model->Visible());
        }
    }
    ShowActivePage();
    --applying_;
}

void SheetView::ShowNote(const wxString& text) {
    note_->SetLabel(text);
    note_->Show(!text.empty());
    buttonRow_->GetItem(1)->SetProportion(text.empty() ? 1 : 0);  // the spacer
    // Only the row moves: the note is never taller than the buttons, and the pages stay put.
    buttonRow_->Layout();
}

wxString SheetView::NoteText() const {
    return note_->IsShown() ? note_->GetLabel() : wxString();
}

void SheetView::AddMissingTabs() {
    bool added = false;
    for (int i = static_cast<int>(panels_.size()); i < sheet_.GetPageCount(); ++i) {
        auto* panel = new wxPanel(notebook_, wxID_ANY);
        panels_.push_back(panel);
        pages_.emplace_back();
        notebook_->AddPage(panel, SjisToDisplay(sheet_.GetPage(i)->TabText()), false);
        added = true;
    }
    if (added) {
        FitPages();
        NameTabs();
    }
}

void SheetView::NameTabs() {
    std::vector<wxString> texts;
    for (std::size_t i = 0; i < notebook_->GetPageCount(); ++i) {
        texts.push_back(notebook_->GetPageText(i));
    }
    NameAccessibleTabs(*notebook_, texts);
}

void SheetView::BuildPageWindows() {
    bool built = false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        CPropertyPage* page = sheet_.GetPage(static_cast<int>(i));
        if (!pages_[i] && page != nullptr && page->GetSafeHwnd() != nullptr) {
            pages_[i] = std::make_unique<WindowView>(host_, *page, *panels_[i]);
            built = true;
        }
    }
    if (built) {
        FitPages();
    }
}

void SheetView::FitPages() {
    wxSize largest(0, 0);
    for (const auto& page : pages_) {
        const DialogTemplate* tmpl = page ? page->Window().WindowTemplate() : nullptr;
        if (tmpl != nullptr) {
            largest.IncTo(host_.Units().ToPixels(wxSize(tmpl->cx, tmpl->cy)));
        }
    }
    for (wxPanel* panel : panels_) {
        panel->SetMinSize(largest);
    }
    dialog_->GetSizer()->SetSizeHints(dialog_);
    dialog_->Layout();
}

void SheetView::ShowActivePage() {
    const int active = sheet_.GetActiveIndex();
    if (active >= 0 && active < static_cast<int>(notebook_->GetPageCount()) &&
        notebook_->GetSelection() != active) {
        ++applying_;
        notebook_->ChangeSelection(static_cast<size_t>(active));  // sends no page events
        --applying_;
    }
}

void SheetView::OnPageChanging(wxBookCtrlEvent& event) {
    if (applying_ != 0) {
        return;
    }
    // The framework decides: refuse here, ask it once this event is over.
    event.Veto();
    const int target = event.GetSelection();
    dialog_->CallAfter([this, alive = alive_, target] {
        if (*alive) {
            ChooseTab(target);
        }
    });
}

void SheetView::ChooseTab(int target) {
    host_.Deliver([this, target] { input::TabChosen(sheet_, target); });
    ShowActivePage();
    // The keys go on working: when the toolkit found nothing to focus on the new page (wx's
    // own record of the focus lags behind then), the focus goes to the tabs, as after a click
    // on one.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog_->GetHandle()));
    if (focus == nullptr || !gtk_widget_is_visible(focus) || !gtk_widget_is_sensitive(focus)) {
        gtk_widget_grab_focus(notebook_->GetHandle());
    }
}

// Ctrl+PageDown / Ctrl+Tab to the next tab, Ctrl+PageUp / Ctrl+Shift+Tab to the one before,
// round the row as a click would choose it; 0 for any other key.
int SheetView::TabStepOf(const wxKeyEvent& event) {
    const int modifiers = event.GetModifiers();
    switch (event.GetKeyCode()) {
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            return modifiers == wxMOD_CONTROL ? 1 : 0;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            return modifiers == wxMOD_CONTROL ? -1 : 0;
        case WXK_TAB:
            return modifiers == wxMOD_CONTROL                   ? 1
                   : modifiers == (wxMOD_CONTROL | wxMOD_SHIFT) ? -1
                                                                : 0;
        default:
            return 0;
    }
}

void SheetView::OnKey(wxKeyEvent& event) {
    const int count = sheet_.GetPageCount();
    if (const int step = TabStepOf(event); step != 0 && count > 0) {
        ChooseTab((sheet_.GetActiveIndex() + step + count) % count);
        return;
    }
    CPropertyPage* page = sheet_.GetActivePage();
    WindowView* view = ViewOf(page != nullptr ? static_cast<CWnd&>(*page) : sheet_);
    const wxWindow* focus = wxWindow::FindFocus();
    const UINT key = DialogKeyOf(event, focus);
    if (key == 0) {
        event.Skip();
        return;
    }
    const int focusedId = view != nullptr ? view->ControlIdOf(focus) : 0;
    CWnd& target = view != nullptr ? view->Window() : static_cast<CWnd&>(sheet_);
    host_.Deliver([&target, key, focusedId] { input::KeyDown(target, key, focusedId); });
}

}  // namespace n640
