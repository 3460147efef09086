#pragma once
// What the home server puts on the wire, as pure functions over bytes: the discovery answer,
// the terminal data of its child units, and the body of an RF release.
// No I/O, no globals; the emulator (home_server_emulator.h) wires these to sockets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace n640 {

// Sizes of the exchanges, in bytes.
inline constexpr std::size_t kDiscoveryDatagramSize = 16;
inline constexpr std::size_t kTerminalDataSize = 133;
inline constexpr std::size_t kMaxRecordSize = 17589;

inline constexpr int kChildUnitCount = 4;
inline constexpr int kEntriesPerUnit = 15;
// Entries 0..4 of a unit are its connected appliances (RF devices on an RF sensor unit).
inline constexpr int kApplianceEntries = 5;

// Terminal data status byte: 4 when the collected data is ready, 3 while collecting.
inline constexpr std::uint8_t kTerminalReady = 4;
inline constexpr std::uint8_t kTerminalCollecting = 3;

// Discovery answer: protocol level 256 and answer kind 0x80.
inline constexpr std::uint16_t kDiscoveryProtocolLevel = 256;
inline constexpr std::uint8_t kDiscoveryAnswerKind = 0x80;

enum class UnitKind : std::uint8_t { kNone = 0, kRemoteControl = 1, kPowerTap = 2, kRfSensor = 3 };

using DiscoveryDatagram = std::array<std::uint8_t, kDiscoveryDatagramSize>;
using TerminalData = std::array<std::uint8_t, kTerminalDataSize>;

// True for a probe the home server answers: exactly 16 bytes, beginning "REPLY", asking for
// kind 0 (any) or 1 (kind 0x80) in byte 7. Anything else (other lengths, other kinds, answers
// of other home servers, which carry 0x80 or 0x81 there) is not a probe.
bool IsDiscoveryProbe(std::span<const std::uint8_t> datagram);

// The 16-byte answer: "REPLY", protocol level 256 (big-endian), kind 0x80, `value`
// (big-endian), six zero bytes.
DiscoveryDatagram BuildDiscoveryAnswer(std::uint16_t value);

// One child unit as the home server knows it.
struct ChildUnit {
    UnitKind kind = UnitKind::kNone;
    std::array<bool, kEntriesPerUnit> entryPresent{};
    bool operator==(const ChildUnit&) const = default;
};
using ChildUnits = std::array<ChildUnit, kChildUnitCount>;

// Units of the given kinds; every connected unit (kind other than none) has its five
// appliance entries (0..4) present and entries 5..14 absent.
ChildUnits MakeChildUnits(const std::array<UnitKind, kChildUnitCount>& kinds);

// The 133-byte answer to krmnet_read. Ready: byte 0 is 4, then one 33-byte block per unit:
// unit number 1..4, kind, 0, then per entry a presence byte (1/0) and a 0.
// Not ready: byte 0 is 3 and the blocks are zero (nothing collected yet).
TerminalData BuildTerminalData(const ChildUnits& units, bool ready);

// Place of an RF device, 0-based: unit 0..3, entry 0..4.
struct RfDevicePlace {
    int unit = 0;
    int entry = 0;
};

// Parses a release_rf body: exactly two bytes, child unit 1..4 and entry 1..5, where that
// unit is an RF sensor unit. Returns nullopt for every other body. Releasing an entry that is
// already absent is accepted (the wizard repeats releases after a failed write).
std::optional<RfDevicePlace> ParseRfRelease(std::span<const std::uint8_t> body,
                                            const ChildUnits& units);

}  // namespace n640
