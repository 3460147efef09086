// Checking and converting a whole settings record, each against one pass of the byte sum over
// the same record (the least any check of the record must do): ValidateRecord, and the
// wizard's own way of making and reading a record (EncodeRecord, then DecodeSettings).
// The record is the demo's: every unit, mail and network section filled in.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/settings_mapping.h"
#include "record/record_codec.h"
#include "record/record_frame.h"
#include "sim/demo_record.h"

namespace {

const std::vector<std::uint8_t>& DemoRecord() {
    static const std::vector<std::uint8_t> record = n640::BuildDemoRecord();
    return record;
}

void ByteSumPass(benchmark::State& state) {
    const std::vector<std::uint8_t>& record = DemoRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ByteSum(record.data(), record.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}

void ValidateDemoRecord(benchmark::State& state) {
    const std::vector<std::uint8_t>& record = DemoRecord();
    for (auto _ : state) {
        if (ValidateRecord(record.data(), record.size()) != 0) {
            state.SkipWithError("the demo record is not valid");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}

void EncodeAndDecodeDemoRecord(benchmark::State& state) {
    const SettingsRecordData data = n640::DemoSettingsData();
    std::vector<std::uint8_t> record(kRecordBufferSize);
    SettingsModelGroups model;
    std::size_t length = 0;
    for (auto _ : state) {
        if (EncodeRecord(data, record.size(), record.data()) != 0) {
            state.SkipWithError("encoding failed");
            return;
        }
        length = RecordLength(record.data(), record.size());
        if (DecodeSettings(record.data(), length, model) != 0) {
            state.SkipWithError("the record does not read back");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

BENCHMARK(ByteSumPass);
BENCHMARK(ValidateDemoRecord);
BENCHMARK(EncodeAndDecodeDemoRecord);

}  // namespace

BENCHMARK_MAIN();
