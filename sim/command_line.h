#pragma once
// The command line of n640-homeserver, parsed into HomeServerOptions.

#include <string>
#include <string_view>
#include <vector>

#include "sim/home_server_options.h"

namespace n640 {

struct HomeServerCommandLine {
    HomeServerOptions options;
    bool help = false;  // --help was given: print HomeServerHelpText() and exit 0
};

// Parses the arguments after the program name. Options take their value as the next
// argument or after "=" (--udp-port=0). On a bad or unknown option or value returns false
// and sets `error` to one line naming the option and what it expects.
bool ParseHomeServerCommandLine(const std::vector<std::string_view>& arguments,
                                HomeServerCommandLine& result, std::string& error);

// The text printed for --help.
std::string HomeServerHelpText();

}  // namespace n640
