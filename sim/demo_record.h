#pragma once
// Settings records the emulator starts from: the factory record of a new home server and a
// filled-in demo record for the wizard's demo mode and for tests.

#include <array>
#include <cstdint>
#include <vector>

#include "record/settings_record_data.h"
#include "sim/home_server_protocol.h"

namespace n640 {

// Child units of the demo: an RF sensor unit, a power-tap unit, a remote-control unit and an
// empty place (the emulator's default units).
inline constexpr std::array<UnitKind, kChildUnitCount> kDemoUnits = {
    UnitKind::kRfSensor, UnitKind::kPowerTap, UnitKind::kRemoteControl, UnitKind::kNone};

// The demo's units with their entries: those of kDemoUnits, except that appliance 5 of the
// remote-control unit (unit 3) and RF device 5 of the RF sensor unit (unit 1) are not present,
// so the wizard shows absent entries too.
ChildUnits DemoChildUnits();

// A new home server: no unit registered, DHCP and automatic DNS, an NTP server, mail not set
// up, and the preset appliance table the wizard writes (sections 21 to 23), so that the
// wizard reading a built-in record and writing it back unchanged sends the same bytes but the
// PC clock (section 13). Texts are Shift-JIS, as SettingsRecordData holds them.
SettingsRecordData FactorySettingsData();

// A home server in use: every connected unit of `units` registered with five appliance names
// that suit its kind (taken from the wizard's preset lists), fixed addressing, three
// login-permitted terminals (one name with a line break, one wider than the wizard's list), and
// mail settings complete enough for the wizard to write (destination, subject, sender, provider
// SMTP server; no account passwords).
SettingsRecordData DemoSettingsData(
    const std::array<UnitKind, kChildUnitCount>& units = kDemoUnits);

// The version 2.7 record EncodeRecord makes of `data`. Throws std::runtime_error when the
// data does not encode (a text too long for its item).
std::vector<std::uint8_t> EncodeSettingsRecord(const SettingsRecordData& data);

// The demo record for the child units `units`: DemoSettingsData of their kinds, with no name on
// an entry that is not present (as the home server keeps it once an appliance is gone), so
// that the wizard shows and writes back exactly what the record holds. The demo's own record.
std::vector<std::uint8_t> BuildDemoRecordFor(const ChildUnits& units);

std::vector<std::uint8_t> BuildFactoryRecord();
std::vector<std::uint8_t> BuildDemoRecord(
    const std::array<UnitKind, kChildUnitCount>& units = kDemoUnits);

}  // namespace n640
