/*
 * Shows the controls of a window as wxWidgets widgets and carries the user's input back to it.
 * Build makes one Control per ControlModel; from then on widget events go through host_.Deliver to
 * the input functions, and Sync collects the change flags of the models and lets Apply bring the
 * widgets up to date. While applying_ is above zero the view itself is writing, and the handlers
 * for text, checks, combos and addresses ignore what that sets off. The model counts CP932 bytes
 * and the widgets count characters, so caret places are converted in both directions.
 */
#include "framework/wx/window_view.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <algorithm>

#include "framework/user_input.h"
#include "framework/wx/accessibility.h"
#include "framework/wx/check_list_ctrl.h"
#include "framework/wx/compact_style.h"
#include "framework/wx/ipv4_address_ctrl.h"
#include "framework/wx/link_text.h"
#include "framework/wx/next_turn.h"
#include "framework/wx/readable_colour.h"
#include "framework/wx/text_fit.h"
#include "framework/wx/wx_device_context.h"
#include "framework/wx/wx_text.h"

namespace n640 {

// Joins one model with the widget that shows it. CreateWidget sets widget and one of the typed
// pointers to the same object, and the other methods test the typed pointers to learn what they
// deal with. For a picture they all stay null. The widgets belong to their wxWidgets parent, so
// nothing here deletes them.
struct WindowView::Control {
    ControlModel* model = nullptr;
    wxWindow* widget = nullptr;
    LinkText* label = nullptr;
    wxTextCtrl* edit = nullptr;
    wxButton* button = nullptr;
    wxCheckBox* check = nullptr;
    wxStaticBox* group = nullptr;
    wxComboBox* combo = nullptr;
    wxGauge* gauge = nullptr;
    Ipv4AddressCtrl* address = nullptr;
    CheckListCtrl* list = nullptr;
    bool picking = false;  // between the drop-down opening and its close-up
};

namespace {

// Dialog units of the edit part of a combo box; the template height includes the list.
constexpr int kComboEditHeightUnits = 12;

bool IsMultiline(const ControlModel& model) {
    return model.Kind() == ControlKind::Edit && model.HasStyle(style::Multiline);
}

// Typed text back to CP932; a multi-line edit stores "\r\n" line breaks.
std::string FromTyped(const wxString& typed, bool multiline) {
    wxString text = typed;
    if (multiline) {
        // Breaks are first reduced to "\n" and then widened, so a text that already holds "\r\n"
        // does not end up with "\r\r\n".
        text.Replace("\r\n", "\n");
        text.Replace("\n", "\r\n");
    }
    return WxToSjis(text);
}

// Widget character position -> byte offset in `cp932` (a "\r\n" is one widget character).
int ToBytes(const std::string& cp932, long chars, bool multiline) {
    // A CP932 character takes one or two bytes, so the place is found by walking from the start.
    // In a multi-line "a\r\nb", two characters lead to byte 3: one for the letter, two for the
    // break. A count past the end stops at the end of the text.
    std::size_t offset = 0;
    for (long index = 0; index < chars && offset < cp932.size(); ++index) {
        const std::size_t next = SjisByteOffsetOfChar(cp932.substr(offset), 1);
        const bool crlf = multiline && cp932.compare(offset, 2, "\r\n") == 0;
        offset += crlf ? 2 : next;
    }
    return static_cast<int>(offset);
}

// The way back from ToBytes: counts the characters before the byte, then takes one off for each
// whole "\r\n" before it. Byte 3 of a multi-line "a\r\nb" has three characters before it, less one
// for the pair, which gives 2. A negative place counts as 0 and one past the end as the end.
long ToChars(const std::string& cp932, int bytes, bool multiline) {
    const std::size_t end = std::min(static_cast<std::size_t>(std::max(bytes, 0)), cp932.size());
    long chars = static_cast<long>(SjisCharsBefore(cp932, end));
    if (multiline) {
        for (std::size_t pos = cp932.find("\r\n"); pos != std::string::npos && pos + 2 <= end;
             pos = cp932.find("\r\n", pos + 2)) {
            --chars;
        }
    }
    return chars;
}

// GTK reports an entry's change before it moves the caret past what was typed, so the caret
// read while the change is reported is the one from before. The entry's own insert and delete
// signals say where the caret will be; the last edit's place is kept on the entry until the
// change is reported.
constexpr const char* kCaretAfterEdit = "n640-caret-after-edit";

void RecordInsert(GtkEditable* editable, const gchar* text, gint bytes, gint* position, gpointer) {
    const glong chars = g_utf8_strlen(text, bytes);
    // The added 1 keeps caret place 0 apart from the null that stands for nothing stored. Two
    // characters inserted at place 3 are kept as 6, and TakeCaretAfterEdit gives back 5.
    g_object_set_data(G_OBJECT(editable), kCaretAfterEdit,
                      GINT_TO_POINTER(static_cast<gint>(*position + chars + 1)));
}

void RecordDelete(GtkEditable* editable, gint start, gint /*end*/, gpointer) {
    // After a deletion the caret stands where the removed range began, so the end is not needed.
    // The added 1 is the same as in RecordInsert.
    g_object_set_data(G_OBJECT(editable), kCaretAfterEdit, GINT_TO_POINTER(start + 1));
}

// The single-line entry of an edit or of an editable combo, or null.
GtkWidget* EntryOf(wxWindow& widget) {
    GtkWidget* handle = widget.GetHandle();
    // A combo box is a container, so its child is looked at instead. Where neither is an entry, as
    // with a multi-line edit, the result is null, which WatchEdits and TakeCaretAfterEdit both
    // accept.
    if (handle != nullptr && GTK_IS_BIN(handle) && !GTK_IS_ENTRY(handle)) {
        handle = gtk_bin_get_child(GTK_BIN(handle));  // a combo box's entry
    }
    return handle != nullptr && GTK_IS_ENTRY(handle) ? handle : nullptr;
}

void WatchEdits(GtkWidget* entry) {
    if (entry != nullptr) {
        g_signal_connect(entry, "insert-text", G_CALLBACK(RecordInsert), nullptr);
        g_signal_connect(entry, "delete-text", G_CALLBACK(RecordDelete), nullptr);
    }
}

// Where the caret goes after the edit being reported (characters), or -1 when unknown.
long TakeCaretAfterEdit(GtkWidget* entry) {
    if (entry == nullptr) {
        return -1;
    }
    // Missing data reads as 0 and so comes out as -1. The stored place is cleared once read, so
    // that a later change without an insert or delete signal does not pick up an old caret.
    const gint stored = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(entry), kCaretAfterEdit));
    g_object_set_data(G_OBJECT(entry), kCaretAfterEdit, nullptr);
    return static_cast<long>(stored) - 1;
}

// A part of the window that the window paints itself (a logo, a QR code), as a child window
// of its own so that it can carry a name: it paints the window's picture shifted to its place.
class PictureArea final : public wxWindow {
public:
    PictureArea(wxWindow& parent, const wxRect& rect) {
        // What the window leaves unpainted (the logo's background) shows the page through.
        if (parent.IsTransparentBackgroundSupported()) {
            SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
        } else {
            SetBackgroundColour(parent.GetBackgroundColour());
        }
        // The window is created only now because wxWidgets wants a transparent background style
        // chosen beforehand. That is why the base class starts from its default constructor.
        Create(&parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE);
    }
    // Both refusals keep a picture out of the Tab order and stop a click from taking the focus
    // away from a control.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

bool HasFocusWithin(const wxWindow& widget) {
    // Climbs from the focused window through its parents, so a control made of several inner
    // windows counts as focused when one of them has the focus.
    for (const wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
        if (w == &widget) {
            return true;
        }
    }
    return false;
}

// A static's text as a screen reader should say it: one line, blanks not repeated.
wxString SpokenText(const wxString& display) {
    // "  a \r\n b " becomes "a b": leading blanks are dropped because nothing has been collected
    // yet, a run of blanks adds a single space, and Trim takes off the last one.
    wxString spoken;
    for (const wxUniChar c : display) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (!blank) {
            spoken << c;
        } else if (!spoken.empty() && spoken.Last() != ' ') {
            spoken << ' ';
        }
    }
    spoken.Trim();
    return spoken;
}

long StaticAlignment(const ControlModel& model) {
    // Centring wins when a model carries both styles, here as in EditStyle.
    if (model.HasStyle(style::CenterText)) {
        return wxALIGN_CENTRE_HORIZONTAL;
    }
    return model.HasStyle(style::RightText) ? wxALIGN_RIGHT : wxALIGN_LEFT;
}

long EditStyle(const ControlModel& model) {
    long flags = 0;
    if (model.HasStyle(style::Multiline)) {
        flags |= wxTE_MULTILINE;
        // A multi-line edit wraps its lines unless it has the style to scroll sideways.
        if (model.HasStyle(style::AutoHScroll)) {
            flags |= wxTE_DONTWRAP;
        }
    }
    if (model.HasStyle(style::Password)) {
        flags |= wxTE_PASSWORD;
    }
    if (model.HasStyle(style::ReadOnly)) {
        flags |= wxTE_READONLY;
    }
    if (model.HasStyle(style::CenterText)) {
        flags |= wxTE_CENTRE;
    } else if (model.HasStyle(style::RightText)) {
        flags |= wxTE_RIGHT;
    }
    return flags;
}

}  // namespace

// alive_ is a shared flag that the callbacks hold copies of. A queued call or a late widget event
// can outlast the view, so the destructor sets the flag to false for them to see.
WindowView::WindowView(ViewHost& host, CWnd& window, wxWindow& container)
    : host_(host), window_(window), container_(container), alive_(std::make_shared<bool>(true)) {
    Build();
}

WindowView::~WindowView() {
    *alive_ = false;
}

void WindowView::Build() {
    container_.Bind(wxEVT_PAINT, [this, alive = alive_](wxPaintEvent&) {
        wxPaintDC dc(&container_);
        if (!*alive) {
            return;
        }
        WxDeviceContext target(dc, Backgrounds());
        host_.Deliver([this, &target] { input::Paint(window_, target); });
    });
    // A counter and not a flag, so that raising it again inside this stretch does not end the
    // protection early.
    ++applying_;
    for (ControlModel* model : window_.ControlModels()) {
        auto control = std::make_unique<Control>();
        control->model = model;
        CreateWidget(*control);
        BindInput(*control);
        Control& added = *control;
        // The plain pointer stays good while controls_ grows, because the map owns the Control
        // through a unique_ptr. ordered_ keeps the order of ControlModels, on which the template
        // indexes used for names and option groups depend.
        ordered_.push_back(&added);
        controls_.emplace(model, std::move(control));
        // The result is dropped because change::All on the next line shows the whole model, so
        // what was pending needs no second pass.
        model->TakeChanges();
        Apply(added, change::All);
    }
    --applying_;
    // Dropped for the same reason: tooltips and pictures are put in place in full below.
    window_.TakeWindowChanges();
    ApplyTooltips();
    const DialogTemplate* tmpl = window_.WindowTemplate();
    // Labels and option groups name controls by their index in the template, which means something
    // only when both lists are equally long. Otherwise labels_ stays empty and no option groups
    // are formed.
    if (tmpl != nullptr && tmpl->controls.size() == ordered_.size()) {
        labels_ = FindAccessibleLabels(*tmpl);
        BuildOptionGroups(*tmpl);
    }
    ApplyAccessibleNames();
    ApplyPictures();
}

// Creates the widget without text, place or state, since Apply fills those in right after. Read
// from the model here are the kind and the styles, such as alignment, password or wrapping, that
// go into the constructor.
void WindowView::CreateWidget(Control& c) {
    const ControlModel& model = *c.model;
    wxWindow* parent = &container_;
    const wxPoint pos = wxDefaultPosition;
    const wxSize size = wxDefaultSize;
    switch (model.Kind()) {
        case ControlKind::Static:
            c.widget = c.label =
                new LinkText(parent, wxID_ANY, wxEmptyString, pos, size, StaticAlignment(model));
            break;
        case ControlKind::Picture:
            break;  // the window paints it
        case ControlKind::Edit:
            c.widget = c.edit =
                new wxTextCtrl(parent, wxID_ANY, wxEmptyString, pos, size, EditStyle(model));
            if (!model.HasStyle(style::Multiline)) {
                // GTK's entry asks for 20 characters unless told otherwise.
                gtk_entry_set_width_chars(GTK_ENTRY(c.edit->GetHandle()), 1);
            }
            break;
        case ControlKind::PushButton:
            c.widget = c.button = new wxButton(parent, wxID_ANY, wxEmptyString, pos, size);
            if (model.HasStyle(style::DefaultButton)) {
                c.button->SetDefault();
            }
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            // Radio buttons are check boxes with another look. The toolkit therefore does not
            // clear the others of a group when one is marked; which box shows a mark comes from
            // the models.
            c.widget = c.check = new wxCheckBox(parent, wxID_ANY, wxEmptyString, pos, size);
            LetLabelShrink(*c.check);
            if (model.Kind() == ControlKind::RadioButton) {
                UseRadioLook(*c.check);
            }
            break;
        case ControlKind::GroupBox:
            c.widget = c.group = new wxStaticBox(parent, wxID_ANY, wxEmptyString, pos, size);
            break;
        case ControlKind::DropDownCombo:
        case ControlKind::DropDownList:
            c.widget = c.combo = new wxComboBox(
                parent, wxID_ANY, wxEmptyString, pos, size, 0, nullptr,
                model.Kind() == ControlKind::DropDownList ? wxCB_READONLY : wxCB_DROPDOWN);
            break;
        case ControlKind::ProgressBar:
            // The range of 100 holds only until Apply sets the one from the model.
            c.widget = c.gauge =
                new wxGauge(parent, wxID_ANY, 100, pos, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
            break;
        case ControlKind::IpAddress:
            c.widget = c.address = new Ipv4AddressCtrl(parent, wxID_ANY, pos, size);
            break;
        case ControlKind::CheckListBox:
            c.widget = c.list = new CheckListCtrl(parent, wxID_ANY, pos, size);
            break;
    }
}

// The lambda refers to `action` by reference, so this relies on Deliver running it before it
// returns. Work that has to wait must be queued with its own copies, as OnComboEvent does for the
// close-up.
void WindowView::DeliverFor(const Control& control, const std::function<void(CWnd&, int)>& action) {
    const int id = control.model->Id();
    host_.Deliver([this, id, &action] { action(window_, id); });
}

void WindowView::BindInput(Control& c) {
    // The handlers keep this pointer. It stays valid when Build moves the unique_ptr into
    // controls_, because the Control itself does not move.
    Control* control = &c;
    if (c.label != nullptr) {
        c.label->SetOnClick([this, alive = alive_, control] {
            if (!*alive) {
                return;
            }
            DeliverFor(*control, [](CWnd& w, int id) { input::Clicked(w, id); });
        });
    } else if (c.edit != nullptr) {
        c.edit->Bind(wxEVT_TEXT, [this, alive = alive_, control](wxCommandEvent&) {
            if (*alive && applying_ == 0) {
                OnTextEdited(*control);
            }
        });
        WatchEdits(EntryOf(*c.edit));
        BindCaretMoves(c, *c.edit);
    } else if (c.button != nullptr) {
        c.button->Bind(wxEVT_BUTTON, [this, alive = alive_, control](wxCommandEvent&) {
            if (!*alive) {
                return;
            }
            DeliverFor(*control, [](CWnd& w, int id) { input::Clicked(w, id); });
        });
    } else if (c.check != nullptr) {
        c.check->Bind(wxEVT_CHECKBOX, [this, alive = alive_, control](wxCommandEvent&) {
            if (!*alive || applying_ != 0) {
                return;
            }
            // The box toggled itself; the model decides what it shows.
            control->model->MarkChanged(change::Check);
            // The mark is set before delivery, so the next Sync writes the model's state into the
            // box even when the window leaves its check as it was.
            DeliverFor(*control, [](CWnd& w, int id) { input::Clicked(w, id); });
        });
    } else if (c.combo != nullptr) {
        // Builds one handler for each event type. The type is captured by value and tells
        // OnComboEvent which step of the combo box it is dealing with.
        const auto forward = [this, alive = alive_, control](wxEventType type) {
            return [this, alive, control, type](wxCommandEvent& event) {
                if (*alive && applying_ == 0) {
                    OnComboEvent(*control, type, event.GetSelection());
                }
            };
        };
        c.combo->Bind(wxEVT_COMBOBOX_DROPDOWN, forward(wxEVT_COMBOBOX_DROPDOWN));
        c.combo->Bind(wxEVT_COMBOBOX_CLOSEUP, forward(wxEVT_COMBOBOX_CLOSEUP));
        c.combo->Bind(wxEVT_COMBOBOX, forward(wxEVT_COMBOBOX));
        c.combo->Bind(wxEVT_TEXT, forward(wxEVT_TEXT));
        // A drop-down list has no text to type in, so only the editable kind needs its edits and
        // caret watched.
        if (c.model->Kind() == ControlKind::DropDownCombo) {
            WatchEdits(EntryOf(*c.combo));
            BindCaretMoves(c, *c.combo);
        }
    } else if (c.address != nullptr) {
        c.address->SetOnChange([this, alive = alive_, control] {
            if (!*alive || applying_ != 0) {
                return;
            }
            // Value and blank state are read from the widget before delivery and passed on as
            // copies, so the window gets the state that belongs to this change.
            const std::uint32_t value = control->address->GetValue();
            const bool blank = control->address->IsBlank();
            DeliverFor(*control, [value, blank](CWnd& w, int id) {
                input::AddressEdited(w, id, value, blank);
            });
        });
    } else if (c.list != nullptr) {
        c.list->SetOnToggle([this, alive = alive_, control](std::size_t index, bool checked) {
            if (!*alive) {
                return;
            }
            // As with a check box, the rows are written again from the model at the next Sync, so
            // a toggle that the window does not take over disappears.
            control->model->MarkChanged(change::Items);
            DeliverFor(*control, [index, checked](CWnd& w, int id) {
                input::ItemCheckChanged(w, id, static_cast<int>(index), checked);
            });
        });
    }
}

void WindowView::OnTextEdited(Control& c) {
    const bool multiline = IsMultiline(*c.model);
    wxTextEntry* entry =
        c.edit != nullptr ? static_cast<wxTextEntry*>(c.edit) : static_cast<wxTextEntry*>(c.combo);
    // As typed, also past the text limit: the framework applies the limit after the window's
    // handlers have had their say.
    const std::string text = FromTyped(entry->GetValue(), multiline);
    long from = 0;
    long to = 0;
    entry->GetSelection(&from, &to);
    // The selection read above may still be the one from before the edit, so the place kept by
    // RecordInsert or RecordDelete wins. After an edit nothing is selected, hence one place for
    // both ends.
    if (const long caret = TakeCaretAfterEdit(EntryOf(*c.widget)); caret >= 0) {
        from = to = caret;
    }
    // The places become byte offsets in the CP932 text: a caret behind one two-byte character is 1
    // in the widget and 2 here. The bound keeps both ends inside the text.
    const int start = std::min(ToBytes(text, from, multiline), static_cast<int>(text.size()));
    const int end = std::min(ToBytes(text, to, multiline), static_cast<int>(text.size()));
    // Notes what the field holds now and which control is being edited before the window hears of
    // it. If the model is applied during the delivery, ApplyText compares against this and does
    // not write into the entry in the middle of its change signal.
    edited_ = {text, start, end};
    editing_ = &c;
    DeliverFor(
        c, [&text, start, end](CWnd& w, int id) { input::TextEdited(w, id, text, start, end); });
    // From here on ApplyText may write to this field directly again.
    editing_ = nullptr;
}

void WindowView::BindCaretMoves(Control& c, wxWindow& entry) {
    const auto moved = [this, alive = alive_, control = &c](wxEvent& event) {
        // Lets the widget handle the key or click as well; without Skip the event would end here.
        event.Skip();
        if (*alive && applying_ == 0) {
            OnCaretMoved(*control);
        }
    };
    // The caret is read on release, when the key press or the click has already moved it.
    entry.Bind(wxEVT_KEY_UP, moved);
    entry.Bind(wxEVT_LEFT_UP, moved);
}

void WindowView::OnCaretMoved(Control& c) {
    wxTextEntry* entry =
        c.edit != nullptr ? static_cast<wxTextEntry*>(c.edit) : static_cast<wxTextEntry*>(c.combo);
    const bool multiline = IsMultiline(*c.model);
    const std::string& text = c.model->Text();
    if (FromTyped(entry->GetValue(), multiline) != text) {
        return;  // the widget is about to show a rewritten text
    }
    long from = 0;
    long to = 0;
    entry->GetSelection(&from, &to);
    const int start = std::min(ToBytes(text, from, multiline), static_cast<int>(text.size()));
    const int end = std::min(ToBytes(text, to, multiline), static_cast<int>(text.size()));
    // Many releases move nothing, such as that of Shift, or follow typing whose caret OnTextEdited
    // has already reported. Only a real difference from the model goes to the window.
    if (start == c.model->SelStart() && end == c.model->SelEnd()) {
        return;
    }
    DeliverFor(c, [start, end](CWnd& w, int id) { input::CaretMoved(w, id, start, end); });
}

void WindowView::OnComboEvent(Control& c, wxEventType type, int selection) {
    if (type == wxEVT_COMBOBOX_DROPDOWN) {
        // Stays set until the queued close-up below runs. A text event that comes with a pick thus
        // finds it true and is not taken for typing, and the window hears of the opening, the
        // choice and the closing in that order.
        c.picking = true;
        DeliverFor(c, [](CWnd& w, int id) { input::DropDownOpened(w, id); });
    } else if (type == wxEVT_COMBOBOX_CLOSEUP) {
        // GTK closes the list before it reports the pick: report the close-up after it.
        const int id = c.model->Id();
        // The call runs later from the event queue, so it carries its own copy of the id and tests
        // alive before it touches the view.
        container_.CallAfter([this, alive = alive_, control = &c, id] {
            if (!*alive) {
                return;
            }
            control->picking = false;
            host_.Deliver([this, id] { input::DropDownClosed(window_, id); });
        });
    } else if (type == wxEVT_COMBOBOX) {
        DeliverFor(c, [selection](CWnd& w, int id) { input::SelectionChanged(w, id, selection); });
    } else if (type == wxEVT_TEXT && !c.picking && c.model->Kind() == ControlKind::DropDownCombo) {
        OnTextEdited(c);
    }
}

// Moves what has changed in the models into the widgets and hands the window's own flags back, so
// that the caller can act on them too.
std::uint32_t WindowView::Sync() {
    const std::uint32_t windowChanges = window_.TakeWindowChanges();
    bool textChanged = false;
    ++applying_;
    for (auto& [model, control] : controls_) {
        const std::uint32_t changes = control->model->TakeChanges();
        if (changes != 0) {
            Apply(*control, changes);
        }
        textChanged = textChanged || (changes & (change::Text | change::Font)) != 0;
    }
    --applying_;
    // A control can take its name from the text of another one, so a changed text renews the names
    // of all of them, once, after the loop.
    if (textChanged) {
        ApplyAccessibleNames();
    }
    if ((windowChanges & window_change::Pictures) != 0) {
        ApplyPictures();
    }
    if ((windowChanges & window_change::Tooltips) != 0) {
        ApplyTooltips();
    }
    if ((windowChanges & window_change::Paint) != 0) {
        container_.Refresh();
    }
    return windowChanges;
}

// Shows the flagged parts of one model in its widget. The order matters, because early steps add
// flags for later ones: font and geometry ask for the text again since labels wrap by both, and
// new items ask for the selection and the text since replacing a list loses them. A step that adds
// a flag must stay above the step that handles it.
void WindowView::Apply(Control& c, std::uint32_t changes) {
    const ControlModel& model = *c.model;
    if (c.widget == nullptr) {
        return;
    }
    if ((changes & change::Font) != 0) {
        // A model without a font of its own uses the container's, which also undoes a font set
        // earlier.
        c.widget->SetFont(model.Font() ? FontFromSpec(*model.Font(), container_.GetFont())
                                       : container_.GetFont());
        changes |= change::Text;  // labels wrap by the font
    }
    if ((changes & change::Styles) != 0 && c.label != nullptr) {
        changes |= change::TextColour;  // a static that now takes clicks is a link
    }
    if ((changes & change::TextColour) != 0) {
        c.widget->SetForegroundColour(ShownTextColour(c));
        c.widget->Refresh();
    }
    if ((changes & change::Geometry) != 0) {
        ApplyGeometry(c);
        changes |= change::Text;
    }
    if ((changes & change::Styles) != 0 && c.edit != nullptr) {
        c.edit->SetEditable(!model.HasStyle(style::ReadOnly));
    }
    // A dialog that moves its default button (the search dialog's "探す") shows it moved
    if ((changes & change::Styles) != 0 && c.button != nullptr &&
        model.HasStyle(style::DefaultButton)) {
        c.button->SetDefault();
    }
    if ((changes & change::Items) != 0) {
        ApplyItems(c);
        changes |= change::Selection | change::Text;
    }
    if ((changes & change::Extent) != 0 && c.list != nullptr) {
        c.list->SetHorizontalExtent(model.HorizontalExtent());
    }
    // Text, limit and caret share one step because each depends on the others: the limit must
    // leave room for the text, and the caret is counted in it.
    if ((changes & (change::Text | change::Limit | change::Caret)) != 0) {
        ApplyText(c);
    }
    if ((changes & change::Selection) != 0 && c.combo != nullptr) {
        // An index outside the list shows as no choice instead of being passed to the combo box.
        const int sel = model.CurSel();
        c.combo->SetSelection(
            sel >= 0 && sel < static_cast<int>(c.combo->GetCount()) ? sel : wxNOT_FOUND);
        // Choosing an item also puts its text into the entry, so the model's own text, which may
        // match no item, is written afterwards.
        if (model.Kind() == ControlKind::DropDownCombo) {
            c.combo->ChangeValue(SjisToDisplay(model.Text()));
        }
    }
    if ((changes & change::Check) != 0 && c.check != nullptr) {
        c.check->SetValue(model.Check() != 0);
    }
    if ((changes & change::Progress) != 0 && c.gauge != nullptr) {
        // The gauge starts at 0, so the values are shifted by the low end: low 10, high 60 and
        // position 35 give a range of 50 and a value of 25. An empty or reversed range becomes 1,
        // and a position outside is moved to the nearer end.
        const int range = std::max(1, model.RangeHigh() - model.RangeLow());
        c.gauge->SetRange(range);
        c.gauge->SetValue(std::clamp(model.Pos() - model.RangeLow(), 0, range));
    }
    if ((changes & change::Address) != 0 && c.address != nullptr) {
        if (model.AddressBlank()) {
            c.address->Clear();
        } else {
            c.address->SetValue(model.Address());
        }
    }
    // Asked before the next two steps, because disabling or hiding a widget can itself take the
    // focus away, and then it would be too late to know.
    const bool hadFocus = HasFocusWithin(*c.widget);
    if ((changes & change::Enabled) != 0) {
        c.widget->Enable(model.Enabled());
    }
    if ((changes & change::Visible) != 0) {
        c.widget->Show(model.Visible());
    }
    if (hadFocus && (!c.widget->IsEnabled() || !c.widget->IsShown())) {
        // The keys would reach no window: the focus goes on to the next control.
        c.widget->Navigate(wxNavigationKeyEvent::IsForward);
    }
    if ((changes & change::Tooltip) != 0) {
        ApplyTooltips();
    }
    if ((changes & change::Cursor) != 0) {
        const bool hand = model.Cursor() == CursorKind::Hand;
        if (c.label != nullptr) {
            c.label->SetHandCursor(hand);
        } else {
            // wxNullCursor gives the widget its usual cursor back.
            c.widget->SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
        }
    }
}

// Takes the model's colour when ReadsOn accepts it on the backgrounds. Otherwise a static that
// takes clicks gets a link colour chosen for these backgrounds, so that it still looks like a
// link, and other controls get wxNullColour, which stands for the toolkit's own colour.
wxColour WindowView::ShownTextColour(const Control& c) const {
    const ControlModel& model = *c.model;
    if (!model.TextColour()) {
        return wxNullColour;
    }
    const wxColour wanted = ToWxColour(*model.TextColour());
    const std::vector<wxColour> backgrounds = Backgrounds();
    if (ReadsOn(wanted, backgrounds)) {
        return wanted;
    }
    if (c.label == nullptr || !model.HasStyle(style::Notify)) {
        return wxNullColour;
    }
    wxColour text = c.widget->GetDefaultAttributes().colFg;
    // The widget's default attributes may hold no valid foreground, so the system's window text
    // colour steps in.
    if (!text.IsOk()) {
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    }
    return ReadableLinkColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT), text,
                              backgrounds);
}

std::vector<wxColour> WindowView::Backgrounds() const {
    // Collects several colours because the one seen behind a text may come from the container,
    // from the top-level window or, on a notebook page, from the notebook. A text colour is judged
    // against the whole list.
    std::vector<wxColour> colours{container_.GetBackgroundColour()};
    if (const wxWindow* top = wxGetTopLevelParent(&container_); top != nullptr) {
        colours.push_back(top->GetBackgroundColour());
    }
    if (dynamic_cast<const wxNotebook*>(container_.GetParent()) != nullptr) {
        colours.push_back(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    }
    return colours;
}

void WindowView::ApplyGeometry(Control& c) {
    const ControlModel& model = *c.model;
    const DluRect& units = model.TemplateRect();
    wxRect rect = host_.Units().ToPixels(wxRect(units.x, units.y, units.cx, units.cy));
    // A rectangle in pixels, once the model has one, takes the place of the one from the template.
    if (model.PixelRect()) {
        const CRect& pixels = *model.PixelRect();
        rect = wxRect(pixels.left, pixels.top, pixels.Width(), pixels.Height());
    }
    if (c.combo != nullptr) {
        // A combo box 60 units high in the template is shown 12 units and one pixel high, the list
        // being left out. One that is lower already keeps its height.
        rect.height = std::min(rect.height, host_.Units().ToPixelsY(kComboEditHeightUnits) + 1);
    }
    c.widget->SetSize(rect);
}

void WindowView::ApplyItems(Control& c) {
    const std::vector<ListItem>& items = c.model->Items();
    if (c.combo != nullptr) {
        wxArrayString texts;
        for (const ListItem& item : items) {
            texts.Add(SjisToDisplay(item.text));
        }
        // Set replaces the whole list and forgets the choice; Apply puts the choice back in a
        // later step.
        c.combo->Set(texts);
    } else if (c.list != nullptr) {
        std::vector<CheckListItem> rows;
        for (const ListItem& item : items) {
            rows.push_back({SjisToDisplay(item.text), item.checked, item.enabled});
        }
        c.list->SetItems(rows);
    }
}

void WindowView::ApplyText(Control& c) {
    const ControlModel& model = *c.model;
    const wxString display = SjisToDisplay(model.Text());
    if (c.label != nullptr) {
        // Wraps by the width the label has now, so ApplyGeometry has to come first. The spoken
        // text below starts from the unwrapped text, which keeps the breaks made here away from
        // the screen reader.
        c.label->SetLabel(WrapToWidth(*c.label, display, c.label->GetSize().GetWidth()));
        c.label->Refresh();
        // Drawn by us, so nothing tells a screen reader what it says but this. An empty static
        // shows nothing and has nothing to read.
        const wxString spoken = SpokenText(display);
        SetAccessibleRole(*c.label,
                          spoken.empty() ? AccessibleRole::Filler : AccessibleRole::Label);
        SetAccessibleName(*c.label, spoken);
    } else if (c.button != nullptr || c.check != nullptr || c.group != nullptr) {
        c.widget->SetLabel(display);
        if (c.group != nullptr) {
            // An untitled box keeps an empty caption widget: nothing there to read.
            GtkWidget* caption = gtk_frame_get_label_widget(GTK_FRAME(c.group->GetHandle()));
            if (caption != nullptr) {
                atk_object_set_role(gtk_widget_get_accessible(caption),
                                    display.empty() ? ATK_ROLE_FILLER : ATK_ROLE_LABEL);
            }
        }
    } else if (c.edit != nullptr ||
               (c.combo != nullptr && model.Kind() == ControlKind::DropDownCombo)) {
        if (&c == editing_) {
            if (model.Text() == edited_.text && model.SelStart() == edited_.start &&
                model.SelEnd() == edited_.end) {
                return;  // the model holds what the edit left in the field: nothing to show
            }
            // Changing an entry inside its own change signal leaves GTK's caret behind: the
            // field shows the model once GTK is done with the key, before the next key.
            const ControlModel* key = c.model;
            // The call carries the model's address as a key and looks the Control up again when it
            // runs. By then OnTextEdited has cleared editing_, so ApplyText goes on to the writing
            // part. applying_ is raised by hand because no Sync surrounds the call.
            BeforeNextEvent([this, alive = alive_, key] {
                if (*alive && controls_.count(key) != 0) {
                    ++applying_;
                    ApplyText(*controls_.at(key));
                    --applying_;
                }
            });
            return;
        }
        wxTextEntry* entry = c.edit != nullptr ? static_cast<wxTextEntry*>(c.edit)
                                               : static_cast<wxTextEntry*>(c.combo);
        const bool multiline = IsMultiline(model);
        const long chars = static_cast<long>(display.length());
        if (c.edit != nullptr && !multiline) {
            // The limit stops typing; a longer text set by the program stays whole.
            const long limit = static_cast<long>(model.TextLimit());
            // With a limit of 10, a text of 15 characters gets a maximum of 15 and one of 4 gets
            // 10; a limit of 0 means none. This comes before ChangeValue, as an old, smaller
            // maximum could cut the new text.
            c.edit->SetMaxLength(limit == 0 ? 0 : std::max(limit, chars));
        }
        // Writing the same text again would only disturb the caret. ChangeValue, unlike SetValue,
        // sends no text event.
        if (entry->GetValue() != display) {
            entry->ChangeValue(display);
        }
        // The model keeps the selection in bytes, so both ends are turned into characters before
        // they are compared with the widget's and set only if they differ.
        const long from = ToChars(model.Text(), model.SelStart(), multiline);
        const long to = ToChars(model.Text(), model.SelEnd(), multiline);
        long shownFrom = 0;
        long shownTo = 0;
        entry->GetSelection(&shownFrom, &shownTo);
        if (shownFrom != from || shownTo != to) {
            entry->SetSelection(from, to);
        }
    }
}

void WindowView::ApplyTooltips() {
    const TooltipSettings& settings = window_.Tooltips();
    const bool show = settings.created && settings.active;
    if (show) {
        // These are static settings of wxToolTip that the whole program shares, so the window
        // whose tooltips were applied last decides the times.
        wxToolTip::SetDelay(settings.initialMs);
        wxToolTip::SetAutoPop(settings.autoPopMs);
    }
    for (auto& [model, control] : controls_) {
        if (control->widget == nullptr) {
            continue;
        }
        const std::string& text = model->TooltipText();
        // Tooltips that are not created or not active give an empty tip, which removes the one the
        // widget has.
        wxString tip = show && !text.empty() ? SjisToDisplay(text) : wxString();
        if (!tip.empty() && settings.maxWidth > 0) {
            // Tooltips show in the dialog font (compact style) and wrap at the window's width.
            tip = WrapToWidth(DialogFont(), tip, settings.maxWidth);
        }
        std::vector<wxWindow*> targets = {control->widget};
        // The four fields are windows of their own and lie under the pointer in place of the
        // control around them, so each one gets the tip as well.
        if (control->address != nullptr) {
            for (int i = 0; i < 4; ++i) {
                targets.push_back(control->address->Field(i));
            }
        }
        // A tip that already reads the same is left alone, so calling this for a change in one
        // control does not set the others anew.
        for (wxWindow* target : targets) {
            if (tip.empty()) {
                target->UnsetToolTip();
            } else if (target->GetToolTipText() != tip) {
                target->SetToolTip(tip);
            }
        }
    }
}

void WindowView::ApplyAccessibleNames() {
    // The sizes differ when Build found no template that matches the controls; the names then stay
    // as they are.
    if (labels_.size() != ordered_.size()) {
        return;
    }
    const DialogTemplate& tmpl = *window_.WindowTemplate();
    std::vector<std::string> texts;
    texts.reserve(ordered_.size());
    for (const Control* control : ordered_) {
        // The texts are read afresh on each call, and every control adds an entry, also one
        // without a widget, so that the indexes stay in step.
        texts.push_back(control->model->Text());
    }
    for (std::size_t i = 0; i < ordered_.size(); ++i) {
        Control& control = *ordered_[i];
        // Index i means the same control in the template, in labels_, in texts and in ordered_.
        const std::string name = AccessibleNameOf(tmpl, i, labels_[i], texts);
        if (control.widget == nullptr || name.empty()) {
            continue;
        }
        SetAccessibleName(*control.widget, SjisToDisplay(name));
        const std::size_t label = labels_[i].label;
        // Besides the name, the widget is tied to the label it belongs to. The label's control can
        // lack a widget when it is a picture, hence the second test.
        if (label != AccessibleLabel::kNone && ordered_[label]->widget != nullptr) {
            LinkAccessibleLabel(*control.widget, *ordered_[label]->widget);
        }
    }
}

void WindowView::BuildOptionGroups(const DialogTemplate& tmpl) {
    for (const std::vector<std::size_t>& indexes : FindOptionGroups(tmpl)) {
        std::vector<Control*> members;
        std::vector<wxWindow*> widgets;
        for (const std::size_t index : indexes) {
            Control* control = ordered_[index];
            // Only controls shown as a check widget can take part; other indexes of the group are
            // passed over.
            if (control->check != nullptr) {
                members.push_back(control);
                widgets.push_back(control->check);
                SetAccessibleRole(*control->check, AccessibleRole::RadioButton);
            }
        }
        LinkAccessibleGroup(widgets);
        for (Control* member : members) {
            // Each member leads to the full list, itself included, so MoveInOptionGroup can start
            // from whichever button has the focus.
            optionGroups_[member] = members;
            member->check->Bind(wxEVT_KEY_DOWN, [this, alive = alive_, member](wxKeyEvent& e) {
                int step = 0;
                // Arrow keys pressed together with a modifier keep step at 0 and go on to the
                // toolkit.
                if (!e.HasAnyModifiers()) {
                    const int key = e.GetKeyCode();
                    step = key == WXK_DOWN || key == WXK_RIGHT ? 1
                           : key == WXK_UP || key == WXK_LEFT  ? -1
                                                               : 0;
                }
                // The tests run from left to right, so member is used only while the view is
                // alive. An arrow key that moved the choice is not skipped, or the toolkit would
                // act on it as well.
                if (!*alive || step == 0 || !MoveInOptionGroup(*member, step)) {
                    e.Skip();
                }
            });
        }
    }
}

// The next usable button of the group in the direction of `step` (round at the ends) takes
// the focus and is chosen. False when the group has no other usable button.
bool WindowView::MoveInOptionGroup(const Control& from, int step) {
    const std::vector<Control*>& group = optionGroups_.at(&from);
    const auto count = static_cast<int>(group.size());
    const int at = static_cast<int>(std::find(group.begin(), group.end(), &from) - group.begin());
    for (int k = 1; k < count; ++k) {
        // The remainder of a negative number is negative in C++, so count is added and the
        // remainder taken again. With three buttons, from the first one upwards: -1 % 3 is -1,
        // plus 3 is 2, the last button. k stays below count, so the search does not come back to
        // where it began.
        Control& next = *group[static_cast<std::size_t>(((at + step * k) % count + count) % count)];
        if (next.model->Enabled() && next.model->Visible() && next.check->IsEnabled()) {
            next.check->SetFocus();
            // The box is not marked here. The window gets a click as if the button had been
            // pressed, and the mark follows from the model.
            DeliverFor(next, [](CWnd& w, int id) { input::Clicked(w, id); });
            return true;
        }
    }
    return false;
}

void WindowView::ApplyPictures() {
    // Pictures are not matched with earlier ones: the old areas are all removed and new ones made
    // from the current descriptions.
    for (wxWindow* picture : pictures_) {
        picture->Destroy();
    }
    pictures_.clear();
    for (const PictureText& described : window_.PictureTexts()) {
        const CRect& area = described.area;
        const wxRect rect(area.left, area.top, area.Width(), area.Height());
        auto* picture = new PictureArea(container_, rect);
        picture->Bind(wxEVT_PAINT, [this, alive = alive_, picture, rect](wxPaintEvent&) {
            // wxWidgets requires a paint handler to create a wxPaintDC even if it draws nothing,
            // so this comes before the test of alive.
            wxPaintDC dc(picture);
            if (!*alive) {
                return;
            }
            // The window paints in its own coordinates, and the shifted origin brings the right
            // part into view. With the area at (30, 40), what is painted at (35, 50) lands at (5,
            // 10) of the child window.
            dc.SetDeviceOrigin(-rect.x, -rect.y);
            WxDeviceContext target(dc, Backgrounds());
            host_.Deliver([this, &target] { input::Paint(window_, target); });
        });
        SetAccessibleRole(*picture, AccessibleRole::Image);
        SetAccessibleName(*picture, SjisToDisplay(described.text));
        pictures_.push_back(picture);
    }
}

wxWindow* WindowView::Widget(int id) const {
    // Searches in the order of ControlModels, so the first control wins when several share an id.
    // An unknown id gives null, and so does a picture, which has no widget.
    for (const ControlModel* model : window_.ControlModels()) {
        if (model->Id() == id && controls_.count(model) != 0) {
            return controls_.at(model)->widget;
        }
    }
    return nullptr;
}

int WindowView::ControlIdOf(const wxWindow* widget) const {
    // Climbs from an inner window, such as a field of an address control, to the widget that
    // belongs to a model. The climb ends at the container, and 0 means that no control was found
    // on the way.
    for (const wxWindow* w = widget; w != nullptr && w != &container_; w = w->GetParent()) {
        for (const auto& [model, control] : controls_) {
            if (control->widget == w) {
                return model->Id();
            }
        }
    }
    return 0;
}

}  // namespace n640
