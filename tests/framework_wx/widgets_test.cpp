// The backend's own widgets, driven with the events a user's keys and clicks produce.

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/wx/check_list_ctrl.h"
#include "framework/wx/dialog_units.h"
#include "framework/wx/ipv4_address_ctrl.h"
#include "framework/wx/link_text.h"
#include "tests/support/window_test.h"

namespace n640 {
namespace {

// Gives each test a shown frame to put its widgets in. The frame owns its children, so the tests
// create widgets with plain new and never delete them.
class WidgetsTest : public testing::WindowTest {
protected:
    void SetUp() override {
        testing::WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested here
        // before a window is made; frame_ then stays null.
        if (IsSkipped()) {
            return;
        }
        frame_ = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(0, 0), wxSize(400, 300));
        frame_->SetFont(DialogFont());
        frame_->Show();
    }
    void TearDown() override {
        // Null when SetUp skipped. Destroy only queues a top-level window for deletion, so the
        // events are pumped to have it and its children gone before the base class tears down.
        if (frame_ != nullptr) {
            frame_->Destroy();
            testing::PumpEvents();
        }
        testing::WindowTest::TearDown();
    }

    // Sends the character event that typing `key` into `window` produces.
    static void Type(wxWindow* window, int key) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        // Codes from WXK_START up are keys without a character, such as the arrows, and carry 0.
        // WXK_BACK is below it, so Backspace carries its control character.
        event.m_uniChar = key < WXK_START ? static_cast<wxChar>(key) : 0;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    // Every key goes to the given window even if the focus moves on halfway, so a test must name
    // the next field itself.
    static void TypeText(wxWindow* window, const std::string& keys) {
        for (char key : keys) {
            Type(window, key);
        }
    }
    static wxWindow* Focused() { return wxWindow::FindFocus(); }

    wxFrame* frame_ = nullptr;
};

TEST_F(WidgetsTest, Ipv4ValueKeepsTheFirstFieldInTheHighByte) {
    auto* address = new Ipv4AddressCtrl(frame_, wxID_ANY, wxPoint(10, 10), wxSize(150, 20));
    int changes = 0;
    address->SetOnChange([&] { ++changes; });
    struct Case {
        const char* name;
        std::uint32_t value;
        const char* fields[4];
    };
    // The bytes read from the top down: 0xC0A8010A is 0xC0, 0xA8, 0x01, 0x0A, that is
    // 192.168.1.10.
    const Case cases[] = {
        {"zero shows every field", 0, {"0", "0", "0", "0"}},
        {"private address", 0xC0A8010Au, {"192", "168", "1", "10"}},
        {"all ones", 0xFFFFFFFFu, {"255", "255", "255", "255"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        address->SetValue(c.value);
        EXPECT_EQ(address->GetValue(), c.value);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(address->Field(i)->GetValue(), c.fields[i]);
        }
    }
    // A blank control also reads as 0, the value that showed four "0" fields above, so GetValue
    // alone cannot tell the two apart.
    address->Clear();
    EXPECT_TRUE(address->IsBlank());
    EXPECT_EQ(address->GetValue(), 0u);
    EXPECT_EQ(changes, 0) << "programmatic changes send no notification";
}

TEST_F(WidgetsTest, Ipv4TypingAdvancesAndGoesBack) {
    auto* address = new Ipv4AddressCtrl(frame_, wxID_ANY, wxPoint(10, 10), wxSize(150, 20));
    int changes = 0;
    address->SetOnChange([&] { ++changes; });
    address->Field(0)->SetFocus();
    // Lets the focus change take effect before the checks on where typing moves it.
    testing::PumpEvents();

    // Three digits advance by themselves; "." advances after fewer; letters are swallowed.
    TypeText(address->Field(0), "192");
    ASSERT_EQ(Focused(), address->Field(1));
    // The x is dropped, leaving "16". Two digits do not advance by themselves, so the focus moves
    // only with the dot.
    TypeText(address->Field(1), "1x6");
    Type(address->Field(1), '.');
    ASSERT_EQ(Focused(), address->Field(2));
    TypeText(address->Field(2), "0.");
    TypeText(address->Field(3), "7");
    // The fields hold 192, 16, 0 and 7, which are the bytes C0, 10, 00 and 07.
    EXPECT_EQ(address->GetValue(), 0xC0100007u);
    EXPECT_GT(changes, 0);

    // Backspace at the start of a field goes to the end of the previous one.
    address->Field(3)->SetInsertionPoint(0);
    Type(address->Field(3), WXK_BACK);
    EXPECT_EQ(Focused(), address->Field(2));
    // Field 2 holds "0", one character, so its end is position 1.
    EXPECT_EQ(address->Field(2)->GetInsertionPoint(), 1);
}

TEST_F(WidgetsTest, Ipv4FieldAbove255Becomes255AtOnce) {
    auto* address = new Ipv4AddressCtrl(frame_, wxID_ANY, wxPoint(10, 10), wxSize(150, 20));
    address->Field(1)->SetFocus();
    testing::PumpEvents();
    TypeText(address->Field(1), "30");
    // Field 1 is the second byte from the top, hence the shift by 16; the fields still empty count
    // as 0.
    EXPECT_EQ(address->GetValue(), 30u << 16);
    // The third digit would make 300. The field is cut to 255 and, having three digits, still
    // passes the focus on.
    Type(address->Field(1), '0');
    EXPECT_EQ(address->Field(1)->GetValue(), "255");
    EXPECT_EQ(address->GetValue(), 255u << 16) << "the value never exceeds what is shown";
    EXPECT_EQ(Focused(), address->Field(2));
}

TEST_F(WidgetsTest, CheckListIgnoresDisabledItems) {
    auto* list = new CheckListCtrl(frame_, wxID_ANY, wxPoint(10, 40), wxSize(300, 120));
    std::vector<std::pair<std::size_t, bool>> toggles;
    list->SetOnToggle(
        [&](std::size_t index, bool checked) { toggles.emplace_back(index, checked); });
    // Each item is its label, whether it is checked and whether it is enabled.
    list->SetItems({{wxString::FromUTF8("携帯電話"), false, true},
                    {wxString::FromUTF8("未登録"), false, false},
                    {"PC", true, true}});
    ASSERT_EQ(list->GetCount(), 3u);

    EXPECT_TRUE(list->ToggleByUser(0));
    EXPECT_FALSE(list->ToggleByUser(1)) << "a disabled item cannot be checked";
    EXPECT_TRUE(list->ToggleByUser(2));
    // An index past the three items is refused with false, like a disabled item.
    EXPECT_FALSE(list->ToggleByUser(7));
    EXPECT_TRUE(list->Items()[0].checked);
    EXPECT_FALSE(list->Items()[1].checked);
    EXPECT_FALSE(list->Items()[2].checked);
    // The callback gets the state after the toggle: item 2 began checked, so it reports false. The
    // two refused attempts leave no entry.
    const std::vector<std::pair<std::size_t, bool>> expected = {{0, true}, {2, false}};
    EXPECT_EQ(toggles, expected);

    // The whole list disabled: no item takes a click; programmatic changes still apply.
    list->Disable();
    EXPECT_FALSE(list->ToggleByUser(0));
    list->SetItemEnabled(1, true);
    list->SetChecked(1, true);
    EXPECT_TRUE(list->Items()[1].enabled);
    EXPECT_TRUE(list->Items()[1].checked);
    // Still the two entries from before: SetChecked changed item 1 without calling the callback.
    EXPECT_EQ(toggles.size(), 2u);
}

TEST_F(WidgetsTest, LinkTextTakesClicksAndLooksLikeALink) {
    auto* link = new LinkText(frame_, wxID_ANY, "http://example.invalid/", wxPoint(10, 170),
                              wxSize(300, 20), wxALIGN_CENTRE_HORIZONTAL);
    int clicks = 0;
    link->SetOnClick([&] { ++clicks; });
    link->MakeLinkStyle();
    link->SetHandCursor(true);
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_TRUE(link->GetCursor().IsOk());

    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(clicks, 1);
    link->Disable();
    // Handing the event straight to the handler bypasses the toolkit's own blocking of input to
    // disabled windows, so the unchanged count shows that LinkText itself turns the click away.
    link->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(clicks, 1) << "a disabled link takes no click";
}

}  // namespace
}  // namespace n640
