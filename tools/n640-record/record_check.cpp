/*
 * Finds the first reason why some bytes would not serve as a settings record and words it as one
 * line. RecordProblem runs the frame checks, which walk the sections near their end, then the size
 * limit and the real decoder. Later steps rely on earlier ones, so the order matters for bounds as
 * well as for wording. An empty string means that no fault was found. ReadRecordClock stands apart
 * and reads one section without these checks.
 */
#include "tools/n640-record/record_check.h"

#include <cstdio>

#include "app/settings_mapping.h"
#include "record/record_codec.h"

namespace n640 {
namespace {

// Callers pass one to three numbers for %lu or %lX conversions; surplus ones are ignored, and text
// beyond 199 characters is cut off.
std::string Format(const char* format, unsigned long a, unsigned long b = 0, unsigned long c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The first fault of the section sequence of a record whose frame is otherwise sound.
std::string SectionProblem(const std::uint8_t* record, std::size_t length) {
    std::size_t position = kRecordHeaderSize;
    unsigned long expected = 1;
    while (position < length) {
        if (position + kSectionHeaderSize > length) {
            return Format("a section header at offset %lu runs past the record's end", position);
        }
        if (record[position] != expected) {
            return Format("section at offset %lu has id %lu where section %lu must follow",
                          position, record[position], expected);
        }
        // Byte 0 of a section is its id, bytes 1 and 2 are its size, byte 3 is its item count.
        const std::size_t stated = ReadU16(record + position + 1);
        const unsigned count = record[position + 3];
        if (count >= 128) {
            return Format("section %lu states %lu items (at most 127)", expected, count);
        }
        std::size_t item = position + kSectionHeaderSize;
        for (unsigned k = 0; k < count; ++k) {
            // The item header must fit before its length field is read, so the order of these two
            // tests matters.
            if (item + kItemHeaderSize > length ||
                item + kItemHeaderSize + ReadU16(record + item) > length) {
                return Format("section %lu: item %lu runs past the record's end", expected, k + 1);
            }
            item += kItemHeaderSize + ReadU16(record + item);
        }
        // The stated size counts the section header too, because `item` started behind it.
        // Equality also guarantees that `position` moves forward on each round.
        if (item - position != stated) {
            return Format("section %lu states %lu bytes but its items take %lu", expected, stated,
                          item - position);
        }
        position += stated;
        ++expected;
    }
    return {};
}

std::string FrameProblem(const std::uint8_t* bytes, std::size_t size) {
    if (size < kRecordHeaderSize) {
        return Format("the file holds %lu bytes; a record has at least an 8-byte header", size);
    }
    if (ReadU16(bytes) != kRecordMagic) {
        return Format("magic is 0x%04lX, not 0x936C", ReadU16(bytes));
    }
    const unsigned major = bytes[2];
    const unsigned minor = bytes[3];
    if (major != 2 || minor > 7) {
        return Format("version %lu.%lu is not one of 2.0 to 2.7", major, minor);
    }
    const std::size_t length = RecordLength(bytes, size);
    if (length < kRecordHeaderSize) {
        return Format("the stated length %lu is shorter than the header", length);
    }
    if (length > size) {
        return Format("the stated length %lu is more than the file's %lu bytes", length, size);
    }
    if (length < size) {
        return Format("the file holds %lu bytes after the record's stated length %lu",
                      size - length, length);
    }
    // The sum covers the whole record, so its bytes must cancel out: a total of 0x310 is reported
    // as 0x10.
    if (ByteSum(bytes, length) != 0) {
        return Format("wrong checksum: the bytes add up to 0x%02lX modulo 256, not 0",
                      ByteSum(bytes, length));
    }
    std::string sections = SectionProblem(bytes, length);
    // Catches whatever ValidateRecord refuses and the checks above do not name, so that an empty
    // result still implies its consent.
    if (sections.empty() && ValidateRecord(bytes, size) != 0) {
        sections = "the record's frame is not valid";
    }
    return sections;
}

}  // namespace

std::string RecordProblem(const std::uint8_t* bytes, std::size_t size) {
    std::string problem = FrameProblem(bytes, size);
    if (!problem.empty()) {
        return problem;
    }
    if (size > kRecordBufferSize) {
        return Format("the record has %lu bytes; the wizard reads at most %lu", size,
                      kRecordBufferSize);
    }
    SettingsModelGroups model;
    int failedSection = 0;
    if (DecodeSettings(bytes, size, model, &failedSection) != 0) {
        return Format(
            "section %lu is missing or has too few or malformed items; the wizard "
            "refuses the record as invalid data",
            static_cast<unsigned long>(failedSection));
    }
    return {};
}

std::optional<RecordClock> ReadRecordClock(const std::uint8_t* record, std::size_t size) {
    const SectionItems items(record, size, 13);
    if (!items.found() || items.count() < 6) {
        return std::nullopt;
    }
    int values[6] = {};
    for (int k = 0; k < 6; ++k) {
        RecordItem item;
        // The first item is a 16-bit number and the other five are single bytes; checking the
        // exact width first keeps the reads below inside the item. The values themselves are not
        // range-checked.
        const std::size_t width = k == 0 ? 2 : 1;
        if (!items.Item(k, item) || item.length != width) {
            return std::nullopt;
        }
        values[k] = k == 0 ? ReadU16(item.data) : item.data[0];
    }
    return RecordClock{values[0], values[1], values[2], values[3], values[4], values[5]};
}

}  // namespace n640
