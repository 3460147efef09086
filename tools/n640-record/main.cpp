// n640-record: see tools/n640-record/record_tool.h.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tools/n640-record/record_tool.h"

namespace {

// A standard descriptor the caller closed is filled with /dev/null opened the wrong way round
// (standard output and error for reading only): writing to it fails and is reported, and no
// file this program opens can take its number and receive what was meant for the terminal.
void OccupyClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    OccupyClosedStandardDescriptors();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    n640::RecordToolEnvironment environment;
    if (::isatty(STDERR_FILENO) == 1) {
        environment.progress = &std::cerr;
    }
    return n640::RunRecordTool(arguments, std::cout, std::cerr, environment);
}
