#pragma once
// Free loopback ports and temporary folders for tests that run in parallel.

#include <cstdint>
#include <filesystem>
#include <string>

namespace n640::testing {

// A port that was free on 127.0.0.1 a moment ago (bound with port 0, then released).
// Prefer letting the server bind port 0 itself and asking it; use this only where that
// is not possible.
std::uint16_t FreeUdpPort();
std::uint16_t FreeTcpPort();

// A new empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace n640::testing
