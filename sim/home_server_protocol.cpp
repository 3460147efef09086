/*
 * Recognises discovery probes, lays out the bytes of the answers, and turns a release body into
 * array positions. Units and entries count from 0 in ChildUnits, while unit numbers on the wire
 * count from 1: BuildTerminalData adds the one and ParseRfRelease takes it off. Each function
 * works only on its arguments.
 */
#include "sim/home_server_protocol.h"

#include <algorithm>

namespace n640 {
namespace {

constexpr std::array<std::uint8_t, 5> kSignature = {'R', 'E', 'P', 'L', 'Y'};
constexpr std::size_t kKindOffset = 7;
// Three leading bytes and two for each of 15 entries: 3 + 2 * 15 = 33. With the status byte, four
// blocks fill 1 + 4 * 33 = 133 bytes.
constexpr std::size_t kUnitBlockSize = 33;

}  // namespace

bool IsDiscoveryProbe(std::span<const std::uint8_t> datagram) {
    // Has to come first: the signature comparison and the read of byte 7 rely on this length.
    if (datagram.size() != kDiscoveryDatagramSize) {
        return false;
    }
    if (!std::equal(kSignature.begin(), kSignature.end(), datagram.begin())) {
        return false;
    }
    const std::uint8_t kind = datagram[kKindOffset];
    return kind == 0 || kind == 1;
}

DiscoveryDatagram BuildDiscoveryAnswer(std::uint16_t value) {
    DiscoveryDatagram answer{};
    std::copy(kSignature.begin(), kSignature.end(), answer.begin());
    // High byte first, so level 256 goes out as 1, 0.
    answer[5] = static_cast<std::uint8_t>(kDiscoveryProtocolLevel >> 8);
    answer[6] = static_cast<std::uint8_t>(kDiscoveryProtocolLevel & 0xFF);
    answer[kKindOffset] = kDiscoveryAnswerKind;
    answer[8] = static_cast<std::uint8_t>(value >> 8);
    answer[9] = static_cast<std::uint8_t>(value & 0xFF);
    return answer;
}

ChildUnits MakeChildUnits(const std::array<UnitKind, kChildUnitCount>& kinds) {
    ChildUnits units{};
    for (int u = 0; u < kChildUnitCount; ++u) {
        units[u].kind = kinds[u];
        for (int e = 0; e < kApplianceEntries; ++e) {
            units[u].entryPresent[e] = kinds[u] != UnitKind::kNone;
        }
    }
    return units;
}

TerminalData BuildTerminalData(const ChildUnits& units, bool ready) {
    TerminalData data{};
    if (!ready) {
        data[0] = kTerminalCollecting;
        return data;
    }
    data[0] = kTerminalReady;
    for (int u = 0; u < kChildUnitCount; ++u) {
        const std::size_t block = 1 + kUnitBlockSize * static_cast<std::size_t>(u);
        data[block] = static_cast<std::uint8_t>(u + 1);
        data[block + 1] = static_cast<std::uint8_t>(units[u].kind);
        for (int e = 0; e < kEntriesPerUnit; ++e) {
            // Blocks start at 1, 34, 67 and 100. For u = 2, e = 4 the presence byte is at 67 + 3 +
            // 8 = 78; the byte after it stays zero.
            data[block + 3 + 2 * static_cast<std::size_t>(e)] = units[u].entryPresent[e] ? 1 : 0;
        }
    }
    return data;
}

std::optional<RfDevicePlace> ParseRfRelease(std::span<const std::uint8_t> body,
                                            const ChildUnits& units) {
    if (body.size() != 2) {
        return std::nullopt;
    }
    const int unit = body[0];
    const int entry = body[1];
    // Checked before `units` is indexed, since unit 0 would read units[-1].
    if (unit < 1 || unit > kChildUnitCount || entry < 1 || entry > kApplianceEntries) {
        return std::nullopt;
    }
    if (units[unit - 1].kind != UnitKind::kRfSensor) {
        return std::nullopt;
    }
    return RfDevicePlace{unit - 1, entry - 1};
}

}  // namespace n640
