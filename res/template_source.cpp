/*
 * Turns a dialog template written as UTF-8 constants into its runtime form: numbers, rectangles
 * and styles are copied as they stand, while every text passes through one helper that throws when
 * CP932 cannot hold it exactly. Controls and combo items keep the order of the source.
 */
#include "res/template_source.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/text_encoding.h"

namespace n640::res {
namespace {

std::string ToCp932(std::u8string_view utf8) {
    const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    std::optional<std::string> converted = Utf8ToCp932Exact(bytes);
    if (!converted.has_value()) {
        throw std::logic_error("dialog template text without a CP932 form");
    }
    return *std::move(converted);
}

}  // namespace

DialogTemplate BuildDialogTemplate(const DialogSource& source) {
    DialogTemplate tmpl;
    tmpl.id = source.id;
    tmpl.caption = ToCp932(source.caption);
    tmpl.cx = source.cx;
    tmpl.cy = source.cy;
    tmpl.font.face = ToCp932(source.fontFace);
    tmpl.font.pointSize = source.fontPointSize;
    tmpl.styles = source.styles;
    for (const ControlSource& control : source.controls) {
        // The empty braces hold the place of the items, which the loop below converts and appends
        // one by one.
        ControlTemplate built{
            control.id,     control.kind, ToCp932(control.text),          control.rect,
            control.styles, {},           ToCp932(control.accessibleName)};
        for (std::u8string_view item : control.items) {
            built.items.push_back(ToCp932(item));
        }
        tmpl.controls.push_back(std::move(built));
    }
    return tmpl;
}

}  // namespace n640::res
