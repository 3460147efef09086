/*
 * Turns the raw terminal answer into one state per child unit, which ApplyTerminalState later
 * copies into the settings model.
 */
#include "app/terminal_data.h"

TerminalUnitStates ParseTerminalData(std::span<const std::uint8_t, kTerminalAnswerSize> answer) {
    TerminalUnitStates units{};
    for (std::size_t u = 0; u < units.size(); ++u) {
        const std::size_t block = 1 + kTerminalUnitBlockSize * u;
        TerminalUnitState& unit = units[u];
        unit.unitKind = static_cast<std::int8_t>(answer[block + 1]);
        const bool rfSensor = unit.unitKind == kUnitKindRfSensor;
        for (std::size_t e = 0; e < kUnitEntryCount; ++e) {
            // Unit 1, entry 2: block is 34, so byte 34 + 3 + 4 = 41.
            const bool present = answer[block + 3 + 2 * e] != 0;
            unit.entryRegistered[e] = present ? 1 : 0;
            unit.entryKeep[e] = present && rfSensor ? 1 : 0;
        }
    }
    return units;
}
