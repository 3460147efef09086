// n640-setup: the "N640設定" wizard. Wiring only: the wx backend, the program's resources,
// the application object, the wizard sheet and, with --demo, the embedded home server.
// The command line and the exit statuses are kUsage's. An unknown argument, an address that is
// no unicast host, a port that is none, or with --demo a host off loopback ends the program
// with 2 before anything starts; the demo says its home server's address and ports on
// standard error once it listens; wx is started with none of our arguments. The exit status is ExitStatusOf the run's
// end (app/krm_setup_wiz_app.h).

#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/krm_setup_wiz_app.h"
#include "framework/framework.h"
#include "framework/wx/compact_style.h"
#include "framework/wx/toolkit_reports.h"
#include "framework/wx/wx_ui_host.h"
#include "main/demo_server.h"
#include "pages/setup_wiz_sheet.h"
#include "platform/ipv4_address.h"
#include "platform/termination.h"
#include "res/resources.h"
#include "sim/command_line.h"

namespace {

// The other statuses come from how the run ended (ExitStatusOf in app/krm_setup_wiz_app.h).
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;

constexpr std::string_view kUsage =
    "Usage: n640-setup [--demo [--demo-state FILE]] [--host ADDRESS[:PORT]]\n"
    "\n"
    "The \"N640設定\" wizard for the KRM-N640 home server: it searches the local IPv4\n"
    "networks for the home server by UDP broadcast, checks its child units, reads its\n"
    "settings record over HTTP, shows the settings on tabbed pages and writes them back,\n"
    "verified. It runs one instance at a time.\n"
    "\n"
    "Before each write it keeps the settings record it read, as the home server held\n"
    "it, in $XDG_STATE_HOME/n640-setup/backups (~/.local/state/n640-setup/backups):\n"
    "one file per write, named by the time (UTC) and the home server's address, the\n"
    "newest 20 of each home server kept; the demo's are marked '_demo'. When it cannot\n"
    "be kept (also when that folder is a symbolic link or another user could change\n"
    "it), the wizard asks before anything is sent. 'n640-record backups' lists them,\n"
    "'n640-record push ADDRESS FILE' puts one back, verified.\n"
    "\n"
    "  --demo   Runs the same wizard against a home-server emulator started inside the\n"
    "           program on the loopback address 127.0.0.2 (ports chosen by the system),\n"
    "           with demo settings: named appliances on three child units and mail\n"
    "           settings filled in. Only loopback is searched and contacted; nothing is\n"
    "           sent to the network. The settings live in memory and end with the program.\n"
    "           On start it says on standard error where its home server listens:\n"
    "           \"the demo's home server listens on 127.0.0.2, HTTP port N, discovery\n"
    "           port M\"; while the wizard is open, n640-record reaches it with\n"
    "           --port N, as in 'n640-record push --port N 127.0.0.2 FILE'.\n"
    "  --demo-state FILE\n"
    "           With --demo: the demo's home server keeps its settings record in FILE\n"
    "           instead of memory. FILE is created from the demo settings when it does\n"
    "           not exist and is kept between runs, so what the wizard wrote can be\n"
    "           looked at afterwards with 'n640-record show FILE'.\n"
    "  --host ADDRESS[:PORT]\n"
    "           Sends the search to the home server's IPv4 address ADDRESS alone (for\n"
    "           example 192.168.10.5) instead of broadcasting on the local networks, then\n"
    "           goes on as after a broadcast search. For a home server that the broadcast\n"
    "           cannot reach: another subnet, a VPN, a guest network. Only an answer from\n"
    "           ADDRESS is taken. PORT (1-65535) is the home server's HTTP port when it is\n"
    "           not 80, such as an emulator run without root (n640-homeserver --bind\n"
    "           127.0.0.2 --http-port 8080, then --host 127.0.0.2:8080); the search keeps\n"
    "           its own port. With --demo, ADDRESS must be on loopback (127.0.0.2) and\n"
    "           PORT replaces the demo's HTTP port.\n"
    "  --demo-delay OPERATION=MS\n"
    "           With --demo: the demo's home server answers OPERATION (read, uri_read,\n"
    "           setting, krmnet_update, krmnet_read or release_rf) only after MS\n"
    "           milliseconds, as a slow network would; repeatable. The window goes on\n"
    "           painting and says what it waits for.\n"
    "  --help   Shows this text.\n"
    "\n"
    "When the search finds nothing, its window also lets you type the home server's\n"
    "address and search that address alone, as --host does.\n"
    "\n"
    "Exit status:\n"
    "  0  the settings were written and verified, or you quit\n"
    "  2  the command line is wrong\n"
    "  3  there is no display\n"
    "  4  the program could not start (the demo's home server, the network)\n"
    "  5  no home server was found\n"
    "  6  the child-unit check failed: the home server did not report its units in time\n"
    "  7  the settings could not be read from the home server\n"
    "  8  the settings could not be written, or the write was not verified\n"
    "  9  another n640-setup is running; this one did nothing\n";

struct Options {
    bool demo = false;
    std::optional<std::filesystem::path> demoState;                             // --demo-state
    std::map<n640::HomeServerOperation, std::chrono::milliseconds> demoDelays;  // --demo-delay
    bool help = false;
    std::uint32_t host = 0;                  // --host; 0 when not given
    std::optional<std::uint16_t> hostPort;   // --host ADDRESS:PORT
};

// The value of --host: ADDRESS or ADDRESS:PORT.
struct HostArgument {
    std::uint32_t address = 0;
    std::optional<std::uint16_t> port;
};

// The HTTP port after "ADDRESS:": 1 to 5 decimal digits, 1..65535.
std::optional<std::uint16_t> ParseHostPort(std::string_view text) {
    unsigned long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || text.size() > 5) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (text.empty() || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// The value of --host: a dotted IPv4 address of one host, and an HTTP port after a colon.
std::optional<HostArgument> ParseHostArgument(std::string_view text) {
    HostArgument host;
    std::string_view address = text;
    if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        address = text.substr(0, colon);
        const std::string_view port = text.substr(colon + 1);
        host.port = ParseHostPort(port);
        if (!host.port) {
            std::fprintf(stderr, "n640-setup: '%.*s' is not an HTTP port 1..65535\n",
                         static_cast<int>(port.size()), port.data());
            return std::nullopt;
        }
    }
    const std::optional<std::uint32_t> parsed = n640::ParseIpv4(address);
    if (!parsed || !n640::IsUnicastHostAddress(*parsed)) {
        std::fprintf(stderr, "n640-setup: '%.*s' is not the IPv4 address of a host\n",
                     static_cast<int>(address.size()), address.data());
        return std::nullopt;
    }
    host.address = *parsed;
    return host;
}

// One --demo-delay value, checked as the emulator's own --delay.
bool ParseDemoDelay(std::string_view value,
                    std::map<n640::HomeServerOperation, std::chrono::milliseconds>& delays) {
    n640::HomeServerCommandLine parsed;
    std::string error;
    if (!n640::ParseHomeServerCommandLine({"--delay", value}, parsed, error)) {
        std::fprintf(stderr, "n640-setup: --demo-delay %s\n",
                     error.substr(error.find(' ') + 1).c_str());
        return false;
    }
    for (const auto& [operation, delay] : parsed.options.delays) {
        delays[operation] = delay;
    }
    return true;
}

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--demo-state" || argument.starts_with("--demo-state=")) {
            std::string_view value;
            if (argument == "--demo-state") {
                if (i + 1 == argc) {
                    std::fputs("n640-setup: --demo-state needs a file name\n", stderr);
                    return std::nullopt;
                }
                value = argv[++i];
            } else {
                value = argument.substr(std::string_view("--demo-state=").size());
            }
            if (value.empty()) {
                std::fputs("n640-setup: --demo-state needs a file name\n", stderr);
                return std::nullopt;
            }
            options.demoState = std::filesystem::path(value);
        } else if (argument == "--demo-delay" || argument.starts_with("--demo-delay=")) {
            std::string_view value;
            if (argument == "--demo-delay") {
                if (i + 1 == argc) {
                    std::fputs("n640-setup: --demo-delay needs OPERATION=MS\n", stderr);
                    return std::nullopt;
                }
                value = argv[++i];
            } else {
                value = argument.substr(std::string_view("--demo-delay=").size());
            }
            if (!ParseDemoDelay(value, options.demoDelays)) {
                return std::nullopt;
            }
        } else if (argument == "--host" || argument.starts_with("--host=")) {
            std::string_view value;
            if (argument == "--host") {
                if (i + 1 == argc) {
                    std::fputs("n640-setup: --host needs an address\n", stderr);
                    return std::nullopt;
                }
                value = argv[++i];
            } else {
                value = argument.substr(std::string_view("--host=").size());
            }
            const std::optional<HostArgument> host = ParseHostArgument(value);
            if (!host) {
                return std::nullopt;
            }
            options.host = host->address;
            options.hostPort = host->port;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            std::fprintf(stderr, "n640-setup: unknown argument '%s'\n", argv[i]);
            return std::nullopt;
        }
    }
    if (!options.demoDelays.empty() && !options.demo) {
        std::fputs("n640-setup: --demo-delay goes with --demo\n", stderr);
        return std::nullopt;
    }
    if (options.demoState && !options.demo) {
        std::fputs("n640-setup: --demo-state goes with --demo\n", stderr);
        return std::nullopt;
    }
    if (options.demo && options.host != 0 && !IsLoopbackAddress(options.host)) {
        std::fputs("n640-setup: with --demo, --host must be a loopback address (127.0.0.2)\n",
                   stderr);
        return std::nullopt;
    }
    return options;
}

// The wizard sheet the application runs after the check (the sheet lives in pages/, above
// the application's layer).
std::unique_ptr<CPropertySheet> MakeSheet(const std::string& caption,
                                          ISettingsSession& session) {
    return std::make_unique<CSetupWizSheet>(caption, &session);
}

// The environment of this run: the demo's loopback one or the real one, pointed at the
// typed host when there is one.
AppEnvironment RunEnvironment(const Options& options, const DemoServer* demo) {
    AppEnvironment environment = demo != nullptr ? demo->Environment() : AppEnvironment{};
    if (options.host != 0) {
        environment = TypedHostEnvironment(std::move(environment), options.host, options.hostPort);
    }
    return environment;
}

// The demo's home server starts only once the wizard holds its single-instance lock: a
// second wizard that is refused starts nothing and creates no state file.
bool StartDemo(const Options& options, std::unique_ptr<DemoServer>& demo,
               AppEnvironment& environment) {
    try {
        demo = std::make_unique<DemoServer>(options.demoState, options.demoDelays);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "n640-setup: the demo home server cannot start: %s\n", error.what());
        return false;
    }
    // Where n640-record reaches it while the wizard is open (--port)
    std::fprintf(stderr, "n640-setup: the demo's home server listens on %s, HTTP port %u, "
                 "discovery port %u\n",
                 n640::FormatIpv4(kDemoLoopbackAddress).c_str(),
                 static_cast<unsigned>(demo->Ports().http),
                 static_cast<unsigned>(demo->Ports().udp));
    environment = RunEnvironment(options, demo.get());
    return true;
}

// Runs the wizard; returns the program's exit status.
int RunWizard(const Options& options) {
    n640::InstallCompactStyle();
    n640::WxUiHost host;
    n640::SetUiHost(&host);
    n640::SetResourceProvider(&ProgramResources());
    std::unique_ptr<DemoServer> demo;  // outlives the application, which talks to it
    int result = 0;
    {
        CKrmSetupWizApp app;
        if (options.demo) {
            app.SetEnvironmentStarter(
                [&](AppEnvironment& environment) { return StartDemo(options, demo, environment); });
        } else {
            app.SetEnvironment(RunEnvironment(options, nullptr));
        }
        app.SetSheetFactory(MakeSheet);
        app.Run();
        result = ExitStatusOf(app.GetRunEnd());
    }
    n640::SetResourceProvider(nullptr);
    n640::SetUiHost(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) {
        std::fputs("Try 'n640-setup --help'.\n", stderr);
        return kExitUsage;
    }
    if (options->help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return 0;
    }
    // The toolkit sees no arguments of ours.
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fputs("n640-setup: cannot open the display\n", stderr);
        return kExitNoDisplay;
    }
    // The toolkit's own log and assertions go to standard error, never to a dialog.
    n640::InstallToolkitReporting("n640-setup");
    // The desktop session ending in the middle of a write waits for the write's requests.
    n640::DeferTerminationSignals();
    const int result = RunWizard(*options);
    wxEntryCleanup();
    return result;
}
