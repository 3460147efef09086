// The QR encoder against libqrencode on the texts the TOP page encodes: the access URL and the
// message shown when there is no address. Level M, version and mask chosen automatically.

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <memory>

#include "qr/qr_encoder.h"

namespace {

// "http://" + address + port + path, 43 bytes.
const char kAccessUrl[] = "http://203.0.113.77:10080/mobile/index.html";
// "グローバルＩＰアドレスが取得できません" in Shift-JIS, 19 kanji-mode characters.
const char kNoAddressMessage[] =
    "\x83\x4f\x83\x8d\x81\x5b\x83\x6f\x83\x8b\x82\x68\x82\x6f\x83\x41\x83\x68\x83\x8c\x83\x58"
    "\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";

// One encoder object reused for every encoding.
void QrEncoderReused(benchmark::State& state, const char* text) {
    auto encoder = std::make_unique<QrEncoder>();
    for (auto _ : state) {
        if (!encoder->Encode(1, 0, true, -1, text, 0))
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(encoder->modules);
    }
    state.counters["version"] = encoder->version;
}

// A new encoder object per encoding, as the TOP page uses it.
void QrEncoderNewObject(benchmark::State& state, const char* text) {
    int version = 0;
    for (auto _ : state) {
        auto encoder = std::make_unique<QrEncoder>();
        if (!encoder->Encode(1, 0, true, -1, text, 0))
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(encoder->modules);
        version = encoder->version;
    }
    state.counters["version"] = version;
}

// libqrencode with Shift-JIS kanji recognised, case kept.
void Libqrencode(benchmark::State& state, const char* text) {
    int version = 0;
    for (auto _ : state) {
        QRcode* code = QRcode_encodeString(text, 0, QR_ECLEVEL_M, QR_MODE_KANJI, 1);
        if (code == nullptr) {
            state.SkipWithError("encoding failed");
            break;
        }
        benchmark::DoNotOptimize(code->data);
        version = code->version;
        QRcode_free(code);
    }
    state.counters["version"] = version;
}

BENCHMARK_CAPTURE(QrEncoderReused, AccessUrl, kAccessUrl);
BENCHMARK_CAPTURE(QrEncoderNewObject, AccessUrl, kAccessUrl);
BENCHMARK_CAPTURE(Libqrencode, AccessUrl, kAccessUrl);
BENCHMARK_CAPTURE(QrEncoderReused, NoAddressMessage, kNoAddressMessage);
BENCHMARK_CAPTURE(QrEncoderNewObject, NoAddressMessage, kNoAddressMessage);
BENCHMARK_CAPTURE(Libqrencode, NoAddressMessage, kNoAddressMessage);

}  // namespace

BENCHMARK_MAIN();
