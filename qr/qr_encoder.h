#pragma once
// QR Code model 2 encoder (ISO/IEC 18004): turns a byte string, Shift-JIS text as the program
// holds it, into the module matrix of one symbol. Drawing the matrix is the caller's job.
//
// The encoder chooses itself how the text is split into segments (numeric, alphanumeric,
// 8-bit byte, kanji, merged where that makes the stream shorter), the version (the smallest
// that holds the stream, searched by version groups 1-9, 10-26, 27-40) and, unless one is
// given, the data mask (the lowest penalty, the lower number on equal penalties).
//
// The object is large (about 140 KB: the matrix and fixed working buffers); allocate it on the
// heap. Encode allocates nothing. One object must not be used by two threads at once.

#include "qr/qr_matrix.h"
#include "qr/qr_segments.h"
#include "qr/qr_tables.h"

class QrEncoder {
public:
    static constexpr int kMaxSize = n640::qr::kMaxSize;  // 177, the side of version 40

    // Builds a symbol for `text`. Each call starts afresh.
    //   level:       error-correction level, 0 = L, 1 = M, 2 = Q, 3 = H.
    //   version:     0 = the smallest that holds the text; 1-40 = at least this version.
    //   allowLarger: when `version` is 1-40 and the text needs a larger one, true takes the
    //                larger one and false makes the call fail.
    //   mask:        -1 = choose by penalty; 0-7 = use this data mask.
    //   text:        the bytes to encode, not owned; bytes that are not numeric, alphanumeric
    //                or a kanji-mode Shift-JIS pair are encoded as 8-bit bytes.
    //   length:      bytes of `text`; 0 or less = `text` is NUL-terminated.
    // Returns true when a symbol was built: then `symbolSize`, `modules`, `version` and `mask`
    // describe it. Returns false, with `symbolSize` and `version` 0, when an argument is out
    // of range, `text` is null or empty, the text does not fit version 40 at the level (no
    // text over 7,089 bytes does), or `version` is too small and `allowLarger` is false.
    bool Encode(int level, int version, bool allowLarger, int mask, const char* text, int length);

    // Results of the last call.
    int level = 0;       // level asked for
    int version = 0;     // version used, 1-40 (0 after a false result)
    int mask = -1;       // mask used, 0-7 (the requested value after a false result)
    int symbolSize = 0;  // modules per side, 4 * version + 17 (0 after a false result)
    // [x][y], x = column from the left, y = row from the top; 1 = dark, 0 = light. Only the
    // first `symbolSize` columns and rows belong to the symbol; the rest are 0.
    unsigned char modules[kMaxSize][kMaxSize] = {};

    // How the text of the last true result was coded (meaningless after a false one): its
    // segments in order, `index` 0 to SegmentCount() - 1, and the length of the data bit
    // stream in bits before terminator and padding.
    int SegmentCount() const { return segments_.Count(); }
    n640::qr::Segment SegmentAt(int index) const { return segments_.At(index); }
    int StreamBits() const { return streamBits_; }

private:
    int FindVersion(int level, int requestedVersion, const std::uint8_t* text, int length);
    void WriteDataCodewords(int version, int level, const std::uint8_t* text);
    int ChooseMask(int level);

    n640::qr::SegmentList segments_;
    int group_ = 0;  // version group whose count lengths `segments_` was built for
    int streamBits_ = 0;
    std::uint8_t data_[n640::qr::kMaxDataCodewords] = {};
    std::uint8_t codewords_[n640::qr::kMaxCodewords] = {};
    n640::qr::ModuleMatrix matrix_;
};
