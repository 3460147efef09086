// Settings record codec: the home server keeps all its settings in one binary record that the
// wizard reads and writes whole. This header gathers the codec:
//   record/record_frame.h          framing, ValidateRecord, FindSection, ReadU16/ReadU32, ByteSum
//   record/settings_record_data.h  SettingsRecordData, the values section by section
//   record/record_decoder.h        one decoder per section or entry, with the version defaults
//   record/record_versions.h       what each older version holds; DowngradeRecord
// and declares the encoder. Pure functions without globals: safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "record/record_decoder.h"
#include "record/record_frame.h"
#include "record/record_versions.h"
#include "record/settings_record_data.h"

// Byte limits of the texts in the record (without the terminating NUL).
inline constexpr int kNameJisLimit = 70;           // entry names, preset table texts (ISO-2022-JP)
inline constexpr int kLongTextJisLimit = 130;      // command subject, subject, sender name
inline constexpr int kTextCopyLimit = 100;         // addresses, servers, URLs, identifiers
inline constexpr int kAccountCopyLimit = 50;       // POP and SMTP user names and passwords
inline constexpr int kUpdateUrlLimit = 220;        // dynamic DNS update URL (as the page accepts)
inline constexpr std::size_t kMaxItemBytes = 320;  // length field + data of one item

// Builds the whole version 2.7 record (sections 1 to 25) from data into output.
//   capacity: size of output in bytes (the program passes kRecordBufferSize).
//   returns 0 on success; the record's length is then RecordLength(output, capacity).
//   returns 1 when capacity is 0, when the record would not fit in capacity bytes, or when a
//   single item would need more than kMaxItemBytes; output then holds a partial record.
// Per-item rules: names, the command subject, subject and sender name are converted with
// SjisToJis (70 or 130 bytes); other texts are cut to their first 100 bytes (50 for POP/SMTP
// accounts, kUpdateUrlLimit for the update URL); flags are written 1 only for the value 1; the
// internal class is written 1 when non-zero; the dynamic DNS mode is written as is when 1 or 2,
// else 0; the web port text is read as a decimal number (leading digits, at most 65535, no digit
// gives 0); other bytes and shorts are the low 8 or 16 bits of their value. Texts end at their
// first NUL byte.
// Re-entrant: all state is local to the call.
int EncodeRecord(const SettingsRecordData& data, std::size_t capacity, std::uint8_t* output);
