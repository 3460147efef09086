#pragma once
// The settings that differ between two records, field by field, in the JSON names of
// `n640-record show` (tools/n640-record/record_json.h). Used by `diff` and by `backups`.
//
// Compared is what the wizard reads from a record (DecodeSettings): every field of
// SettingsToJson. The record's version and its PC clock (section 13) are not settings and are
// not compared; neither are the sections the wizard writes but never reads (the preset
// appliance table, the repeated names of sections 2 and 3). Texts, secrets among them, are
// compared as their bytes: a text that UTF-8 cannot bring back unchanged (a NEC-row character,
// bytes that are no character) is one value, equal only to the same bytes. Any two decoded
// models compare without an exception; a model compared with itself has no change.

#include <string>
#include <vector>

#include "app/settings_mapping.h"
#include "tools/n640-record/record_json.h"

namespace n640 {

// One field that differs. `before` and `after` are the field's values as compact JSON
// ("\"ntp.example.jp\"", "1", "{\"cp932\":\"8790\"}"); `secret` marks the fields that `show`
// hides (passwords, the command subject).
struct SettingChange {
    std::string path;  // "network.ipAddress", "units[1].entries[2].name"
    std::string before;
    std::string after;
    bool secret = false;

    bool operator==(const SettingChange&) const = default;
};

// The fields of `after` that differ from `before`, in the order `show` lists them. Empty when
// the settings are the same.
std::vector<SettingChange> CompareSettings(const SettingsModelGroups& before,
                                           const SettingsModelGroups& after);

// One line without its line end: "path: before -> after"; a secret is "path: changed" unless
// `options.showSecrets`.
std::string FormatChange(const SettingChange& change, const ShowOptions& options);

}  // namespace n640
