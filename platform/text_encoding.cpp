#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include "platform/cp932_bytes.h"

namespace n640 {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One iconv descriptor, opened on first use in each thread (descriptors are not shareable).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("no iconv converter from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t Reset() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

iconv_t Cp932ToUtf8Converter() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Reset();
}

iconv_t Utf8ToCp932Converter() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.Reset();
}

// Called at a piece iconv refused: appends what stands for it and returns how many input
// bytes it covers (at least 1).
using BadInputHandler = std::function<std::size_t(std::string_view rest, std::string& out)>;

std::string Convert(iconv_t cd, std::string_view input, const BadInputHandler& onBadInput) {
    std::string out;
    out.reserve(input.size() * 3 / 2);
    char* in = const_cast<char*>(input.data());  // iconv's signature; it never writes here
    std::size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* next = buffer;
        std::size_t outLeft = sizeof(buffer);
        const std::size_t result = iconv(cd, &in, &inLeft, &next, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(next - buffer));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) {
            continue;
        }
        if (error != EILSEQ && error != EINVAL) {
            throw std::runtime_error("iconv failed");
        }
        // Skip the refused piece and start the converter afresh after it.
        const std::size_t skip = onBadInput(std::string_view(in, inLeft), out);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// Bytes of a refused CP932 piece: a lead byte with a trail byte is one unmapped pair;
// anything else is one byte.
std::size_t BadCp932Length(std::string_view rest) {
    return Cp932CharSize(rest, 0);
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of `s` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when it is not well-formed.
std::size_t WellFormedUtf8Length(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 < 0x80) {
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(i))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    return Convert(Cp932ToUtf8Converter(), cp932, [](std::string_view rest, std::string& out) {
        out.append(kReplacementCharacter);
        return BadCp932Length(rest);
    });
}

std::string Utf8ToCp932(std::string_view utf8, std::size_t* dropped) {
    std::size_t count = 0;
    std::string out =
        Convert(Utf8ToCp932Converter(), utf8, [&count](std::string_view rest, std::string&) {
            ++count;
            const std::size_t length = WellFormedUtf8Length(rest);
            return length == 0 ? std::size_t{1} : length;
        });
    if (dropped != nullptr) {
        *dropped = count;
    }
    return out;
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8) {
    std::size_t dropped = 0;
    std::string out = Utf8ToCp932(utf8, &dropped);
    if (dropped != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace n640
