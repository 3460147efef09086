// The backend's own widgets under real keys (XTest through the X server, as a person types):
// the address control over a shown address, with dots, full-width digits, Backspace and
// pastes, and Space on a check list. What each control shows is compared with what it yields.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/all.h"
#include "framework/wx/check_list_ctrl.h"
#include "framework/wx/dialog_units.h"
#include "framework/wx/ipv4_address_ctrl.h"
#include "framework/wx/window_view.h"
#include "framework/wx/wx_ui_host.h"
#include "platform/ipv4_address.h"
#include "tests/support/window_test.h"
#include "tests/support/x_input.h"

namespace n640 {
namespace {

using testing::PressKeys;
using testing::PumpUntil;
using testing::TypeKeys;

// One way a person fills an address control.
struct Typing {
    const char* name;
    std::optional<std::uint32_t> start;  // shown before; nullopt = blank
    int field;                           // the part clicked first
    std::vector<std::string> keys;       // X key names pressed after the click
    const char* typed;                   // then typed (UTF-8), may be empty
    const char* pasted;                  // then pasted with Ctrl+V (UTF-8), or null
    const char* shown;                   // the four parts shown after
};

// How the typed keys reach the window: one at a time as it handles them, or all at once after a
// moment in which it was busy (a fast typist on a slow machine).
enum class Keys { AsTheyCome, QueuedWhileBusy };

class KeyboardInputTest : public testing::WindowTest {
protected:
    void SetUp() override {
        testing::WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        frame_ = new wxFrame(nullptr, wxID_ANY, "keys", wxPoint(0, 0), wxSize(400, 300));
        frame_->SetFont(DialogFont());
        frame_->Show();
        testing::PumpEvents();
    }
    void TearDown() override {
        if (frame_ != nullptr) {
            frame_->Destroy();
            testing::PumpEvents();
        }
        testing::WindowTest::TearDown();
    }

    // Clicks into field `index` of `address` and waits for it to take the keys.
    static bool ClickField(Ipv4AddressCtrl& address, int index) {
        wxTextCtrl& field = *address.Field(index);
        if (!testing::ClickMiddle(field)) {
            return false;
        }
        if (!PumpUntil([&] { return field.HasFocus(); }, std::chrono::milliseconds(300))) {
            // A window put where the last one was does not always get the click's focus
            // without a window manager; the keys are what is tested here.
            field.SetFocus();
        }
        return PumpUntil([&] { return field.HasFocus(); });
    }

    static void PutOnClipboard(const std::string& utf8) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(utf8)));
        wxTheClipboard->Close();
    }

    static std::string Shown(const Ipv4AddressCtrl& address) {
        std::string shown;
        for (int i = 0; i < 4; ++i) {
            shown += (i > 0 ? "." : "") + std::string(address.Field(i)->GetValue().utf8_str());
        }
        return shown;
    }

    // Fills a new address control as `c` says, then compares what it shows, yields and reports.
    void Fill(const Typing& c, Keys keys);
    // The same with the address control of a framework dialog, which the backend mirrors from
    // the dialog's model after every change: the model holds what the control shows.
    void FillInDialog(const Typing& c);
    // Clicks, presses and types into `address` as `c` says.
    static void Type(Ipv4AddressCtrl& address, const Typing& c, Keys keys);
    // What `address` shows is `c.shown`, and what it yields is what it shows (a blank part
    // counts as 0); so is the last value it reported.
    static void ExpectShownAndYielded(const Ipv4AddressCtrl& address, const Typing& c,
                                      const std::vector<std::uint32_t>& reported);

    wxFrame* frame_ = nullptr;
};

// Every way a person fills an address control that the tests try.
const std::vector<Typing>& Typings() {
    static const std::vector<Typing> cases = {
        {"over the shown address, with dots",
         MakeIpv4(192, 168, 1, 50),
         0,
         {"ctrl+a"},
         "192.168.1.77",
         nullptr,
         "192.168.1.77"},
        {"a gateway over the shown one",
         MakeIpv4(192, 168, 1, 50),
         0,
         {"ctrl+a"},
         "192.168.1.1",
         nullptr,
         "192.168.1.1"},
        {"dots after fewer digits", std::nullopt, 0, {}, "10.0.0.1", nullptr, "10.0.0.1"},
        {"three digits move on without dots; a part left shows its number",
         std::nullopt,
         0,
         {},
         "172016005009",
         nullptr,
         "172.16.5.009"},
        {"full-width digits and dots", std::nullopt, 0, {}, "８．８．４．４", nullptr, "8.8.4.4"},
        {"full-width digits part by part",
         std::nullopt,
         0,
         {},
         "２５５２５５２５５０",
         nullptr,
         "255.255.255.0"},
        {"an ideographic full stop moves on", std::nullopt, 0, {}, "１０。１", nullptr, "10.1.."},
        {"letters are refused", std::nullopt, 0, {}, "1a2ｂ3", nullptr, "123..."},
        {"above 255 becomes 255 at once", std::nullopt, 1, {}, "300", nullptr, ".255.."},
        {"Backspace at the start of a part goes back",
         MakeIpv4(10, 0, 0, 1),
         3,
         {"Home", "BackSpace", "BackSpace"},
         "5",
         nullptr,
         "10.0.5.1"},
        {"Backspace inside a part deletes",
         MakeIpv4(10, 0, 0, 123),
         3,
         {"End", "BackSpace"},
         "",
         nullptr,
         "10.0.0.12"},
        {"a pasted address fills every part",
         MakeIpv4(192, 168, 1, 50),
         1,
         {},
         "",
         "172.16.0.9",
         "172.16.0.9"},
        {"a pasted full-width address",
         std::nullopt,
         0,
         {},
         "",
         " １７２．１６．０．９ ",
         "172.16.0.9"},
        {"pasted digits go into the part",
         MakeIpv4(192, 168, 1, 50),
         2,
         {"ctrl+a"},
         "",
         "20",
         "192.168.20.50"},
        {"pasted letters change nothing",
         MakeIpv4(192, 168, 1, 50),
         0,
         {"ctrl+a"},
         "",
         "abc",
         "192.168.1.50"},
        {"a pasted number with junk changes nothing",
         MakeIpv4(192, 168, 1, 50),
         0,
         {"ctrl+a"},
         "",
         "12x",
         "192.168.1.50"},
        {"a pasted address with five parts changes nothing",
         MakeIpv4(192, 168, 1, 50),
         0,
         {"ctrl+a"},
         "",
         "1.2.3.4.5",
         "192.168.1.50"},
        {"over a part in the middle, blanks for dots",
         MakeIpv4(10, 0, 0, 1),
         2,
         {"ctrl+a"},
         "25 7",
         nullptr,
         "10.0.25.7"},
        // Emptied every way a person empties it, then typed again: exactly what is typed.
        {"emptied by Backspace across parts, then typed",
         MakeIpv4(10, 20, 30, 40),
         3,
         {"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
          "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"},
         "10.20.30.40",
         nullptr,
         "10.20.30.40"},
        {"emptied by Backspace across parts, then typed without dots",
         MakeIpv4(192, 168, 10, 5),
         3,
         {"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
          "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"},
         "192.168.10.5",
         nullptr,
         "192.168.10.5"},
        {"emptied by Backspace held past the first part, then typed",
         MakeIpv4(192, 168, 10, 5),
         3,
         {"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
          "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
          "BackSpace", "BackSpace", "BackSpace"},
         "192.168.10.5",
         nullptr,
         "192.168.10.5"},
        {"emptied by Delete across parts, then typed",
         MakeIpv4(10, 20, 30, 40),
         0,
         {"Home", "Delete", "Delete", "Right", "Delete", "Delete", "Right", "Delete", "Delete",
          "Right", "Delete", "Delete", "Left", "Left", "Left"},
         "10.20.30.40",
         nullptr,
         "10.20.30.40"},
        {"each part selected and deleted, then typed",
         MakeIpv4(192, 168, 10, 5),
         0,
         {"ctrl+a", "Delete", "Right", "ctrl+a", "Delete", "Right", "ctrl+a", "Delete", "Right",
          "ctrl+a", "Delete", "Left", "Left", "Left"},
         "192.168.10.5",
         nullptr,
         "192.168.10.5"},
        {"each part cut, then typed",
         MakeIpv4(10, 20, 30, 40),
         0,
         {"ctrl+a", "ctrl+x", "Right", "ctrl+a", "ctrl+x", "Right", "ctrl+a", "ctrl+x", "Right",
          "ctrl+a", "ctrl+x", "Left", "Left", "Left"},
         "10.20.30.40",
         nullptr,
         "10.20.30.40"},
        {"the same address selected and typed over",
         MakeIpv4(10, 20, 30, 40),
         0,
         {"ctrl+a"},
         "10.20.30.40",
         nullptr,
         "10.20.30.40"},
        {"full-width digits and dots over the shown address",
         MakeIpv4(192, 168, 1, 50),
         0,
         {"ctrl+a"},
         "８．８．４．４",
         nullptr,
         "8.8.4.4"},
    };
    return cases;
}

void KeyboardInputTest::Type(Ipv4AddressCtrl& address, const Typing& c, Keys keys) {
    ASSERT_TRUE(ClickField(address, c.field));
    ASSERT_TRUE(PressKeys(c.keys));
    if (*c.typed != '\0' && keys == Keys::AsTheyCome) {
        ASSERT_TRUE(TypeKeys(c.typed));
    } else if (*c.typed != '\0') {
        if (testing::MapKeysFor(c.typed)) {
            testing::PumpFor(std::chrono::milliseconds(200));  // the toolkit takes the map
        }
        // The keys wait in the queue while the window does not look at it.
        ASSERT_TRUE(testing::Xdotool({"type", "--delay", "20", c.typed}));
    }
    if (c.pasted != nullptr) {
        PutOnClipboard(c.pasted);
        ASSERT_TRUE(PressKeys({"ctrl+v"}));
    }
    PumpUntil([&] { return Shown(address) == c.shown; }, std::chrono::milliseconds(1000));
}

void KeyboardInputTest::ExpectShownAndYielded(const Ipv4AddressCtrl& address, const Typing& c,
                                              const std::vector<std::uint32_t>& reported) {
    EXPECT_EQ(Shown(address), c.shown);
    std::optional<std::uint32_t> shownValue =
        Ipv4AddressCtrl::ParseDotted(wxString::FromUTF8(Shown(address)));
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        long part = 0;
        address.Field(i)->GetValue().ToLong(&part);
        value = (value << 8) | static_cast<std::uint32_t>(part);
    }
    EXPECT_EQ(address.GetValue(), shownValue.value_or(value));
    if (!reported.empty()) {
        EXPECT_EQ(reported.back(), address.GetValue()) << "the last change reported";
    }
}

void KeyboardInputTest::Fill(const Typing& c, Keys keys) {
    SCOPED_TRACE(c.name);
    auto* address = new Ipv4AddressCtrl(frame_, wxID_ANY, wxPoint(10, 10), wxSize(200, 24));
    std::vector<std::uint32_t> reported;
    address->SetOnChange([&] { reported.push_back(address->GetValue()); });
    if (c.start) {
        address->SetValue(*c.start);
    }
    testing::PumpEvents();
    Type(*address, c, keys);
    if (!HasFatalFailure()) {
        ExpectShownAndYielded(*address, c, reported);
    }
    address->Destroy();
    testing::PumpEvents();
}

enum : int { kAddress = 1000 };

// A dialog with one address control, showing `start` (blank without), that records the address
// its model holds at each change.
class AddressDialog : public CDialog {
public:
    explicit AddressDialog(std::optional<std::uint32_t> start)
        : CDialog(Template()), start_(start) {
        BindCommand(kAddress, EN_CHANGE, [this] {
            DWORD value = 0;
            Address().GetAddress(value);
            reported.push_back(value);
        });
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (start_) {
            Address().SetAddress(*start_);
        }
        return TRUE;
    }
    CIPAddressCtrl& Address() { return *static_cast<CIPAddressCtrl*>(GetDlgItem(kAddress)); }

    std::vector<std::uint32_t> reported;

private:
    static DialogTemplate Template() {
        DialogTemplate t;
        t.id = 902;
        t.caption = "keys";
        t.cx = 160;
        t.cy = 60;
        t.font = {"MS Shell Dlg", 9};
        t.controls = {{kAddress, ControlKind::IpAddress, "", {10, 10, 100, 12}, 0, {}},
                      {IDOK, ControlKind::PushButton, "OK", {100, 40, 50, 14}, 0, {}}};
        return t;
    }

    std::optional<std::uint32_t> start_;
};

void KeyboardInputTest::FillInDialog(const Typing& c) {
    SCOPED_TRACE(c.name);
    AddressDialog dialog(c.start);
    wxTheApp->CallAfter([&] {
        testing::PumpEvents();
        WindowView* view = host_->ViewOf(dialog);
        auto* address =
            view != nullptr ? dynamic_cast<Ipv4AddressCtrl*>(view->Widget(kAddress)) : nullptr;
        if (address == nullptr) {
            ADD_FAILURE() << "the dialog shows no address control";
        } else {
            Type(*address, c, Keys::AsTheyCome);
            if (!HasFatalFailure()) {
                ExpectShownAndYielded(*address, c, dialog.reported);
                // The model holds what the control shows: the value, or blank when all is.
                DWORD held = 0;
                dialog.Address().GetAddress(held);
                EXPECT_EQ(held, address->GetValue()) << "the model";
                EXPECT_EQ(dialog.Address().IsBlank() != FALSE, address->IsBlank()) << "the model";
            }
        }
        host_->Deliver([&dialog] { dialog.EndDialog(IDOK); });
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(KeyboardInputTest, AddressControlShowsAndYieldsWhatIsTyped) {
    for (const Typing& c : Typings()) {
        Fill(c, Keys::AsTheyCome);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The framework's dialogs hold the address in their model, which the backend shows again after
// every change the user makes: what the control shows is still exactly what was typed.
TEST_F(KeyboardInputTest, AddressTypedIntoAFrameworkDialogIsTheSame) {
    for (const Typing& c : Typings()) {
        FillInDialog(c);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Keys typed while the window is busy reach it all at once, before anything the control left
// for later has run: the address comes out as when each key is handled as it comes.
TEST_F(KeyboardInputTest, AddressTypedWhileTheWindowIsBusyIsTheSame) {
    for (const Typing& c : Typings()) {
        if (*c.typed != '\0') {
            Fill(c, Keys::QueuedWhileBusy);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

TEST_F(KeyboardInputTest, LeavingAnAddressWithBlankPartsShowsThemAsZero) {
    auto* address = new Ipv4AddressCtrl(frame_, wxID_ANY, wxPoint(10, 10), wxSize(200, 24));
    auto* after = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(10, 60), wxSize(100, 24));
    ASSERT_TRUE(ClickField(*address, 0));
    ASSERT_TRUE(TypeKeys("10"));
    ASSERT_TRUE(ClickField(*address, 2));
    ASSERT_TRUE(TypeKeys("1"));
    EXPECT_EQ(Shown(*address), "10..1.");
    ASSERT_TRUE(testing::ClickMiddle(*after));
    EXPECT_TRUE(PumpUntil([&] { return Shown(*address) == "10.0.1.0"; })) << Shown(*address);
    EXPECT_EQ(address->GetValue(), MakeIpv4(10, 0, 1, 0));
}

TEST_F(KeyboardInputTest, SpaceTogglesTheCheckListItemTheKeyboardIsOn) {
    auto* list = new CheckListCtrl(frame_, wxID_ANY, wxPoint(10, 10), wxSize(300, 150));
    std::vector<std::pair<std::size_t, bool>> toggles;
    list->SetOnToggle(
        [&](std::size_t index, bool checked) { toggles.emplace_back(index, checked); });
    list->SetItems({{wxString::FromUTF8("携帯電話"), false, true},
                    {wxString::FromUTF8("未登録"), false, false},
                    {"PC", false, true}});
    testing::PumpEvents();
    // The keyboard on the first item (the pointer on the list: the keys go where it is).
    ASSERT_TRUE(testing::PointAt(*list));
    list->SetFocus();
    list->SetCurrentItem(static_cast<wxDataViewIndexListModel*>(list->GetModel())->GetItem(0));
    ASSERT_TRUE(PumpUntil([&] { return list->HasFocus(); }));
    ASSERT_TRUE(PressKeys({"space"}));
    EXPECT_TRUE(PumpUntil([&] { return list->Items()[0].checked; }));
    ASSERT_TRUE(PressKeys({"Down", "Down", "space"}));
    EXPECT_TRUE(PumpUntil([&] { return list->Items()[2].checked; }));
    ASSERT_TRUE(PressKeys({"Up", "Up", "space"}));
    EXPECT_TRUE(PumpUntil([&] { return !list->Items()[0].checked; }));
    EXPECT_FALSE(list->Items()[1].checked) << "the disabled item never changes";
    const std::vector<std::pair<std::size_t, bool>> expected = {{0, true}, {2, true}, {0, false}};
    EXPECT_EQ(toggles, expected);
}

}  // namespace
}  // namespace n640
