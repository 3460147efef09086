#pragma once
// Dialog 218, the maintenance page ("メンテナンス"): one untitled frame per child unit with the
// unit's check box on its top edge, an "RF" column heading and five rows of an appliance label
// (機器１ to 機器５) and an RF check box without text. Everything starts disabled; the page
// enables what the child units allow.

#include <array>

namespace n640::res {
struct DialogSource;
extern const DialogSource kMaintenanceTemplate;  // res/maintenance_template.cpp
}  // namespace n640::res

inline constexpr int IDD_MAINTENANCE = 218;

// Per child unit 1..4 (index 0..3).
inline constexpr std::array<int, 4> kUnitCheckIds = {1009, 1003, 1002, 1001};  // "子機1".."子機4"
inline constexpr std::array<int, 4> kRfLabelIds = {1200, 1201, 1202, 1203};    // "RF"

// Per child unit u (0..3) and appliance e (0..4).
constexpr int ApplianceLabelId(int unit, int entry) {
    return 1241 + unit * 5 + entry;
}
constexpr int RfCheckId(int unit, int entry) {
    return 1168 + unit * 5 + entry;
}
