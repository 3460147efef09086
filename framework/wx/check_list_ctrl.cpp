/*
 * Shows a list of check box items backed by a private Store model that owns the item vector. A
 * user toggle, by a click on the box or by Space, reaches Store::SetValueByRow, which refuses
 * disabled items or a disabled list, stores the new state and then calls the toggle callback.
 * Programmatic setters write to the vector directly and tell the view which rows to redraw, so
 * they bypass that callback. Rows are indexes into the vector, and out-of-range ones are turned
 * away.
 */
#include "framework/wx/check_list_ctrl.h"

#include <wx/settings.h>

namespace n640 {

// The items behind the list; column 0 is the check box, column 1 the text.
class CheckListCtrl::Store : public wxDataViewIndexListModel {
public:
    std::vector<CheckListItem> items;
    std::function<void(std::size_t, bool)> onToggle;
    std::function<bool()> listEnabled;

    unsigned int GetCount() const override { return static_cast<unsigned int>(items.size()); }

    void GetValueByRow(wxVariant& value, unsigned int row, unsigned int col) const override {
        if (row >= items.size()) {
            return;
        }
        if (col == 0) {
            value = items[row].checked;
        } else {
            value = items[row].text;
        }
    }

    bool SetValueByRow(const wxVariant& value, unsigned int row, unsigned int col) override {
        // The enabled checks sit here, on the path of each user toggle, so refusing a change takes
        // no separate test in the callers. Returning false means the value did not change.
        if (col != 0 || row >= items.size() || !items[row].enabled || !listEnabled()) {
            return false;
        }
        items[row].checked = value.GetBool();
        // The item is already updated when the callback runs, so a callback that reads Items()
        // sees the new state.
        if (onToggle) {
            onToggle(row, items[row].checked);
        }
        return true;
    }

    bool IsEnabledByRow(unsigned int row, unsigned int) const override {
        return row < items.size() && items[row].enabled;
    }

    // Returns true only when it has set an attribute; enabled rows keep the default look.
    bool GetAttrByRow(unsigned int row, unsigned int, wxDataViewItemAttr& attr) const override {
        if (row >= items.size() || items[row].enabled) {
            return false;
        }
        attr.SetColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        return true;
    }
};

CheckListCtrl::CheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
    : wxDataViewCtrl(parent, id, pos, size, wxDV_NO_HEADER | wxBORDER_THEME), store_(new Store) {
    // Set before the model is attached, because SetValueByRow calls it without testing for an
    // empty function.
    store_->listEnabled = [this] { return IsEnabled(); };
    AssociateModel(store_);
    store_->DecRef();  // the control holds the reference
    AppendToggleColumn(wxEmptyString, 0, wxDATAVIEW_CELL_ACTIVATABLE, wxCOL_WIDTH_AUTOSIZE);
    AppendTextColumn(wxEmptyString, 1, wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE);
    // Space toggles the item the keyboard is on, as in every check list.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Space with a modifier and all other keys go on to the native control. A plain Space is
        // not skipped, so the control cannot handle it a second time.
        if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        wxDataViewItem item = GetCurrentItem();
        if (!item.IsOk()) {
            item = GetSelection();
        }
        if (item.IsOk()) {
            ToggleByUser(store_->GetRow(item));
        }
    });
}

void CheckListCtrl::SetItems(const std::vector<CheckListItem>& items) {
    store_->items = items;
    // Reset tells the view that all rows are new, which also covers a list that grew or shrank.
    store_->Reset(static_cast<unsigned int>(items.size()));
}

const std::vector<CheckListItem>& CheckListCtrl::Items() const {
    return store_->items;
}

void CheckListCtrl::SetChecked(std::size_t index, bool checked) {
    // An unchanged state returns without a redraw.
    if (index < store_->items.size() && store_->items[index].checked != checked) {
        store_->items[index].checked = checked;
        store_->RowChanged(static_cast<unsigned int>(index));
    }
}

void CheckListCtrl::SetItemEnabled(std::size_t index, bool enabled) {
    if (index < store_->items.size() && store_->items[index].enabled != enabled) {
        store_->items[index].enabled = enabled;
        store_->RowChanged(static_cast<unsigned int>(index));
    }
}

void CheckListCtrl::SetHorizontalExtent(int pixels) {
    // A text column as wide as the extent makes the view scroll sideways (the extent already
    // holds a margin beyond the widest text, which the check box column takes).
    if (wxDataViewColumn* text = GetColumn(1)) {
        text->SetWidth(pixels > 0 ? pixels : wxCOL_WIDTH_AUTOSIZE);
    }
}

void CheckListCtrl::SetOnToggle(std::function<void(std::size_t, bool)> onToggle) {
    store_->onToggle = std::move(onToggle);
}

bool CheckListCtrl::ToggleByUser(std::size_t index) {
    if (index >= store_->items.size()) {
        return false;
    }
    // ChangeValue goes through SetValueByRow and, when that succeeds, notifies the view, so the
    // box is redrawn as after a click.
    const bool changed = store_->ChangeValue(wxVariant(!store_->items[index].checked),
                                             store_->GetItem(static_cast<unsigned int>(index)), 0);
    return changed;
}

}  // namespace n640
