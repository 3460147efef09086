/*
 * Holds the preset texts as UTF-8 literals and turns them into CP932 records once, on the first
 * call of PresetTable. The lists, the wattage lookup and the tap-name search all read that one
 * shared table. BuildPresetRecordTable instead works on the table its caller passes in and
 * rearranges it into the layout of the settings record.
 */
#include "preset/preset_table.h"

#include <stdexcept>

#include "platform/text_encoding.h"

namespace {

// Fields stand in the same order as in PresetAppliance, which BuildPresetTable fills by position.
struct PresetSource {
    const char8_t* tapName;  // UTF-8
    const char8_t* wattage;
    const char8_t* defaultName;
    const char8_t* sensorPlace;
    std::array<std::uint16_t, 4> number;
};

// clang-format off
constexpr PresetSource kPresetSource[kPresetRecordCount] = {
    {u8"",             u8"",     u8"",             u8"",           {362, 0, 100, 15}},
    {u8"エアコン",     u8"15W",  u8"エアコン",     u8"窓",         {362, 0, 100, 15}},
    {u8"コタツ",       u8"15W",  u8"照明",         u8"リビング",   {362, 0, 100, 15}},
    {u8"テレビ小",     u8"15W",  u8"テレビ",       u8"和室",       {362, 0, 100, 15}},
    {u8"テレビ中",     u8"50W",  u8"コタツ",       u8"玄関",       {1501, 0, 350, 50}},
    {u8"テレビ大",     u8"90W",  u8"電気スタンド", u8"勝手口",     {0, 127, 50, 90}},
    {u8"照明",         u8"15W",  u8"",             u8"ドア",       {362, 0, 100, 15}},
    {u8"電気スタンド", u8"15W",  u8"",             u8"冷蔵庫",     {362, 0, 100, 15}},
    {u8"炊飯器",       u8"50W",  u8"",             u8"トイレ",     {1501, 0, 350, 50}},
    {u8"２０Ｗ",       u8"20W",  u8"",             u8"電子レンジ", {522, 0, 150, 0}},
    {u8"３０Ｗ",       u8"30W",  u8"",             u8"",           {846, 0, 200, 0}},
    {u8"４０Ｗ",       u8"40W",  u8"",             u8"",           {1172, 0, 250, 0}},
    {u8"５０Ｗ",       u8"50W",  u8"",             u8"",           {1501, 0, 350, 0}},
    {u8"６０Ｗ",       u8"60W",  u8"",             u8"",           {1834, 0, 400, 0}},
    {u8"７０Ｗ",       u8"70W",  u8"",             u8"",           {0, 99, 30, 0}},
    {u8"８０Ｗ",       u8"80W",  u8"",             u8"",           {0, 111, 40, 0}},
    {u8"９０Ｗ",       u8"90W",  u8"",             u8"",           {0, 127, 50, 0}},
    {u8"１００Ｗ",     u8"100W", u8"",             u8"",           {0, 138, 60, 0}},
};
// clang-format on

std::string ToCp932(const char8_t* utf8) {
    // The exact conversion is used so that a character CP932 lacks is reported instead of silently
    // dropped from a name.
    auto cp932 = n640::Utf8ToCp932Exact(reinterpret_cast<const char*>(utf8));
    if (!cp932) {
        // The input is fixed at compile time, so this can only mean a mistake in the table above,
        // hence logic_error.
        throw std::logic_error("preset table text without a CP932 code");
    }
    return std::move(*cp932);
}

std::array<PresetAppliance, kPresetRecordCount> BuildPresetTable() {
    std::array<PresetAppliance, kPresetRecordCount> table;
    for (int i = 0; i < kPresetRecordCount; ++i) {
        const PresetSource& source = kPresetSource[i];
        // Filled by position: swapping two text columns here or in the struct would still compile,
        // but would put names in the wrong list.
        table[i] = {ToCp932(source.tapName), ToCp932(source.wattage), ToCp932(source.defaultName),
                    ToCp932(source.sensorPlace), source.number};
    }
    return table;
}

// One column of records 1..count.
std::vector<std::string> Column(std::string PresetAppliance::*column, int count) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(count));
    // Starts at 1 to leave out the empty record 0, so item 0 of the result is record 1. `count`
    // must stay below kPresetRecordCount, since the index is not checked.
    for (int i = 1; i <= count; ++i) {
        items.push_back(PresetTable()[i].*column);
    }
    return items;
}

}  // namespace

const std::array<PresetAppliance, kPresetRecordCount>& PresetTable() {
    // Initialisation of a local static is thread-safe: concurrent first callers wait for one
    // build. If the build throws, the next call tries again.
    static const auto table = BuildPresetTable();
    return table;
}

std::vector<std::string> PresetTapList() {
    return Column(&PresetAppliance::tapName, kPresetTapCount);
}

std::vector<std::string> PresetDefaultList() {
    return Column(&PresetAppliance::defaultName, kPresetDefaultCount);
}

std::vector<std::string> PresetSensorList() {
    return Column(&PresetAppliance::sensorPlace, kPresetSensorCount);
}

std::string PresetWattage(int record) {
    // Checked here because std::array's operator[] does no range check; record 0 passes and yields
    // its own empty text.
    if (record < 0 || record >= kPresetRecordCount) {
        return {};
    }
    return PresetTable()[record].wattage;
}

int FindTapRecord(std::string_view tapName) {
    // Returns the first match, so if two records ever shared a tap name, the later one could not
    // be found.
    for (int i = 1; i <= kPresetTapCount; ++i) {
        if (PresetTable()[i].tapName == tapName) {
            return i;
        }
    }
    return 0;
}

RecordPresetTable BuildPresetRecordTable(
    const std::array<PresetAppliance, kPresetRecordCount>& table) {
    // These counts are declared separately for the preset table and the settings record; a change
    // to only one of them stops the build here.
    static_assert(kPresetRecordCount == kPresetRowCount);
    static_assert(kPresetDefaultCount == kPresetDefaultNameCount);
    static_assert(kPresetSensorCount == kPresetSensorPlaceCount);
    RecordPresetTable preset;
    for (std::size_t row = 0; row < table.size(); ++row) {
        // Rows keep their record number, row 0 included, whereas the two name lists below are
        // shifted by one.
        preset.rows[row] = {table[row].tapName, table[row].number};
    }
    for (std::size_t k = 0; k < preset.defaultNames.size(); ++k) {
        // The list has no slot for record 0: defaultNames[0] comes from record 1 and
        // defaultNames[4] from record 5.
        preset.defaultNames[k] = table[k + 1].defaultName;
    }
    for (std::size_t k = 0; k < preset.sensorPlaces.size(); ++k) {
        preset.sensorPlaces[k] = table[k + 1].sensorPlace;
    }
    return preset;
}
