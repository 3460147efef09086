// Frame of the settings record: header, sections, items, and the checks of a received record.
//
// Layout (all numbers big-endian):
//   header  : magic 0x936C (2) | version 0x02mm (2) | total length L (2) | checksum (1) | 0 (1)
//   section : id (1) | section length S (2, from the id to the end of the last item) | count (1)
//             | count items
//   item    : data length n (2) | n data bytes
// The checksum makes the sum of the first L bytes 0 modulo 256. Sections follow each other with
// ids 1, 2, 3, ... up to the end of the record.
//
// Every function that reads a received record takes `received`, the number of bytes actually
// received, and never reads beyond it nor beyond the stated length L.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint16_t kRecordMagic = 0x936C;
inline constexpr std::uint16_t kRecordVersion = 0x0207;        // written
inline constexpr std::uint16_t kOldestRecordVersion = 0x0200;  // oldest read
inline constexpr std::size_t kRecordHeaderSize = 8;
inline constexpr std::size_t kRecordBufferSize = 17589;  // the program's record buffers
inline constexpr std::size_t kSectionHeaderSize = 4;
inline constexpr std::size_t kItemHeaderSize = 2;
inline constexpr std::size_t kRecordVersionOffset = 2;
inline constexpr std::size_t kRecordLengthOffset = 4;
inline constexpr std::size_t kRecordChecksumOffset = 6;

// Big-endian numbers at address (2 and 4 bytes are read; the caller checks the bounds).
std::uint16_t ReadU16(const std::uint8_t* address);
std::uint32_t ReadU32(const std::uint8_t* address);

// Sum of count bytes modulo 256.
std::uint8_t ByteSum(const std::uint8_t* address, std::size_t count);

// The total length stated at offset 4, or 0 when fewer than 6 bytes were received.
std::uint16_t RecordLength(const std::uint8_t* record, std::size_t received);

// The version word at offset 2 (0x0200 + minor), or 0 when fewer than 4 bytes were received.
std::uint16_t RecordVersion(const std::uint8_t* record, std::size_t received);

// 0 when the record is well formed, 1 otherwise. Checks, in this order: at least the 8-byte
// header received; magic; version 2.0 to 2.7; stated length L not larger than received; byte sum
// of the first L bytes 0; sections numbered 1, 2, 3, ... each with an item count below 128 and a
// stated length equal to the bytes its items take, together filling exactly the first L bytes.
// A header alone with L = 8 is valid.
int ValidateRecord(const std::uint8_t* record, std::size_t received);

// Start of the first section with this id inside the first min(L, received) bytes, or nullptr.
// Walks the sections from offset 8 by their stated lengths; a walk that would run outside the
// record or a section shorter than its header stops the search (nullptr). The section returned
// has its 4-byte header inside the bounds; its items are checked by SectionItems.
const std::uint8_t* FindSection(const std::uint8_t* record, std::size_t received, int id);

// One item of a section: its data and data length.
struct RecordItem {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
};

// The items of one section, bounded by the section's stated length and by the record's bounds.
// Usage: SectionItems items(record, received, id); if (!items.found() || items.count() < n) ...
class SectionItems {
public:
    // Finds the section with FindSection.
    SectionItems(const std::uint8_t* record, std::size_t received, int id);

    bool found() const { return section_ != nullptr; }
    // The count byte of the section (0 when not found).
    int count() const;
    // Item index (0-based). false when index >= count() or the item runs past the section.
    bool Item(int index, RecordItem& item) const;

private:
    const std::uint8_t* section_ = nullptr;
    std::size_t size_ = 0;  // bytes of the section inside the bounds
};
