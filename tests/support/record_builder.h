// Records assembled and taken apart by hand, independently of the codec: the record tests, and
// tests of other layers that need a record the codec would not write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "record/record_codec.h"

using Bytes = std::vector<std::uint8_t>;

// A section before encoding. Items hold their content without the length prefix, which BuildRecord
// adds; `id` and the number of items each get one byte there, so only values up to 255 survive.
struct TestSection {
    int id = 0;
    std::vector<Bytes> items;
};

// Keeps the low 8 bits: 256 becomes 00 and -1 becomes FF.
inline Bytes ByteItem(int value) {
    return {static_cast<std::uint8_t>(value)};
}
// High byte first: 0x1234 becomes 12 34.
inline Bytes ShortItem(int value) {
    return {static_cast<std::uint8_t>(value >> 8 & 0xFF), static_cast<std::uint8_t>(value & 0xFF)};
}
inline Bytes LongItem(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16 & 0xFF),
            static_cast<std::uint8_t>(value >> 8 & 0xFF), static_cast<std::uint8_t>(value & 0xFF)};
}
// The closing zero belongs to the item and counts in its length: "AB" gives three bytes, an empty
// text one.
inline Bytes TextItem(const std::string& text) {
    Bytes item(text.begin(), text.end());
    item.push_back(0);
    return item;
}

inline void Put16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Sets offset 6 so that the byte sum of the stated length is 0.
inline void FixChecksum(Bytes& record) {
    // The length must already be in bytes 4 and 5. It may exceed the real size, as the loop also
    // stops at the end of the buffer.
    const std::size_t length = static_cast<std::size_t>(record[4] << 8 | record[5]);
    record[6] = 0;
    unsigned sum = 0;
    for (std::size_t i = 0; i < length && i < record.size(); ++i) {
        sum += record[i];
    }
    // The outer remainder turns 256 into 0: a sum of 515 gives 253, a sum of 512 gives 0.
    record[6] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
}

// An 8-byte head (mark, version, total length, checksum, a zero byte) is followed by the sections.
// One section with a single one-byte item takes 4 + 2 + 1 = 7 bytes, the record 15.
inline Bytes BuildRecord(std::uint16_t version, const std::vector<TestSection>& sections) {
    Bytes out = {0x93, 0x6C};
    Put16(out, version);
    Put16(out, 0);
    Put16(out, 0);
    for (const TestSection& section : sections) {
        std::size_t length = 4;
        for (const Bytes& item : section.items) {
            length += 2 + item.size();
        }
        out.push_back(static_cast<std::uint8_t>(section.id));
        Put16(out, length);
        out.push_back(static_cast<std::uint8_t>(section.items.size()));
        for (const Bytes& item : section.items) {
            Put16(out, item.size());
            out.insert(out.end(), item.begin(), item.end());
        }
    }
    // The total is known only now, and must be in place before FixChecksum, which reads it and
    // includes it in the sum.
    out[4] = static_cast<std::uint8_t>(out.size() >> 8);
    out[5] = static_cast<std::uint8_t>(out.size() & 0xFF);
    FixChecksum(out);
    return out;
}

// Splits a well-formed record into its sections and items.
inline std::vector<TestSection> SplitRecord(const Bytes& record) {
    // The mark, checksum and lengths are taken as they stand, without checks. Sections are stepped
    // over by their stated length, items by their own.
    std::vector<TestSection> sections;
    std::size_t pos = 8;
    while (pos + 4 <= record.size()) {
        TestSection section;
        section.id = record[pos];
        const std::size_t length = static_cast<std::size_t>(record[pos + 1] << 8 | record[pos + 2]);
        const int count = record[pos + 3];
        std::size_t item = pos + 4;
        for (int i = 0; i < count; ++i) {
            const std::size_t n = static_cast<std::size_t>(record[item] << 8 | record[item + 1]);
            section.items.emplace_back(record.begin() + static_cast<std::ptrdiff_t>(item + 2),
                                       record.begin() + static_cast<std::ptrdiff_t>(item + 2 + n));
            item += 2 + n;
        }
        sections.push_back(section);
        pos += length;
    }
    return sections;
}

inline Bytes Encode(const SettingsRecordData& data) {
    Bytes out(kRecordBufferSize);
    // A refusal by the codec shows as an empty vector.
    if (EncodeRecord(data, out.size(), out.data()) != 0) {
        return {};
    }
    out.resize(RecordLength(out.data(), out.size()));
    return out;
}

// A heap copy of exactly the record's bytes, so that AddressSanitizer catches any overread.
inline std::unique_ptr<std::uint8_t[]> ExactRecord(const Bytes& record, std::size_t size) {
    // `size` may be smaller than the record, which gives a truncated copy, but must not exceed it.
    auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
    std::copy(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size), copy.get());
    return copy;
}
