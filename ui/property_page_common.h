#pragma once
// CPropertyPageCommon: the base of every page of the wizard sheet. It answers the sheet's
// notifications the same way on every page, runs every page's loading, checking and storing
// the same way, and gives the pages their tooltips and the logo.
//
// - The page pattern. The sheet hands every page the settings session of the run (SetSession,
//   app/settings_session.h). A page keeps what it shows in its members and implements a few
//   hooks; the base calls them, inside the exception report with the page's fallback text
//   ("ErrorCode 1xx", given at construction), and then answers with the framework's default:
//   - OnSetActive: Load takes from the model what the page shows, adjusts the controls and
//     shows the members;
//   - OnKillActive: ReadInput reads the controls into the members (filtering what was typed);
//     Check returns the string numbers of the failed checks in the page's order (the rules are
//     pure functions, app/settings_rules.h); when there is any, Refused runs, their texts are
//     shown together in the error dialog and the page refuses to be left, nothing stored;
//     otherwise Store gives what the page edits back to the model.
//   A framework exception in a hook is reported with its own text or the fallback text, any
//   other exception is dropped; either way the framework's default answer follows.
//   Without a session no hook runs: the page is a plain framework page.
// - OnApply ("全データ送信", after the current page has accepted to be left; the sheet calls it
//   on every page that has a window, in tab order, stopping at the first refusal):
//   1. the last write's verification failed: accept, so the sheet closes;
//   2. mail settings incomplete (IsMailConfigured false): an error box owned by this page,
//      "メール送信、メールサーバーの設定が完了していません。...", refuse;
//   3. the session's Write (it does nothing once a write is done, so one press writes once);
//   4. it failed: refuse, so the user can correct the input and press again (the write has
//      shown why);
//   5. otherwise accept.
//   A framework exception in 1-4 is reported with its own text or "ErrorCode112" (string
//   239), any other exception is dropped. Then the page accepts only when the record has been
//   written or its verification failed; otherwise it refuses, so that the sheet stays open with
//   the user's input and the next press tries again.
// - OnQueryCancel ("終　了", the close box, Escape, a close request): allowed without a
//   question once reading has failed or the write is done; otherwise the question
//   "終了してよろしいでしょうか？" (Yes/No, No the default) and allowed unless the answer is No.
// - OnNotify: the sheet's Help button (PSN_HELP) opens the application's help page at its
//   default topic through CWinApp::HtmlHelp (the backend, never a shell); F1 (the help key)
//   does the same through the framework's default.
// - Tooltips: CreateTooltips (from OnInitDialog) makes m_toolTip with an initial delay of
//   200 ms and a pop-down after 20000 ms; PreTranslateMessage relays the mouse messages
//   (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP) and keeps the tip width at m_maxTipWidth
//   pixels (400 unless a page sets another).
// - Logo: OnInitDialog loads bitmap 175 and describes it as "KRM-N640" for screen readers;
//   OnPaint draws it at client pixel (345, 0) at its own size, its light grey
//   (192, 192, 192) pixels left out. Pages that paint more override
//   OnPaint and call DrawLogo themselves.
//
// Without a session apply accepts and cancel asks the question.

#include <vector>

#include "app/settings_session.h"
#include "framework/all.h"

class CPropertyPageCommon : public CPropertyPage {
public:
    // The tab text is the caption of template `templateId`. `fallbackErrorId` is the text of
    // a framework exception without one of its own while the page is activated or left (a page
    // without hooks needs none).
    explicit CPropertyPageCommon(UINT templateId, int fallbackErrorId = 0);
    ~CPropertyPageCommon() override;

    // The settings session the page works with (null: none); it outlives the page's window.
    void SetSession(ISettingsSession* session) { m_session = session; }

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    BOOL OnQueryCancel() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The framework's initialisation, then the tooltip control and the logo.
    BOOL OnInitDialog() override;
    void OnPaint() override;

    static constexpr int kTooltipInitialMs = 200;
    static constexpr int kTooltipAutoPopMs = 20000;
    static constexpr int kTooltipMaxWidth = 400;
    static constexpr CPoint kLogoPosition{345, 0};
    static constexpr COLORREF kLogoTransparent = RGB(192, 192, 192);
    // What the logo reads to a screen reader.
    static constexpr const char* kLogoText = "KRM-N640";

protected:
    // The page pattern's hooks (see above); by default each does nothing and Check finds
    // nothing to refuse. Refused gets Check's messages before they are shown.
    virtual void Load(const SettingsModel& model);
    virtual void ReadInput();
    virtual std::vector<int> Check();
    virtual void Refused(const std::vector<int>& errors);
    virtual void Store(SettingsModel& model);

    // The session the sheet handed over; null when there is none.
    ISettingsSession* Session() const { return m_session; }

    // Attaches tooltip `textId` (string table) to control `controlId`. FALSE when the page has
    // no such control or the text is missing.
    BOOL AddToolTip(int controlId, UINT textId);
    // Draws the logo (when it loaded) onto `dc`.
    void DrawLogo(CDC& dc);

    CToolTipCtrl m_toolTip;
    int m_maxTipWidth = kTooltipMaxWidth;

private:
    void CreateTooltips();
    bool ApplySettings();

    const int m_fallbackErrorId;
    ISettingsSession* m_session = nullptr;
    CBitmap m_logo;
};
