#pragma once
// The terminal data the home server answers to krmnet_read: which kind each child unit is
// and which of its entries (appliances, RF devices) are present.
//
// 133 bytes: byte 0 is the status (the data is valid only when it is 4), then one 33-byte
// block per unit u = 0..3 at offset 1 + 33u. Within a block: byte 1 is the unit kind as a
// signed byte (1 remote-control, 2 power-tap, 3 RF sensor, anything else no unit), and byte
// 3 + 2e is non-zero when entry e (0..14) is present; the other bytes are not used.

#include <array>
#include <cstdint>
#include <span>

#include "app/settings_model.h"

inline constexpr std::uint8_t kTerminalDataReady = 4;  // status byte of valid terminal data
inline constexpr std::size_t kTerminalUnitBlockSize = 33;

// The terminal fields of one unit, as they go into ChildUnitState.
struct TerminalUnitState {
    int unitKind = 0;
    std::array<int, kUnitEntryCount> entryRegistered{};  // 1 = present
    std::array<int, kUnitEntryCount> entryKeep{};        // 1 = present on an RF sensor unit

    bool operator==(const TerminalUnitState&) const = default;
};
using TerminalUnitStates = std::array<TerminalUnitState, kChildUnitCount>;

// The units of `answer`. The status byte is not looked at (the caller accepts only answers
// whose status is kTerminalDataReady). A present entry gets entryRegistered 1, and entryKeep 1
// only when its unit is an RF sensor unit (kind 3); an absent one gets 0 in both.
TerminalUnitStates ParseTerminalData(std::span<const std::uint8_t, kTerminalAnswerSize> answer);
