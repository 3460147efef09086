/*
 * Works out from a dialog template's geometry which texts name each control, and which radio
 * buttons belong together. For each control, LabelFinder looks for a static to the left, then one
 * above, then falls back to the group box title; where a label is ambiguous it adds a heading or a
 * column caption. The result is a list of control indexes, not text, and AccessibleNameOf later
 * joins the texts it is given for those indexes. Option groups are found separately, from template
 * order and the group style instead of positions.
 */
#include "framework/accessible_names.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/cp932_bytes.h"

namespace n640 {
namespace {

// Dialog units a label may overlap its control by, and how far away it may sit.
constexpr int kSlack = 2;
// Both gap limits are inclusive: the searches start from the limit plus one and accept smaller
// gaps, so 80 still counts and 81 does not.
constexpr int kMaxLeftGap = 80;
constexpr int kMaxAboveGap = 16;

struct Box {
    int left, top, right, bottom;
};

// Dialog units of a combo box's edit part; its template height includes the list.
constexpr int kComboEditHeight = 12;

Box BoxOf(const ControlTemplate& control) {
    const DluRect& r = control.rect;
    // A combo box 60 units high in the template counts as 12. With its full height it would
    // overlap the rows below and take their labels for its own.
    const bool combo =
        control.kind == ControlKind::DropDownCombo || control.kind == ControlKind::DropDownList;
    return {r.x, r.y, r.x + r.cx, r.y + (combo ? std::min(r.cy, kComboEditHeight) : r.cy)};
}

bool OverlapsVertically(const Box& a, const Box& b) {
    // The overlap must reach half the lower box's height. An edit at 10 to 22 and a label at 12 to
    // 20 overlap by 8, and 16 >= 8 puts them on one row; a label at 20 to 28 overlaps by 2, and 4
    // < 8 does not.
    const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return overlap > 0 && 2 * overlap >= std::min(a.bottom - a.top, b.bottom - b.top);
}

bool OverlapsHorizontally(const Box& a, const Box& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > 0;
}

bool Contains(const Box& outer, const Box& inner) {
    // The centre decides, so a control that sticks out over the frame still belongs to the group.
    // A centre exactly on the frame is outside.
    const int cx = (inner.left + inner.right) / 2;
    const int cy = (inner.top + inner.bottom) / 2;
    return cx > outer.left && cx < outer.right && cy > outer.top && cy < outer.bottom;
}

// A text with a letter, digit, kana or kanji in it (CP932); not only punctuation and blanks.
bool HasWordCharacter(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsCp932LeadByte(byte) && i + 1 < text.size()) {
            if (byte != 0x81) {  // 0x81xx are the two-byte symbols and the wide blank
                return true;
            }
            // The trail byte is skipped because it can look like a letter: the two-byte comma 0x81
            // 0x41 ends in the code of A.
            ++i;
        } else if ((byte < 0x80 && std::isalnum(byte) != 0) || (byte >= 0xA6 && byte <= 0xDF)) {
            // The one-byte range 0xA6 to 0xDF is half-width katakana. isalnum is asked only about
            // ASCII, so the locale has no say over higher bytes.
            return true;
        }
    }
    return false;
}

bool IsLabelKind(ControlKind kind) {
    return kind == ControlKind::Static;
}

// Finds the label parts of single controls. It keeps a reference to the template's control list,
// so the template must outlive it and stay unchanged. The constructor first marks the statics that
// label some field; Find depends on those marks being complete, since OutdentedHeading uses them
// to tell headings from labels.
class LabelFinder {
public:
    explicit LabelFinder(const DialogTemplate& tmpl)
        : controls_(tmpl.controls), labelsAField_(tmpl.controls.size(), false) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (!IsField(i)) {
                continue;
            }
            // Same search order as in Find, left before above. Fields with an accessible name of
            // their own are included, so their labels are not mistaken for headings.
            const std::optional<std::size_t> group = GroupOf(i);
            std::optional<std::size_t> label = LeftLabel(i, group);
            if (!label) {
                label = AboveLabel(i, group);
            }
            if (label) {
                labelsAField_[*label] = true;
            }
        }
    }

    AccessibleLabel Find(std::size_t index) const {
        const ControlTemplate& control = controls_[index];
        AccessibleLabel result;
        // Controls that need no label, or bring their own name, get an empty result.
        if (!NeedsLabel(control.kind, control.text) || !control.accessibleName.empty()) {
            return result;
        }
        const std::optional<std::size_t> group = GroupOf(index);
        std::optional<std::size_t> label = LeftLabel(index, group);
        const bool onRow = label.has_value();
        if (!label) {
            label = AboveLabel(index, group);
        }
        if (!label) {
            // Without a label of its own the control takes the group's title, provided that has a
            // word in it; otherwise the parts stay empty.
            if (group && HasWordCharacter(controls_[*group].text)) {
                result.parts = {*group};
                result.label = *group;
            }
            return result;
        }
        result.label = *label;
        // A label on the row may serve several fields, as in a table. Two edits beside one row
        // label, under two column captions, get the parts heading, row label and column caption,
        // so that their names differ. A label found above is never treated as shared.
        const bool shared = onRow && SharesRowLabel(index, *label);
        // A text that occurs twice in the dialog says too little alone, so it also gets a heading,
        // but no column caption.
        if (shared || !IsUniqueText(*label)) {
            if (const std::optional<std::size_t> heading = HeadingOf(group, *label)) {
                result.parts.push_back(*heading);
            }
        }
        result.parts.push_back(*label);
        if (shared) {
            if (const std::optional<std::size_t> column = AboveLabel(index, group)) {
                result.parts.push_back(*column);
            }
        }
        return result;
    }

private:
    bool IsCandidate(std::size_t i, const std::optional<std::size_t>& group) const {
        const ControlTemplate& c = controls_[i];
        // Label and control must lie in the same group. Two empty optionals compare equal, so a
        // control outside all groups matches labels outside all groups.
        return IsLabelKind(c.kind) && HasWordCharacter(c.text) && GroupOf(i) == group;
    }

    bool IsField(std::size_t i) const { return NeedsLabel(controls_[i].kind, controls_[i].text); }

    // The nearest static on the control's row, to its left.
    std::optional<std::size_t> LeftLabel(std::size_t index,
                                         const std::optional<std::size_t>& group) const {
        const Box box = BoxOf(controls_[index]);
        std::optional<std::size_t> best;
        int bestGap = kMaxLeftGap + 1;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const Box other = BoxOf(controls_[i]);
            // For a control starting at 100, a label may end at 102 at most, which gives a gap of
            // -2, and it must start left of 100. Among equal gaps the first in template order
            // wins.
            if (i == index || !IsCandidate(i, group) || !OverlapsVertically(box, other) ||
                other.right > box.left + kSlack || other.left >= box.left) {
                continue;
            }
            const int gap = box.left - other.right;
            if (gap < bestGap) {
                best = i;
                bestGap = gap;
            }
        }
        return best;
    }

    // The nearest static above the control, sharing some of its width, with no other field
    // between the two (that field would be the one it labels).
    std::optional<std::size_t> AboveLabel(std::size_t index,
                                          const std::optional<std::size_t>& group) const {
        const Box box = BoxOf(controls_[index]);
        std::optional<std::size_t> best;
        int bestGap = kMaxAboveGap + 1;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const Box other = BoxOf(controls_[i]);
            if (i == index || !IsCandidate(i, group) || !OverlapsHorizontally(box, other) ||
                other.bottom > box.top + kSlack || other.top >= box.top) {
                continue;
            }
            const int gap = box.top - other.bottom;
            // The field test scans all controls again, so it runs only for a candidate nearer than
            // the best so far.
            if (gap < bestGap && !FieldBetween(other, box)) {
                best = i;
                bestGap = gap;
            }
        }
        return best;
    }

    bool FieldBetween(const Box& above, const Box& below) const {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const Box b = BoxOf(controls_[i]);
            // A field is between when it starts no higher than the label's end and ends no lower
            // than the control's top, each with the 2 units of slack. It is compared with the
            // control's width, not the label's.
            if (IsField(i) && OverlapsHorizontally(b, below) && b.top >= above.bottom - kSlack &&
                b.bottom <= below.top + kSlack) {
                return true;
            }
        }
        return false;
    }

    // Whether another field of the row has the same label to its left.
    bool SharesRowLabel(std::size_t index, std::size_t label) const {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // Fields with their own accessible name do not count, since they never use the label.
            // A field without a left label yields an empty optional, which is unequal to any
            // index.
            if (i != index && IsField(i) && controls_[i].accessibleName.empty() &&
                LeftLabel(i, GroupOf(i)) == label) {
                return true;
            }
        }
        return false;
    }

    bool IsUniqueText(std::size_t label) const {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // Statics of the whole dialog are compared, not just those of the same group, and the
            // raw template text must match exactly.
            if (i != label && IsLabelKind(controls_[i].kind) &&
                controls_[i].text == controls_[label].text) {
                return false;
            }
        }
        return true;
    }

    // The smallest group box holding the control.
    std::optional<std::size_t> GroupOf(std::size_t index) const {
        const Box box = BoxOf(controls_[index]);
        std::optional<std::size_t> best;
        long bestArea = 0;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (i == index || controls_[i].kind != ControlKind::GroupBox) {
                continue;
            }
            const Box group = BoxOf(controls_[i]);
            const long area =
                static_cast<long>(group.right - group.left) * (group.bottom - group.top);
            // The smallest area picks the innermost of nested boxes: inside both a 200 x 100 box
            // (20000) and an 80 x 40 box (3200), a control belongs to the second. The test of best
            // lets the first match in, as bestArea starts at 0.
            if (Contains(group, box) && (!best || area < bestArea)) {
                best = i;
                bestArea = area;
            }
        }
        return best;
    }

    // What the label's part of the window is about: the group's title; else the nearest
    // heading above the label and further left (a static that labels no field, such as
    // "送信（SMTP)サーバー" over its rows); else the topmost text inside an untitled group (a
    // check box or static naming what the group is about). Never `label` itself.
    std::optional<std::size_t> HeadingOf(const std::optional<std::size_t>& group,
                                         std::size_t label) const {
        if (group && HasWordCharacter(controls_[*group].text)) {
            return *group;
        }
        // Tried before the topmost text, because a heading close above the label describes it more
        // exactly than the first line of the group.
        if (const std::optional<std::size_t> heading = OutdentedHeading(group, label)) {
            return heading;
        }
        if (!group) {
            return std::nullopt;
        }
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const ControlTemplate& c = controls_[i];
            const bool texted = c.kind == ControlKind::Static || c.kind == ControlKind::CheckBox ||
                                c.kind == ControlKind::RadioButton;
            if (i == label || !texted || !HasWordCharacter(c.text) || GroupOf(i) != group) {
                continue;
            }
            // Smallest y wins; on the same y the one further left does, so the choice does not
            // depend on template order unless both are equal.
            if (!best || c.rect.y < controls_[*best].rect.y ||
                (c.rect.y == controls_[*best].rect.y && c.rect.x < controls_[*best].rect.x)) {
                best = i;
            }
        }
        return best;
    }

    std::optional<std::size_t> OutdentedHeading(const std::optional<std::size_t>& group,
                                                std::size_t label) const {
        const Box box = BoxOf(controls_[label]);
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const Box other = BoxOf(controls_[i]);
            if (i == label || labelsAField_[i] || !IsCandidate(i, group) ||
                other.bottom > box.top + kSlack || other.left >= box.left) {
                continue;
            }
            // The lowest bottom edge is the nearest heading: for a label at 60, one ending at 50
            // beats one ending at 20.
            if (!best || other.bottom > BoxOf(controls_[*best]).bottom) {
                best = i;
            }
        }
        return best;
    }

    const std::vector<ControlTemplate>& controls_;
    // Has one entry per control, under the same index as controls_.
    std::vector<bool> labelsAField_;  // statics that label a field
};

// Whether the byte at `end - 1` is the lead byte of a two-byte character (counted from the
// start, so that a trail byte is never taken for a lead byte).
bool IsLeadByteBefore(const std::string& text, std::size_t end) {
    bool lead = false;
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        lead = IsCp932LeadByte(byte);
        // A lead byte that has its trail byte before end is a complete character, so both are
        // passed over; only a lead byte in the last place leaves the flag set.
        if (lead && i + 1 < end) {
            ++i;
            lead = false;
        }
    }
    return lead;
}

std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            // CR LF becomes a single blank, and breaks at the start add nothing. Comparing bytes
            // is enough here, as CR and LF are never trail bytes in CP932.
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += c;
        }
    }
    // Blanks around the text, the wide blank (0x81 0x40) of a title such as "子機１：　" too.
    for (;;) {
        // Each round takes one blank off the end, so mixed runs of narrow and wide blanks go
        // completely. The lead byte check protects text such as 0x83 0x81 0x40: that is a katakana
        // followed by an at sign, although its last two bytes look like the wide blank.
        if (!line.empty() && line.back() == ' ') {
            line.pop_back();
        } else if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\x81\x40") == 0 &&
                   (line.size() == 2 || !IsLeadByteBefore(line, line.size() - 2))) {
            line.resize(line.size() - 2);
        } else {
            break;
        }
    }
    return line;
}

}  // namespace

bool NeedsLabel(ControlKind kind, const std::string& text) {
    switch (kind) {
        case ControlKind::Edit:
        case ControlKind::DropDownCombo:
        case ControlKind::DropDownList:
        case ControlKind::IpAddress:
        case ControlKind::CheckListBox:
            return true;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::PushButton:
            // A button showing only "..." needs a label, while one with a word in it names itself.
            return !HasWordCharacter(text);
        case ControlKind::ProgressBar:  // reads its own value
        case ControlKind::Static:
        case ControlKind::Picture:
        case ControlKind::GroupBox:
            return false;
    }
    return false;
}

std::vector<AccessibleLabel> FindAccessibleLabels(const DialogTemplate& tmpl) {
    const LabelFinder finder(tmpl);
    std::vector<AccessibleLabel> labels;
    labels.reserve(tmpl.controls.size());
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        // Controls without a label are pushed too, so the result's indexes match those of the
        // template's controls.
        labels.push_back(finder.Find(i));
    }
    return labels;
}

std::string AccessibleNameOf(const DialogTemplate& tmpl, std::size_t index,
                             const AccessibleLabel& label, const std::vector<std::string>& texts) {
    if (index < tmpl.controls.size() && !tmpl.controls[index].accessibleName.empty()) {
        return tmpl.controls[index].accessibleName;
    }
    std::string name;
    for (const std::size_t part : label.parts) {
        // Texts are looked up by control index. An index past the end counts as empty, and empty
        // parts are left out before the separator is added, so no double blank appears.
        const std::string text = part < texts.size() ? OneLine(texts[part]) : std::string();
        if (text.empty()) {
            continue;
        }
        if (!name.empty()) {
            name += ' ';
        }
        name += text;
    }
    return name;
}

namespace {

// Tells which controls end a run of lone radio buttons. Radio buttons are not listed because
// FindOptionGroups handles them itself; statics, pictures and group boxes may stand between the
// buttons of a run.
bool TakesInput(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::DropDownCombo:
        case ControlKind::DropDownList:
        case ControlKind::IpAddress:
        case ControlKind::CheckListBox:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<std::vector<std::size_t>> FindOptionGroups(const DialogTemplate& tmpl) {
    const std::vector<ControlTemplate>& controls = tmpl.controls;
    // The radio buttons of each template group.
    std::vector<std::vector<std::size_t>> templateGroups;
    std::vector<std::size_t> groupOf(controls.size(), 0);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The first control opens a group even without the style, so the index taken below never
        // goes under zero.
        if (i == 0 || (controls[i].styles & style::Group) != 0) {
            templateGroups.emplace_back();
        }
        groupOf[i] = templateGroups.size() - 1;
        if (controls[i].kind == ControlKind::RadioButton) {
            templateGroups.back().push_back(i);
        }
    }
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> lone;  // lone radio buttons gathered so far
    // Emits the gathered run, if there is one. A moved-from vector has an unspecified content, so
    // clear makes it ready for the next run.
    const auto flush = [&] {
        if (!lone.empty()) {
            groups.push_back(std::move(lone));
            lone.clear();
        }
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != ControlKind::RadioButton) {
            if (TakesInput(controls[i].kind)) {
                flush();
            }
            continue;
        }
        const std::vector<std::size_t>& members = templateGroups[groupOf[i]];
        // Radio buttons that are each alone in their template group form one option group while no
        // input control comes between. Two such buttons with a static between them and an edit
        // after them give one group of two.
        if (members.size() == 1) {
            lone.push_back(i);
        } else if (members.front() == i) {
            // The pending run goes out first, which keeps the result in template order. The whole
            // group is then added at its first member.
            flush();
            groups.push_back(members);
        } else {
            // A later member adds nothing, as its group was emitted with the first one.
            flush();
        }
    }
    // A run at the end of the template has no control after it to flush it.
    flush();
    return groups;
}

}  // namespace n640
