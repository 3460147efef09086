/*
 * Pins the contents of the preset table: three name lists, the stored CP932 bytes, wattages and
 * numbers per record, and the lookup by tap name. Most expected names are written in UTF-8 and
 * pass through the text conversion, so those checks depend on it; one test compares raw bytes
 * instead. Record 0 is empty and doubles as the lookup's answer for an unknown name.
 */
#include "preset/preset_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace {

std::vector<std::string> ToUtf8(const std::vector<std::string>& cp932) {
    std::vector<std::string> utf8;
    for (const std::string& text : cp932) {
        utf8.push_back(n640::Cp932ToUtf8(text));
    }
    return utf8;
}

TEST(PresetTableTest, ListsAreColumnsInRecordOrder) {
    // The lists leave out record 0, so element i belongs to record i + 1: the full-width 20W at
    // index 8 is record 9.
    EXPECT_EQ(
        ToUtf8(PresetTapList()),
        (std::vector<std::string>{"エアコン", "コタツ", "テレビ小", "テレビ中", "テレビ大", "照明",
                                  "電気スタンド", "炊飯器", "２０Ｗ", "３０Ｗ", "４０Ｗ", "５０Ｗ",
                                  "６０Ｗ", "７０Ｗ", "８０Ｗ", "９０Ｗ", "１００Ｗ"}));
    EXPECT_EQ(ToUtf8(PresetDefaultList()),
              (std::vector<std::string>{"エアコン", "照明", "テレビ", "コタツ", "電気スタンド"}));
    EXPECT_EQ(ToUtf8(PresetSensorList()),
              (std::vector<std::string>{"窓", "リビング", "和室", "玄関", "勝手口", "ドア",
                                        "冷蔵庫", "トイレ", "電子レンジ"}));
}

TEST(PresetTableTest, TextsAreCp932Bytes) {
    // ２０Ｗ: full-width digits and W; 20W: half-width.
    EXPECT_EQ(PresetTable()[9].tapName, "\x82\x51\x82\x4F\x82\x76");
    EXPECT_EQ(PresetTable()[9].wattage, "20W");
    // 窓
    EXPECT_EQ(PresetTable()[1].sensorPlace, "\x91\x8B");
}

TEST(PresetTableTest, RecordZeroIsEmptyAndTheListsEndWithEmptyRecords) {
    const PresetAppliance& empty = PresetTable()[0];
    EXPECT_TRUE(empty.tapName.empty());
    EXPECT_TRUE(empty.wattage.empty());
    EXPECT_TRUE(empty.defaultName.empty());
    EXPECT_TRUE(empty.sensorPlace.empty());
    for (int i = 1; i < kPresetRecordCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(PresetTable()[i].tapName.empty());
        EXPECT_FALSE(PresetTable()[i].wattage.empty());
        // The shorter columns are filled from record 1 without gaps. With five default names,
        // record 6 has a tap name but no default name.
        EXPECT_EQ(PresetTable()[i].defaultName.empty(), i > kPresetDefaultCount);
        EXPECT_EQ(PresetTable()[i].sensorPlace.empty(), i > kPresetSensorCount);
    }
}

TEST(PresetTableTest, WattageAndNumbersPerRecord) {
    struct Case {
        const char* name;
        int record;
        std::string wattage;
        std::array<std::uint16_t, 4> number;
    };
    // Record 0 has an empty wattage yet carries the same numbers as record 1. The wattage text
    // cannot be derived from the numbers: the 20W record has 0 in the last place where the 15W
    // record has 15.
    const Case cases[] = {
        {"empty selection", 0, "", {362, 0, 100, 15}},
        {"first record", 1, "15W", {362, 0, 100, 15}},
        {"medium television", 4, "50W", {1501, 0, 350, 50}},
        {"large television", 5, "90W", {0, 127, 50, 90}},
        {"20W", 9, "20W", {522, 0, 150, 0}},
        {"60W", 13, "60W", {1834, 0, 400, 0}},
        {"70W", 14, "70W", {0, 99, 30, 0}},
        {"last record", 17, "100W", {0, 138, 60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PresetWattage(c.record), c.wattage);
        EXPECT_EQ(PresetTable()[c.record].number, c.number);
    }
}

TEST(PresetTableTest, WattageOutOfRangeIsEmpty) {
    // Just below and just past the valid indexes; both must give the empty text without reading
    // the table.
    EXPECT_EQ(PresetWattage(-1), "");
    EXPECT_EQ(PresetWattage(kPresetRecordCount), "");
}

TEST(PresetTableTest, TapNameLookupGoesThroughTheTapListOnly) {
    struct Case {
        const char* name;
        std::string utf8;
        int record;
    };
    // Record numbers differ between lists, so a name found in the wrong column would give the
    // wrong record: the light would be 2 instead of 6.
    const Case cases[] = {
        {"light is tap record 6, default record 2", "照明", 6},
        {"desk lamp is tap record 7, default record 5", "電気スタンド", 7},
        {"kotatsu is tap record 2, default record 4", "コタツ", 2},
        {"full-width wattage name", "１００Ｗ", 17},
        {"half-width wattage is no tap name", "100W", 0},
        {"default-only name", "テレビ", 0},
        {"sensor place", "窓", 0},
        {"empty name does not match the empty record", "", 0},
        {"prefix of a tap name", "テレ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds CP932, so the name has to be converted before the lookup.
        const int record = FindTapRecord(n640::Utf8ToCp932(c.utf8));
        EXPECT_EQ(record, c.record);
    }
    // Chains the two calls: the rice cooker is record 8, whose wattage is 50W. A name that is not
    // found gives record 0 and with it an empty wattage.
    EXPECT_EQ(n640::Cp932ToUtf8(PresetWattage(FindTapRecord(n640::Utf8ToCp932("炊飯器")))), "50W");
}

}  // namespace
