/*
 * Converts text between CP932 and wxString by way of UTF-8, and translates between byte offsets
 * and character indexes by stepping through the CP932 bytes.
 */
#include "framework/wx/wx_text.h"

#include "platform/cp932_bytes.h"
#include "platform/text_encoding.h"

namespace n640 {

wxString SjisToWx(std::string_view cp932) {
    const std::string utf8 = Cp932ToUtf8(cp932);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

wxString SjisToDisplay(std::string_view cp932) {
    wxString text = SjisToWx(cp932);
    text.Replace("\r\n", "\n");
    return text;
}

std::string WxToSjis(const wxString& text) {
    // Kept in a named variable because the string_view below points into it.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Utf8ToCp932(std::string_view(utf8.data(), utf8.length()));
}

std::size_t SjisCharsBefore(std::string_view cp932, std::size_t byteOffset) {
    std::size_t chars = 0;
    // For the bytes 82 A0 41, offsets 1 and 2 both give 1 and offset 3 gives 2.
    for (std::size_t pos = 0; pos < cp932.size() && pos < byteOffset;
         pos += Cp932CharSize(cp932, pos)) {
        ++chars;
    }
    return chars;
}

std::size_t SjisByteOffsetOfChar(std::string_view cp932, std::size_t chars) {
    std::size_t pos = 0;
    for (std::size_t index = 0; index < chars && pos < cp932.size(); ++index) {
        pos += Cp932CharSize(cp932, pos);
    }
    return pos;
}

}  // namespace n640
