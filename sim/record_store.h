#pragma once
// The home server's settings record: kept in memory, or in a state file that survives
// restarts, is only ever replaced whole and is readable by its owner only
// (platform/private_file.h).

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace n640 {

// True for a record the home server keeps: it passes ValidateRecord and its stated length
// (offset 4) is exactly its size, at most 17589 bytes.
bool IsStorableRecord(std::span<const std::uint8_t> record);

class RecordStore {
public:
    enum class Result { kStored, kRefused, kWriteFailed };

    // Keeps `initial` in memory. `initial` must be storable (else std::invalid_argument).
    explicit RecordStore(std::vector<std::uint8_t> initial);

    // Keeps the record in `file`: reads it, or creates it from `initial` when it does not
    // exist. Throws std::runtime_error with a one-line reason when the file cannot be read or
    // created, is not a regular file (a FIFO, a device, a folder: refused without waiting), or
    // holds no storable record (the file is then left untouched).
    RecordStore(const std::filesystem::path& file, std::vector<std::uint8_t> initial);

    std::vector<std::uint8_t> Get() const;

    // Replaces the record with `record` when it is storable (kRefused otherwise) and, with a
    // state file, once the file holds it (kWriteFailed otherwise; `error` tells why). On any
    // result but kStored the old record stays, in memory and on disk. Thread-safe.
    Result Put(std::span<const std::uint8_t> record, std::string& error);

private:
    mutable std::mutex mutex_;
    std::optional<std::filesystem::path> file_;
    std::vector<std::uint8_t> record_;
};

}  // namespace n640
