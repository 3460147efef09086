#pragma once
// The mapping between the settings model and the settings record, as pure functions: no
// requests, no messages, no clock. The application (ReadSettings, EncodeSettings) and the
// n640-record tool use the same functions, so what the tool shows is what the wizard reads and
// what it builds is what the wizard writes.
//
//   record bytes --DecodeSettings--> SettingsModelGroups          (reading)
//   SettingsModelGroups + preset table + PC time --BuildRecordData--> SettingsRecordData
//   SettingsRecordData --EncodeRecord (record/record_codec.h)--> record bytes   (writing)
//
// The per-item conversions (ISO-2022-JP for names, subjects and the sender name, the byte
// limits of the other texts, flags written as 1 only for the value 1, the web port text turned
// into a number, and their ways back) are the record codec's: the model is copied into and out
// of SettingsRecordData field by field, without a conversion of its own.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/settings_model.h"
#include "preset/preset_table.h"
#include "record/settings_record_data.h"

// The name reading and writing have long used for the whole model.
using SettingsModelGroups = SettingsModel;

// Decodes a received record into the model with DecodeRecord (record/record_decoder.h), the
// one decoding of the record, which runs the section decoders in the order the wizard reads
// the settings and stops at the first that fails (section missing, too few items, an item of
// the wrong size). The record's validity (ValidateRecord) is the caller's check; decoding
// never reads beyond min(received, stated length).
//
// All or nothing: only when every section decoded is the model changed. Then it holds every
// decoded field, networkAsRead is the decoded network and internalClassAsRead its
// internalClassB, and units 1..3's allUnitsMail are 0 (only unit 0's travels). A record that
// fails to decode leaves the model as it was: the wizard treats it as invalid data.
// Never touched: unitKind, entryRegistered, entryKeep (the child-terminal check's), the
// unused applianceName slots 5..14, extraEntryName slots 0..4, web.accessUri.
//
// Returns 0 when every step completed, 1 at the first failure; `failedSection`, when not
// null, receives the id of the section whose decoder failed (0 on success).
int DecodeSettings(const std::uint8_t* record, std::size_t received, SettingsModelGroups& model,
                   int* failedSection = nullptr);

// The record's section 13 from a local date and time (the PC clock when a record is made).
RecordClock RecordClockFromLocalTime(std::chrono::system_clock::time_point time);

// Everything EncodeRecord writes: the model groups field by field (entry name (u, e) from
// unitNames[u].applianceName[e] for e < 5 and extraEntryName[u][e] for e >= 5; section 16 from
// unit 0's allUnitsMail), the preset table, and `clock` for section 13. Pure: the same inputs
// always give the same data.
SettingsRecordData BuildRecordData(const SettingsModelGroups& model,
                                   const RecordPresetTable& preset, const RecordClock& clock);
