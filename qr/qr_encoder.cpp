#include "qr/qr_encoder.h"

#include <algorithm>
#include <climits>

#include "qr/qr_error_correction.h"

using n640::qr::BitWriter;
using n640::qr::DataCodewords;

namespace {

// Length of a NUL-terminated text, counting no further than one byte past what can fit.
int TextLength(const char* text) {
    int length = 0;
    while (length <= n640::qr::kMaxTextBytes && text[length] != '\0') ++length;
    return length;
}

}  // namespace

bool QrEncoder::Encode(int requestedLevel, int requestedVersion, bool allowLarger,
                       int requestedMask, const char* text, int length) {
    level = requestedLevel;
    version = 0;
    mask = requestedMask;
    symbolSize = 0;
    if (requestedLevel < 0 || requestedLevel >= n640::qr::kLevelCount)
        return false;
    if (requestedVersion < 0 || requestedVersion > n640::qr::kMaxVersion)
        return false;
    if (requestedMask < -1 || requestedMask > 7 || text == nullptr)
        return false;
    if (length <= 0)
        length = TextLength(text);
    if (length == 0 || length > n640::qr::kMaxTextBytes)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);

    // Version: the smallest that holds the stream, then the rules for a requested version.
    const int found = FindVersion(requestedLevel, requestedVersion, bytes, length);
    if (found == 0)
        return false;
    int chosen = found;
    if (requestedVersion > 0) {
        if (found <= requestedVersion)
            chosen = requestedVersion;
        else if (!allowLarger)
            return false;
    }

    WriteDataCodewords(chosen, requestedLevel, bytes);
    n640::qr::InterleaveWithErrorCorrection(chosen, requestedLevel, data_, codewords_);
    matrix_.DrawFunctionPatterns(chosen);
    matrix_.PlaceCodewords(codewords_, n640::qr::TotalCodewords(chosen));
    const int used = requestedMask >= 0 ? requestedMask : ChooseMask(requestedLevel);
    matrix_.Render(requestedLevel, used, modules);

    version = chosen;
    mask = used;
    symbolSize = n640::qr::SymbolSize(chosen);
    return true;
}

// Segments the text with each group's count lengths, from the requested version's group on,
// and returns the smallest version of the first group that holds it (0 if none does).
int QrEncoder::FindVersion(int requestedLevel, int requestedVersion, const std::uint8_t* text,
                           int length) {
    const int firstGroup = n640::qr::VersionGroup(std::max(1, requestedVersion));
    for (int group = firstGroup; group < 3; ++group) {
        const int bits = segments_.Build(text, length, group);
        if (bits > n640::qr::kMaxDataBits)
            continue;
        const int needed = (bits + 7) / 8;
        for (int v = n640::qr::kGroupFirstVersion[group]; v <= n640::qr::kGroupLastVersion[group];
             ++v) {
            if (DataCodewords(v, requestedLevel) >= needed) {
                group_ = group;
                streamBits_ = bits;
                return v;
            }
        }
    }
    return 0;
}

void QrEncoder::WriteDataCodewords(int chosenVersion, int requestedLevel,
                                   const std::uint8_t* text) {
    const int capacityBytes = DataCodewords(chosenVersion, requestedLevel);
    const int capacityBits = capacityBytes * 8;
    BitWriter writer(data_, capacityBytes);
    n640::qr::WriteSegments(segments_, text, group_, writer);
    // Terminator of up to four zero bits, zero bits to the byte boundary, then pad codewords.
    writer.Put(0, std::min(4, capacityBits - writer.BitCount()));
    writer.Put(0, (8 - writer.BitCount() % 8) % 8);
    for (std::uint32_t pad = 0xEC; writer.BitCount() < capacityBits; pad ^= 0xEC ^ 0x11) {
        writer.Put(pad, 8);
    }
}

// The mask with the lowest penalty; on equal penalties the lower number stays.
int QrEncoder::ChooseMask(int requestedLevel) {
    int best = 0;
    int bestPenalty = INT_MAX;
    for (int candidate = 0; candidate < 8; ++candidate) {
        const int penalty = matrix_.Penalty(requestedLevel, candidate);
        if (penalty < bestPenalty) {
            best = candidate;
            bestPenalty = penalty;
        }
    }
    return best;
}
