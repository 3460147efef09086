#pragma once
// The runtime form of a dialog template: what a dialog is built from. One DialogTemplate
// describes a dialog or a property page; each ControlTemplate one control, in template order
// (the order decides radio groups and tab order, not the position).
//
// Texts here are CP932 bytes, as every text in memory. The templates the program ships are
// written in UTF-8 in res/ and converted once when looked up (res/template_table.h); tests
// may build templates of their own directly in this form.
//
// Positions and sizes are in dialog units of the template's font: a backend turns them into
// pixels (a horizontal unit is a quarter of the font's average character width, a vertical
// unit an eighth of its height).

#include <cstdint>
#include <string>
#include <vector>

namespace n640 {

enum class ControlKind : std::uint8_t {
    Static,         // text label; with style::Notify it reports clicks
    Picture,        // empty static area the dialog paints itself (OnPaint)
    Edit,           // single- or multi-line edit field
    PushButton,     // command button; style::DefaultButton marks the default one
    CheckBox,       // two-state check box (style::Auto: toggles itself on a click)
    RadioButton,    // radio button (style::Auto: checks itself, clears the others of its group)
    GroupBox,       // frame with a title
    DropDownCombo,  // editable combo box with a drop-down list
    DropDownList,   // combo box whose text is always its selected item (no typing)
    ProgressBar,    // range, step and position
    IpAddress,      // four-field IPv4 address, one 32-bit value (first octet most significant)
    CheckListBox,   // list of items, each with its own check box and enabled state
};

// Style bits of a control. One set for all kinds; a bit that means nothing for a kind is kept
// but ignored. The classic names (WS_GROUP, ES_READONLY, ...) are aliases (framework/constants.h).
namespace style {
inline constexpr std::uint32_t Group = 1u << 0;  // starts a group (radio groups, DDX_Radio)
inline constexpr std::uint32_t TabStop = 1u << 1;
inline constexpr std::uint32_t Disabled = 1u << 2;     // initial state
inline constexpr std::uint32_t Hidden = 1u << 3;       // initial state
inline constexpr std::uint32_t Checked = 1u << 4;      // initial state of a check/radio box
inline constexpr std::uint32_t ReadOnly = 1u << 5;     // edit
inline constexpr std::uint32_t Password = 1u << 6;     // edit: characters masked
inline constexpr std::uint32_t Number = 1u << 7;       // edit: the keyboard gives digits only
inline constexpr std::uint32_t AutoHScroll = 1u << 8;  // edit/combo: text scrolls sideways
inline constexpr std::uint32_t AutoVScroll = 1u << 9;  // multi-line edit
inline constexpr std::uint32_t Multiline = 1u << 10;   // edit
inline constexpr std::uint32_t VScroll = 1u << 11;     // vertical scroll bar
inline constexpr std::uint32_t HScroll = 1u << 12;     // horizontal scroll bar
inline constexpr std::uint32_t Border = 1u << 13;
inline constexpr std::uint32_t Sort = 1u << 14;           // combo/list: items kept sorted
inline constexpr std::uint32_t DefaultButton = 1u << 15;  // push button answering Enter
inline constexpr std::uint32_t Auto = 1u << 16;           // automatic check box / radio button
inline constexpr std::uint32_t Notify = 1u << 17;         // static: reports clicks (STN_CLICKED)
inline constexpr std::uint32_t CenterText = 1u << 18;     // static/edit: centred text
inline constexpr std::uint32_t RightText = 1u << 19;      // static/edit: right-aligned text
inline constexpr std::uint32_t WantReturn = 1u << 20;     // multi-line edit takes Enter itself
}  // namespace style

// A rectangle in dialog units.
struct DluRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const DluRect&) const = default;
};

// A font as a template or a program names it. `pointSize` for template fonts; `height` in
// pixels for fonts the program creates (0 = not given). Face names are CP932 bytes.
struct FontSpec {
    std::string face;
    int pointSize = 0;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int charset = 1;  // 128 = Shift-JIS, 1 = default
    int quality = 0;
    bool operator==(const FontSpec&) const = default;
};

// Control ids: -1 (IDC_STATIC) for controls the program never addresses.
inline constexpr int kNoControlId = -1;

struct ControlTemplate {
    int id = kNoControlId;
    ControlKind kind = ControlKind::Static;
    std::string text;  // CP932: label, button caption or initial edit text
    DluRect rect;
    std::uint32_t styles = 0;
    std::vector<std::string> items;  // CP932: initial items of a combo box, in template order
    // CP932: what a screen reader calls the control, where the label found from the geometry
    // would be wrong (framework/accessible_names.h); empty = found from the geometry.
    std::string accessibleName = {};
};

// Window styles of the dialog itself.
namespace dialog_style {
inline constexpr std::uint32_t SystemMenu = 1u << 0;  // title bar with a close box
inline constexpr std::uint32_t ModalFrame = 1u << 1;
inline constexpr std::uint32_t Child = 1u << 2;  // a property page, shown inside a sheet
}  // namespace dialog_style

struct DialogTemplate {
    int id = 0;
    std::string caption;  // CP932; a page's caption is its tab text
    int cx = 0;           // size in dialog units
    int cy = 0;
    FontSpec font;  // the dialog font (point size and face)
    std::uint32_t styles = dialog_style::SystemMenu | dialog_style::ModalFrame;
    std::vector<ControlTemplate> controls;  // template order

    // The control with `controlId`, or null.
    const ControlTemplate* Find(int controlId) const;
};

}  // namespace n640
