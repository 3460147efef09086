/*
 * Holds the state of one dialog control and records what changed, so that a backend can update
 * only that part. A model starts from its template with all change marks set; later, setters for
 * displayed state compare, store and OR in a mark, until TakeChanges hands the marks over and
 * clears them. In combo kinds the list, selection and text depend on one another: list edits shift
 * or drop the selection, and selecting an item copies its text through SyncTextToSelection. Code
 * that indexes items_ with curSel_ relies on list edits keeping curSel_ in range.
 */
#include "framework/control_model.h"

#include <algorithm>

#include "framework/detail/sjis.h"

namespace n640 {

// The first control wins when two share an id. The pointer refers to the template's own element,
// so it must not outlive the template.
const ControlTemplate* DialogTemplate::Find(int controlId) const {
    for (const ControlTemplate& control : controls) {
        if (control.id == controlId) {
            return &control;
        }
    }
    return nullptr;
}

// Style bits seed the enabled, visible and check state once. From then on these live in their own
// fields: SetEnabled leaves styles_ alone, and ModifyStyles leaves enabled_ alone.
ControlModel::ControlModel(const ControlTemplate& tmpl)
    : id_(tmpl.id), kind_(tmpl.kind), templateRect_(tmpl.rect), styles_(tmpl.styles) {
    enabled_ = (styles_ & style::Disabled) == 0;
    visible_ = (styles_ & style::Hidden) == 0;
    check_ = (styles_ & style::Checked) != 0 ? 1 : 0;
    // A drop-down list shows its selected item's text, and nothing is selected yet, so the
    // template text is not taken.
    if (kind_ != ControlKind::DropDownList) {
        text_ = tmpl.text;
    }
    for (const std::string& item : tmpl.items) {
        AddItem(item);
    }
    // The first TakeChanges then reports everything, whatever the template held.
    changes_ = change::All;
}

void ControlModel::SetPixelRect(const CRect& rect) {
    // An empty optional equals no rectangle, so the first call marks Geometry whatever the values
    // are.
    if (pixelRect_ != rect) {
        pixelRect_ = rect;
        changes_ |= change::Geometry;
    }
}

void ControlModel::ModifyStyles(std::uint32_t remove, std::uint32_t add) {
    const std::uint32_t next = (styles_ & ~remove) | add;
    if (next != styles_) {
        styles_ = next;
        changes_ |= change::Styles;
    }
}

bool ControlModel::IsComboKind() const {
    return kind_ == ControlKind::DropDownCombo || kind_ == ControlKind::DropDownList;
}

bool ControlModel::SetText(std::string text) {
    if (kind_ == ControlKind::DropDownList || text == text_) {
        return false;
    }
    text_ = std::move(text);
    changes_ |= change::Text;
    // The edit part no longer shows the selected item: the selection goes.
    if (kind_ == ControlKind::DropDownCombo && curSel_ >= 0 &&
        items_[static_cast<std::size_t>(curSel_)].text != text_) {
        curSel_ = -1;
        changes_ |= change::Selection;
    }
    // Old byte offsets could lie past the end of the new text or inside a two-byte character.
    if (selStart_ != 0 || selEnd_ != 0) {
        selStart_ = selEnd_ = 0;
        changes_ |= change::Caret;
    }
    return true;
}

void ControlModel::SetTextLimit(std::size_t bytes) {
    if (bytes != textLimit_) {
        textLimit_ = bytes;
        changes_ |= change::Limit;
    }
}

void ControlModel::SetSelectionRange(int start, int end) {
    const int size = static_cast<int>(text_.size());
    if (end < 0) {
        end = size;
    }
    // Clamping before the swap keeps the stored pair ordered and within the text. In a 5-byte
    // text, (8, 3) becomes (5, 3) and is stored as 3 to 5; (0, -1) selects all five bytes.
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    if (start > end) {
        std::swap(start, end);
    }
    if (start != selStart_ || end != selEnd_) {
        selStart_ = start;
        selEnd_ = end;
        changes_ |= change::Caret;
    }
}

void ControlModel::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        changes_ |= change::Enabled;
    }
}

void ControlModel::SetVisible(bool visible) {
    if (visible != visible_) {
        visible_ = visible;
        changes_ |= change::Visible;
    }
}

void ControlModel::SetCheck(int state) {
    state = std::clamp(state, 0, 2);
    if (state != check_) {
        check_ = state;
        changes_ |= change::Check;
    }
}

int ControlModel::AddItem(std::string text) {
    if (items_.size() >= static_cast<std::size_t>(kMaxItems)) {
        return -2;
    }
    std::size_t index = items_.size();
    if ((styles_ & style::Sort) != 0) {
        // upper_bound needs a list already in this order and places equal texts after existing
        // ones: adding "ALPHA" to "Alpha", "beta" gives index 1.
        const auto at = std::upper_bound(items_.begin(), items_.end(), text,
                                         [](const std::string& value, const ListItem& item) {
                                             return detail::SjisCompareNoCase(value, item.text) < 0;
                                         });
        index = static_cast<std::size_t>(at - items_.begin());
    }
    return InsertItem(static_cast<int>(index), std::move(text));
}

int ControlModel::InsertItem(int index, std::string text) {
    if (items_.size() >= static_cast<std::size_t>(kMaxItems)) {
        return -2;
    }
    if (index < 0) {
        index = ItemCount();
    }
    if (index > ItemCount()) {
        return -1;
    }
    items_.insert(items_.begin() + index, ListItem{std::move(text)});
    // The selection follows the item, not the position: with item 2 selected, an insert at 2 makes
    // it 3. No selection is -1 and stays so, since index is at least 0 here.
    if (curSel_ >= index) {
        ++curSel_;
        changes_ |= change::Selection;
    }
    changes_ |= change::Items;
    return index;
}

int ControlModel::DeleteItem(int index) {
    if (index < 0 || index >= ItemCount()) {
        return -1;
    }
    items_.erase(items_.begin() + index);
    if (curSel_ == index) {
        curSel_ = -1;
        changes_ |= change::Selection;
        // A drop-down list cannot show a text without a selected item. A drop-down combo keeps its
        // edit text when the selected item goes.
        if (kind_ == ControlKind::DropDownList && !text_.empty()) {
            text_.clear();
            changes_ |= change::Text;
        }
    } else if (curSel_ > index) {
        --curSel_;
        changes_ |= change::Selection;
    }
    changes_ |= change::Items;
    return ItemCount();
}

void ControlModel::ClearItems() {
    if (!items_.empty()) {
        items_.clear();
        changes_ |= change::Items;
    }
    if (curSel_ != -1) {
        curSel_ = -1;
        changes_ |= change::Selection;
        if (kind_ == ControlKind::DropDownList && !text_.empty()) {
            text_.clear();
            changes_ |= change::Text;
        }
    }
}

bool ControlModel::SetCurSel(int index) {
    if (index < -1 || index >= ItemCount()) {
        return false;
    }
    if (index != curSel_) {
        curSel_ = index;
        changes_ |= change::Selection;
    }
    // Runs even when the index is unchanged: in a combo with typed text and no selection,
    // SetCurSel(-1) still empties the text.
    SyncTextToSelection();
    return true;
}

// Writes text_ directly, since SetText refuses drop-down lists.
void ControlModel::SyncTextToSelection() {
    if (!IsComboKind()) {
        return;
    }
    std::string next =
        curSel_ >= 0 ? items_[static_cast<std::size_t>(curSel_)].text : std::string();
    if (next != text_) {
        text_ = std::move(next);
        changes_ |= change::Text;
        selStart_ = selEnd_ = 0;
        changes_ |= change::Caret;
    }
}

int ControlModel::FindPrefix(int after, std::string_view prefix) const {
    const int count = ItemCount();
    if (prefix.empty() || count == 0) {
        return -1;
    }
    // The search starts just behind `after` and the modulo brings it round. With 5 items and after
    // = 3 the order is 4, 0, 1, 2, 3, so item 3 itself is tried last.
    const int start = (after < -1 || after >= count) ? 0 : after + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        if (detail::SjisStartsWithNoCase(items_[static_cast<std::size_t>(i)].text, prefix)) {
            return i;
        }
    }
    return -1;
}

int ControlModel::FindExact(int after, std::string_view text) const {
    const int count = ItemCount();
    if (count == 0) {
        return -1;
    }
    const int start = (after < -1 || after >= count) ? 0 : after + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        if (detail::SjisEqualsNoCase(items_[static_cast<std::size_t>(i)].text, text)) {
            return i;
        }
    }
    return -1;
}

bool ControlModel::SetItemText(int index, std::string text) {
    if (index < 0 || index >= ItemCount()) {
        return false;
    }
    ListItem& item = items_[static_cast<std::size_t>(index)];
    if (item.text != text) {
        item.text = std::move(text);
        changes_ |= change::Items;
        // A combo holds a copy of the selected item's text, so the copy must be renewed.
        if (index == curSel_) {
            SyncTextToSelection();
        }
    }
    return true;
}

bool ControlModel::SetItemChecked(int index, bool checked) {
    if (index < 0 || index >= ItemCount()) {
        return false;
    }
    ListItem& item = items_[static_cast<std::size_t>(index)];
    if (item.checked != checked) {
        item.checked = checked;
        changes_ |= change::Items;
    }
    return true;
}

bool ControlModel::SetItemEnabled(int index, bool enabled) {
    if (index < 0 || index >= ItemCount()) {
        return false;
    }
    ListItem& item = items_[static_cast<std::size_t>(index)];
    if (item.enabled != enabled) {
        item.enabled = enabled;
        changes_ |= change::Items;
    }
    return true;
}

bool ControlModel::SetItemData(int index, DWORD_PTR data) {
    if (index < 0 || index >= ItemCount()) {
        return false;
    }
    items_[static_cast<std::size_t>(index)].data = data;
    return true;
}

void ControlModel::SetDroppedDown(bool dropped) {
    if (dropped != droppedDown_) {
        droppedDown_ = dropped;
        changes_ |= change::DropDown;
    }
}

void ControlModel::SetHorizontalExtent(int pixels) {
    pixels = std::max(pixels, 0);
    if (pixels != horizontalExtent_) {
        horizontalExtent_ = pixels;
        changes_ |= change::Extent;
    }
}

void ControlModel::SetRange(int low, int high) {
    if (low != rangeLow_ || high != rangeHigh_) {
        rangeLow_ = low;
        rangeHigh_ = high;
        changes_ |= change::Progress;
    }
    // The held position may lie outside the new range, and SetPos pulls it in: 80 becomes 50 when
    // the range shrinks to 0..50.
    SetPos(pos_);
}

void ControlModel::SetStep(int step) {
    if (step != step_) {
        step_ = step;
        changes_ |= change::Progress;
    }
}

int ControlModel::SetPos(int pos) {
    const int previous = pos_;
    // The bounds may be given in reverse, and std::clamp requires low <= high.
    const int low = std::min(rangeLow_, rangeHigh_);
    const int high = std::max(rangeLow_, rangeHigh_);
    pos = std::clamp(pos, low, high);
    if (pos != pos_) {
        pos_ = pos;
        changes_ |= change::Progress;
    }
    return previous;
}

int ControlModel::StepIt() {
    const int previous = pos_;
    // Summed in long long, so a position near the int limit cannot overflow. With range 0..100 and
    // step 10, 90 goes to 100, while 95 gives 105 and starts again at 0.
    long long next = static_cast<long long>(pos_) + step_;
    if (next > rangeHigh_ || next < rangeLow_) {
        // Past the end the bar starts again from the beginning.
        next = step_ >= 0 ? rangeLow_ : rangeHigh_;
    }
    SetPos(static_cast<int>(next));
    return previous;
}

void ControlModel::SetAddress(std::uint32_t address) {
    // Zero is a real address, distinct from blank. A new model is blank and holds 0, so comparing
    // values alone would miss SetAddress(0).
    if (address != address_ || addressBlank_) {
        address_ = address;
        addressBlank_ = false;
        changes_ |= change::Address;
    }
}

void ControlModel::ClearAddress() {
    if (!addressBlank_ || address_ != 0) {
        address_ = 0;
        addressBlank_ = true;
        changes_ |= change::Address;
    }
}

void ControlModel::SetFont(const FontSpec& font) {
    if (font_ != font) {
        font_ = font;
        changes_ |= change::Font;
    }
}

void ControlModel::SetTextColour(COLORREF colour) {
    if (textColour_ != colour) {
        textColour_ = colour;
        changes_ |= change::TextColour;
    }
}

void ControlModel::SetTooltipText(std::string text) {
    if (text != tooltip_) {
        tooltip_ = std::move(text);
        changes_ |= change::Tooltip;
    }
}

void ControlModel::SetCursor(CursorKind cursor) {
    if (cursor != cursor_) {
        cursor_ = cursor;
        changes_ |= change::Cursor;
    }
}

// Reading and clearing go together, so a mark is delivered once. A value changed and then set back
// still leaves its mark.
std::uint32_t ControlModel::TakeChanges() {
    const std::uint32_t taken = changes_;
    changes_ = 0;
    return taken;
}

}  // namespace n640
