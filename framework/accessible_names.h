#pragma once
// What a screen reader calls each control of a dialog template, worked out once from the
// template's geometry, so that every dialog and page gets names without code of its own.
//
// A control that shows no text of its own (edit, combo, IPv4 address, check list, and a check
// box, radio button or push button without text) is named after the static
// that labels it: the nearest one on its row to its left, or failing that the nearest one
// above it (a static whose text is only punctuation, such as ":" or "－" between two fields,
// labels nothing). Where the label alone does not tell the control apart (its text appears on
// more than one static, or several controls of a row share it), a heading comes first (the
// title of the group box the control sits in; else the nearest static above the label and
// further left that labels no field, such as a section heading over its rows; else, in an
// untitled box, the text at its top, such as a check box naming a unit) and a column heading
// directly above the control comes last. A control inside a titled group box without a label of its
// own is named by the title. A template can give a control's name outright
// (ControlTemplate::accessibleName).
//
// The name is made from the controls' current texts, so it follows a label the program
// changes; backends join the parts with AccessibleNameOf.

#include <cstddef>
#include <string>
#include <vector>

#include "framework/dialog_resource.h"

namespace n640 {

struct AccessibleLabel {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Indexes into the template's controls whose texts, in this order, make the name. Empty
    // when the control names itself (a static, a group box, a button with text) or when
    // nothing labels it.
    std::vector<std::size_t> parts;
    // The static (or group box) the control is labelled by, or kNone.
    std::size_t label = kNone;

    bool operator==(const AccessibleLabel&) const = default;
};

// True for the kinds whose name comes from a label rather than from their own text
// (`text` is the control's current text).
bool NeedsLabel(ControlKind kind, const std::string& text);

// One entry per control of `tmpl`, in template order.
std::vector<AccessibleLabel> FindAccessibleLabels(const DialogTemplate& tmpl);

// The name of control `index` (CP932): the template's explicit name when it has one, else
// the texts of `label.parts` (`texts[i]` is control i's current text) joined by a blank, each
// with line breaks turned into blanks. Empty when there is nothing to say.
std::string AccessibleNameOf(const DialogTemplate& tmpl, std::size_t index,
                             const AccessibleLabel& label, const std::vector<std::string>& texts);

// The option groups a screen reader announces and the arrow keys move within: each entry lists
// the indexes of radio buttons that belong together, in template order; every radio button of
// the template is in exactly one entry. The radio buttons of one template group (style::Group
// starts one) are one option group when there are two or more of them. Radio buttons that are
// each alone in their template group (a page that sets both buttons of a pair itself) join the
// lone radio buttons after them into one option group, up to the next control that takes input
// (edit, combo, address, list, check box, push button) or radio button of a larger group.
std::vector<std::vector<std::size_t>> FindOptionGroups(const DialogTemplate& tmpl);

}  // namespace n640
