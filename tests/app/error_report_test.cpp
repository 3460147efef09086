// The error-list protocol and the reporting of framework exceptions with fallback texts.

#include "app/error_report.h"

#include "framework/exception.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "tests/app/dialog_fixture.h"

namespace n640::testing {
namespace {

class ErrorReportTest : public UiTest {};

// Each call adds one text to the end of the same string, so the order of the calls is the order
// the user reads.
TEST_F(ErrorReportTest, ThreeFailedChecksAreListedInOneDialogInCheckOrder) {
    // The mail send page's order when everything is empty: subject, sender name, destination.
    std::string errors;
    AppendErrorMessage(errors, IDS_ERR_SUBJECT_EMPTY);
    AppendErrorMessage(errors, IDS_ERR_SENDER_NAME_EMPTY);
    AppendErrorMessage(errors, IDS_ERR_DESTINATION_EMPTY);
    // The text is copied out while the script runs, because ShowErrorList gives the test no dialog
    // to ask afterwards.
    std::string shown;
    host.ExpectDialog(165, [&](CDialog& d) {
        shown = d.ControlModelOf(1005)->Text();
        host.Click(d, IDOK);
    });
    EXPECT_TRUE(ShowErrorList(errors));
    EXPECT_EQ(Cp932ToUtf8(shown),
              "「メール件名」が空です。1文字以上の文字を入力してください。\r\n\r\n"
              "「送信者名」が空です。1文字以上の文字を入力してください。\r\n\r\n"
              "「送信先メールアドレス」が空です。e-mailアドレスを入力してください。\r\n\r\n");
    // A single entry shows that the three messages shared one dialog run.
    EXPECT_EQ(host.ModalRuns(), (std::vector<int>{165}));
}

TEST_F(ErrorReportTest, MessageWithoutLineBreaksIsAppendedAsItStands) {
    std::string errors;
    AppendErrorMessage(errors, 152);
    AppendErrorMessage(errors, 170);
    // Nothing is put between the two texts. The blank lines in the test above therefore belong to
    // those strings and are not added while appending.
    EXPECT_EQ(errors, LoadString(152) + LoadString(170));
    // The full stop takes two bytes in Shift_JIS, hence the last two bytes.
    EXPECT_EQ(errors.substr(errors.size() - 2), Sjis("。"));
}

TEST_F(ErrorReportTest, NoFailedCheckShowsNoDialog) {
    // An empty list returns false and opens nothing, so a caller can pass its list on without
    // testing it first.
    EXPECT_FALSE(ShowErrorList(""));
    EXPECT_TRUE(host.ModalRuns().empty());
}

TEST_F(ErrorReportTest, FrameworkExceptionWithoutTextShowsThePlacesFallback) {
    struct Case {
        int id;
        const char* text;
    };
    // "ErrorCode112" has no blank; 230 reads "099": the texts are shown as they stand.
    const Case cases[] = {
        {226, "ErrorCode 100"}, {227, "ErrorCode 101"}, {228, "ErrorCode 102"},
        {229, "ErrorCode 103"}, {230, "ErrorCode 099"}, {231, "ErrorCode 104"},
        {232, "ErrorCode 105"}, {233, "ErrorCode 106"}, {234, "ErrorCode 107"},
        {235, "ErrorCode 108"}, {236, "ErrorCode 109"}, {237, "ErrorCode 110"},
        {238, "ErrorCode 111"}, {239, "ErrorCode112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The host keeps the boxes of earlier cases, so each case is measured from its own start:
        // the first goes from 0 to 1, the last of the fourteen from 13 to 14.
        const std::size_t before = host.MessageBoxes().size();
        // The exception is thrown without a description, which makes the string with the given id
        // the text of the box.
        EXPECT_FALSE(RunReportingExceptions(c.id, [] { throw CNotSupportedException(); }));
        ASSERT_EQ(host.MessageBoxes().size(), before + 1);
        const ShownMessageBox& box = host.MessageBoxes().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, Sjis("N640設定"));
        // The mask keeps only the button bits, so an icon flag in the style would not disturb the
        // comparison.
        EXPECT_EQ(box.style & MB_TYPEMASK, MB_OK);
    }
}

TEST_F(ErrorReportTest, OwnDescriptionWinsOverTheFallback) {
    // The same call with a description of its own: the id now goes unused.
    EXPECT_FALSE(RunReportingExceptions(IDS_ERRORCODE_APPLY,
                                        [] { throw CException(Sjis("送信できません")); }));
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, Sjis("送信できません"));
}

TEST_F(ErrorReportTest, OtherExceptionsAreDroppedWithoutAMessage) {
    // False alone does not mean that the user saw something: a standard exception is swallowed and
    // gives false with no box, while a body that returns normally gives true.
    EXPECT_FALSE(RunReportingExceptions(IDS_ERRORCODE_APPLY, [] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(RunReportingExceptions(IDS_ERRORCODE_APPLY, [] {}));
    EXPECT_TRUE(host.MessageBoxes().empty());
}

}  // namespace
}  // namespace n640::testing
