#include "sim/record_store.h"

#include <stdexcept>

#include "record/record_frame.h"
#include "sim/atomic_file.h"
#include "sim/home_server_protocol.h"

namespace n640 {

bool IsStorableRecord(std::span<const std::uint8_t> record) {
    if (record.size() < 8 || record.size() > kMaxRecordSize) {
        return false;
    }
    const std::size_t stated = (std::size_t{record[4]} << 8) | record[5];
    return stated == record.size() && ValidateRecord(record.data(), record.size()) == 0;
}

RecordStore::RecordStore(std::vector<std::uint8_t> initial) : record_(std::move(initial)) {
    if (!IsStorableRecord(record_)) {
        throw std::invalid_argument("the initial settings record is not valid");
    }
}

RecordStore::RecordStore(const std::filesystem::path& file, std::vector<std::uint8_t> initial)
    : file_(file) {
    bool missing = false;
    std::string error;
    auto stored = ReadSmallFile(file, kMaxRecordSize, missing, error);
    if (stored) {
        if (!IsStorableRecord(*stored)) {
            throw std::runtime_error("state file " + file.string() +
                                     " does not hold a valid settings record");
        }
        record_ = std::move(*stored);
        return;
    }
    if (!missing) {
        throw std::runtime_error(error);
    }
    // First start: create the file from the initial record
    if (!IsStorableRecord(initial)) {
        throw std::invalid_argument("the initial settings record is not valid");
    }
    if (!WriteFileAtomically(file, initial, error)) {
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
    if (file_ && !WriteFileAtomically(*file_, record, error)) {
        return Result::kWriteFailed;
    }
    record_.assign(record.begin(), record.end());
    return Result::kStored;
}

}  // namespace n640
