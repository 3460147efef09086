// One request to the home server on loopback: CHttp's POST of `read` (the whole settings
// record) to the emulator, against libcurl in this process making the same POST with a fresh
// handle each time: the least any client can do on this protocol, where every request is a
// connection of its own. Both talk to the same emulator in the same run.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/http.h"
#include "platform/ipv4_address.h"
#include "record/record_frame.h"
#include "sim/home_server_emulator.h"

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

// The answer of one libcurl transfer, stored up to the buffer's capacity.
struct Answer {
    std::vector<std::uint8_t>* buffer;
    std::size_t stored = 0;
};

std::size_t StoreAnswer(char* data, std::size_t size, std::size_t count, void* context) {
    auto& answer = *static_cast<Answer*>(context);
    const std::size_t bytes = size * count;
    const std::size_t fits = std::min(bytes, answer.buffer->size() - answer.stored);
    std::memcpy(answer.buffer->data() + answer.stored, data, fits);
    answer.stored += fits;
    return bytes;
}

// The same POST as CHttp's (empty body, the same headers and user agent, no proxy, a new
// connection), with a fresh easy handle per request and nothing else.
void LibcurlRead(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::string url = FormRequestUrl(kServerAddress, "read", TheServer().Port());
    curl_slist* headers = nullptr;
    for (const char* line : {"Content-Type: application/octet-stream", "Expect:", "Accept:"}) {
        headers = curl_slist_append(headers, line);
    }
    std::vector<std::uint8_t> buffer(kRecordBufferSize);
    for (auto _ : state) {
        Answer answer{&buffer};
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "N640Config");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &StoreAnswer);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        if (code != CURLE_OK || status != 200) {
            state.SkipWithError("the emulator did not answer");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    curl_slist_free_all(headers);
}

BENCHMARK(CHttpRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(LibcurlRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
