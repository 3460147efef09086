#include "res/string_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/text_encoding.h"
#include "res/resource.h"

namespace {

TEST(StringTableTest, EveryNumberLoadsAndReadsBackAsItsSource) {
    for (const int id : kAllStringIds) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(HasString(id));
        const std::string cp932 = LoadString(id);
        EXPECT_FALSE(cp932.empty());
        EXPECT_EQ(n640::Cp932ToUtf8(cp932), LoadStringUtf8(id));
    }
}

TEST(StringTableTest, UnknownNumberIsAProgrammingError) {
    for (const int id : {0, -1, 102, 111, 178, 225, 241, 246, 100000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(HasString(id));
        EXPECT_THROW(LoadString(id), std::logic_error);
        EXPECT_THROW(LoadStringUtf8(id), std::logic_error);
    }
}

// Texts whose bytes matter beyond the characters: line breaks, quotes, full-width signs.
TEST(StringTableTest, TextsKeepTheirExactBytes) {
    struct Case {
        const char* name;
        int id;
        std::string cp932;
    };
    const Case cases[] = {
        {"ascii only, no blank before the number", IDS_ERRORCODE_APPLY, "ErrorCode112"},
        {"number out of order", IDS_ERRORCODE_TERMINAL_REQUEST, "ErrorCode 099"},
        // 終了
        {"short kanji", IDS_QUIT_BUTTON, "\x8F\x49\x97\xB9"},
        // 設定完了
        {"caption", IDS_WRITE_DONE_CAPTION, "\x90\xDD\x92\xE8\x8A\xAE\x97\xB9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadString(c.id), c.cp932);
    }
}

TEST(StringTableTest, LineBreaksAreRealCrLf) {
    // 「デフォルトゲートウェイ」に誤りがあります。 + CR LF CR LF
    const std::string text = LoadString(IDS_ERR_GATEWAY);
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_EQ(text.find('\\'), std::string::npos);
    // 170 is the one destination message without the blank line at its end.
    const std::string last = LoadString(IDS_ERR_DESTINATION5_NO_AT);
    EXPECT_NE(last.back(), '\n');
    // ホームサーバーと接続できません。 CR LF ホームサーバーと...
    EXPECT_NE(LoadString(IDS_CANNOT_CONNECT).find("\x81\x42\r\n"), std::string::npos);
}

TEST(StringTableTest, QuotesAndFullWidthSignsKeepTheirCodes) {
    // 107 holds a full-width closing quote (0x8168) and a plain ASCII double quote.
    const std::string firewall = LoadString(IDS_CHECK_FIREWALL);
    EXPECT_NE(firewall.find("\x81\x68"), std::string::npos);
    EXPECT_NE(firewall.find('"'), std::string::npos);
    // 141 holds the full-width tilde of "1～65535": CP932 0x8160.
    EXPECT_NE(LoadString(IDS_ERR_POP_PORT_EMPTY)
                  .find("1\x81\x60"
                        "65535"),
              std::string::npos);
    // 218 spells DｙｎDNS with full-width y and n (0x8299, 0x828E).
    EXPECT_EQ(LoadString(IDS_TIP_DDNS_DYNDNS).substr(0, 7),
              "D\x82\x99\x82\x8E"
              "DN");
}

}  // namespace
