#pragma once
// The model of one control of a dialog: everything a backend needs to show it and everything
// the program reads and writes. Program code never holds a ControlModel directly; it goes
// through the control classes (framework/controls.h), which add the classic notifications.
// A backend reads models to draw widgets and changes them only through framework/user_input.h.
//
// Units: texts are CP932 bytes; text limits, caret and selection positions count bytes.
// Lists: item indexes count from 0; -1 means "none".
//
// Change marks: every setter that changes something ORs a bit of n640::change into the
// model's pending changes; a setter that stores the value already held marks nothing. A
// backend takes the marks with TakeChanges() after each dispatch and updates only what they
// name. Models are touched on the user-interface thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialog_resource.h"
#include "framework/win_types.h"

namespace n640 {

namespace change {
inline constexpr std::uint32_t Text = 1u << 0;  // Text()
inline constexpr std::uint32_t Enabled = 1u << 1;
inline constexpr std::uint32_t Visible = 1u << 2;
inline constexpr std::uint32_t Check = 1u << 3;  // check state of a button
inline constexpr std::uint32_t Items = 1u << 4;  // list items: added, removed, text, check, enabled
inline constexpr std::uint32_t Selection = 1u << 5;  // selected list item
inline constexpr std::uint32_t Caret = 1u << 6;      // caret / selection in the text
inline constexpr std::uint32_t Limit = 1u << 7;      // text limit
inline constexpr std::uint32_t Styles = 1u << 8;     // style bits (read-only, password, notify...)
inline constexpr std::uint32_t Font = 1u << 9;
inline constexpr std::uint32_t TextColour = 1u << 10;
inline constexpr std::uint32_t Tooltip = 1u << 11;
inline constexpr std::uint32_t Geometry = 1u << 12;  // pixel rectangle set by the program
inline constexpr std::uint32_t Progress = 1u << 13;  // range, step or position
inline constexpr std::uint32_t Address = 1u << 14;   // IPv4 value or blank state
inline constexpr std::uint32_t Extent = 1u << 15;    // horizontal scroll extent of a list
inline constexpr std::uint32_t Cursor = 1u << 16;
inline constexpr std::uint32_t DropDown = 1u << 17;  // drop-down part opened or closed
inline constexpr std::uint32_t All = (1u << 18) - 1;
}  // namespace change

enum class CursorKind : std::uint8_t { Arrow, Hand };

struct ListItem {
    std::string text;      // CP932
    bool checked = false;  // check list boxes
    bool enabled = true;   // check list boxes
    DWORD_PTR data = 0;    // item data of the program
    bool operator==(const ListItem&) const = default;
};

class ControlModel {
public:
    // Builds the model in the initial state the template gives (text, items, disabled,
    // hidden, checked). A list with style::Sort gets its template items sorted.
    explicit ControlModel(const ControlTemplate& tmpl);

    int Id() const { return id_; }
    ControlKind Kind() const { return kind_; }
    // Rectangle from the template, in dialog units.
    const DluRect& TemplateRect() const { return templateRect_; }
    // Rectangle in client pixels once the program has moved the control (MoveWindow); until
    // then empty, and the template rectangle holds.
    const std::optional<CRect>& PixelRect() const { return pixelRect_; }
    void SetPixelRect(const CRect& rect);

    std::uint32_t Styles() const { return styles_; }
    bool HasStyle(std::uint32_t bits) const { return (styles_ & bits) == bits; }
    void ModifyStyles(std::uint32_t remove, std::uint32_t add);

    // ---- Text: label, edit text, or the edit part of a combo. For a drop-down list this is
    // always the selected item's text (empty without selection) and SetText is ignored.
    const std::string& Text() const { return text_; }
    // Stores `text`; returns true when it differs from the text held. The caret moves to 0.
    // A text longer than the limit is kept whole (a limit only stops typing).
    bool SetText(std::string text);

    // Text limit in bytes; 0 = no limit.
    std::size_t TextLimit() const { return textLimit_; }
    void SetTextLimit(std::size_t bytes);

    // Caret and selection in bytes of Text(): start <= end, both within [0, size]. Out-of-range
    // values are clamped; a negative end means the end of the text.
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    void SetSelectionRange(int start, int end);

    // ---- State.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Check state of a check box or radio button: 0, 1 or 2 (indeterminate).
    int Check() const { return check_; }
    void SetCheck(int state);

    // ---- Lists (combo boxes, check list box).
    const std::vector<ListItem>& Items() const { return items_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Appends (or inserts in sorted place with style::Sort; ASCII letters compare without
    // case). Returns the new index, or -2 (no space) beyond kMaxItems items.
    int AddItem(std::string text);
    // Inserts at `index` (-1 = at the end). Returns the index, -1 for a bad index, -2 when full.
    int InsertItem(int index, std::string text);
    // Removes an item; returns the count left, or -1 for a bad index. A selection after the
    // removed item moves up by one; the removed selected item leaves no selection.
    int DeleteItem(int index);
    void ClearItems();
    // Selected item, -1 = none. Selecting an item of a combo box sets Text() to its text;
    // -1 clears the selection and the text. Returns false for an index out of range.
    int CurSel() const { return curSel_; }
    bool SetCurSel(int index);
    // First item after `after` (wrapping round; -1 = from the start) whose text begins with
    // `prefix`, ASCII letters compared without case and two-byte characters exactly; -1 when
    // none or when `prefix` is empty.
    int FindPrefix(int after, std::string_view prefix) const;
    // As FindPrefix, but the whole text must match (case rule the same).
    int FindExact(int after, std::string_view text) const;
    bool SetItemText(int index, std::string text);
    bool SetItemChecked(int index, bool checked);
    bool SetItemEnabled(int index, bool enabled);
    bool SetItemData(int index, DWORD_PTR data);
    bool DroppedDown() const { return droppedDown_; }
    void SetDroppedDown(bool dropped);
    // Horizontal scroll extent of a list in pixels (0 = none).
    int HorizontalExtent() const { return horizontalExtent_; }
    void SetHorizontalExtent(int pixels);

    // ---- Progress bar. Position stays within [low, high].
    int RangeLow() const { return rangeLow_; }
    int RangeHigh() const { return rangeHigh_; }
    int Step() const { return step_; }
    int Pos() const { return pos_; }
    void SetRange(int low, int high);
    void SetStep(int step);
    // Returns the previous position.
    int SetPos(int pos);
    // Adds the step; past the upper end the position starts again from the lower end.
    // Returns the previous position.
    int StepIt();

    // ---- IPv4 address control: one value, first octet in the most significant byte.
    std::uint32_t Address() const { return address_; }
    bool AddressBlank() const { return addressBlank_; }
    void SetAddress(std::uint32_t address);
    void ClearAddress();

    // ---- Appearance.
    const std::optional<FontSpec>& Font() const { return font_; }  // empty = dialog font
    void SetFont(const FontSpec& font);
    const std::optional<COLORREF>& TextColour() const { return textColour_; }
    void SetTextColour(COLORREF colour);
    const std::string& TooltipText() const { return tooltip_; }  // CP932; empty = none
    void SetTooltipText(std::string text);
    CursorKind Cursor() const { return cursor_; }
    void SetCursor(CursorKind cursor);

    // ---- Change marks.
    std::uint32_t PendingChanges() const { return changes_; }
    std::uint32_t TakeChanges();
    void MarkChanged(std::uint32_t bits) { changes_ |= bits; }

    static constexpr int kMaxItems = 32767;

private:
    bool IsComboKind() const;
    void SyncTextToSelection();

    int id_;
    ControlKind kind_;
    DluRect templateRect_;
    std::optional<CRect> pixelRect_;
    std::uint32_t styles_;
    std::string text_;
    std::size_t textLimit_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    int check_ = 0;
    std::vector<ListItem> items_;
    int curSel_ = -1;
    bool droppedDown_ = false;
    int horizontalExtent_ = 0;
    int rangeLow_ = 0;
    int rangeHigh_ = 100;
    int step_ = 10;
    int pos_ = 0;
    std::uint32_t address_ = 0;
    bool addressBlank_ = true;
    std::optional<FontSpec> font_;
    std::optional<COLORREF> textColour_;
    std::string tooltip_;
    CursorKind cursor_ = CursorKind::Arrow;
    std::uint32_t changes_ = change::All;
};

}  // namespace n640
