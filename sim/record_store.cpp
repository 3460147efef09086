/*
 * Holds one settings record that satisfies IsStorableRecord for the whole life of the store. Both
 * constructors establish this or throw, and Put checks it before changing anything. Get and Put
 * share a mutex, so a reader copies a whole record, old or new.
 */
#include "sim/record_store.h"

#include <stdexcept>

#include "platform/private_file.h"
#include "record/record_frame.h"
#include "sim/home_server_protocol.h"

namespace n640 {

bool IsStorableRecord(std::span<const std::uint8_t> record) {
    // The lower bound also makes bytes 4 and 5 readable below.
    if (record.size() < 8 || record.size() > kMaxRecordSize) {
        return false;
    }
    // Big-endian: 0x03, 0x2C states 812 bytes.
    const std::size_t stated = (std::size_t{record[4]} << 8) | record[5];
    return stated == record.size() && ValidateRecord(record.data(), record.size()) == 0;
}

RecordStore::RecordStore(std::vector<std::uint8_t> initial) : record_(std::move(initial)) {
    // Tests the member, because `initial` has already been moved from.
    if (!IsStorableRecord(record_)) {
        throw std::invalid_argument("the initial settings record is not valid");
    }
}

RecordStore::RecordStore(const std::filesystem::path& file, std::vector<std::uint8_t> initial)
    : file_(file) {
    // Only a regular file: a FIFO or device given as the state file must not hang the start
    FileReadResult stored = ReadRegularFile(file, kMaxRecordSize);
    // An existing file wins; `initial` is then neither used nor checked.
    if (stored.Ok()) {
        if (!IsStorableRecord(stored.bytes)) {
            throw std::runtime_error("state file " + file.string() +
                                     " does not hold a valid settings record");
        }
        record_ = std::move(stored.bytes);
        return;
    }
    // Only a missing file may be created; going on after another read error could overwrite an
    // existing record.
    if (stored.status != FileReadStatus::Missing) {
        throw std::runtime_error("state file " + stored.error);
    }
    // First start: create the file from the initial record
    if (!IsStorableRecord(initial)) {
        throw std::invalid_argument("the initial settings record is not valid");
    }
    std::string error;
    if (!WritePrivateFile(file, initial, error)) {
        throw std::runtime_error(error);
    }
    record_ = std::move(initial);
}

std::vector<std::uint8_t> RecordStore::Get() const {
    std::lock_guard lock(mutex_);
    return record_;
}

RecordStore::Result RecordStore::Put(std::span<const std::uint8_t> record, std::string& error) {
    if (!IsStorableRecord(record)) {
        error = "not a valid settings record of its stated length";
        return Result::kRefused;
    }
    std::lock_guard lock(mutex_);
    // The file is written first, so a failure leaves the old record in memory. Holding the lock
    // across both steps keeps two concurrent calls from leaving different records in file and
    // memory.
    if (file_ && !WritePrivateFile(*file_, record, error)) {
        return Result::kWriteFailed;
    }
    record_.assign(record.begin(), record.end());
    return Result::kStored;
}

}  // namespace n640
