#pragma once
// The widgets of one framework window (a dialog or a property page) inside a container panel.
// Built from the window's control models in template order, placed in dialog units turned
// into pixels; afterwards kept in step with the models (Sync takes their change marks and
// updates only what they name), and user input on the widgets goes back to the framework
// through n640::input, delivered by the host so that every action ends with a sync.
//
// The widgets: statics are LinkText (clicks, the hand cursor, our own word wrap for
// Japanese); radio buttons are check boxes with a radio look (UseRadioLook); combo boxes are
// wxComboBox, read-only for drop-down lists so that their close-up is reported; addresses are
// Ipv4AddressCtrl, check lists CheckListCtrl, progress bars wxGauge.
// Input as the toolkit delivers it: a pick from a combo arrives as drop-down, close-up, text,
// selection, and the close-up is reported to the framework after the pick. Typing, a paste and
// an input-method commit each arrive as one text event; GTK reports an entry's change before it
// moves the caret past the typed text, so the entry's insert and delete signals say where the
// caret goes, and that is what the model gets. Key-up and mouse-up in an edit report caret
// moves, so that filters running later keep the caret where the user put it. A field that the
// window's handlers rewrite while GTK reports its change is put right before the next event
// (BeforeNextEvent, next_turn.h), so keys that queued up while the window was busy each meet
// what the one before left. A control that is disabled or hidden while it has the focus hands
// the focus on to the next control.

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/accessible_names.h"
#include "framework/wnd.h"
#include "framework/wx/dialog_units.h"

namespace n640 {

// What a view needs from its host.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // Runs `action` (a call into n640::input) and then mirrors every window's models.
    virtual void Deliver(const std::function<void()>& action) = 0;
    virtual const DialogUnits& Units() const = 0;
};

class WindowView {
public:
    // Builds a widget for every control model of `window` inside `container`. `window` must
    // exist (GetSafeHwnd not null) and outlive the view; `container` is owned by the caller.
    WindowView(ViewHost& host, CWnd& window, wxWindow& container);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    CWnd& Window() const { return window_; }
    wxWindow& Container() const { return container_; }

    // Applies the pending model and window changes to the widgets.
    // Returns the window changes it took (n640::window_change), for the owner to act on the
    // caption.
    std::uint32_t Sync();

    // The widget of control `id` (the first one with that id), or null.
    wxWindow* Widget(int id) const;
    // The control id of `widget` or of the control it belongs to, or 0.
    int ControlIdOf(const wxWindow* widget) const;

private:
    struct Control;

    void Build();
    void CreateWidget(Control& control);
    void BindInput(Control& control);
    void Apply(Control& control, std::uint32_t changes);
    void ApplyText(Control& control);
    void ApplyItems(Control& control);
    void ApplyGeometry(Control& control);
    // The colour a control's text is shown in: the program's when it reads on the window's
    // background; otherwise, for a link (a static that takes clicks), the theme's link colour
    // made readable, for anything else the theme's text colour (wxNullColour).
    wxColour ShownTextColour(const Control& control) const;
    // The colours the window's background may be painted in: the container's, its top-level
    // window's, and on a notebook page the page colour of the theme (GTK themes paint pages
    // in the view colour, which the toolkit does not report as the page's background).
    std::vector<wxColour> Backgrounds() const;
    void ApplyTooltips();
    // Names every field after its label (framework/accessible_names.h) on the accessibility
    // interface, with the labels' current texts.
    void ApplyAccessibleNames();
    // The template's option groups (framework/accessible_names.h): their radio buttons read as
    // radio buttons of one group, and the arrow keys move within the group and choose, as
    // the toolkit's own radio buttons do.
    void BuildOptionGroups(const DialogTemplate& tmpl);
    bool MoveInOptionGroup(const Control& from, int step);
    // One picture area per described picture (CWnd::PictureTexts): it paints its part of the
    // window and reads as an image with the picture's text.
    void ApplyPictures();
    void OnTextEdited(Control& control);
    // The user moved the caret of an edit (keys, clicks): the model's caret follows, so that
    // a filter that rewrites the text later keeps it where the user put it.
    void BindCaretMoves(Control& control, wxWindow& entry);
    void OnCaretMoved(Control& control);
    void OnComboEvent(Control& control, wxEventType type, int selection);
    void DeliverFor(const Control& control, const std::function<void(CWnd&, int)>& action);

    ViewHost& host_;
    CWnd& window_;
    wxWindow& container_;
    std::map<const ControlModel*, std::unique_ptr<Control>> controls_;
    std::vector<Control*> ordered_;                                 // template order
    std::vector<AccessibleLabel> labels_;                           // one per control of ordered_
    std::map<const Control*, std::vector<Control*>> optionGroups_;  // each radio's group
    std::vector<wxWindow*> pictures_;                               // children of container_
    int applying_ = 0;                  // widget events are ours, not the user's
    const Control* editing_ = nullptr;  // the edit whose text event is being delivered
    struct Edited {
        std::string text;
        int start = 0;
        int end = 0;
    } edited_;  // what that edit left in its field (CP932, caret in bytes)
    std::shared_ptr<bool> alive_;
};

}  // namespace n640
