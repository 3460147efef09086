// Any bytes as ISO-2022-JP text for JisToSjis: the first byte chooses the limit, the rest is the
// text. Source and destination are heap blocks of exactly the documented sizes. Also checks the
// round trip Shift-JIS -> ISO-2022-JP -> Shift-JIS of the same bytes when they hold no ESC.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "record/japanese_text.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::unique_ptr<char[]> Terminated(const std::uint8_t* data, std::size_t size) {
    auto text = std::make_unique<char[]>(size + 1);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    return text;
}

void CheckRoundTrip(const char* source) {
    const std::size_t length = std::strlen(source);
    if (std::strchr(source, 0x1b) != nullptr) {
        return;
    }
    const int jisLimit = static_cast<int>(length * 5 + 8);
    auto jis = std::make_unique<char[]>(static_cast<std::size_t>(jisLimit) + 1);
    Require(SjisToJis(source, jisLimit, jis.get()) == 0);
    auto back = std::make_unique<char[]>(length + 1);
    Require(JisToSjis(jis.get(), static_cast<int>(length), back.get()) == 0);
    Require(std::strcmp(back.get(), source) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int limit = data[0];
    auto source = Terminated(data + 1, size - 1);
    auto out = std::make_unique<char[]>(static_cast<std::size_t>(limit) + 1);
    const int result = JisToSjis(source.get(), limit, out.get());
    Require(result == 0 || result == 1);
    Require(std::strlen(out.get()) <= static_cast<std::size_t>(limit));

    const int cut = SjisToJis(source.get(), limit, out.get());
    Require(cut == 0 || cut == 1);
    Require(std::strlen(out.get()) <= static_cast<std::size_t>(limit));
    CheckRoundTrip(source.get());
    return 0;
}
