#include "framework/wx/busy_note.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include "framework/wx/dialog_units.h"
#include "framework/wx/sheet_view.h"

namespace n640 {

BusyNote::BusyNote(std::chrono::milliseconds delay)
    : delay_(delay), alive_(std::make_shared<bool>(true)) {
    delayTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Show(); });
}

BusyNote::~BusyNote() {
    *alive_ = false;
    delayTimer_.Stop();
    Hide();
}

void BusyNote::Begin(const wxString& text, SheetView* sheet, wxWindow* owner) {
    working_ = true;
    text_ = text;
    if (!shown_.empty() && sheet == sheet_) {
        Show();
        return;
    }
    Hide();
    sheet_ = sheet;
    owner_ = owner;
    delayTimer_.StartOnce(static_cast<int>(delay_.count()));
}

void BusyNote::End() {
    working_ = false;
    delayTimer_.Stop();
    if (shown_.empty()) {
        return;
    }
    wxTheApp->CallAfter([this, alive = alive_] {
        if (*alive && !working_) {
            Hide();
        }
    });
}

void BusyNote::Forget(const SheetView& sheet) {
    if (sheet_ == &sheet) {
        delayTimer_.Stop();
        sheet_ = nullptr;
        shown_.clear();
    }
}

void BusyNote::Show() {
    if (sheet_ != nullptr) {
        sheet_->ShowNote(text_);
    } else if (window_ == nullptr) {
        // Titled with the note, as the search dialog's title says what it does.
        window_ =
            new wxDialog(owner_, wxID_ANY, text_, wxDefaultPosition, wxDefaultSize, wxCAPTION);
        // A box that opens meanwhile must not take it as its implicit parent: the note goes
        // when the event loop next runs, inside that box's modal loop, and would destroy it.
        window_->SetExtraStyle(window_->GetExtraStyle() | wxWS_EX_TRANSIENT);
        window_->SetFont(DialogFont());
        auto* label = new wxStaticText(window_, wxID_ANY, text_);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(label, 0, wxALL, 16);
        window_->SetSizerAndFit(column);
        window_->CentreOnScreen();
        window_->Show();
    } else {
        auto* label = dynamic_cast<wxStaticText*>(window_->GetChildren().front());
        label->SetLabel(text_);
        window_->SetTitle(text_);
        window_->GetSizer()->SetSizeHints(window_);
    }
    shown_ = text_;
}

void BusyNote::Hide() {
    if (sheet_ != nullptr && !shown_.empty()) {
        sheet_->ShowNote(wxString());
    }
    if (window_ != nullptr) {
        window_->Destroy();
        window_ = nullptr;
    }
    shown_.clear();
}

}  // namespace n640
