/*
 * Turns argument lists into the options of the simulated home server and checks both outcomes of
 * the parser. On success it returns true and the tests read the options or the help flag from the
 * output structure; on refusal it returns false and the error text begins with the option at
 * fault. Each parse starts with a fresh structure and error, so no state passes between cases. The
 * defaults are checked first, then one long list that sets the options together, then the help
 * flag and a table of refusals.
 */
#include "sim/command_line.h"

#include <gtest/gtest.h>

namespace n640 {
namespace {

using Arguments = std::vector<std::string_view>;

TEST(HomeServerCommandLineTest, DefaultsWithoutArguments) {
    HomeServerCommandLine line;
    std::string error;
    ASSERT_TRUE(ParseHomeServerCommandLine({}, line, error)) << error;
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.options.bindAddress, "127.0.0.1");
    EXPECT_EQ(line.options.udpPort, 12103);
    EXPECT_EQ(line.options.httpPort, 80);
    // No state file is an absent value, not an empty path; an empty path given with --state is
    // refused.
    EXPECT_FALSE(line.options.stateFile.has_value());
    const std::array<UnitKind, 4> units = {UnitKind::kRfSensor, UnitKind::kPowerTap,
                                           UnitKind::kRemoteControl, UnitKind::kNone};
    EXPECT_EQ(line.options.units, units);
    EXPECT_EQ(line.options.readyAfter.count(), 0);
    EXPECT_FALSE(line.options.silentDiscovery);
}

TEST(HomeServerCommandLineTest, TakesEveryOption) {
    HomeServerCommandLine line;
    std::string error;
    // A value may follow as the next argument or after '='. In "--delay=setting=3000" only the
    // first '=' ends the option name; the second separates the operation from its milliseconds.
    // --delay and --status may be repeated, once for each operation.
    const Arguments arguments = {"--bind",
                                 "127.0.0.2",
                                 "--udp-port=0",
                                 "--http-port",
                                 "8080",
                                 "--state",
                                 "/tmp/x.rec",
                                 "--units",
                                 "0,3,3,1",
                                 "--access-text",
                                 "198.51.100.7:8060",
                                 "--ready-after-ms",
                                 "1500",
                                 "--delay",
                                 "read=250",
                                 "--delay=setting=3000",
                                 "--status",
                                 "krmnet_read=404",
                                 "--status",
                                 "read=401",
                                 "--silent-discovery",
                                 "--read-fault",
                                 "drop-midway",
                                 "--silent-after-setting",
                                 "--noisy-discovery"};
    ASSERT_TRUE(ParseHomeServerCommandLine(arguments, line, error)) << error;
    const HomeServerOptions& o = line.options;
    EXPECT_EQ(o.bindAddress, "127.0.0.2");
    // An explicit 0 is accepted and kept; it does not fall back to the default port.
    EXPECT_EQ(o.udpPort, 0);
    EXPECT_EQ(o.httpPort, 8080);
    EXPECT_EQ(o.stateFile, std::filesystem::path("/tmp/x.rec"));
    // The digits of "0,3,3,1" are kind codes, one for each slot in order: 0 is no unit, 3 an RF
    // sensor and 1 a remote control. A kind may occur twice.
    const std::array<UnitKind, 4> units = {UnitKind::kNone, UnitKind::kRfSensor,
                                           UnitKind::kRfSensor, UnitKind::kRemoteControl};
    EXPECT_EQ(o.units, units);
    EXPECT_EQ(o.accessText, "198.51.100.7:8060");
    EXPECT_EQ(o.readyAfter.count(), 1500);
    // at() throws for an operation without an entry, so an option lost in parsing fails the test
    // instead of reading as zero.
    EXPECT_EQ(o.delays.at(HomeServerOperation::kRead).count(), 250);
    EXPECT_EQ(o.delays.at(HomeServerOperation::kSetting).count(), 3000);
    EXPECT_EQ(o.statuses.at(HomeServerOperation::kKrmnetRead), 404);
    // The read operation also has a delay from above; delays and statuses are kept apart and do
    // not replace each other.
    EXPECT_EQ(o.statuses.at(HomeServerOperation::kRead), 401);
    EXPECT_TRUE(o.silentDiscovery);
    EXPECT_EQ(o.readFault, ReadFault::kDropMidway);
    EXPECT_TRUE(o.silentAfterSetting);
    EXPECT_TRUE(o.noisyDiscovery);
}

TEST(HomeServerCommandLineTest, HelpIsAFlag) {
    HomeServerCommandLine line;
    std::string error;
    // Asking for help counts as a successful parse, so a caller has to look at the flag before
    // using the options.
    ASSERT_TRUE(ParseHomeServerCommandLine({"--help"}, line, error)) << error;
    EXPECT_TRUE(line.help);
    EXPECT_NE(HomeServerHelpText().find("--ready-after-ms"), std::string::npos);
}

TEST(HomeServerCommandLineTest, RefusesBadValuesNamingTheOption) {
    struct Case {
        const char* name;
        Arguments arguments;
        const char* optionInError;
    };
    // Many rows sit just past a limit: 65536 for a port, 99 and 600 around the statuses 100 to
    // 599, three and five units around the required four, and kind 4 after the highest code, 3. An
    // empty unit or a trailing comma is refused, not read as 0. Bind takes a numeric address, so
    // "localhost" fails.
    const std::vector<Case> cases = {
        {"port above 65535", {"--udp-port", "65536"}, "--udp-port"},
        {"negative port", {"--http-port", "-1"}, "--http-port"},
        {"port with letters", {"--http-port", "80x"}, "--http-port"},
        {"missing value", {"--http-port"}, "--http-port"},
        {"host name for bind", {"--bind", "localhost"}, "--bind"},
        {"three units", {"--units", "3,2,1"}, "--units"},
        {"five units", {"--units", "3,2,1,0,0"}, "--units"},
        {"unit kind 4", {"--units", "3,2,1,4"}, "--units"},
        {"empty unit", {"--units", "3,,1,0"}, "--units"},
        {"trailing comma", {"--units", "3,2,1,0,"}, "--units"},
        {"unknown operation", {"--delay", "write=10"}, "--delay"},
        {"delay without =", {"--delay", "read"}, "--delay"},
        {"negative delay", {"--delay", "read=-5"}, "--delay"},
        {"status 99", {"--status", "read=99"}, "--status"},
        {"status 600", {"--status", "read=600"}, "--status"},
        {"ready-after text", {"--ready-after-ms", "soon"}, "--ready-after-ms"},
        {"empty state file", {"--state", ""}, "--state"},
        {"unknown option", {"--verbose"}, "--verbose"},
        {"flag with a value", {"--silent-discovery=1"}, "--silent-discovery"},
        {"unknown read fault", {"--read-fault", "slow"}, "--read-fault"},
        {"stray argument", {"extra"}, "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeServerCommandLine line;
        std::string error;
        EXPECT_FALSE(ParseHomeServerCommandLine(c.arguments, line, error));
        // Only the start of the message is fixed and the wording after it is free. An argument
        // that belongs to no option is named by its own text, as with "extra".
        EXPECT_TRUE(error.starts_with(c.optionInError)) << error;
    }
}

}  // namespace
}  // namespace n640
