#pragma once
// The source form of the program's dialog templates, shared by every template unit of res/.
//
// A template is written once, as constant data in UTF-8 (DialogSource / ControlSource: id,
// caption, size in dialog units, font, and every control with id, kind, text, position and
// size in dialog units, styles and initial state), in a unit of its own,
// res/<dialog>_template.cpp, whose header res/<dialog>_template.h exports the source and the
// dialog's control numbers. The program finds the templates by number through the table of
// res/template_table.h, which hands them out in the framework's runtime form
// (n640::DialogTemplate) with every text converted to CP932.
//
// Adding a dialog: write its unit and header (res/dlg_error_template.cpp and .h are the
// example) and add one row to the table in res/template_table.cpp.

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/dialog_resource.h"

namespace n640::res {

struct ControlSource {
    int id = kNoControlId;
    ControlKind kind = ControlKind::Static;
    std::u8string_view text;   // label, caption or initial text
    DluRect rect;              // position and size in dialog units
    std::uint32_t styles = 0;  // n640::style bits: group start, tab stop, read-only, password,
                               // auto-scroll, initial state (disabled, hidden, checked), ...
    std::span<const std::u8string_view> items = {};  // initial combo items, in order
    // What a screen reader calls the control where the label next to it in the geometry
    // would give a wrong name; empty = the label's text (framework/accessible_names.h).
    std::u8string_view accessibleName = {};
};

struct DialogSource {
    int id = 0;
    std::u8string_view caption;
    int cx = 0;  // size in dialog units
    int cy = 0;
    int fontPointSize = 9;
    std::u8string_view fontFace = u8"MS Shell Dlg";
    std::uint32_t styles = dialog_style::SystemMenu | dialog_style::ModalFrame;
    std::span<const ControlSource> controls;
};

// The runtime form of `source`, texts in CP932. Throws std::logic_error for a text that CP932
// cannot hold exactly.
DialogTemplate BuildDialogTemplate(const DialogSource& source);

}  // namespace n640::res
