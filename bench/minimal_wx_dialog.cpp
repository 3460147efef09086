// The peer of the wizard's memory and start-up measurements (scripts/bench): the smallest
// wxWidgets program that shows a dialog with Japanese text in the wizard's font, a few controls
// and two buttons, and waits until it is closed.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

class MinimalApp : public wxApp {
public:
    bool OnInit() override {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "minimal-wx-dialog");
        dialog->SetFont(wxFont(wxFontInfo(9).FaceName("IPAGothic")));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8("ホームサーバーの設定")),
                   0, wxALL, 8);
        sizer->Add(new wxTextCtrl(dialog, wxID_ANY, "192.168.1.10"), 0, wxALL | wxEXPAND, 8);
        sizer->Add(dialog->CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL, 8);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
