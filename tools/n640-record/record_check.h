#pragma once
// Why a settings record file would not serve the wizard, in words for integrators.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "record/settings_record_data.h"

namespace n640 {

// Empty when the bytes are exactly one record that the wizard accepts (ValidateRecord) and
// reads completely (DecodeSettings); otherwise one line that says what is wrong, checked in
// this order: size, magic, version, stated length against the file size (bytes beyond the
// stated length count as wrong too), checksum, section sequence and lengths, larger than
// the wizard's buffer (kRecordBufferSize), a section the wizard needs that is missing or short.
std::string RecordProblem(const std::uint8_t* bytes, std::size_t size);

// Section 13 (the PC clock when the record was made), when the record holds it whole.
std::optional<RecordClock> ReadRecordClock(const std::uint8_t* record, std::size_t size);

}  // namespace n640
