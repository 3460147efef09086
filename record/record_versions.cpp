/*
 * Holds the section and item counts of each record version and uses them to cut a record down to
 * an older one. DowngradeRecord validates the input, copies the header, lets AppendSection copy
 * the sections that the target version keeps, and then fills in length and checksum. It only
 * removes content, so the result is never longer than the input and its length still fits 16 bits.
 */
#include "record/record_versions.h"

#include <utility>

#include "record/record_frame.h"

namespace {

constexpr std::uint16_t kVersion23 = 0x0203;

void Append16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Copies one section with at most `keep` of its items.
void AppendSection(std::vector<std::uint8_t>& out, const std::uint8_t* section, int keep) {
    // The length is unknown until the items are copied, so two zero bytes hold its place and are
    // overwritten at the end. Item lengths are not checked here; the section must come from a
    // validated record and hold at least `keep` items.
    const std::size_t start = out.size();
    out.push_back(section[0]);
    Append16(out, 0);
    out.push_back(static_cast<std::uint8_t>(keep));
    std::size_t pos = kSectionHeaderSize;
    for (int i = 0; i < keep; ++i) {
        const std::size_t length = kItemHeaderSize + ReadU16(section + pos);
        out.insert(out.end(), section + pos, section + pos + length);
        pos += length;
    }
    const std::size_t size = out.size() - start;
    out[start + 1] = static_cast<std::uint8_t>(size >> 8 & 0xFF);
    out[start + 2] = static_cast<std::uint8_t>(size & 0xFF);
}

}  // namespace

int SectionCountOfVersion(std::uint16_t version) {
    if (version < kOldestRecordVersion || version > kRecordVersion) {
        return 0;
    }
    constexpr int kCounts[] = {14, 14, 15, 19, 20, 23, 24, 25};
    // The range check above limits the low byte to 0..7, the valid indexes; 0x0203 picks 19.
    return kCounts[version & 0xFF];
}

int ItemCountOfVersion(std::uint16_t version, int id, int currentCount) {
    // An unsupported version has 0 sections, so every id gives -1 for it.
    if (id < 1 || id > SectionCountOfVersion(version)) {
        return -1;
    }
    if (version < kVersion23 && id == 5) {
        return 4;
    }
    if (version < kVersion23 && id == 11) {
        return 8;
    }
    return currentCount;
}

int DowngradeRecord(const std::uint8_t* record, std::size_t received, std::uint16_t version,
                    std::vector<std::uint8_t>& out) {
    // Validation comes first because the header copy and AppendSection read without bounds checks.
    if (ValidateRecord(record, received) != 0 || SectionCountOfVersion(version) == 0 ||
        version > RecordVersion(record, received)) {
        return 1;
    }
    std::vector<std::uint8_t> result(record, record + kRecordHeaderSize);
    result[kRecordVersionOffset] = static_cast<std::uint8_t>(version >> 8);
    result[kRecordVersionOffset + 1] = static_cast<std::uint8_t>(version & 0xFF);
    for (int id = 1; id <= SectionCountOfVersion(version); ++id) {
        const std::uint8_t* section = FindSection(record, received, id);
        if (section == nullptr) {
            break;  // the record itself is older
        }
        const int count = section[3];
        const int keep = ItemCountOfVersion(version, id, count);
        // The smaller count wins, as a section may already hold fewer items than the version
        // allows. `keep` is not -1 here, since the loop stays within the version's sections.
        AppendSection(result, section, keep < count ? keep : count);
    }
    result[kRecordLengthOffset] = static_cast<std::uint8_t>(result.size() >> 8 & 0xFF);
    result[kRecordLengthOffset + 1] = static_cast<std::uint8_t>(result.size() & 0xFF);
    // The old checksum must be cleared before summing, or it would count towards its own
    // replacement. If the other bytes sum to 0x35, the new value is 0xCB, and together they give
    // 0x100, which is 0 modulo 256.
    result[kRecordChecksumOffset] = 0;
    result[kRecordChecksumOffset] =
        static_cast<std::uint8_t>(-ByteSum(result.data(), result.size()) & 0xFF);
    out = std::move(result);
    return 0;
}
