#include "tools/n640-record/record_diff.h"

namespace n640 {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Walks two documents of the same layout (SettingsToJson of two models) side by side. `hidden`
// is the first document as `show` prints it without secrets: a value that is null there and
// not null in `shown` is a secret.
void CompareValues(const OrderedJson& before, const OrderedJson& after, const OrderedJson& hidden,
                   const std::string& path, std::vector<SettingChange>& changes) {
    if (before.is_object() && after.is_object()) {
        for (const auto& [key, value] : before.items()) {
            const std::string at = path.empty() ? key : path + "." + key;
            CompareValues(value, after.at(key), hidden.at(key), at, changes);
        }
        return;
    }
    if (before.is_array() && after.is_array() && before.size() == after.size()) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            CompareValues(before.at(i), after.at(i), hidden.at(i),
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
