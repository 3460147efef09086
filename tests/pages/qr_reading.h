#pragma once
// Reads QR codes out of drawn pictures with a real decoder (ZXing-cpp).

#include <optional>
#include <string>

#include "framework/bitmap.h"

namespace n640::testing {

// Decodes the QR code in the part `area` of `picture` (the whole picture when `area` is
// empty); the data bytes as coded (Shift-JIS for kanji). Nothing when no valid code is found.
std::optional<std::string> ReadQrCode(const Bitmap& picture, const CRect& area = {});

// The same for a grey image (0 = black), `width` x `height` bytes, row by row.
std::optional<std::string> ReadQrCode(const unsigned char* grey, int width, int height);

// A QR code found in a grey image: its data bytes and where the decoder placed the corners of
// the symbol (pixels; within a pixel or two of the outer corners of the finder patterns).
struct FoundQrCode {
    std::string data;
    CPoint topLeft;
    CPoint bottomRight;
};
std::optional<FoundQrCode> FindQrCode(const unsigned char* grey, int width, int height);

}  // namespace n640::testing
