#pragma once
// The preset appliance table: ready-made appliance names that the device settings page offers
// in its name combo boxes (one list per kind of child unit), the power-detection wattage text
// shown for a power-tap unit, and four numbers per record that the settings record carries
// (sections 21 to 23).
//
// 18 records, indexed 0..17; record 0 is empty in every text column and stands for a combo
// box with no selection. Texts are CP932 bytes. The table is built on first use, never
// changes, and may be read from any thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "record/settings_record_data.h"

inline constexpr int kPresetRecordCount = 18;
inline constexpr int kPresetTapCount = 17;     // tap list: records 1..17
inline constexpr int kPresetDefaultCount = 5;  // default list: records 1..5
inline constexpr int kPresetSensorCount = 9;   // sensor list: records 1..9

struct PresetAppliance {
    std::string tapName;      // item of the power-tap list (unit kind 2)
    std::string wattage;      // power-detection level, e.g. "15W"; half-width digits and W
    std::string defaultName;  // item of the remote-control / not-connected list
    std::string sensorPlace;  // item of the RF sensor list (unit kind 3)
    std::array<std::uint16_t, 4> number{};  // numbers 1..4, sent in the settings record
};

// All 18 records, in record order.
const std::array<PresetAppliance, kPresetRecordCount>& PresetTable();

// The lists the name combos offer, in record order. Item k is record k + 1.
std::vector<std::string> PresetTapList();      // 17 tap names
std::vector<std::string> PresetDefaultList();  // 5 default names
std::vector<std::string> PresetSensorList();   // 9 sensor places

// Wattage text of record `record` (0..17); empty for record 0 and for a number out of range.
std::string PresetWattage(int record);

// Record (1..17) whose tap name equals `tapName` byte for byte, searching the tap list only
// (the default and sensor lists share some names); 0 when no tap name is equal.
int FindTapRecord(std::string_view tapName);

// Sections 21 to 23 from the preset appliance table: every row's tap name and numbers 1..4,
// the default names of rows 1..5 and the sensor places of rows 1..9.
RecordPresetTable BuildPresetRecordTable(
    const std::array<PresetAppliance, kPresetRecordCount>& table);
