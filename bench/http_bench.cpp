// One request to the home server on loopback: CHttp's POST of `read` (the whole settings
// record) to the emulator, against the curl command making the same request (a new process per
// request, as a script would). Both talk to the same emulator in the same run.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/http.h"
#include "platform/ipv4_address.h"
#include "record/record_frame.h"
#include "sim/home_server_emulator.h"

extern char** environ;

namespace {

constexpr std::uint32_t kServerAddress = n640::MakeIpv4(127, 0, 0, 2);

// The emulator on 127.0.0.2 with a free HTTP port, started once for every benchmark.
class Server {
public:
    Server() {
        n640::HomeServerOptions options;
        options.bindAddress = "127.0.0.2";
        options.udpPort = 0;
        options.httpPort = 0;
        emulator_ = std::make_unique<n640::HomeServerEmulator>(options);
        port_ = emulator_->Start().http;
    }
    std::uint16_t Port() const { return port_; }

private:
    std::unique_ptr<n640::HomeServerEmulator> emulator_;
    std::uint16_t port_ = 0;
};

Server& TheServer() {
    static Server server;
    return server;
}

void CHttpRead(benchmark::State& state) {
    HttpOptions options;
    options.port = TheServer().Port();
    CHttp http(options);
    std::vector<std::uint8_t> answer(kRecordBufferSize);
    for (auto _ : state) {
        int length = static_cast<int>(answer.size());
        int status = 0;
        int result = 0;
        http.Request(kHttpMethodRead, kServerAddress, "read", answer.data(), length, status,
                     result);
        if (result != kHttpSuccess) {
            state.SkipWithError("the emulator did not answer");
            return;
        }
        benchmark::DoNotOptimize(answer.data());
    }
}

// Runs `arguments` and waits for it; its exit status, or -1.
int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void CurlCommandRead(benchmark::State& state) {
    const std::string url = FormRequestUrl(kServerAddress, "read", TheServer().Port());
    const std::vector<std::string> command = {
        "curl", "--silent", "--fail", "--noproxy", "*", "--output", "/dev/null",
        "--request", "POST", "--header", "Content-Type: application/octet-stream",
        "--user-agent", "N640Config", "--data-binary", "", url};
    for (auto _ : state) {
        if (RunProgram(command) != 0) {
            state.SkipWithError("curl failed (is it installed?)");
            return;
        }
    }
}

BENCHMARK(CHttpRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(CurlCommandRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
