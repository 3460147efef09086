#pragma once
// Real QR decoders for checking encoded symbols: ZXing-cpp in process, and the zbarimg
// program as a second, independent reader.

#include <optional>
#include <string>
#include <vector>

class QrEncoder;

namespace n640::testing {

// A grey image of the symbol: `scale` pixels per module, a quiet zone of 4 modules, 0 = black.
struct QrImage {
    int side = 0;
    std::vector<unsigned char> pixels;
};
QrImage RenderSymbol(const QrEncoder& encoder, int scale);

struct ZxingReading {
    std::string bytes;  // the data as coded, before any character set conversion
    std::string level;  // "L", "M", "Q" or "H"
};
// Decodes the symbol with ZXing; nothing when it finds no valid QR code.
std::optional<ZxingReading> ReadWithZxing(const QrEncoder& encoder);

// Path of zbarimg found when the tests were configured, or nothing.
std::optional<std::string> ZbarimgPath();
// Decodes the symbol with zbarimg (via a temporary PGM file); nothing when it reads no code.
std::optional<std::string> ReadWithZbar(const QrEncoder& encoder);

}  // namespace n640::testing
