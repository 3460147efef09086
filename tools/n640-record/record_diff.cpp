#include "tools/n640-record/record_diff.h"

namespace n640 {
namespace {

using OrderedJson = nlohmann::ordered_json;

// A text that does not come back unchanged through UTF-8 is an object {"cp932": "<hex>"}
// (TextJson): one value, compared whole, never walked into.
bool IsTextBytes(const OrderedJson& value) {
    return value.is_object() && value.size() == 1 && value.contains("cp932");
}

bool IsGroup(const OrderedJson& value) {
    return value.is_array() || (value.is_object() && !IsTextBytes(value));
}

// The part of `hidden` at `key` or index `i`; null where `hidden` has none (a secret).
const OrderedJson& Member(const OrderedJson& hidden, const std::string& key) {
    static const OrderedJson kNone;
    return hidden.is_object() && hidden.contains(key) ? hidden.at(key) : kNone;
}

const OrderedJson& Element(const OrderedJson& hidden, std::size_t i) {
    static const OrderedJson kNone;
    return hidden.is_array() && i < hidden.size() ? hidden.at(i) : kNone;
}

// Walks two documents of the same layout (SettingsToJson of two models) side by side. `hidden`
// is the first document as `show` prints it without secrets: a value that is null there and
// not null in `shown` is a secret. Every value that is no group is compared whole: a text's
// JSON form is one-to-one with its bytes (UTF-8 only when the bytes come back exactly), so
// texts, secrets among them, are equal exactly when their bytes are.
void CompareValues(const OrderedJson& before, const OrderedJson& after, const OrderedJson& hidden,
                   const std::string& path, std::vector<SettingChange>& changes) {
    const bool sameShape = IsGroup(before) && IsGroup(after) && before.type() == after.type() &&
                           before.size() == after.size();
    if (sameShape && before.is_object()) {
        for (const auto& [key, value] : before.items()) {
            if (after.contains(key)) {
                CompareValues(value, after.at(key), Member(hidden, key),
                              path.empty() ? key : path + "." + key, changes);
            }
        }
        return;
    }
    if (sameShape) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            CompareValues(before.at(i), after.at(i), Element(hidden, i),
                          path + "[" + std::to_string(i) + "]", changes);
        }
        return;
    }
    if (before != after) {
        changes.push_back({path, before.dump(), after.dump(), hidden.is_null()});
    }
}

}  // namespace

std::vector<SettingChange> CompareSettings(const SettingsModelGroups& before,
                                           const SettingsModelGroups& after) {
    const ShowOptions shown{true};
    const OrderedJson first = SettingsToJson(before, std::nullopt, std::nullopt, shown);
    const OrderedJson second = SettingsToJson(after, std::nullopt, std::nullopt, shown);
    const OrderedJson hidden = SettingsToJson(before, std::nullopt, std::nullopt, ShowOptions{});
    std::vector<SettingChange> changes;
    CompareValues(first, second, hidden, "", changes);
    return changes;
}

std::string FormatChange(const SettingChange& change, const ShowOptions& options) {
    if (change.secret && !options.showSecrets) {
        return change.path + ": changed";
    }
    return change.path + ": " + change.before + " -> " + change.after;
}

}  // namespace n640
