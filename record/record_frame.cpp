/*
 * Decodes the big-endian frame of a received record at two levels of strictness. ValidateRecord
 * judges the whole record, handing the section structure to SectionsAreWellFormed, which compares
 * each stated length with what MeasureSection counts. FindSection and SectionItems do not depend
 * on that verdict: they bound each step by ReadableBytes, so they can also walk a record that was
 * never validated. SectionItems keeps a pointer into the caller's buffer, which must outlive it
 * and the items it hands out.
 */
#include "record/record_frame.h"

#include <algorithm>

namespace {

// Bytes of the record that may be read: the stated length, but never more than was received.
std::size_t ReadableBytes(const std::uint8_t* record, std::size_t received) {
    return std::min<std::size_t>(RecordLength(record, received), received);
}

// Walks the items of the section at offset `start` of a record of `end` bytes; returns the
// bytes they take counted from the id, or 0 when they run past the end.
std::size_t MeasureSection(const std::uint8_t* record, std::size_t start, std::size_t end) {
    std::size_t pos = start + kSectionHeaderSize;
    // Keeping pos at or below end here and after each item stops the unsigned `end - pos` below
    // from wrapping. A result of 0 is unambiguous, since even a section without items takes 4
    // bytes.
    if (pos > end) {
        return 0;
    }
    const int count = record[start + 3];
    for (int i = 0; i < count; ++i) {
        if (end - pos < kItemHeaderSize) {
            return 0;
        }
        const std::size_t length = ReadU16(record + pos);
        pos += kItemHeaderSize;
        if (end - pos < length) {
            return 0;
        }
        pos += length;
    }
    return pos - start;
}

bool SectionsAreWellFormed(const std::uint8_t* record, std::size_t length) {
    std::size_t pos = kRecordHeaderSize;
    std::size_t accumulated = kRecordHeaderSize;
    int expectedId = 1;
    while (pos < length) {
        if (record[pos] != expectedId) {
            return false;
        }
        ++expectedId;
        // The header must fit before its count and length bytes are read.
        if (length - pos < kSectionHeaderSize || record[pos + 3] >= 128) {
            return false;
        }
        const std::size_t stated = ReadU16(record + pos + 1);
        const std::size_t consumed = MeasureSection(record, pos, length);
        // Rejecting 0 also guarantees that pos advances. Two items of 3 and 5 bytes take 4 + (2 +
        // 3) + (2 + 5) = 16, so the section must state 16.
        if (consumed == 0 || consumed != stated) {
            return false;
        }
        accumulated += stated;
        pos += stated;
    }
    // Also rejects a stated length below 8, for which the loop never runs and accumulated stays at
    // 8.
    return accumulated == length;
}

}  // namespace

std::uint16_t ReadU16(const std::uint8_t* address) {
    return static_cast<std::uint16_t>(address[0] << 8 | address[1]);
}

std::uint32_t ReadU32(const std::uint8_t* address) {
    // Each byte is widened first, because a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<std::uint32_t>(address[0]) << 24 |
           static_cast<std::uint32_t>(address[1]) << 16 |
           static_cast<std::uint32_t>(address[2]) << 8 | static_cast<std::uint32_t>(address[3]);
}

std::uint8_t ByteSum(const std::uint8_t* address, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += address[i];
    }
    return static_cast<std::uint8_t>(sum & 0xFF);
}

std::uint16_t RecordLength(const std::uint8_t* record, std::size_t received) {
    if (record == nullptr || received < kRecordLengthOffset + 2) {
        return 0;
    }
    return ReadU16(record + kRecordLengthOffset);
}

std::uint16_t RecordVersion(const std::uint8_t* record, std::size_t received) {
    if (record == nullptr || received < kRecordVersionOffset + 2) {
        return 0;
    }
    return ReadU16(record + kRecordVersionOffset);
}

int ValidateRecord(const std::uint8_t* record, std::size_t received) {
    if (record == nullptr || received < kRecordHeaderSize) {
        return 1;
    }
    if (ReadU16(record) != kRecordMagic) {
        return 1;
    }
    const std::uint16_t version = RecordVersion(record, received);
    // The major byte must match exactly; the minor byte may be 0 to 7.
    if ((version >> 8) != 2 || (version & 0xFF) > (kRecordVersion & 0xFF)) {
        return 1;
    }
    // A record longer than what arrived is refused before anything past the header is read.
    const std::size_t length = RecordLength(record, received);
    if (length > received) {
        return 1;
    }
    // The sum includes the checksum byte itself, so an intact record gives 0 without that byte
    // being singled out.
    if (ByteSum(record, length) != 0) {
        return 1;
    }
    return SectionsAreWellFormed(record, length) ? 0 : 1;
}

const std::uint8_t* FindSection(const std::uint8_t* record, std::size_t received, int id) {
    if (record == nullptr) {
        return nullptr;
    }
    const std::size_t end = ReadableBytes(record, received);
    std::size_t pos = kRecordHeaderSize;
    while (pos < end) {
        if (end - pos < kSectionHeaderSize) {
            return nullptr;
        }
        // The match is returned before its stated length is looked at, so that length may still be
        // below 4 or reach past the record.
        if (record[pos] == id) {
            return record + pos;
        }
        const std::size_t stated = ReadU16(record + pos + 1);
        if (stated < kSectionHeaderSize) {
            return nullptr;  // would never advance
        }
        pos += stated;
    }
    return nullptr;
}

SectionItems::SectionItems(const std::uint8_t* record, std::size_t received, int id)
    : section_(FindSection(record, received, id)) {
    if (section_ != nullptr) {
        const std::size_t offset = static_cast<std::size_t>(section_ - record);
        // Cannot wrap: a section that was found starts at least 4 bytes before the readable end.
        // With 30 readable bytes, a section at offset 8 that states 40 gets a size_ of 22.
        const std::size_t available = ReadableBytes(record, received) - offset;
        size_ = std::min<std::size_t>(ReadU16(section_ + 1), available);
    }
}

int SectionItems::count() const {
    return section_ == nullptr ? 0 : section_[3];
}

bool SectionItems::Item(int index, RecordItem& item) const {
    if (index < 0 || index >= count()) {
        return false;
    }
    std::size_t pos = kSectionHeaderSize;
    // Items have no index table, so the ones before the wanted one are skipped by length. The loop
    // needs no end condition: it stops at index or at the first item that does not fit.
    for (int i = 0;; ++i) {
        // The first comparison matters when the section states fewer than 4 bytes; the subtraction
        // would otherwise wrap.
        if (size_ < pos || size_ - pos < kItemHeaderSize) {
            return false;
        }
        const std::size_t length = ReadU16(section_ + pos);
        pos += kItemHeaderSize;
        if (size_ - pos < length) {
            return false;
        }
        if (i == index) {
            item.data = section_ + pos;
            item.length = length;
            return true;
        }
        pos += length;
    }
}
