// The TOP page in the desktop's theme, as a real window against the emulator on 127.0.0.2.
// CTest runs this program once with GTK_THEME=Adwaita and once with GTK_THEME=Adwaita:dark.
// On a picture of the screen every static text, the access URL and the logo reach a contrast
// of 4.5:1 against the background they are drawn on (measured: the commonest colour of the
// text's rectangle against the colour in it that stands out most from it). Where the
// program's own colours read (the light theme) they are what is drawn: the URL's blue, the
// logo without its plate. The picture is kept as <build>/screenshots/top_page_<theme>.png.

#include <gtest/gtest.h>
#include <wx/image.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "framework/wx/link_text.h"
#include "framework/wx/readable_colour.h"
#include "framework/wx/window_view.h"
#include "framework/wx/wx_ui_host.h"
#include "res/logo_bitmap.h"
#include "res/qr_cord_template.h"
#include "tests/support/wizard_window_test.h"
#include "ui/property_page_common.h"

namespace n640::testing {
namespace {

using std::chrono::milliseconds;

// A part of the screen that shows one text.
struct TextArea {
    std::string name;  // UTF-8
    wxRect screen;
};

// What a text area shows: its commonest colour, the colour that stands out most from it, and
// their contrast ratio.
struct Measured {
    wxColour background;
    wxColour ink;
    double ratio = 1.0;
};

std::uint32_t Key(const wxColour& colour) {
    return (static_cast<std::uint32_t>(colour.Red()) << 16) |
           (static_cast<std::uint32_t>(colour.Green()) << 8) | colour.Blue();
}

wxColour PixelOf(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

Measured Measure(const wxImage& shot, const wxRect& area) {
    const wxRect inside = area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    std::map<std::uint32_t, int> counts;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            ++counts[Key(PixelOf(shot, x, y))];
        }
    }
    Measured measured;
    int most = 0;
    for (const auto& [key, count] : counts) {
        if (count > most) {
            most = count;
            measured.background =
                wxColour(static_cast<unsigned char>(key >> 16),
                         static_cast<unsigned char>(key >> 8), static_cast<unsigned char>(key));
        }
    }
    measured.ink = measured.background;
    for (const auto& [key, count] : counts) {
        const wxColour colour(static_cast<unsigned char>(key >> 16),
                              static_cast<unsigned char>(key >> 8),
                              static_cast<unsigned char>(key));
        const double ratio = ContrastRatio(colour, measured.background);
        if (ratio > measured.ratio) {
            measured.ratio = ratio;
            measured.ink = colour;
        }
    }
    return measured;
}

bool Shows(const wxImage& shot, const wxRect& area, const wxColour& colour) {
    const wxRect inside = area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            if (PixelOf(shot, x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

std::string Css(const wxColour& colour) {
    return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

std::string ThemeName() {
    const char* theme = std::getenv("GTK_THEME");
    std::string name = theme != nullptr ? theme : "default";
    for (char& c : name) {
        if (c == ':') {
            c = '-';
        }
    }
    return name;
}

class TopPageThemeTest : public WizardWindowTest {
protected:
    void SetUp() override {
        WizardWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        StartServer();
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
    }
};

TEST_F(TopPageThemeTest, StaticTextsLinkAndLogoReadOnTheirBackground) {
    std::vector<TextArea> texts;
    TextArea url;
    wxColour urlColour;
    TextArea logo{CPropertyPageCommon::kLogoText, {}};
    std::string shot;
    RunWizard([&](CPropertySheet& sheet) {
        PumpFor(milliseconds(700));  // painted
        WindowView& view = *host_->ViewOf(*sheet.GetPage(0));
        wxWindow& page = view.Container();
        const wxWindow* link = view.Widget(IDC_ACCESS_URL);
        for (wxWindow* child : page.GetChildren()) {
            auto* text = dynamic_cast<LinkText*>(child);
            if (text == nullptr || !text->IsShown() || text->GetLabel().empty()) {
                continue;
            }
            TextArea area{text->GetLabel().utf8_string(), text->GetScreenRect()};
            if (text == link) {
                url = area;
                urlColour = text->GetForegroundColour();
            } else {
                texts.push_back(area);
            }
        }
        // The part of the logo the page shows.
        const wxRect drawn = wxRect(CPropertyPageCommon::kLogoPosition.x,
                                    CPropertyPageCommon::kLogoPosition.y, kLogoWidth, kLogoHeight)
                                 .Intersect(wxRect(page.GetClientSize()));
        logo.screen = wxRect(page.ClientToScreen(drawn.GetPosition()), drawn.GetSize());
        shot = SaveScreenshot("top_page_" + ThemeName());
    });

    ASSERT_FALSE(shot.empty());
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(shot, wxBITMAP_TYPE_PNG)) << shot;
    ASSERT_FALSE(url.name.empty()) << "the access URL is shown";
    ASSERT_GE(texts.size(), 5u) << "the page's static texts";
    ASSERT_FALSE(logo.screen.IsEmpty());

    std::vector<TextArea> all = texts;
    all.push_back(url);
    all.push_back(logo);
    std::cout << "theme " << ThemeName() << " (" << shot << "):\n";
    for (const TextArea& area : all) {
        SCOPED_TRACE(area.name);
        const Measured measured = Measure(picture, area.screen);
        std::cout << "  " << std::fixed << std::setprecision(2) << measured.ratio << ":1  "
                  << Css(measured.ink) << " on " << Css(measured.background) << "  " << area.name
                  << "\n";
        EXPECT_GE(measured.ratio, kReadableContrast)
            << Css(measured.ink) << " on " << Css(measured.background);
    }

    // Where the program's own colours read, they are what is shown.
    const wxColour programBlue(0, 0, 255);
    const wxColour pageBackground = Measure(picture, url.screen).background;
    if (ContrastRatio(programBlue, pageBackground) >= kReadableContrast) {
        EXPECT_EQ(Css(urlColour), Css(programBlue));
    }
    const wxColour logoInk(0, 48, 128);
    const bool plate = Shows(picture, logo.screen, wxColour(192, 192, 192));
    EXPECT_EQ(plate, ContrastRatio(logoInk, pageBackground) < kReadableContrast)
        << "the logo keeps its plate only where its ink would not read on the page";
}

}  // namespace
}  // namespace n640::testing
