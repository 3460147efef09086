#pragma once
// Splitting a Shift-JIS text into QR Code segments (numeric, alphanumeric, 8-bit byte, kanji),
// the two merging passes that shorten the bit stream, and writing the segments as the
// data bit stream of a symbol.

#include <cstdint>

namespace n640::qr {

// Segment modes, in this numbering everywhere in the encoder.
enum SegmentMode : std::uint8_t { kNumeric = 0, kAlphanumeric = 1, kByte = 2, kKanji = 3 };

// No text longer than this fits any symbol: seven digits pack into the fewest bits of any
// byte (10 bits per three), and 7,089 digits fill version 40-L.
inline constexpr int kMaxTextBytes = 7089;

struct Segment {
    SegmentMode mode;
    int length;  // in bytes of the text (two per kanji character)
};

// Character-count field length in bits for a mode in a version group (0, 1 or 2).
int CountBits(SegmentMode mode, int group);

// Length in bits of a segment of `length` bytes, with its mode indicator and count field.
int SegmentBits(SegmentMode mode, int length, int group);

// The segment list of one text for one version group. Fixed-size storage; nothing is allocated.
class SegmentList {
public:
    // Splits `text` (1 to kMaxTextBytes bytes) into classes, merges the segments for the
    // count lengths of version group `group` (0-2), and returns the length of the data bit
    // stream in bits. The segments stay readable until the next call.
    int Build(const std::uint8_t* text, int length, int group);

    int Count() const { return count_; }
    Segment At(int index) const { return {mode_[index], length_[index]}; }

private:
    static constexpr std::int16_t kNone = -1;

    void SplitIntoClasses(const std::uint8_t* text, int length);
    void MergeNumericAlphanumeric(int group);
    void MergeIntoBytes(int group);
    int Compact(int group);

    int Bits(int segment, int group) const;
    bool IsMode(int segment, SegmentMode mode) const;
    void Append(int into, int from);

    // Segments as a doubly linked list while merging, so a merge costs the same at any length.
    SegmentMode mode_[kMaxTextBytes] = {};
    int length_[kMaxTextBytes] = {};
    std::int16_t next_[kMaxTextBytes] = {};
    std::int16_t prev_[kMaxTextBytes] = {};
    int head_ = kNone;
    int count_ = 0;
};

// Writes bits most significant first into a byte buffer of a fixed capacity. A partly
// filled last byte reaches the buffer only when later bits complete it.
class BitWriter {
public:
    BitWriter(std::uint8_t* buffer, int capacityBytes);
    // Appends the low `bits` (1-16) bits of `value`.
    void Put(std::uint32_t value, int bits);
    int BitCount() const { return bytes_ * 8 + pendingBits_; }

private:
    std::uint8_t* buffer_;
    int capacityBytes_;
    int bytes_ = 0;
    std::uint64_t pending_ = 0;
    int pendingBits_ = 0;
};

// Writes every segment of `segments` (built for `group`) as mode indicator, character count and
// data.
void WriteSegments(const SegmentList& segments, const std::uint8_t* text, int group,
                   BitWriter& writer);

}  // namespace n640::qr
