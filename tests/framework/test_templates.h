/*
 * Fill the framework's template structs with fixed geometry and font, so a test states little more
 * than ids, kinds and text.
 */
#pragma once
// Builders for dialog templates used by the framework tests.

#include <string>
#include <vector>

#include "framework/dialog_resource.h"
#include "tests/support/sjis.h"

namespace n640::testing {

inline ControlTemplate Control(int id, ControlKind kind, std::uint32_t styles = 0,
                               std::string text = {}, std::vector<std::string> items = {}) {
    // Each control gets the same rectangle, so controls built here overlap; a test that depends on
    // layout must replace it.
    return {id, kind, std::move(text), {0, 0, 50, 12}, styles, std::move(items)};
}

inline DialogTemplate Template(int id, std::vector<ControlTemplate> controls,
                               std::string caption = "dialog") {
    DialogTemplate tmpl;
    tmpl.id = id;
    tmpl.caption = std::move(caption);
    tmpl.cx = 200;
    tmpl.cy = 100;
    tmpl.font = {"MS Shell Dlg", 9};
    tmpl.controls = std::move(controls);
    return tmpl;
}

}  // namespace n640::testing
