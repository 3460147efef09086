#include "qr/qr_segments.h"

#include <cassert>

namespace n640::qr {
namespace {

constexpr int kModeIndicatorBits = 4;
constexpr std::uint32_t kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};

// Character-count lengths, [mode][group].
constexpr int kCountBits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};

// Alphanumeric values: digits 0-9, letters 10-35, then space $ % * + - . / : as 36-44.
struct AlphanumericTable {
    std::int8_t value[256] = {};
};

constexpr AlphanumericTable MakeAlphanumericTable() {
    AlphanumericTable table;
    for (auto& v : table.value) v = -1;
    for (int c = '0'; c <= '9'; ++c) table.value[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) table.value[c] = static_cast<std::int8_t>(c - 'A' + 10);
    const char symbols[] = " $%*+-./:";
    for (int i = 0; i < 9; ++i) {
        table.value[static_cast<unsigned char>(symbols[i])] = static_cast<std::int8_t>(36 + i);
    }
    return table;
}

constexpr AlphanumericTable kAlphanumericValue = MakeAlphanumericTable();

// A Shift-JIS pair that kanji mode can carry (its 13-bit value stays within range).
bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
    if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB)))
        return false;
    if (trail < 0x40)
        return false;
    if (lead == 0x9F && trail > 0xFC)
        return false;
    if (lead == 0xEB && trail >= 0xC0)
        return false;
    return true;
}

// Class of the character at `pos` and its length in bytes (2 for a kanji pair).
SegmentMode ClassAt(const std::uint8_t* text, int pos, int length, int* bytes) {
    *bytes = 1;
    if (pos + 1 < length && IsKanjiPair(text[pos], text[pos + 1])) {
        *bytes = 2;
        return kKanji;
    }
    if (text[pos] >= '0' && text[pos] <= '9')
        return kNumeric;
    if (kAlphanumericValue.value[text[pos]] >= 0)
        return kAlphanumeric;
    return kByte;
}

void WriteNumeric(const std::uint8_t* digits, int length, BitWriter& writer) {
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        writer.Put((digits[i] - '0') * 100 + (digits[i + 1] - '0') * 10 + (digits[i + 2] - '0'),
                   10);
    }
    if (length - i == 2)
        writer.Put((digits[i] - '0') * 10 + (digits[i + 1] - '0'), 7);
    if (length - i == 1)
        writer.Put(digits[i] - '0', 4);
}

void WriteAlphanumeric(const std::uint8_t* chars, int length, BitWriter& writer) {
    int i = 0;
    for (; i + 2 <= length; i += 2) {
        writer.Put(kAlphanumericValue.value[chars[i]] * 45 + kAlphanumericValue.value[chars[i + 1]],
                   11);
    }
    if (i < length)
        writer.Put(kAlphanumericValue.value[chars[i]], 6);
}

void WriteKanji(const std::uint8_t* pairs, int length, BitWriter& writer) {
    for (int i = 0; i + 2 <= length; i += 2) {
        const int code = pairs[i] << 8 | pairs[i + 1];
        const int offset = code - (code <= 0x9FFC ? 0x8140 : 0xC140);
        writer.Put((offset >> 8) * 0xC0 + (offset & 0xFF), 13);
    }
}

}  // namespace

int CountBits(SegmentMode mode, int group) {
    return kCountBits[mode][group];
}

int SegmentBits(SegmentMode mode, int length, int group) {
    const int header = kModeIndicatorBits + kCountBits[mode][group];
    switch (mode) {
        case kNumeric:
            return header + 10 * (length / 3) + (length % 3 == 1 ? 4 : length % 3 == 2 ? 7 : 0);
        case kAlphanumeric:
            return header + 11 * (length / 2) + 6 * (length % 2);
        case kByte:
            return header + 8 * length;
        case kKanji:
            return header + 13 * (length / 2);
    }
    return 0;
}

int SegmentList::Build(const std::uint8_t* text, int length, int group) {
    assert(length >= 1 && length <= kMaxTextBytes);
    SplitIntoClasses(text, length);
    MergeNumericAlphanumeric(group);
    MergeIntoBytes(group);
    return Compact(group);
}

int SegmentList::Bits(int segment, int group) const {
    return SegmentBits(mode_[segment], length_[segment], group);
}

bool SegmentList::IsMode(int segment, SegmentMode mode) const {
    return segment != kNone && mode_[segment] == mode;
}

// Appends segment `from` to segment `into` (its neighbour on the left) and unlinks `from`.
void SegmentList::Append(int into, int from) {
    length_[into] += length_[from];
    next_[into] = next_[from];
    if (next_[from] != kNone)
        prev_[next_[from]] = static_cast<std::int16_t>(into);
}

void SegmentList::SplitIntoClasses(const std::uint8_t* text, int length) {
    head_ = kNone;
    int last = kNone;
    for (int pos = 0; pos < length;) {
        int bytes = 0;
        const SegmentMode mode = ClassAt(text, pos, length, &bytes);
        if (last != kNone && mode_[last] == mode) {
            length_[last] += bytes;
        } else {
            // Nodes are numbered in text order, which Compact relies on.
            const int node = last == kNone ? 0 : last + 1;
            mode_[node] = mode;
            length_[node] = bytes;
            prev_[node] = static_cast<std::int16_t>(last);
            next_[node] = kNone;
            if (last != kNone)
                next_[last] = static_cast<std::int16_t>(node);
            if (head_ == kNone)
                head_ = node;
            last = node;
        }
        pos += bytes;
    }
}

// First pass: a numeric and an alphanumeric neighbour become one alphanumeric segment when
// that is shorter, unless giving one of them to a byte neighbour saves as much. `i` is
// the segment at the current position of the scan; after a merge the scan stays put.
void SegmentList::MergeNumericAlphanumeric(int group) {
    int i = head_;
    while (i != kNone && next_[i] != kNone) {
        const int j = next_[i];
        const bool pair = (IsMode(i, kNumeric) && IsMode(j, kAlphanumeric)) ||
                          (IsMode(i, kAlphanumeric) && IsMode(j, kNumeric));
        const int merged = SegmentBits(kAlphanumeric, length_[i] + length_[j], group);
        if (!pair || merged >= Bits(i, group) + Bits(j, group)) {
            i = j;
            continue;
        }
        const int before = prev_[i];
        const int after = next_[j];
        // Price giving segment i to the byte segment before, or segment j to the one after.
        bool left = IsMode(before, kByte);
        bool right = IsMode(after, kByte);
        int leftCost = 0;
        int rightCost = 0;
        if (left) {
            leftCost = SegmentBits(kByte, length_[before] + length_[i], group) + Bits(j, group);
            left = leftCost <= merged + Bits(before, group);
        }
        if (right) {
            rightCost = Bits(i, group) + SegmentBits(kByte, length_[j] + length_[after], group);
            right = rightCost <= merged + Bits(after, group);
        }
        if (left && right)
            left = leftCost < rightCost;
        if (left) {
            Append(before, i);
            i = j;  // the position now holds the old segment i + 1
        } else if (right) {
            mode_[j] = kByte;
            Append(j, after);
        } else {
            if (IsMode(after, kAlphanumeric))
                Append(j, after);
            mode_[i] = kAlphanumeric;
            Append(i, j);
            if (IsMode(before, kAlphanumeric)) {
                Append(before, i);
                i = next_[before];  // the position now holds the segment after the merged one
            }
        }
    }
}

// Second pass: any two neighbours become one byte segment when that is shorter, counting the
// headers saved by also joining byte segments on either side.
void SegmentList::MergeIntoBytes(int group) {
    const int header = kModeIndicatorBits + kCountBits[kByte][group];
    int a = head_;
    while (a != kNone && next_[a] != kNone) {
        const int b = next_[a];
        const bool byteBefore = IsMode(prev_[a], kByte);
        const bool byteAfter = IsMode(next_[b], kByte);
        int merged = SegmentBits(kByte, length_[a] + length_[b], group);
        if (byteBefore)
            merged -= header;
        if (byteAfter)
            merged -= header;
        if (merged >= Bits(a, group) + Bits(b, group)) {
            a = b;
            continue;
        }
        if (byteBefore) {
            const int before = prev_[a];
            Append(before, a);
            a = before;
        }
        if (byteAfter)
            Append(b, next_[b]);
        mode_[a] = kByte;
        Append(a, b);
        if (prev_[a] != kNone)
            a = prev_[a];
    }
}

// Moves the surviving segments to the front in order and returns the stream length.
int SegmentList::Compact(int group) {
    int bits = 0;
    count_ = 0;
    for (int s = head_; s != kNone; s = next_[s]) {
        mode_[count_] = mode_[s];
        length_[count_] = length_[s];
        bits += SegmentBits(mode_[count_], length_[count_], group);
        ++count_;
    }
    return bits;
}

BitWriter::BitWriter(std::uint8_t* buffer, int capacityBytes)
    : buffer_(buffer), capacityBytes_(capacityBytes) {}

void BitWriter::Put(std::uint32_t value, int bits) {
    assert(bits <= 16 && value < (1u << bits));
    assert(BitCount() + bits <= capacityBytes_ * 8);
    pending_ = pending_ << bits | value;
    pendingBits_ += bits;
    while (pendingBits_ >= 8) {
        pendingBits_ -= 8;
        buffer_[bytes_++] = static_cast<std::uint8_t>(pending_ >> pendingBits_);
    }
}

void WriteSegments(const SegmentList& segments, const std::uint8_t* text, int group,
                   BitWriter& writer) {
    int pos = 0;
    for (int i = 0; i < segments.Count(); ++i) {
        const Segment segment = segments.At(i);
        const int characters = segment.mode == kKanji ? segment.length / 2 : segment.length;
        writer.Put(kModeIndicator[segment.mode], kModeIndicatorBits);
        // A stream that fits a version of the group never overflows its count fields.
        assert(characters < (1 << CountBits(segment.mode, group)));
        writer.Put(static_cast<std::uint32_t>(characters), CountBits(segment.mode, group));
        const std::uint8_t* data = text + pos;
        switch (segment.mode) {
            case kNumeric:
                WriteNumeric(data, segment.length, writer);
                break;
            case kAlphanumeric:
                WriteAlphanumeric(data, segment.length, writer);
                break;
            case kByte:
                for (int k = 0; k < segment.length; ++k) writer.Put(data[k], 8);
                break;
            case kKanji:
                WriteKanji(data, segment.length, writer);
                break;
        }
        pos += segment.length;
    }
}

}  // namespace n640::qr
