// Frame of the settings record: validation, section lookup, the encoder's limits, and records
// cut short or corrupted (read from exactly-sized heap buffers, so overreads are caught).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "record/record_codec.h"
#include "tests/support/record_builder.h"

namespace {

// Tests the frame of a settings record from two sides: hand-built byte images go through the
// validator and the section search, and encoded settings go through the encoder's own limits. The
// shared sample data is encoded once per test, and the resulting bytes are then cut, altered or
// walked section by section. Validation, decoding and encoding report 0 for success and 1 for
// refusal, while the section search reports a pointer or null. The multi-byte numbers in the frame
// are big-endian, and the first section starts at offset 8.
SettingsRecordData FilledData() {
    SettingsRecordData data;
    data.entryName[1][2] = "\x83\x65\x83\x8c\x83\x72";  // テレビ
    data.ntpServer = "ntp.example.jp";
    data.mail.subject = "\x92\x6d\x82\xe7\x82\xb9";  // 知らせ
    data.web.terminals[3].name = "phone";
    return data;
}

// Copies the record into a heap block with no spare bytes before validating, so a read past the
// end leaves the allocation instead of landing in spare vector capacity.
int Validate(const Bytes& record) {
    auto exact = ExactRecord(record, record.size());
    return ValidateRecord(exact.get(), record.size());
}

TEST(ValidateRecordTest, HeaderAloneIsValid) {
    EXPECT_EQ(Validate(BuildRecord(0x0207, {})), 0);
}

TEST(ValidateRecordTest, EncodedRecordIsValid) {
    const Bytes record = Encode(FilledData());
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(Validate(record), 0);
}

// Each case builds its own record, and most of those that damage one call FixChecksum afterwards,
// so that the damaged field and not a stale sum decides the result.
TEST(ValidateRecordTest, Checks) {
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        int expected;
    };
    // These sections take 7, 13 and 4 bytes, which makes a record of 32 with the header. Section
    // 2, for example, is 4 bytes of section header, 2 + 3 for the text with its NUL, and 2 + 2 for
    // the short.
    const std::vector<TestSection> threeSections = {
        {1, {ByteItem(1)}}, {2, {TextItem("ab"), ShortItem(7)}}, {3, {}}};
    const std::vector<Case> cases = {
        {"version 2.0", [&] { return BuildRecord(0x0200, threeSections); }, 0},
        {"version 2.7", [&] { return BuildRecord(0x0207, threeSections); }, 0},
        {"version 2.8", [&] { return BuildRecord(0x0208, threeSections); }, 1},
        {"version 3.0", [&] { return BuildRecord(0x0300, threeSections); }, 1},
        {"version 1.7", [&] { return BuildRecord(0x0107, threeSections); }, 1},
        {"wrong magic",
         [&] {
             Bytes r = BuildRecord(0x0207, threeSections);
             r[1] = 0x6D;
             FixChecksum(r);
             return r;
         },
         1},
        {"sections 1, 2, 4",
         [] {
             // Section ids must run on from 1 without a gap, so 4 after 2 is refused although each
             // section is well formed.
             return BuildRecord(0x0207, {{1, {}}, {2, {}}, {4, {}}});
         },
         1},
        {"first section is not 1",
         [] {
             return BuildRecord(0x0207, {{2, {}}});
         },
         1},
        {"section length one more than its items",
         [&] {
             Bytes r = BuildRecord(0x0207, threeSections);
             // Offset 8 is the section id, 9 and 10 its length, 11 its item count. Adding to
             // offset 10 changes the low length byte only.
             r[8 + 2] += 1;  // section 1: 7 -> 8
             FixChecksum(r);
             return r;
         },
         1},
        {"section length one less than its items",
         [&] {
             Bytes r = BuildRecord(0x0207, threeSections);
             // With 6 instead of 7, the one-byte item ends one byte outside its section.
             r[8 + 2] -= 1;
             FixChecksum(r);
             return r;
         },
         1},
        {"127 items",
         [] {
             // Empty items still cost two length bytes each, so this section is 4 + 127 * 2 = 258
             // bytes and also needs the high byte of its length.
             return BuildRecord(0x0207, {{1, std::vector<Bytes>(127)}});
         },
         0},
        {"128 items",
         [] {
             return BuildRecord(0x0207, {{1, std::vector<Bytes>(128)}});
         },
         1},
        {"item running past the end",
         [] {
             Bytes r = BuildRecord(0x0207, {{1, {TextItem("abc")}}});
             // Offset 13 is the low byte of the first item's length, after the four-byte section
             // header and the item's high length byte.
             r[8 + 5] = 0x40;  // item length 4 -> 64
             FixChecksum(r);
             return r;
         },
         1},
        {"stated length one more than received",
         [&] {
             Bytes r = BuildRecord(0x0207, threeSections);
             r[5] += 1;
             FixChecksum(r);
             return r;
         },
         1},
        {"stated length far beyond received",
         [&] {
             Bytes r = BuildRecord(0x0207, threeSections);
             // The low byte stays 32, so the stated length becomes 0xFF20, or 65312, against 32
             // bytes received.
             r[4] = 0xFF;
             return r;
         },
         1},
        {"stated length shorter than the header",
         [] {
             Bytes r = BuildRecord(0x0207, {});
             r[5] = 6;
             FixChecksum(r);
             return r;
         },
         1},
        {"stated length ends inside a section",
         [&] {
             Bytes r = BuildRecord(0x0207, threeSections);
             // The length drops from 32 to 30, two bytes into section 3, which starts at offset
             // 28.
             r[5] -= 2;
             FixChecksum(r);
             return r;
         },
         1},
        {"bytes after the stated length are not part of the record",
         [&] {
             Bytes r = BuildRecord(0x0207, threeSections);
             // The buffer now has 33 bytes but the header still says 32, so the extra byte counts
             // neither for the sections nor for the checksum.
             r.push_back(0x55);
             return r;
         },
         0},
        {"seven bytes", [] { return Bytes{0x93, 0x6C, 0x02, 0x07, 0x00, 0x07, 0x00}; }, 1},
        {"nothing", [] { return Bytes{}; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Validate(c.make()), c.expected);
    }
}

TEST(ValidateRecordTest, AnySingleChangedByteBreaksTheChecksum) {
    const Bytes record = Encode(FilledData());
    for (std::size_t i = 0; i < record.size(); ++i) {
        // Each mask alters the byte by a nonzero amount smaller than 256, so a sum modulo 256 over
        // the same bytes must change. For example 0x10 with 0xFF becomes 0xEF, a difference of
        // 223.
        for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes changed = record;
            changed[i] ^= flip;
            ASSERT_EQ(Validate(changed), 1) << "byte " << i;
        }
    }
}

// Every prefix of a record, in a buffer of exactly that size: refused, and the decoders stay
// inside the buffer.
TEST(ValidateRecordTest, CutShortRecordsAreRefusedWithoutOverread) {
    const Bytes record = Encode(FilledData());
    for (std::size_t size = 0; size < record.size(); ++size) {
        auto exact = ExactRecord(record, size);
        ASSERT_EQ(ValidateRecord(exact.get(), size), 1) << size;
        SettingsRecordData data;
        // The result is not compared, because this call is here only to run the decoders over a
        // buffer that ends too early.
        DecodeRecord(exact.get(), size, data);
    }
}

TEST(FindSectionTest, FindsEverySectionOfAnEncodedRecord) {
    const Bytes record = Encode(FilledData());
    auto exact = ExactRecord(record, record.size());
    std::size_t expected = 8;
    for (const TestSection& section : SplitRecord(record)) {
        SCOPED_TRACE(section.id);
        EXPECT_EQ(FindSection(exact.get(), record.size(), section.id), exact.get() + expected);
        // The length field sits one byte after the id and covers the whole section, so adding it
        // to the offset gives the start of the next one.
        expected += ReadU16(exact.get() + expected + 1);
    }
    EXPECT_EQ(FindSection(exact.get(), record.size(), 26), nullptr);
    EXPECT_EQ(FindSection(exact.get(), record.size(), 0), nullptr);
}

TEST(FindSectionTest, StopsOnBrokenSectionLengths) {
    struct Case {
        const char* name;
        std::size_t lengthValue;
    };
    const std::vector<Case> cases = {
        {"length 0 would loop", 0}, {"length 3", 3}, {"length beyond the record", 0x7000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes r = BuildRecord(0x0207, {{1, {ByteItem(1)}}, {2, {ByteItem(2)}}});
        // Offsets 9 and 10 are the length of section 1. The search for section 2 has to step over
        // it, and a length below the four-byte section header gives no valid step.
        r[9] = static_cast<std::uint8_t>(c.lengthValue >> 8);
        r[10] = static_cast<std::uint8_t>(c.lengthValue & 0xFF);
        auto exact = ExactRecord(r, r.size());
        EXPECT_EQ(FindSection(exact.get(), r.size(), 2), nullptr);
        // Section 1 is still found because its id matches before its length is needed. The
        // checksum is stale here too, so the search does not depend on it.
        EXPECT_EQ(FindSection(exact.get(), r.size(), 1), exact.get() + 8);
    }
}

TEST(FindSectionTest, LooksOnlyInsideTheStatedLength) {
    Bytes r = BuildRecord(0x0207, {{1, {ByteItem(1)}}, {2, {ByteItem(2)}}});
    // Section 2 is still in the buffer at offset 15, but a stated length of 15 puts it outside the
    // record.
    r[5] = 8 + 7;  // the record now ends after section 1
    auto exact = ExactRecord(r, r.size());
    EXPECT_EQ(FindSection(exact.get(), r.size(), 2), nullptr);
}

TEST(PrimitivesTest, BigEndianNumbersAndByteSum) {
    const std::uint8_t bytes[] = {0x93, 0x6C, 0x02, 0x07, 0xFF};
    EXPECT_EQ(ReadU16(bytes), 0x936C);
    EXPECT_EQ(ReadU32(bytes), 0x936C0207u);
    // The sum is 519, which leaves 7 modulo 256.
    EXPECT_EQ(ByteSum(bytes, 5), (0x93 + 0x6C + 0x02 + 0x07 + 0xFF) % 256);
    EXPECT_EQ(RecordLength(bytes, 5), 0);  // offset 4 needs 6 bytes
    EXPECT_EQ(RecordVersion(bytes, 5), 0x0207);
}

TEST(EncodeRecordTest, CapacityLimits) {
    const SettingsRecordData data = FilledData();
    const Bytes record = Encode(data);
    struct Case {
        const char* name;
        std::size_t capacity;
        int expected;
    };
    const std::vector<Case> cases = {
        {"exact size", record.size(), 0},
        {"one byte short", record.size() - 1, 1},
        {"header only", 8, 1},
        {"zero", 0, 1},
        {"program buffer", kRecordBufferSize, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A buffer of exactly the capacity: writing past it would be caught.
        auto out = std::make_unique<std::uint8_t[]>(c.capacity == 0 ? 1 : c.capacity);
        EXPECT_EQ(EncodeRecord(data, c.capacity, out.get()), c.expected);
        if (c.expected == 0) {
            // Compares only the record's own length, since the program buffer case may leave
            // unused space behind it.
            EXPECT_EQ(Bytes(out.get(), out.get() + record.size()), record);
        }
    }
}

TEST(EncodeRecordTest, HeaderAndEmptyStringItem) {
    const Bytes record = Encode(SettingsRecordData{});
    ASSERT_GE(record.size(), 8u);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 4), (Bytes{0x93, 0x6C, 0x02, 0x07}));
    EXPECT_EQ(ReadU16(record.data() + 4), record.size());
    EXPECT_EQ(record[7], 0);
    // Section 7 holds one empty string: 00 01 00.
    auto exact = ExactRecord(record, record.size());
    const std::uint8_t* ntp = FindSection(exact.get(), record.size(), 7);
    ASSERT_NE(ntp, nullptr);
    // The section length 7 is the four-byte header, two bytes of item length and the NUL, which is
    // counted in the item.
    EXPECT_EQ(Bytes(ntp, ntp + 7), (Bytes{7, 0x00, 0x07, 1, 0x00, 0x01, 0x00}));
}

TEST(EncodeRecordTest, ConcurrentEncodingsDoNotInterfere) {
    SettingsRecordData first = FilledData();
    SettingsRecordData second;
    second.smtp.smtpServer = "smtp.example.jp";
    const Bytes expectedFirst = Encode(first);
    const Bytes expectedSecond = Encode(second);
    // Sized before the threads start, so no element moves while they run and each thread writes
    // only its own slot.
    std::vector<Bytes> results(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 50; ++round) {
                // Even slots encode one settings object and odd slots the other, so state shared
                // between calls could mix the two outputs. Both objects are only read here.
                results[i] = Encode(i % 2 == 0 ? first : second);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], i % 2 == 0 ? expectedFirst : expectedSecond);
    }
}

}  // namespace
