#pragma once
// The program's own fixed texts (messages, labels, captions), written as UTF-8 literals and
// shown in CP932.

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace n640 {

// `utf8` in CP932. For the program's own literals only: every character of them has a CP932
// form (a literal with one that has none throws std::bad_optional_access when first used, which
// the tests of each text find).
inline std::string FixedCp932(std::u8string_view utf8) {
    const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    return Utf8ToCp932Exact(bytes).value();
}

}  // namespace n640
