// The wx backend with real windows: a dialog holding every control kind and a property sheet,
// driven through the widgets the way GTK reports a user's typing, clicks and picks; models
// and widgets must agree after every step. Screenshots go to <build>/screenshots/.

#include "framework/wx/wx_ui_host.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "framework/all.h"
#include "framework/wx/check_list_ctrl.h"
#include "framework/wx/ipv4_address_ctrl.h"
#include "framework/wx/link_text.h"
#include "framework/wx/wx_device_context.h"
#include "tests/support/sjis.h"
#include "tests/support/window_test.h"

namespace n640 {
namespace {

using testing::Sjis;

wxString U(const char* utf8) {
    return wxString::FromUTF8(utf8);
}
// Reads the model's side of a control as CP932 bytes, so a step can compare it with what the
// widget shows. The id must belong to the window, because the result of GetDlgItem is used without
// a check.
std::string GetDlgItemTextOf(CWnd& window, int id) {
    return window.GetDlgItem(id)->GetWindowText();
}

// The values count up from 1000. kRadioA and kRadioB have to stay neighbours, since
// CheckRadioButton takes them as the first and last id of one group.
enum : int {
    kTitle = 1000,
    kLink,
    kPicture,
    kName,
    kPassword,
    kNote,
    kCheck,
    kRadioA,
    kRadioB,
    kGroup,
    kCombo,
    kList,
    kProgress,
    kAddress,
    kTerminals
};

// Converts the caption to the models' CP932 but moves the list items in unchanged, so a caller
// with Japanese items wraps each of them in Sjis itself.
ControlTemplate Ctl(int id, ControlKind kind, DluRect rect, std::uint32_t styles = 0,
                    std::string_view text = {}, std::vector<std::string> items = {}) {
    return {id, kind, Sjis(text), rect, styles, std::move(items)};
}

// Rectangles are x, y, width and height in dialog units. The first script step repeats some of
// these numbers, so both places change together: the client size of 282 by 230 and kName at (66,
// 44) with a width of 100.
DialogTemplate AllControlsTemplate() {
    DialogTemplate t;
    t.id = 900;
    t.caption = Sjis("全コントロール");
    t.cx = 282;
    t.cy = 230;
    t.font = {"MS Shell Dlg", 9};
    using K = ControlKind;
    t.controls = {
        Ctl(kTitle, K::Static, {6, 6, 150, 18}, 0,
            "携帯カメラから下記QRコードを読み取り、表示されたURLにアクセスしてください。"),
        Ctl(kLink, K::Static, {6, 28, 270, 12}, style::CenterText, "http://"),
        Ctl(kPicture, K::Picture, {170, 4, 100, 22}),
        Ctl(kNote, K::Static, {6, 46, 60, 8}, 0, "名前"),
        Ctl(kName, K::Edit, {66, 44, 100, 12}, style::AutoHScroll | style::TabStop),
        Ctl(kPassword, K::Edit, {172, 44, 60, 12}, style::Password | style::AutoHScroll),
        Ctl(kGroup, K::GroupBox, {6, 62, 130, 52}, 0, "メール送信"),
        Ctl(kCheck, K::CheckBox, {12, 74, 110, 10}, style::Auto, "全子機メール送信許可"),
        Ctl(kRadioA, K::RadioButton, {12, 86, 110, 10}, style::Auto | style::Group,
            "オルバンタ経由"),
        Ctl(kRadioB, K::RadioButton, {12, 98, 110, 10}, style::Auto, "プロバイダー経由"),
        Ctl(kCombo, K::DropDownCombo, {142, 64, 90, 60}, style::AutoHScroll, "",
            {Sjis("エアコン"), Sjis("テレビ"), Sjis("照明")}),
        Ctl(kList, K::DropDownList, {142, 82, 40, 40}, 0, "", {"80", "8060", "8080"}),
        Ctl(kAddress, K::IpAddress, {142, 100, 100, 12}),
        Ctl(kProgress, K::ProgressBar, {6, 120, 270, 12}),
        Ctl(kTerminals, K::CheckListBox, {6, 138, 200, 66}, style::Border | style::VScroll),
        Ctl(IDOK, K::PushButton, {168, 210, 50, 14}, style::DefaultButton, "OK"),
        Ctl(IDCANCEL, K::PushButton, {226, 210, 50, 14}, 0, "キャンセル"),
    };
    return t;
}

// A dialog that reacts as program dialogs do: it rewrites what is typed, records what it is
// told, paints a monochrome picture, steps a progress bar on a timer.
class AllControlsDialog : public CDialog {
public:
    AllControlsDialog() : CDialog(AllControlsTemplate()) {
        BindCommand(kName, EN_CHANGE, [this] {
            // Upper-cases ASCII as the page filters rewrite typed text.
            std::string text = GetDlgItem(kName)->GetWindowText();
            std::string upper = text;
            // The second byte of a CP932 character can fall in the range a to z: テ is 0x83 0x65,
            // and 0x65 is also 'e'. Upper-casing byte by byte would turn it into another
            // character, so a text with any byte from 0x80 up is left as it is.
            const bool ascii = std::all_of(text.begin(), text.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            for (char& c : upper) {
                if (!ascii) {
                    break;
                }
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
            ++nameChanges;
            // Writing only when something changed ends the cycle if SetWindowText reports
            // EN_CHANGE again: the second pass finds the text already in upper case.
            if (upper != text) {
                GetDlgItem(kName)->SetWindowText(upper);
                static_cast<CEdit*>(GetDlgItem(kName))->SetSel(1, 1);
            }
        });
        BindCommand(kLink, STN_CLICKED,
                    [this] { linkOpened = OpenHttpUrl(GetDlgItem(kLink)->GetWindowText()); });
        // The three combo handlers record only their order of arrival. The test compares the whole
        // log, so an extra or repeated notice fails it just as a missing one does.
        BindCommand(kCombo, CBN_CLOSEUP, [this] { log.push_back("closeup"); });
        BindCommand(kCombo, CBN_SELCHANGE, [this] { log.push_back("selchange"); });
        BindCommand(kCombo, CBN_DROPDOWN, [this] { log.push_back("dropdown"); });
        BindCommand(kTerminals, CLBN_CHKCHANGE, [this] { log.push_back("checked"); });
        BindCommand(kAddress, EN_CHANGE, [this] { ++addressChanges; });
    }

    // Sets up the state that the first script step reads back from the widgets: link text, colour
    // and font, the address, three list rows with row 1 disabled, and the first radio button
    // checked. The changes go to the models; the step proves that they reached the widgets.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        tips.Create(this);
        tips.SetDelayTime(TTDT_INITIAL, 200);
        tips.SetDelayTime(TTDT_AUTOPOP, 20000);
        // The width is in pixels. The first step splits the tip shown by the widget and measures
        // each line against the same 200.
        tips.SetMaxTipWidth(200);
        tips.AddTool(GetDlgItem(kCheck),
                     Sjis("IPアドレス、DNSサーバー、ルーターの設定を行うタブが追加されます。"));
        CWnd* link = GetDlgItem(kLink);
        link->SetWindowText("http://203.0.113.7:8080/");
        link->ModifyStyle(0, SS_NOTIFY);
        // The 1 after the weight and italic arguments switches underlining on, which the test
        // checks on the widget. The font is a member because SetFont takes its address, and a
        // local one would be gone when this function returns.
        urlFont.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 1, 0, SHIFTJIS_CHARSET, 0, 0, DRAFT_QUALITY,
                           DEFAULT_PITCH, Sjis("ＭＳ ゴシック"));
        link->SetFont(&urlFont);
        link->SetTextColor(RGB(0, 0, 255));
        link->SetControlCursor(CursorKind::Hand);
        static_cast<CEdit*>(GetDlgItem(kName))->SetLimitText(10);
        auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
        progress->SetRange(0, 20);
        progress->SetStep(1);
        // Each field takes one byte with the first field in the highest, so the last field starts
        // as 1.
        static_cast<CIPAddressCtrl*>(GetDlgItem(kAddress))->SetAddress(0xC0A80001u);
        auto* terminals = static_cast<CCheckListBox*>(GetDlgItem(kTerminals));
        terminals->AddString(Sjis("携帯電話 1"));
        terminals->AddString(Sjis("未登録"));
        terminals->AddString(Sjis("PC"));
        terminals->Enable(1, FALSE);
        CheckRadioButton(kRadioA, kRadioB, kRadioA);
        SetTimer(1, 30);
        return TRUE;
    }

    void OnTimer(UINT_PTR id) override {
        // Only timer 1 is counted, and the first two ticks leave the bar alone. At tick 5 it has
        // therefore been stepped three times, which is why the test waits for five ticks before it
        // expects a position above 0.
        if (id == 1 && ++ticks >= 3) {
            static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->StepIt();
        }
    }

    void OnPaint() override {
        CPaintDC dc(this);
        // A 4 x 4 monochrome checker drawn 8 times larger, and a grey-keyed logo.
        CBitmap picture;
        // One plane of one bit per pixel. No initial bits are passed, so the loop below sets all
        // 16 pixels instead of relying on what the bitmap holds at first.
        picture.CreateBitmap(4, 4, 1, 1, nullptr);
        // Declared after the bitmap so that it is destroyed first: the device context must not
        // outlive the bitmap selected into it.
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        memory.SelectObject(&picture);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                memory.SetPixel(x, y, (x + y) % 2 == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
            }
        }
        dc.StretchBlt(260, 6, 32, 32, &memory, 0, 0, 4, 4, SRCCOPY);
        ++paints;
    }

    CToolTipCtrl tips;
    CFont urlFont;
    int nameChanges = 0;
    int addressChanges = 0;
    int ticks = 0;
    int paints = 0;
    BOOL linkOpened = FALSE;
    std::vector<std::string> log;
};

// Swaps the host's message box and URL launcher for recorders, so a test runs with nobody at the
// screen and can check what would have been shown or opened. Script drives a window from inside
// its own modal loop, and Find leads from a model to its widget, so a step can act on one side and
// compare the other.
class WxUiHostTest : public testing::WindowTest {
protected:
    void SetUp() override {
        testing::WindowTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop as
        // well before it touches the host.
        if (IsSkipped()) {
            return;
        }
        // Each request is recorded before it is answered. Answers are taken from the front of the
        // queue, and an empty queue gives Ok, so a test that wants No has to queue it before the
        // action that raises the question.
        host_->SetMessageBoxRunner([this](wxWindow*, const MessageBoxRequest& request) {
            boxes_.push_back(request);
            const MessageAnswer answer = answers_.empty() ? MessageAnswer::Ok : answers_.front();
            if (!answers_.empty()) {
                answers_.erase(answers_.begin());
            }
            return answer;
        });
        host_->SetUrlLauncher([this](const wxString& url) {
            launched_.push_back(url);
            return true;
        });
        SetAppTitle(Sjis("N640設定"));
    }

    // Queues the steps to run one after the other inside the modal loop; a failed step ends
    // the run through `onFailure` so the test cannot hang.
    void Script(std::vector<std::function<void()>> steps, std::function<void()> onFailure) {
        // The steps move into members because this function returns before the first one runs:
        // NextStep merely queues a call, which the loop inside DoModal picks up. Call Script
        // before DoModal, since DoModal blocks until the window ends. The steps may capture the
        // test's locals by reference, as the test body is still waiting in DoModal while they run.
        steps_ = std::move(steps);
        onFailure_ = std::move(onFailure);
        NextStep(0);
    }
    // Queues one step at a time. The next index is queued only after the present step has
    // returned, so a step may pump events itself without starting its successor in the middle of
    // its own work.
    void NextStep(std::size_t index) {
        wxTheApp->CallAfter([this, index] {
            if (index >= steps_.size()) {
                return;
            }
            // Lets the reactions to the previous step finish first, so a step sees settled models
            // and widgets.
            testing::PumpEvents();
            steps_[index]();
            // ASSERT macros return from the step's lambda only, not from the test, so the failure
            // has to be picked up here. Later steps build on earlier ones and would report
            // misleading errors, and without onFailure_ nothing would end the modal loop.
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) {
                onFailure_();
                return;
            }
            NextStep(index + 1);
        });
    }

    // Gives null when the host has no view for the window or when the widget is not of the
    // requested class. The class named by the caller is thus a check of its own on what the host
    // built for that id.
    template <class Widget>
    Widget* Find(CWnd& window, int id) {
        WindowView* view = host_->ViewOf(window);
        return view != nullptr ? dynamic_cast<Widget*>(view->Widget(id)) : nullptr;
    }

    std::vector<MessageBoxRequest> boxes_;
    std::vector<MessageAnswer> answers_;
    std::vector<wxString> launched_;
    std::vector<std::function<void()>> steps_;
    std::function<void()> onFailure_;
};

// The steps share one dialog and build on each other: texts, radio state, the log and the recorded
// launches carry over, so their order matters. The final step closes the dialog with IDOK, which
// DoModal returns below; any failure on the way closes it with another code.
TEST_F(WxUiHostTest, DialogWithEveryControlKindIsShownAndDriven) {
    AllControlsDialog dialog;
    std::string screenshot;
    Script({
               [&] {
                   // Built from the template in dialog units of the dialog font.
                   auto* name = Find<wxTextCtrl>(dialog, kName);
                   ASSERT_NE(name, nullptr);
                   const DialogUnits& units = host_->Units();
                   EXPECT_EQ(name->GetPosition(), units.ToPixels(wxPoint(66, 44)));
                   EXPECT_EQ(name->GetSize().GetWidth(), units.ToPixelsX(100));
                   // The template's size describes the client area, so the frame and title bar are
                   // left out of the comparison.
                   EXPECT_EQ(host_->TopLevelOf(&dialog)->GetClientSize(),
                             units.ToPixels(wxSize(282, 230)));
                   EXPECT_EQ(host_->TopLevelOf(&dialog)->GetTitle(), U("全コントロール"));
                   // Models mirrored: the link, the address, the list with a disabled item.
                   auto* link = Find<LinkText>(dialog, kLink);
                   ASSERT_NE(link, nullptr);
                   EXPECT_EQ(link->GetLabel(), "http://203.0.113.7:8080/");
                   EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
                   EXPECT_TRUE(link->GetFont().GetUnderlined());
                   EXPECT_TRUE(link->GetCursor().IsOk());
                   EXPECT_EQ(Find<Ipv4AddressCtrl>(dialog, kAddress)->GetValue(), 0xC0A80001u);
                   auto* terminals = Find<CheckListCtrl>(dialog, kTerminals);
                   ASSERT_EQ(terminals->GetCount(), 3u);
                   EXPECT_FALSE(terminals->Items()[1].enabled);
                   // Radio buttons are looked up as wxCheckBox, which has no grouping of its own.
                   // Clearing the partner is therefore up to the framework, and a later step tests
                   // that.
                   EXPECT_TRUE(Find<wxCheckBox>(dialog, kRadioA)->GetValue());
                   // The tip wraps at the tooltip width, in the dialog font.
                   wxString tip = Find<wxCheckBox>(dialog, kCheck)->GetToolTipText();
                   // The '\0' turns off wxSplit's escape character, so the tip is cut at line
                   // breaks and nothing else is altered.
                   const wxArrayString tipLines = wxSplit(tip, '\n', '\0');
                   EXPECT_GT(tipLines.size(), 1u) << tip;
                   wxScreenDC screen;
                   screen.SetFont(DialogFont());
                   for (const wxString& line : tipLines) {
                       EXPECT_LE(screen.GetTextExtent(line).GetWidth(), 200) << line;
                   }
                   // Wrapping may only insert line breaks. With them removed, the original
                   // sentence must come back without a lost or added character.
                   tip.Replace("\n", "");
                   EXPECT_EQ(tip,
                             U("IPアドレス、DNSサーバー、ルーターの設定を行うタブが追加されます。"));
                   EXPECT_EQ(Find<wxComboBox>(dialog, kCombo)->GetCount(), 3u);
                   // The template gives kCombo a height of 60 units, which includes the opened
                   // list. The closed widget must take only the height of an edit line, 12 units,
                   // with one pixel allowed for rounding.
                   EXPECT_LE(Find<wxComboBox>(dialog, kCombo)->GetSize().GetHeight(),
                             units.ToPixelsY(12) + 1);
               },
               [&] {
                   // Typing: the handler rewrites the text; the widget shows the model's text.
                   auto* name = Find<wxTextCtrl>(dialog, kName);
                   name->SetFocus();
                   name->SetValue("abc");  // reports wxEVT_TEXT as typing does
                   // The model already holds the rewritten text here. The widget is compared in
                   // the next step, once pending events have been handled.
                   EXPECT_EQ(GetDlgItemTextOf(dialog, kName), "ABC");
                   EXPECT_GT(dialog.nameChanges, 0);
               },
               [&] {
                   testing::PumpEvents();
                   EXPECT_EQ(Find<wxTextCtrl>(dialog, kName)->GetValue(), "ABC");
                   // A text over the limit (10 bytes) is cut at a character boundary.
                   Find<wxTextCtrl>(dialog, kName)->SetValue(U("ＡＢＣＤＥＦ"));
                   // Six full-width letters take 12 bytes in CP932, so the limit of 10 leaves five
                   // of them and no half character.
                   EXPECT_EQ(GetDlgItemTextOf(dialog, kName), Sjis("ＡＢＣＤＥ"));
               },
               [&] {
                   // Clicks: an automatic radio button checks itself and clears its partner.
                   auto* radioB = Find<wxCheckBox>(dialog, kRadioB);
                   // SetValue changes the box without sending an event. The state is set first and
                   // the click reported afterwards, the order in which a real click arrives.
                   radioB->SetValue(true);
                   wxCommandEvent click(wxEVT_CHECKBOX, radioB->GetId());
                   click.SetEventObject(radioB);
                   click.SetInt(1);
                   radioB->GetEventHandler()->ProcessEvent(click);
                   EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB), 1u);
                   EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA), 0u);
                   EXPECT_FALSE(Find<wxCheckBox>(dialog, kRadioA)->GetValue());
                   // Clicking the checked radio button again leaves it checked.
                   radioB->SetValue(false);
                   // The box was just cleared, as the toolkit does on a second click. The mark can
                   // be back afterwards only if the host restores it from the model.
                   radioB->GetEventHandler()->ProcessEvent(click);
                   EXPECT_TRUE(radioB->GetValue());
               },
               [&] {
                   // A pick from the combo's list arrives as GTK reports it: drop-down,
                   // close-up, text, selection. The framework hears open, pick, close-up.
                   auto* combo = Find<wxComboBox>(dialog, kCombo);
                   const auto send = [combo](wxEventType type, int selection) {
                       wxCommandEvent event(type, combo->GetId());
                       event.SetEventObject(combo);
                       event.SetInt(selection);
                       combo->GetEventHandler()->ProcessEvent(event);
                   };
                   send(wxEVT_COMBOBOX_DROPDOWN, -1);
                   send(wxEVT_COMBOBOX_CLOSEUP, -1);
                   // Selecting from code sends no event, so the reports that follow are sent by
                   // hand. The selection is made before them so that the widget already holds
                   // entry 1 when they are handled.
                   combo->SetSelection(1);
                   send(wxEVT_TEXT, 1);
                   send(wxEVT_COMBOBOX, 1);
               },
               [&] {
                   // The close-up was sent second yet has to be logged last, after the pick,
                   // because program handlers expect the new selection to be known when the list
                   // closes. The text and selection events together must give a single selchange.
                   // Checking in a separate step leaves time for notices delivered later.
                   const std::vector<std::string> expected = {"dropdown", "selchange", "closeup"};
                   EXPECT_EQ(dialog.log, expected);
                   EXPECT_EQ(GetDlgItemTextOf(dialog, kCombo), Sjis("テレビ"));
                   // The check list: a disabled item cannot be checked, an enabled one can.
                   auto* terminals = Find<CheckListCtrl>(dialog, kTerminals);
                   EXPECT_FALSE(terminals->ToggleByUser(1));
                   EXPECT_TRUE(terminals->ToggleByUser(2));
                   auto* model = static_cast<CCheckListBox*>(dialog.GetDlgItem(kTerminals));
                   EXPECT_EQ(model->GetCheck(2), 1);
                   EXPECT_EQ(model->GetCheck(1), 0);
                   // The address control: typed fields become one value.
                   auto* address = Find<Ipv4AddressCtrl>(dialog, kAddress);
                   address->Field(3)->SetValue("20");
                   CIPAddressCtrl* ip = static_cast<CIPAddressCtrl*>(dialog.GetDlgItem(kAddress));
                   DWORD value = 0;
                   ip->GetAddress(value);
                   // Field 3 is the lowest byte: 20 is 0x14, which replaces the 01 set at the
                   // start and leaves the other three bytes alone.
                   EXPECT_EQ(value, 0xC0A80014u);
                   EXPECT_GT(dialog.addressChanges, 0);
                   // The link opens the URL through the desktop, once checked.
                   wxMouseEvent down(wxEVT_LEFT_DOWN);
                   // The press reaches the handler bound to STN_CLICKED, which passes the model's
                   // text to OpenHttpUrl. That ends in the recorder installed by SetUp, so the
                   // test opens no browser.
                   Find<LinkText>(dialog, kLink)->GetEventHandler()->ProcessEvent(down);
                   EXPECT_TRUE(dialog.linkOpened);
                   ASSERT_EQ(launched_.size(), 1u);
                   EXPECT_EQ(launched_[0], "http://203.0.113.7:8080/");
               },
               [&] {
                   // The timer ticks on the UI thread and the bar follows the model.
                   const wxDateTime until = wxDateTime::UNow() + wxTimeSpan::Seconds(5);
                   // Yield lets the timer events through while this step occupies the UI thread.
                   // The time limit turns a timer that does not fire into a failed expectation
                   // instead of an endless wait.
                   while (dialog.ticks < 5 && wxDateTime::UNow() < until) {
                       wxTheApp->Yield(true);
                       wxMilliSleep(5);
                   }
                   EXPECT_GE(dialog.ticks, 5);
                   auto* progress = static_cast<CProgressCtrl*>(dialog.GetDlgItem(kProgress));
                   EXPECT_EQ(Find<wxGauge>(dialog, kProgress)->GetValue(), progress->GetPos());
                   EXPECT_GT(progress->GetPos(), 0);
                   // With the timer stopped, the bar keeps its position through the repaint and
                   // the screenshot.
                   dialog.KillTimer(1);
                   host_->TopLevelOf(&dialog)->Refresh();
                   testing::PumpEvents();
                   wxTheApp->Yield(true);
                   EXPECT_GT(dialog.paints, 0);
                   testing::PumpEvents();
                   wxTheApp->Yield(true);
                   screenshot = testing::SaveScreenshot("framework_wx_dialog");
               },
               [&] {
                   // Enter presses the default button: the dialog ends with IDOK.
                   wxKeyEvent enter(wxEVT_CHAR_HOOK);
                   // wxKeyEvent offers no setter for the key code, so the public member is written
                   // directly.
                   enter.m_keyCode = WXK_RETURN;
                   Find<wxTextCtrl>(dialog, kName)->SetFocus();
                   host_->TopLevelOf(&dialog)->GetEventHandler()->ProcessEvent(enter);
               },
           },
           [&] {
               // IDABORT differs from the IDOK expected below, so an aborted run cannot pass for a
               // normal close.
               dialog.EndDialog(IDABORT);
               host_->Deliver([] {});
           });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The recorder answers boxes without showing them, so a stray one would otherwise go
    // unnoticed. No step of this test should raise any.
    for (const MessageBoxRequest& box : boxes_) {
        ADD_FAILURE() << "unexpected message box: " << box.text.utf8_str().data();
    }
    EXPECT_FALSE(screenshot.empty());
    std::cout << "screenshot: " << screenshot << "\n";
}

// A page that refuses to be left while its field is empty, as the settings pages refuse
// invalid input.
class FieldPage : public CPropertyPage {
public:
    FieldPage(std::string_view caption, int templateId)
        : CPropertyPage(PageTemplate(caption, templateId)) {}

    // Static because the constructor calls it to build the argument for the base class, at a time
    // when the page itself does not exist yet.
    static DialogTemplate PageTemplate(std::string_view caption, int templateId) {
        DialogTemplate t;
        t.id = templateId;
        t.caption = Sjis(caption);
        t.cx = 282;
        t.cy = 120;
        t.font = {"MS Shell Dlg", 9};
        t.styles = dialog_style::Child;
        t.controls = {
            Ctl(kNote, ControlKind::Static, {12, 12, 200, 8}, 0, "ホスト名を入力してください。"),
            Ctl(kName, ControlKind::Edit, {12, 24, 120, 12}, style::AutoHScroll),
        };
        return t;
    }
    // Returning FALSE keeps the sheet on this page. The message box comes first, so the user
    // learns why; the base class is asked only once the field holds text.
    BOOL OnKillActive() override {
        if (GetDlgItem(kName)->GetWindowText().empty()) {
            MessageBox(Sjis("「ホスト名」が空です。"), {}, MB_OK | MB_ICONERROR);
            return FALSE;
        }
        return CPropertyPage::OnKillActive();
    }
    // Only an explicit No keeps the sheet open; any other result lets it close. The second button
    // is the default, so pressing Enter by accident does not quit.
    BOOL OnQueryCancel() override {
        return MessageBox(Sjis("終了してよろしいでしょうか？"), {},
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDNO;
    }
    // Counts help requests and marks them as handled by returning TRUE. Other notices must go on
    // to the base class, or its own handling of them would be lost.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_HELP) {
            ++helps;
            return TRUE;
        }
        return CPropertyPage::OnNotify(wParam, lParam, result);
    }
    int helps = 0;
};

class WizardSheet : public CPropertySheet {
public:
    WizardSheet() : CPropertySheet(Sjis("N640設定")) {
        // The pages are members, so they are complete when the constructor body runs. The sheet
        // receives their addresses, which stay valid because the pages live inside the sheet
        // object.
        AddPage(&first);
        AddPage(&second);
        // Adds to the flags that the base class has set instead of replacing them. The test
        // expects the result as a Help button and no Apply button.
        m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    }
    BOOL OnInitDialog() override {
        const BOOL result = CPropertySheet::OnInitDialog();
        GetDlgItem(IDOK)->SetWindowText(Sjis("全データ送信"));
        GetDlgItem(IDCANCEL)->SetWindowText(Sjis("終　了"));
        return result;
    }
    FieldPage first{"TOP", 951};
    FieldPage second{"Webセキュリティ", 952};
};

// Moves from a refused tab change to an accepted one, then to Help and to quitting with No and
// with Yes. Each step triggers an action at its end and the next one checks the outcome, so the
// host can finish the change in between.
TEST_F(WxUiHostTest, SheetRefusesAndAcceptsTabChangesAndBuildsPagesLazily) {
    WizardSheet sheet;
    std::string screenshot;
    const auto chooseTab = [&](int index) {
        wxNotebook& notebook = host_->SheetViewOf(sheet)->Notebook();
        wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, notebook.GetId(), index,
                                 notebook.GetSelection());
        changing.SetEventObject(&notebook);
        notebook.GetEventHandler()->ProcessEvent(changing);
        // The veto is expected for accepted changes too. The page's OnKillActive decides, and the
        // host then moves the notebook itself, so the tab and the model's active page cannot drift
        // apart.
        EXPECT_FALSE(changing.IsAllowed()) << "the notebook never changes by itself";
    };
    Script({
               [&] {
                   SheetView* view = host_->SheetViewOf(sheet);
                   ASSERT_NE(view, nullptr);
                   EXPECT_EQ(view->Dialog().GetTitle(), U("N640設定"));
                   ASSERT_EQ(view->Notebook().GetPageCount(), 2u);
                   EXPECT_EQ(view->Notebook().GetPageText(1), U("Webセキュリティ"));
                   EXPECT_NE(view->PageView(0), nullptr);
                   EXPECT_EQ(view->PageView(1), nullptr) << "built on first activation";
                   // Classic button order with the sheet's labels, no Apply.
                   wxButton* ok = view->Button(IDOK);
                   wxButton* cancel = view->Button(IDCANCEL);
                   wxButton* help = view->Button(IDHELP);
                   ASSERT_TRUE(ok != nullptr && cancel != nullptr && help != nullptr);
                   EXPECT_EQ(view->Button(ID_APPLY_NOW), nullptr);
                   EXPECT_EQ(ok->GetLabel(), U("全データ送信"));
                   EXPECT_EQ(cancel->GetLabel(), U("終　了"));
                   EXPECT_LT(ok->GetPosition().x, cancel->GetPosition().x);
                   EXPECT_LT(cancel->GetPosition().x, help->GetPosition().x);
                   // Refused: the page's field is empty.
                   chooseTab(1);
               },
               [&] {
                   EXPECT_EQ(host_->SheetViewOf(sheet)->Notebook().GetSelection(), 0);
                   ASSERT_EQ(boxes_.size(), 1u);
                   EXPECT_EQ(boxes_[0].text, U("「ホスト名」が空です。"));
                   EXPECT_EQ(boxes_[0].icon, MessageIcon::Error);
                   // Starting again from an empty list lets the next step prove that the accepted
                   // change raised no box, and later that quitting raised exactly one.
                   boxes_.clear();
                   // Accepted once the field holds a name.
                   Find<wxTextCtrl>(sheet.first, kName)->SetValue("n640.example");
                   chooseTab(1);
               },
               [&] {
                   SheetView* view = host_->SheetViewOf(sheet);
                   EXPECT_EQ(view->Notebook().GetSelection(), 1);
                   // The model's active page and the notebook's selection have to agree, and the
                   // second page's view now exists, having been absent in the first step.
                   EXPECT_EQ(sheet.GetActiveIndex(), 1);
                   EXPECT_NE(view->PageView(1), nullptr);
                   EXPECT_TRUE(boxes_.empty());
                   wxCommandEvent press(wxEVT_BUTTON, view->Button(IDHELP)->GetId());
                   view->Button(IDHELP)->GetEventHandler()->ProcessEvent(press);
                   EXPECT_EQ(sheet.second.helps, 1);
                   Find<wxTextCtrl>(sheet.second, kName)->SetValue(U("ホーム"));
                   testing::PumpEvents();
                   wxTheApp->Yield(true);
                   screenshot = testing::SaveScreenshot("framework_wx_sheet");
                   // Quit: No keeps the sheet, Yes closes it.
                   answers_ = {MessageAnswer::No};
                   wxCommandEvent quit(wxEVT_BUTTON, view->Button(IDCANCEL)->GetId());
                   view->Button(IDCANCEL)->GetEventHandler()->ProcessEvent(quit);
                   // Both pages are built by now and both have an OnQueryCancel that asks, yet one
                   // press followed by No must show a single question.
                   ASSERT_EQ(boxes_.size(), 1u);
                   EXPECT_EQ(boxes_[0].buttons, MessageButtons::YesNo);
                   // The index counts from 0, so MB_DEFBUTTON2 becomes 1.
                   EXPECT_EQ(boxes_[0].defaultButton, 1) << "No is the default";
                   EXPECT_EQ(boxes_[0].caption, U("N640設定"));
                   EXPECT_FALSE(sheet.IsEndRequested());
                   answers_ = {MessageAnswer::Yes};
                   view->Button(IDCANCEL)->GetEventHandler()->ProcessEvent(quit);
               },
           },
           [&] {
               // Ends the modal loop after a failed step with a code other than the IDCANCEL
               // expected below.
               sheet.EndDialog(IDABORT);
               host_->Deliver([] {});
           });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(screenshot.empty());
    std::cout << "screenshot: " << screenshot << "\n";
}

TEST_F(WxUiHostTest, MonochromeBitmapsArePaintedPixelExact) {
    // The third argument makes the bitmap monochrome. Only two of its six pixels are set to black,
    // and the loop below expects the others to be painted white.
    Bitmap picture(3, 2, true);
    picture.SetPixel(0, 0, RGB(0, 0, 0));
    picture.SetPixel(2, 1, RGB(0, 0, 0));
    Bitmap logo(2, 1, false);
    logo.SetPixel(0, 0, RGB(192, 192, 192));  // the transparent colour
    logo.SetPixel(1, 0, RGB(255, 0, 0));

    wxBitmap canvas(20, 10, 24);
    wxMemoryDC dc(canvas);
    dc.SetBackground(wxBrush(wxColour(0, 128, 0)));
    dc.Clear();
    WxDeviceContext target(dc);
    target.DrawBitmap(picture, CRect(0, 0, 3, 2), CRect(0, 0, 6, 4), nullptr);  // twice the size
    const COLORREF grey = RGB(192, 192, 192);
    // The key colour makes the left logo pixel transparent, so the green background must show at x
    // = 10 while the red pixel lands at x = 11.
    target.DrawBitmap(logo, CRect(0, 0, 2, 1), CRect(10, 0, 12, 1), &grey);
    target.FillRect(CRect(0, 8, 2, 10), RGB(0, 0, 255));
    // Takes the canvas out of the device context before its pixels are read, because a bitmap
    // should not be converted while it is still selected for drawing.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = canvas.ConvertToImage();

    const auto pixel = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const wxColour black(0, 0, 0);
    const wxColour white(255, 255, 255);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(::testing::Message() << "x=" << x << " y=" << y);
            // Halving the coordinates leads back to the source pixel. At x = 5, y = 3 that is (2,
            // 1), one of the two black ones; at x = 2, y = 0 it is (1, 0), which is white.
            const bool dark = (x / 2 == 0 && y / 2 == 0) || (x / 2 == 2 && y / 2 == 1);
            EXPECT_EQ(pixel(x, y), dark ? black : white);
        }
    }
    // The target spans x from 0 to 5, because the right edge of a rectangle is not part of it, so
    // x = 6 is the first column that must stay green.
    EXPECT_EQ(pixel(6, 0), wxColour(0, 128, 0)) << "nothing drawn past the target";
    EXPECT_EQ(pixel(10, 0), wxColour(0, 128, 0)) << "the grey pixel is transparent";
    EXPECT_EQ(pixel(11, 0), wxColour(255, 0, 0));
    EXPECT_EQ(pixel(1, 9), wxColour(0, 0, 255));
}

TEST_F(WxUiHostTest, MessageBoxStylesBecomeRequestsAndAnswersResults) {
    const MessageBoxRequest question =
        WxUiHost::ToRequest(Sjis("終了してよろしいでしょうか？"), Sjis("N640設定"),
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(question.text, U("終了してよろしいでしょうか？"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.defaultButton, 1);
    const MessageBoxRequest error =
        WxUiHost::ToRequest(Sjis("行1\r\n行2"), "", MB_OK | MB_ICONERROR);
    // The Windows line end is reduced to a single newline for the toolkit.
    EXPECT_EQ(error.text, U("行1\n行2"));
    EXPECT_EQ(error.icon, MessageIcon::Error);
    EXPECT_EQ(WxUiHost::ToResult(MessageAnswer::No), IDNO);
    EXPECT_EQ(WxUiHost::ToResult(MessageAnswer::Yes), IDYES);
    // Goes the whole way once: the style bits become a request, the recorder answers No, and the
    // answer comes back as IDNO. Without the queued answer the recorder would reply Ok.
    answers_ = {MessageAnswer::No};
    EXPECT_EQ(host_->MessageBox(nullptr, "a", "b", MB_YESNO), IDNO);
}

TEST_F(WxUiHostTest, PostedTasksAndUrlsGoThroughTheHost) {
    std::atomic<bool> ran{false};
    // Posting happens on another thread. Joining it shows only that Post has returned, so the loop
    // below still has to let the UI thread run the task, for five seconds at most.
    std::thread worker([&] { host_->Post([&] { ran = true; }); });
    worker.join();
    const wxDateTime until = wxDateTime::UNow() + wxTimeSpan::Seconds(5);
    while (!ran && wxDateTime::UNow() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    EXPECT_TRUE(ran);
    EXPECT_FALSE(host_->OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(host_->OpenUrl("http://203.0.113.7/"));
    // Two addresses were passed but one was recorded: the file address is turned down before it
    // reaches the launcher, which would have accepted it.
    ASSERT_EQ(launched_.size(), 1u);
    EXPECT_FALSE(host_->OpenHelp("/nonexistent/n640-help.html"));
}

}  // namespace
}  // namespace n640
