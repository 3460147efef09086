// Reporting of framework exceptions with their own text or a fallback text, exceptions that
// escape handlers, and the framework's own texts.

#include <gtest/gtest.h>

#include "framework/detail/texts.h"
#include "framework/testing/scripted_ui_host.h"
#include "platform/text_encoding.h"
#include "tests/framework/logging_dialog.h"

namespace n640::testing {
namespace {

TEST(ExceptionTest, ReportShowsItsOwnTextOrTheFallback) {
    struct Case {
        const char* name;
        // Held by value, so a derived exception in the table keeps only its CException part. That
        // is enough here, as the case is about having no text of its own.
        CException exception;
        std::string fallback;
        std::string shown;
    };
    const std::string fallback = "ErrorCode 106";
    const Case cases[] = {
        {"own text", CException(Sjis("接続できません")), fallback, Sjis("接続できません")},
        {"no text", CException(), fallback, fallback},
        {"framework exception", CNotSupportedException(), fallback, fallback},
        {"neither", CException(), "", detail::kTextUnexpectedError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiHost host;
        SetAppTitle(Sjis("N640設定"));
        // The text is chosen in three steps: the exception's own, else the caller's fallback, else
        // the framework's general message when both are empty.
        EXPECT_EQ(c.exception.ReportError(MB_OK, c.fallback), IDOK);
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        EXPECT_EQ(host.MessageBoxes()[0].text, c.shown);
        EXPECT_EQ(host.MessageBoxes()[0].caption, Sjis("N640設定"));
        EXPECT_EQ(host.MessageBoxes()[0].style, MB_OK);
    }
}

TEST(ExceptionTest, CatchingPlaceReportsWithItsFallback) {
    // The pattern every page follows around its activation.
    ScriptedUiHost host;
    // Framework exceptions are reported with the fallback, while other standard exceptions are
    // swallowed without a message box.
    auto guarded = [](const std::function<void()>& step) {
        try {
            step();
        } catch (CException& e) {
            e.ReportError(MB_OK, "ErrorCode 107");
        } catch (std::exception&) {
        }
    };
    guarded([] { throw CResourceException(); });
    // Leaves no box behind, which is why the count below is still 1.
    guarded([] { throw std::runtime_error("ignored"); });
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "ErrorCode 107");
}

class ThrowingDialog : public LoggingDialog {
public:
    ThrowingDialog() : LoggingDialog(Template(40, {Control(1, ControlKind::PushButton)})) {
        // The base constructor has already bound clicks for ids 1 to 0xFFFF to its log. This
        // binding comes later and for id 1 alone, and the test depends on it being run.
        BindCommand(1, BN_CLICKED, [this] {
            // Counted before anything is thrown, so that each click moves on to the next kind:
            // first a text of its own, then a standard exception, then CUserException.
            ++clicks;
            if (clicks == 1) {
                throw CException(Sjis("失敗"));
            }
            if (clicks == 2) {
                throw std::logic_error("bug");
            }
            throw CUserException();
        });
    }
    int clicks = 0;
};

TEST(ExceptionTest, ExceptionsEscapingHandlersAreReportedAndGoNoFurther) {
    ScriptedUiHost host;
    ThrowingDialog dialog;
    dialog.Open();
    host.Click(dialog, 1);
    host.Click(dialog, 1);
    host.Click(dialog, 1);  // CUserException: already told, nothing more
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, Sjis("失敗"));
    // The standard exception's own "bug" is not shown to the user; the general text takes its
    // place, with an error icon.
    EXPECT_EQ(host.MessageBoxes()[1].text, detail::kTextUnexpectedError);
    EXPECT_EQ(host.MessageBoxes()[1].style, MB_OK | MB_ICONERROR);
}

TEST(FrameworkTexts, AreTheCp932FormsOfTheirJapaneseTexts) {
    struct Case {
        const char* cp932;
        const char* utf8;
    };
    const Case cases[] = {
        {detail::kTextUnexpectedError, "予期しないエラーが発生しました。"},
        {detail::kTextEnterInteger, "整数を入力してください。"},
        {detail::kTextHelpFailed, "ヘルプを表示できませんでした。"},
        {detail::kTextCancel, "キャンセル"},
        {detail::kTextHelp, "ヘルプ"},
        {detail::kTextApply, "適用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        // The stored bytes are converted to UTF-8 and compared with readable literals, so a change
        // to one of these texts needs the same change in the table.
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    }
}

}  // namespace
}  // namespace n640::testing
