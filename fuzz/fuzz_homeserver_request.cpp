// Any request as the emulated home server receives it: an operation name and a body. The
// emulator takes only its six operation names, keeps a posted record only when it is a whole
// valid record (else the stored one stays, byte for byte), releases only an RF device place it
// has, and takes only real probes on its discovery port.
// Input: the operation name, a NUL byte, then the body (without a NUL the whole input is the
// body of `setting`).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/record_codec.h"
#include "sim/home_server_options.h"
#include "sim/home_server_protocol.h"
#include "sim/record_store.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A storable record to start from: the factory settings of the record layer.
std::vector<std::uint8_t> InitialRecord() {
    std::vector<std::uint8_t> record(kRecordBufferSize);
    Require(EncodeRecord(SettingsRecordData{}, record.size(), record.data()) == 0);
    record.resize(RecordLength(record.data(), record.size()));
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> initial = InitialRecord();
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::string_view name =
        end != nullptr ? std::string_view(reinterpret_cast<const char*>(data),
                                          static_cast<std::size_t>(end - data))
                       : std::string_view("setting");
    const std::span<const std::uint8_t> body =
        end != nullptr ? std::span(end + 1, data + size) : std::span(data, size);

    const auto operation = n640::OperationFromName(name);
    if (operation) {
        Require(n640::OperationName(*operation) == name);
    }

    // setting: all or nothing
    n640::RecordStore store(initial);
    std::string error;
    const auto result = store.Put(body, error);
    const std::vector<std::uint8_t> stored = store.Get();
    if (result == n640::RecordStore::Result::kStored) {
        Require(n640::IsStorableRecord(body));
        Require(ValidateRecord(stored.data(), stored.size()) == 0);
        Require(std::vector<std::uint8_t>(body.begin(), body.end()) == stored);
    } else {
        Require(!n640::IsStorableRecord(body));
        Require(stored == initial);
    }

    // release_rf: only an RF sensor unit's entry 1..5, given as exactly two bytes
    using Kinds = std::array<n640::UnitKind, n640::kChildUnitCount>;
    constexpr auto rf = n640::UnitKind::kRfSensor;
    constexpr auto tap = n640::UnitKind::kPowerTap;
    for (const Kinds& kinds : {Kinds{rf, rf, rf, rf}, Kinds{rf, tap, n640::UnitKind::kNone, rf}}) {
        const n640::ChildUnits units = n640::MakeChildUnits(kinds);
        const auto place = n640::ParseRfRelease(body, units);
        if (place) {
            Require(body.size() == 2);
            Require(place->unit == body[0] - 1 && place->entry == body[1] - 1);
            Require(place->unit >= 0 && place->unit < n640::kChildUnitCount);
            Require(place->entry >= 0 && place->entry < 5);
            Require(kinds[static_cast<std::size_t>(place->unit)] == n640::UnitKind::kRfSensor);
        }
        const n640::TerminalData terminal = n640::BuildTerminalData(units, true);
        Require(terminal[0] == n640::kTerminalReady);
    }

    // discovery: a probe is 16 bytes beginning "REPLY"
    if (n640::IsDiscoveryProbe(body)) {
        Require(body.size() == 16 && std::memcmp(body.data(), "REPLY", 5) == 0);
        Require(body[7] == 0 || body[7] == 1);
    }
    return 0;
}
