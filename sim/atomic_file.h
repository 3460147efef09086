#pragma once
// Whole-file replacement that a crash or kill never leaves half done.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace n640 {

// Replaces `file` with `bytes`: writes `<file>.tmp` (mode 0600, never through a symbolic
// link), flushes it to disk, renames it over `file` and flushes the folder. At every moment
// `file` holds either its old or its new content in full. On failure returns false, sets
// `error` to a one-line reason, removes the temporary file and leaves `file` as it was.
// Not safe for two writers of the same file at once; callers serialise.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error);

// Reads a whole file of at most `limit` bytes. Returns nullopt and sets `error` when it
// cannot be read or is longer than `limit`; `missing` tells whether it did not exist.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::filesystem::path& file,
                                                       std::size_t limit, bool& missing,
                                                       std::string& error);

}  // namespace n640
