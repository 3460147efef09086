#pragma once
// Where the running program's own file is, so that files installed beside it (the help
// page) can be found without any configuration.

#include <filesystem>

namespace n640 {

// The absolute path of the running executable, or an empty path when the system does not
// tell (Linux: the target of /proc/self/exe).
std::filesystem::path ExecutablePath();

}  // namespace n640
