// Any bytes as the JSON settings document of `n640-record build`: a document is either refused
// with a reason, or it becomes settings that encode into a valid record which the wizard's
// decoding reads back completely, and whose settings `show` prints as a document that `build`
// takes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/settings_mapping.h"
#include "preset/preset_table.h"
#include "record/record_codec.h"
#include "tools/n640-record/record_json.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::vector<std::uint8_t> Build(const SettingsModelGroups& model) {
    static const RecordPresetTable preset = BuildPresetRecordTable(PresetTable());
    const SettingsRecordData data = BuildRecordData(model, preset, RecordClock{});
    std::vector<std::uint8_t> record(kRecordBufferSize);
    Require(EncodeRecord(data, record.size(), record.data()) == 0);
    record.resize(RecordLength(record.data(), record.size()));
    Require(ValidateRecord(record.data(), record.size()) == 0);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr,
                                                          /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        return 0;
    }
    SettingsModelGroups model;
    try {
        model = n640::SettingsFromJson(document);
    } catch (const n640::RecordJsonError&) {
        return 0;
    }
    const std::vector<std::uint8_t> record = Build(model);
    SettingsModelGroups read;
    Require(DecodeSettings(record.data(), record.size(), read) == 0);
    // show --show-secrets, then build
    const auto shown = n640::SettingsToJson(read, std::nullopt, std::nullopt, {true});
    Build(n640::SettingsFromJson(nlohmann::json::parse(shown.dump())));
    return 0;
}
