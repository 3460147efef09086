/*
 * Decodes QR codes from pixels with ZXing, so that tests can compare painted pictures with the
 * expected text. A bitmap area is turned into one grey byte per pixel, searched for a code, and
 * reduced to its data; std::nullopt passes through each stage when nothing readable is found.
 */
#include "tests/pages/qr_reading.h"

#include <ZXing/ReadBarcode.h>

#include <utility>
#include <vector>

namespace n640::testing {

std::optional<FoundQrCode> FindQrCode(const unsigned char* grey, int width, int height) {
    // The view borrows the buffer, which must hold width * height bytes in rows without padding.
    const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) {
        return std::nullopt;
    }
    // Raw bytes are taken instead of ZXing's text, which is converted to Unicode and would no
    // longer match Shift-JIS strings.
    const ZXing::ByteArray& bytes = result.bytes();
    const ZXing::Position& corners = result.position();
    return FoundQrCode{std::string(bytes.begin(), bytes.end()),
                       CPoint{corners.topLeft().x, corners.topLeft().y},
                       CPoint{corners.bottomRight().x, corners.bottomRight().y}};
}

std::optional<std::string> ReadQrCode(const unsigned char* grey, int width, int height) {
    if (std::optional<FoundQrCode> found = FindQrCode(grey, width, height)) {
        return std::move(found->data);
    }
    return std::nullopt;
}

std::optional<std::string> ReadQrCode(const Bitmap& picture, const CRect& area) {
    // An empty area stands for the whole picture.
    const CRect part = area.IsRectEmpty() ? CRect(0, 0, picture.Width(), picture.Height()) : area;
    std::vector<unsigned char> grey;
    grey.reserve(static_cast<std::size_t>(part.Width()) * static_cast<std::size_t>(part.Height()));
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            const COLORREF colour = picture.Pixel(x, y);
            // The sum is computed as int, so white gives 765 / 3 = 255 without overflow.
            grey.push_back(static_cast<unsigned char>(
                (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3));
        }
    }
    return ReadQrCode(grey.data(), part.Width(), part.Height());
}

}  // namespace n640::testing
