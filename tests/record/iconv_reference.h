// iconv as the outside reference for the text conversions, and byte-exact heap buffers so that
// AddressSanitizer reports any read or write beyond a string.
#pragma once

#include <iconv.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

// Converts text between encodings with iconv; nullopt when iconv refuses (a character the
// target lacks, or input the source encoding does not define).
inline std::optional<std::string> IconvConvert(const std::string& text, const char* from,
                                               const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out(text.size() * 8 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    bool ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    // Flush the shift state (ISO-2022-JP closes with ESC ( B).
    ok = ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

// A NUL-terminated copy of text in a heap block of exactly text.size() + 1 bytes.
inline std::unique_ptr<char[]> ExactCopy(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

// Runs a limited conversion with a source and a destination of exactly the documented sizes.
template <typename Convert>
std::pair<int, std::string> RunLimited(Convert convert, const std::string& source, int limit) {
    auto in = ExactCopy(source);
    auto out = std::make_unique<char[]>(static_cast<std::size_t>(limit < 0 ? 0 : limit) + 1);
    const int result = convert(in.get(), limit, out.get());
    return {result, std::string(out.get())};
}
