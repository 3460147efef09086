// The input field filters on a dialog of their own under the scripted backend: what typing,
// pasting and leaving the page within 200 ms leave in the fields, and where the caret ends.

#include "pages/input_filters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/testing/scripted_ui_host.h"
#include "tests/support/sjis.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;

constexpr int kAddress = 101;  // single-byte, limit 100
constexpr int kPort = 102;     // number 1..65535, limit 5
constexpr int kPing = 103;     // number 0..1440, limit 4
constexpr int kSubject = 104;  // deferred kana, 40 bytes, no control limit
constexpr int kName = 105;     // deferred kana, 40 bytes
constexpr int kCombo = 106;    // deferred kana in an editable combo, 20 bytes

// The id 9001 must match the one Run passes to ExpectDialog, because the dialog has no resource
// behind it and is recognised by that number.
DialogTemplate FilterTemplate() {
    DialogTemplate t;
    t.id = 9001;
    t.caption = "filters";
    t.cx = 200;
    t.cy = 120;
    t.font = {"MS Shell Dlg", 9};
    const auto edit = [](int id, int y) {
        return ControlTemplate{id, ControlKind::Edit, "", {10, y, 100, 12}, style::AutoHScroll, {}};
    };
    t.controls = {
        edit(kAddress, 10),
        edit(kPort, 26),
        edit(kPing, 42),
        edit(kSubject, 58),
        edit(kName, 74),
        {kCombo, ControlKind::DropDownCombo, "", {10, 90, 100, 60}, style::AutoHScroll, {}}};
    return t;
}

// A dialog wired the way the pages use the filters.
class FilterDialog : public CDialog {
public:
    // The address and number filters run inside the change notification itself, so their result
    // shows after each key. The kana fields only set a bit and start the interval; bits 0, 1 and 2
    // stand for subject, name and combo and must match the tests in ApplyKana.
    FilterDialog() : CDialog(FilterTemplate()) {
        BindCommand(kAddress, EN_CHANGE,
                    [this] { FilterSingleByteEdit(*this, kAddress, address); });
        BindCommand(kPort, EN_CHANGE, [this] { FilterNumberEdit(*this, 1, 65535, kPort, port); });
        BindCommand(kPing, EN_CHANGE, [this] { FilterNumberEdit(*this, 0, 1440, kPing, ping); });
        BindCommand(kSubject, EN_CHANGE, [this] { kana.Schedule(*this, 1u << 0); });
        BindCommand(kName, EN_CHANGE, [this] { kana.Schedule(*this, 1u << 1); });
        // A combo box reports typing in its edit part with its own CBN_ notifications, so
        // EN_CHANGE would not serve here.
        BindCommand(kCombo, CBN_EDITUPDATE, [this] { kana.Schedule(*this, 1u << 2); });
    }

    // Only the single-byte and number fields get a DDV length limit. The kana fields have none
    // here; their byte limits (40, 40 and 20) are passed to the filter in ApplyKana, which is why
    // a test can type a 41st byte and watch it being cut.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kAddress, address);
        DDV_MaxChars(pDX, address, 100);
        DDX_Text(pDX, kPort, port);
        DDV_MaxChars(pDX, port, 5);
        DDX_Text(pDX, kPing, ping);
        DDV_MaxChars(pDX, ping, 4);
        DDX_Text(pDX, kSubject, subject);
        DDX_Text(pDX, kName, name);
        DDX_CBString(pDX, kCombo, comboText);
    }

    // Every timer of the dialog arrives here, so the id is handed on and the kana timer picks out
    // its own; KanaFilterIgnoresOtherTimers checks this with timer 7.
    void OnTimer(UINT_PTR id) override {
        CDialog::OnTimer(id);
        kana.OnTimer(*this, id, [this](std::uint32_t pending) { ApplyKana(pending); });
    }

    // What leaving the page does before it checks anything.
    void Leave() {
        // The mask passed in is ignored in favour of 0x7, so leaving converts all three kana
        // fields, not just those with a pending bit.
        kana.Flush(*this, [this](std::uint32_t) { ApplyKana(0x7); });
    }

    // The change handlers of the kana fields only schedule, so UpdateData(TRUE) has to bring the
    // typed text into the members before the filters work on them. Without it they would be given
    // the text of an earlier exchange.
    void ApplyKana(std::uint32_t pending) {
        UpdateData(TRUE);
        // Counts passes, not fields, so a test can tell one delayed conversion from one per key.
        ++applies;
        if ((pending & 1u) != 0) {
            FilterFullWidthKanaEdit(*this, kSubject, subject, 40);
        }
        if ((pending & 2u) != 0) {
            FilterFullWidthKanaEdit(*this, kName, name, 40);
        }
        if ((pending & 4u) != 0) {
            FilterFullWidthKanaEdit(*this, kCombo, comboText, 20);
        }
    }

    std::string Text(int id) const { return GetDlgItem(id)->GetWindowText(); }
    // Positions are in bytes, not characters: after "ガイド" the caret is at 6. The id must name a
    // control of the template, and whatever is not a CEdit is taken to be the combo.
    int Caret(int id) const {
        CWnd* control = GetDlgItem(id);
        if (auto* edit = dynamic_cast<CEdit*>(control)) {
            int start = 0;
            int end = 0;
            edit->GetSel(start, end);
            EXPECT_EQ(start, end) << "the caret is an empty selection";
            return end;
        }
        // GetEditSel packs the start of the selection in the low word and its end in the high
        // word. A caret at 20 comes back as 20 * 65536 + 20 = 1310740, and the shift gives 20.
        return static_cast<int>(static_cast<CComboBox*>(control)->GetEditSel() >> 16);
    }

    std::string address;
    std::string port;
    std::string ping;
    std::string subject;
    std::string name;
    std::string comboText;
    // One timer serves the three kana fields; the pending bits remember which of them changed
    // during the interval.
    CDeferredEditTimer kana;
    int applies = 0;
};

class InputFiltersTest : public ::testing::Test {
protected:
    // Runs `script` inside the dialog's modal run, then closes it.
    void Run(const std::function<void(FilterDialog&)>& script) {
        // A new dialog for each call means that text, caret, pending bits and the applies count
        // start afresh, so table rows cannot affect each other.
        FilterDialog dialog;
        // The script has to be registered before DoModal, which is what runs it; EndDialog then
        // ends the modal run.
        host_.ExpectDialog(9001, [&](CDialog&) {
            script(dialog);
            dialog.EndDialog(IDOK);
        });
        dialog.DoModal();
        EXPECT_TRUE(host_.Problems().empty());
    }

    ScriptedUiHost host_;
};

// ---- The number filter's text operation.

TEST(FilterDigitsInRangeTest, KeepsDigitsWithinTheRange) {
    struct Case {
        const char* name;
        std::uint32_t minimum;
        std::uint32_t maximum;
        std::string text;
        std::string expected;
        // Index of the first byte removed, or -1 when the text stays as it was.
        int firstChange;
    };
    // Digits are judged from the left by the value they build. In "2561" with maximum 255, 2 and
    // 25 fit, 256 does not, so the 6 at index 2 goes; the 1 then makes 251, which fits. A leading
    // zero goes only when the minimum is above 0. Full-width digits are dropped here, not
    // converted.
    const Case cases[] = {
        {"empty text", 1, 65535, "", "", -1},
        {"port 0 becomes empty", 1, 65535, "0", "", 0},
        {"leading zero of a port", 1, 65535, "080", "80", 0},
        {"several leading zeros", 1, 65535, "00080", "80", 0},
        {"port above the maximum", 1, 65535, "65536", "6553", 4},
        {"largest port", 1, 65535, "65535", "65535", -1},
        {"letter between digits", 1, 65535, "8a0", "80", 1},
        {"full-width digits", 1, 65535, Sjis("１１０"), "", 0},
        {"kana after digits", 1, 65535, "25" + Sjis("ｱ"), "25", 2},
        {"ping interval keeps 0", 0, 1440, "0", "0", -1},
        {"ping interval keeps leading zeros", 0, 1440, "0123", "0123", -1},
        {"ping interval 1500", 0, 1440, "1500", "150", 3},
        {"ping interval 1441", 0, 1440, "1441", "144", 3},
        {"digits after a removed one still count", 0, 255, "2561", "251", 2},
        {"first removal is the earliest pass's", 1, 255, "x0999", "99", 0},
        {"removal past the new end is capped", 1, 65535, "123456", "12345", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // No row expects 99, so a row expecting -1 passes only if the function sets the value
        // itself.
        int firstChange = 99;
        FilterDigitsInRange(c.minimum, c.maximum, text, firstChange);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(firstChange, c.firstChange);
    }
}

// ---- The single-byte filter on typing and pasting.

TEST_F(InputFiltersTest, SingleByteFilterConvertsWhatIsTypedAndKeepsTheCaret) {
    struct Case {
        const char* name;
        std::string before;  // pasted first (caret at `at`)
        int at;
        std::string typed;  // typed at `at`
        std::string expected;
        int caret;
    };
    // The caret moves back by the bytes lost before it. A full-width "Ｘ" typed at 2 in "abcd"
    // takes two bytes and puts the caret at 4; as a single-byte "X" it leaves the caret at 3.
    // Half-width kana are dropped although each is one byte in Shift_JIS.
    const Case cases[] = {
        {"full-width letters and digits", "", 0, Sjis("Ａｂｃ１２３"), "Abc123", 6},
        {"full-width letter in the middle", "abcd", 2, Sjis("Ｘ"), "abXcd", 3},
        {"half-width kana at the end", "pass", 4, Sjis("ｱ"), "pass", 4},
        {"kanji at the end", "pass", 4, Sjis("漢"), "pass", 4},
        {"kana in the middle", "ab", 1, Sjis("ｱｲ"), "ab", 1},
        {"full-width at sign", "user", 4, Sjis("＠ｅｘ．ｊｐ"), "user@ex.jp", 10},
        {"hiragana dropped, symbols kept", "", 0, Sjis("ｍａｉｌ－あ＿１"), "mail-_1", 7},
        {"ASCII is left alone", "", 0, "smtp.example.jp", "smtp.example.jp", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](FilterDialog& d) {
            host_.ReplaceText(d, kAddress, c.before, c.at);
            host_.Type(d, kAddress, c.typed, c.at);
            EXPECT_EQ(d.Text(kAddress), c.expected);
            // No UpdateData is called here, so the filter itself must leave the same text in the
            // member as in the control.
            EXPECT_EQ(d.address, c.expected);
            EXPECT_EQ(d.Caret(kAddress), c.caret);
        });
    }
}

TEST_F(InputFiltersTest, SingleByteFilterDropsALoneLeadByteOfAPaste) {
    Run([&](FilterDialog& d) {
        // 0x82 is a Shift_JIS lead byte, and here the text ends before its second byte. The filter
        // must drop it and not look for a partner past the end.
        host_.ReplaceText(d, kAddress, std::string("abc\x82", 4));
        EXPECT_EQ(d.Text(kAddress), "abc");
        EXPECT_EQ(d.Caret(kAddress), 3);
    });
}

// ---- The number filter on typing and pasting.

TEST_F(InputFiltersTest, NumberFilterKeepsPortsAndIntervalsInRange) {
    struct Case {
        const char* name;
        int id;
        std::string pasted;
        int caretBefore;
        std::string expected;
        int caret;
    };
    // When something is removed the caret goes to the first change, wherever it stood: "080" with
    // the caret at 3 ends as "80" with the caret at 0. Unchanged text keeps its caret, as "8080"
    // does at 2.
    const Case cases[] = {
        {"port 0", kPort, "0", 1, "", 0},
        {"port 080", kPort, "080", 3, "80", 0},
        {"port 65536", kPort, "65536", 5, "6553", 4},
        {"port 8a0", kPort, "8a0", 3, "80", 1},
        {"port in full-width digits", kPort, Sjis("１１０"), 6, "", 0},
        {"valid port keeps the caret", kPort, "8080", 2, "8080", 2},
        {"ping 0", kPing, "0", 1, "0", 1},
        {"ping 0123", kPing, "0123", 4, "0123", 4},
        {"ping 1500", kPing, "1500", 4, "150", 3},
        {"ping 1441", kPing, "1441", 4, "144", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](FilterDialog& d) {
            host_.ReplaceText(d, c.id, c.pasted, c.caretBefore);
            EXPECT_EQ(d.Text(c.id), c.expected);
            EXPECT_EQ(d.Caret(c.id), c.caret);
        });
    }
}

TEST_F(InputFiltersTest, NumberFilterActsOnEveryKey) {
    Run([&](FilterDialog& d) {
        // The keys build on one another in one field: the "0" is refused as a leading zero, the
        // "a" as no digit, and the last "6" because 65536 is above the maximum.
        const std::vector<std::pair<std::string, std::string>> keys = {
            {"0", ""},    {"6", "6"},    {"5", "65"},  {"a", "65"},
            {"5", "655"}, {"3", "6553"}, {"6", "6553"}};
        for (const auto& [key, expected] : keys) {
            host_.Type(d, kPort, key);
            EXPECT_EQ(d.Text(kPort), expected) << "after " << key;
        }
        EXPECT_EQ(d.port, "6553");
        EXPECT_EQ(d.Caret(kPort), 4);
    });
}

// ---- The deferred full-width kana filter.

TEST_F(InputFiltersTest, KanaFilterConvertsTwoHundredMillisecondsAfterTheLastKey) {
    Run([&](FilterDialog& d) {
        for (const char* key : {"ｶ", "ﾞ", "ｲ", "ﾄ", "ﾞ"}) {
            host_.Type(d, kSubject, Sjis(key));
            // By the end of the loop 750 ms have passed, but never 200 ms without a key. The last
            // key is then 150 ms old, so the steps of 49 and 1 below check 199 ms and exactly 200
            // ms.
            host_.Advance(milliseconds(150));  // each key starts the interval again
        }
        EXPECT_EQ(d.Text(kSubject), Sjis("ｶﾞｲﾄﾞ"));
        EXPECT_EQ(d.applies, 0);
        host_.Advance(milliseconds(49));
        EXPECT_EQ(d.Text(kSubject), Sjis("ｶﾞｲﾄﾞ"));
        host_.Advance(milliseconds(1));
        EXPECT_EQ(d.Text(kSubject), Sjis("ガイド"));
        EXPECT_EQ(d.subject, Sjis("ガイド"));
        EXPECT_EQ(d.Caret(kSubject), 6);
        EXPECT_EQ(d.applies, 1);
        // The rewrite's own change notification starts no new interval.
        EXPECT_EQ(d.kana.TimerId(), 0u);
        // Asks the host as well, since a cleared id alone would not show that the timer was really
        // stopped.
        EXPECT_FALSE(host_.TimerInterval(d, CDeferredEditTimer::kTimerId).has_value());
        EXPECT_EQ(d.kana.Pending(), 0u);
    });
}

TEST_F(InputFiltersTest, KanaFilterKeepsTheBytesAfterTheCaretAndCutsToTheLimit) {
    struct Case {
        const char* name;
        int id;
        std::string before;
        int at;
        std::string typed;
        std::string expected;
        int caret;
    };
    // Twenty two-byte characters fill the 40-byte limit exactly.
    const std::string twenty = Sjis("あいうえおかきくけこさしすせそたちつてと");
    // The limit applies to the converted text, and a character is never split. After 39 letters
    // "ｱ" makes 40 bytes, but "ア" would make 41, so the whole character goes and 39 remain. In the
    // combo, 18 half-width bytes grow to 30 and are cut to 20, two of the three words.
    const Case cases[] = {
        {"kana typed in the middle", kSubject, Sjis("abcd"), 2, Sjis("ｶ"), Sjis("abカcd"), 4},
        {"semi-voiced mark merged", kName, "", 0, Sjis("ﾊﾟｿｺﾝ"), Sjis("パソコン"), 8},
        {"21 full-width characters", kSubject, twenty, 40, Sjis("な"), twenty, 40},
        {"half-width letters over the limit", kName, std::string(39, 'a'), 39, "bc",
         std::string(39, 'a') + "b", 40},
        {"kana growing past the limit", kSubject, std::string(39, 'a'), 39, Sjis("ｱ"),
         std::string(39, 'a'), 39},
        {"editable combo, 20 bytes", kCombo, "", 0, Sjis("ｶﾞｽｺﾝﾛｶﾞｽｺﾝﾛｶﾞｽｺﾝﾛ"),
         Sjis("ガスコンロガスコンロ"), 20},
        {"two-byte text and ASCII kept", kName, "", 0, Sjis("N640 ホーム"), Sjis("N640 ホーム"),
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](FilterDialog& d) {
            // The paste also schedules a conversion; the typing right after it falls in the same
            // interval, so one wait of 200 ms covers both.
            host_.ReplaceText(d, c.id, c.before, c.at);
            host_.Type(d, c.id, c.typed, c.at);
            host_.Advance(milliseconds(200));
            EXPECT_EQ(d.Text(c.id), c.expected);
            EXPECT_EQ(d.Caret(c.id), c.caret);
        });
    }
}

TEST_F(InputFiltersTest, LeavingWithinTwoHundredMillisecondsStillConverts) {
    Run([&](FilterDialog& d) {
        host_.Type(d, kSubject, Sjis("ｶﾞｲﾄﾞ"));
        host_.Type(d, kName, Sjis("ﾎｰﾑ"));
        // Stops halfway through the interval, so the conversions checked below can only come from
        // Leave.
        host_.Advance(milliseconds(100));
        d.Leave();
        EXPECT_EQ(d.subject, Sjis("ガイド"));
        EXPECT_EQ(d.name, Sjis("ホーム"));
        EXPECT_EQ(d.Text(kName), Sjis("ホーム"));
        EXPECT_EQ(d.kana.TimerId(), 0u);
        EXPECT_EQ(d.kana.Pending(), 0u);
        // The stopped timer does not fire later.
        host_.Advance(milliseconds(500));
        // Still the single pass made by Leave, which covered both fields.
        EXPECT_EQ(d.applies, 1);
    });
}

TEST_F(InputFiltersTest, KanaFilterIgnoresOtherTimers) {
    Run([&](FilterDialog& d) {
        host_.Type(d, kSubject, Sjis("ｱ"));
        // Timer 7 falls due at 50, 100 and 150 ms, before the kana interval ends. None of these
        // may convert the text or clear the pending bit, nor delay the conversion due at 200 ms.
        d.SetTimer(7, 50);
        host_.Advance(milliseconds(150));
        EXPECT_EQ(d.Text(kSubject), Sjis("ｱ"));
        EXPECT_EQ(d.kana.Pending(), 1u);
        host_.Advance(milliseconds(50));
        EXPECT_EQ(d.Text(kSubject), Sjis("ア"));
        d.KillTimer(7);
    });
}

}  // namespace
}  // namespace n640::testing
