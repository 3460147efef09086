#pragma once
// A list whose items each carry a check box and can be enabled or disabled one by one (the
// toolkit's own check list box cannot disable single items). Disabled items are drawn grey
// and ignore clicks. Items keep the order in which they were set; nothing is sorted. Space
// toggles the item the keyboard is on.

#include <wx/dataview.h>

#include <functional>
#include <vector>

namespace n640 {

struct CheckListItem {
    wxString text;
    bool checked = false;
    bool enabled = true;
};

class CheckListCtrl : public wxDataViewCtrl {
public:
    CheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Replaces every item. Sends no notification.
    void SetItems(const std::vector<CheckListItem>& items);
    const std::vector<CheckListItem>& Items() const;
    std::size_t GetCount() const { return Items().size(); }

    // Out-of-range indexes are ignored. Programmatic changes send no notification.
    void SetChecked(std::size_t index, bool checked);
    void SetItemEnabled(std::size_t index, bool enabled);

    // The width in pixels that the item texts may take (the model's horizontal extent): the
    // text column is that wide and the list scrolls sideways to show it (0 = the texts' own
    // width).
    void SetHorizontalExtent(int pixels);

    // Called when the user toggles the check box of an enabled item, after the change.
    void SetOnToggle(std::function<void(std::size_t index, bool checked)> onToggle);

    // What a click on the check box of item `index` does: toggles it when it is enabled
    // (and the list itself is) and notifies. Returns whether anything changed.
    bool ToggleByUser(std::size_t index);

private:
    class Store;
    Store* store_;
};

}  // namespace n640
