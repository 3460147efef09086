// n640-record: see tools/n640-record/record_tool.h.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tools/n640-record/record_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    n640::RecordToolEnvironment environment;
    if (::isatty(STDERR_FILENO) == 1) {
        environment.progress = &std::cerr;
    }
    return n640::RunRecordTool(arguments, std::cout, std::cerr, environment);
}
