#pragma once
// The source form of the program's dialog templates, and the lookup of every template by its
// number.
//
// A template is written once, as constant data in UTF-8 (DialogSource / ControlSource: id,
// caption, size in dialog units, font, and every control with id, kind, text, position and
// size in dialog units, styles and initial state), and handed out in the framework's runtime
// form (n640::DialogTemplate), with every text converted to CP932, by FindDialogTemplate. The
// conversion runs once per template, on first use; a text CP932 cannot hold exactly is a
// programming error and throws std::logic_error.
//
// Adding a dialog: write its DialogSource in a unit of its own (res/dlg_error_template.cpp is
// the example), list the unit in res/templates.cmake, and add its lookup to the table in
// res/dialog_template.cpp.

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/dialog_template.h"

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

// The template with number `id`, or null when the program has none. Thread-safe; the
// template lives until the program ends.
const n640::DialogTemplate* FindDialogTemplate(int id);
