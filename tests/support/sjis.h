#pragma once
// Texts of the tests in CP932, the form every text of the program has in memory, written as
// UTF-8 literals.

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace n640::testing {

// CP932 bytes of `utf8`, every character of which CP932 holds (std::bad_optional_access when
// one has no CP932 form: a fault of the test).
inline std::string Sjis(std::string_view utf8) {
    return Utf8ToCp932Exact(utf8).value();
}
inline std::string Sjis(std::u8string_view utf8) {
    return Sjis(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace n640::testing
