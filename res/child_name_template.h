#pragma once
// Dialog 130, the device settings page "機器設定" (CChildName): four groups, one per child
// unit, and check box 1188 above them.

#include <array>

namespace n640::res {
struct DialogSource;
extern const DialogSource kChildNameTemplate;  // res/child_name_template.cpp
}  // namespace n640::res

inline constexpr int IDD_CHILD_NAME = 130;

inline constexpr int kDeviceUnitCount = 4;
inline constexpr int kDeviceApplianceRows = 5;

// The controls of one child unit's group.
struct DeviceUnitControls {
    int group;         // group box "子機１：　" .. "子機４：　"
    int kindLabel;     // "リモコン", "監視タップ", "センサー" or "未接続"
    int mailCheck;     // check box "メール送信許可"
    int nameHeader;    // "名称" (sensor units)
    int powerHeader;   // "電源検知：" (power-tap units)
    int mailHeader;    // "メール送信" (sensor units)
    int wattageLabel;  // wattage text of appliance 1 (power-tap units)
    std::array<int, kDeviceApplianceRows> applianceLabel;  // "機器１" .. "機器５"
    std::array<int, kDeviceApplianceRows> nameCombo;       // editable drop-down combos
    std::array<int, kDeviceApplianceRows> mailButton;      // "メール設定" (sensor units)
};

// clang-format off
inline constexpr std::array<DeviceUnitControls, kDeviceUnitCount> kDeviceUnitControls = {{
    {1237, 1163, 1008, 1282, 1290, 1286, 1294,
     {1028, 1029, 1030, 1109, 1110}, {1070, 1071, 1072, 1016, 1102},
     {1040, 1300, 1301, 1302, 1303}},
    {1238, 1164, 1156, 1283, 1291, 1287, 1295,
     {1031, 1032, 1033, 1111, 1112}, {1073, 1074, 1075, 1103, 1104},
     {1041, 1304, 1305, 1306, 1307}},
    {1239, 1165, 1157, 1284, 1292, 1288, 1296,
     {1034, 1035, 1036, 1113, 1114}, {1076, 1077, 1078, 1105, 1106},
     {1042, 1308, 1309, 1310, 1311}},
    {1240, 1166, 1158, 1285, 1293, 1289, 1297,
     {1037, 1038, 1039, 1115, 1116}, {1079, 1080, 1081, 1107, 45},
     {1043, 1312, 1313, 1314, 1315}},
}};
// clang-format on

inline constexpr int IDC_ALL_UNITS_MAIL = 1188;  // check box "全子機メール送信許可"
