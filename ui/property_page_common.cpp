/*
 * Gives the pages of a property sheet a common life cycle around a shared session. Activating a
 * page loads the session's model into it; leaving it reads the input, checks it and stores it back
 * only when there are no errors. Derived pages supply these steps by overriding hooks that do
 * nothing here. Applying writes the session's model, and the outcome of that write or of the last
 * read decides whether the sheet may close. Tooltips and the logo are set up once, in
 * OnInitDialog.
 */
#include "ui/property_page_common.h"

#include "app/error_report.h"
#include "res/logo_bitmap.h"
#include "res/program_texts.h"
#include "res/resource.h"

// The fallback id is used for exceptions while a page is loaded or left; OnApply reports under an
// id of its own.
CPropertyPageCommon::CPropertyPageCommon(UINT templateId, int fallbackErrorId)
    : CPropertyPage(templateId), m_fallbackErrorId(fallbackErrorId) {}

CPropertyPageCommon::~CPropertyPageCommon() = default;

// ---- The page pattern.

BOOL CPropertyPageCommon::OnSetActive() {
    RunReportingExceptions(m_fallbackErrorId, [this] {
        if (m_session != nullptr) {
            Load(m_session->Model());
        }
    });
    return CPropertyPage::OnSetActive();
}

BOOL CPropertyPageCommon::OnKillActive() {
    // Set only when Check finds errors. After an exception it is still false, and the base class
    // decides whether the page is left.
    bool refuse = false;
    RunReportingExceptions(m_fallbackErrorId, [this, &refuse] {
        if (m_session == nullptr) {
            return;
        }
        // Check works on what ReadInput has just fetched, so the order is fixed.
        ReadInput();
        const std::vector<int> errors = Check();
        if (!errors.empty()) {
            // The page hears of the errors before the message appears.
            Refused(errors);
            std::string errorText;
            for (int message : errors) {
                AppendErrorMessage(errorText, message);
            }
            ShowErrorList(errorText);
            refuse = true;
            return;
        }
        // Reached only without errors, so refused input leaves the model as it was.
        Store(m_session->Model());
    });
    if (refuse) {
        return FALSE;
    }
    return CPropertyPage::OnKillActive();
}

void CPropertyPageCommon::Load(const SettingsModel& /*model*/) {}

void CPropertyPageCommon::ReadInput() {}

// No errors by default, so a page without checks goes straight on to Store.
std::vector<int> CPropertyPageCommon::Check() {
    return {};
}

void CPropertyPageCommon::Refused(const std::vector<int>& /*errors*/) {}

void CPropertyPageCommon::Store(SettingsModel& /*model*/) {}

// ---- Sheet notifications.

BOOL CPropertyPageCommon::OnApply() {
    bool refuse = false;
    if (!RunReportingExceptions(IDS_ERRORCODE_APPLY, [&] { refuse = !ApplySettings(); })) {
        // The press ended in an exception: unless the record was written (or found not to
        // be), the sheet stays open, so that the user's input is not lost with it.
        refuse = m_session != nullptr && m_session->LastWrite() != WriteOutcome::Written &&
                 m_session->LastWrite() != WriteOutcome::VerifyFailed;
    }
    if (refuse) {
        return FALSE;
    }
    return CPropertyPage::OnApply();
}

bool CPropertyPageCommon::ApplySettings() {
    // After a failed verification nothing is written again; returning true lets the sheet close.
    if (m_session == nullptr || m_session->LastWrite() == WriteOutcome::VerifyFailed) {
        return true;
    }
    // Tests the model, not the controls: the sheet has the active page store its input through
    // OnKillActive before it applies.
    if (!IsMailConfigured(m_session->Model().mailSend)) {
        MessageBox(MailNotConfiguredText(), AppTitleText(), MB_OK | MB_ICONERROR);
        return false;
    }
    // A failure is shown already by the write; the next press tries again.
    return m_session->Write() != WriteOutcome::Failed;
}

BOOL CPropertyPageCommon::OnQueryCancel() {
    // Closes without asking when there is nothing to lose: the read failed, or the record has been
    // written.
    if (m_session != nullptr && (m_session->LastRead() == ReadOutcome::Failed ||
                                 m_session->LastWrite() == WriteOutcome::Written)) {
        return TRUE;
    }
    // No is the default button, so pressing Enter doesn't quit.
    const int answer =
        MessageBox(QuitQuestionText(), AppTitleText(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    return answer != IDNO ? TRUE : FALSE;
}

BOOL CPropertyPageCommon::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == PSN_HELP) {
        if (CWinApp* app = AfxGetApp()) {
            app->HtmlHelp(0, HH_DISPLAY_TOPIC);
        }
        if (pResult != nullptr) {
            *pResult = TRUE;
        }
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// ---- Tooltips.

BOOL CPropertyPageCommon::OnInitDialog() {
    const BOOL result = CPropertyPage::OnInitDialog();
    CreateTooltips();
    // If the bitmap can't be loaded, the page goes without logo and text; DrawLogo tests for this.
    if (m_logo.LoadBitmap(IDB_LOGO)) {
        const CSize size = m_logo.GetSize();
        SetPictureText(IDB_LOGO, CRect(kLogoPosition, size), kLogoText);
    }
    return result;
}

void CPropertyPageCommon::CreateTooltips() {
    m_toolTip.Create(this);
    m_toolTip.SetDelayTime(TTDT_INITIAL, kTooltipInitialMs);
    m_toolTip.SetDelayTime(TTDT_AUTOPOP, kTooltipAutoPopMs);
}

// Needs the tooltip control, so derived pages call it after this class's OnInitDialog.
BOOL CPropertyPageCommon::AddToolTip(int controlId, UINT textId) {
    return m_toolTip.AddTool(GetDlgItem(controlId), textId);
}

BOOL CPropertyPageCommon::PreTranslateMessage(MSG* pMsg) {
    // The range covers three messages: mouse move, left button down and left button up.
    if (pMsg != nullptr && pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_LBUTTONUP &&
        m_toolTip.GetSafeHwnd() != nullptr) {
        m_toolTip.RelayEvent(pMsg);
        // Setting a maximum width also lets a tip break into several lines.
        m_toolTip.SetMaxTipWidth(m_maxTipWidth);
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// ---- Painting.

void CPropertyPageCommon::OnPaint() {
    // Constructed even without a logo, since it validates the update region; otherwise WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    DrawLogo(dc);
}

void CPropertyPageCommon::DrawLogo(CDC& dc) {
    if (!m_logo.IsCreated()) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    memory.SelectObject(&m_logo);
    const CSize size = m_logo.GetSize();
    // Source and target sizes are equal, so nothing is scaled; pixels of colour kLogoTransparent
    // are left out and the page background shows through.
    dc.TransparentBlt(kLogoPosition.x, kLogoPosition.y, size.cx, size.cy, &memory, 0, 0, size.cx,
                      size.cy, kLogoTransparent);
}
