#include "app/app_texts.h"

#include <string_view>

#include "platform/text_encoding.h"

namespace {

std::string Cp932(std::u8string_view utf8) {
    const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    return n640::Utf8ToCp932Exact(bytes).value();  // fixed texts: every character maps
}

}  // namespace

const std::string& AppTitleText() {
    static const std::string text = Cp932(u8"N640設定");
    return text;
}

const std::string& HelpFileMissingText() {
    static const std::string text = Cp932(u8"N640設定のヘルプファイルが見つかりません。\r\n");
    return text;
}
