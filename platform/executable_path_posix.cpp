/*
 * Reads the /proc link to the running program; the error_code overload makes failure an empty
 * path, not an exception.
 */
#include "platform/executable_path.h"

#include <system_error>

namespace n640 {

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace n640
