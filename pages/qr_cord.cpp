/*
 * Turns the access text of the session's model into one string, m_fullText, and shows it as text,
 * as a picture and as the target of a click. LoadAccessUrl runs from OnInitDialog and fixes the
 * string and the small bitmap; OnPaint then draws from them without encoding anew. The click
 * handlers ask the sheet for more pages and keep m_detail and m_advanced in step with the boxes,
 * because each paint writes these members back to the controls.
 */
#include "pages/qr_cord.h"

#include <memory>

#include "app/error_report.h"
#include "qr/qr_encoder.h"
#include "res/program_texts.h"
#include "res/qr_cord_template.h"
#include "res/resource.h"

namespace {

constexpr int kQrLevelM = 1;
constexpr COLORREF kUrlColour = RGB(0, 0, 255);
constexpr int kUrlFontHeight = 14;

}  // namespace

CQRCord::CQRCord(IOptionalPages& sheet) : CPropertyPageCommon(IDD_QR_CORD), m_sheet(sheet) {
    BindCommand(IDC_ACCESS_URL, STN_CLICKED, [this] { OnClickedAccessUrl(); });
    BindCommand(IDC_DETAILED_SETTINGS, BN_CLICKED, [this] { OnClickedDetailedSettings(); });
    BindCommand(IDC_ADVANCED_SETTINGS, BN_CLICKED, [this] { OnClickedAdvancedSettings(); });
}

CQRCord::~CQRCord() = default;

void CQRCord::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ACCESS_URL, m_shownText);
    DDX_Check(pDX, IDC_DETAILED_SETTINGS, m_detail);
    DDX_Check(pDX, IDC_ADVANCED_SETTINGS, m_advanced);
}

// ---- Initialisation.

BOOL CQRCord::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    AddToolTip(IDC_DETAILED_SETTINGS, IDS_TIP_DETAILED_TABS);
    AddToolTip(IDC_ADVANCED_SETTINGS, IDS_TIP_ADVANCED_TABS);
    RunReportingExceptions(IDS_ERRORCODE_TOP_PAGE, [this] { LoadAccessUrl(); });
    return TRUE;
}

void CQRCord::LoadAccessUrl() {
    // Reading failures are the session's to report; the page shows what it has.
    if (ISettingsSession* session = Session()) {
        session->Read();
        m_accessText = session->Model().web.accessUri;
    }
    // Comes before the text is built: if it throws, m_fullText is still empty and m_pictureSide
    // still 0, so later paints draw no code.
    SetUpUrlControl();
    m_fullText = m_accessText.empty() ? NoGlobalAddressText() : m_urlPrefix + m_accessText;
    BuildQrPicture();
    if (m_pictureSide != 0) {
        // A screen reader reads the picture as the text it holds.
        const int side = m_pictureSide * kQrScale;
        SetPictureText(kQrPictureKey, CRect(kQrPosition, CSize(side, side)), m_fullText);
    }
    m_shownText = m_fullText;
    UpdateData(FALSE);
}

void CQRCord::SetUpUrlControl() {
    m_urlFont.CreateFont(kUrlFontHeight, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, SHIFTJIS_CHARSET,
                         0, 0, DRAFT_QUALITY, DEFAULT_PITCH, AccessUrlFontFace());
    CWnd* url = GetDlgItem(IDC_ACCESS_URL);
    if (url == nullptr) {
        throw CNotSupportedException();
    }
    // The control uses the font without owning it, so the font is a member and not a local.
    url->SetFont(&m_urlFont);
    // A static control sends STN_CLICKED only with SS_NOTIFY; without it the handler bound in the
    // constructor would not run.
    url->ModifyStyle(0, SS_NOTIFY);
    url->SetTextColor(kUrlColour);
    url->SetControlCursor(n640::CursorKind::Hand);
}

void CQRCord::BuildQrPicture() {
    auto encoder = std::make_unique<QrEncoder>();  // large: never on the stack
    if (!encoder->Encode(kQrLevelM, 0, true, -1, m_fullText.c_str(), 0)) {
        return;
    }
    // The DC goes first: GDI does not delete a bitmap that is still selected into a DC.
    m_qrDC.DeleteDC();
    m_qrBitmap.DeleteObject();
    // A symbol of 25 modules gives 25 + 16 = 41 pixels here and 82 when painted; module (0, 0)
    // sits at pixel (8, 8), which lands at client (216, 146).
    m_pictureSide = encoder->symbolSize + 2 * kQuietZone;
    m_qrBitmap.CreateBitmap(m_pictureSide, m_pictureSide, 1, 1, nullptr);
    m_qrDC.CreateCompatibleDC(nullptr);
    m_qrDC.SelectObject(&m_qrBitmap);
    m_qrDC.PatBlt(0, 0, m_pictureSide, m_pictureSide, WHITENESS);
    for (int x = 0; x < encoder->symbolSize; ++x) {
        for (int y = 0; y < encoder->symbolSize; ++y) {
            if (encoder->modules[x][y] != 0) {
                m_qrDC.SetPixel(x + kQuietZone, y + kQuietZone, RGB(0, 0, 0));
            }
        }
    }
}

// ---- Painting.

void CQRCord::OnPaint() {
    // Constructed even when there is no picture, since CPaintDC validates the update region;
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    DrawLogo(dc);
    DrawQrPicture(dc);
    m_shownText = m_fullText;
    UpdateData(FALSE);
}

void CQRCord::DrawQrPicture(CDC& dc) {
    if (m_pictureSide == 0) {
        return;
    }
    const int side = m_pictureSide * kQrScale;
    CBitmap doubled;
    doubled.CreateBitmap(side, side, 1, 1, nullptr);
    CDC doubledDC;
    doubledDC.CreateCompatibleDC(&dc);
    doubledDC.SelectObject(&doubled);
    doubledDC.StretchBlt(0, 0, side, side, &m_qrDC, 0, 0, m_pictureSide, m_pictureSide, SRCCOPY);
    dc.FillSolidRect(kQrPosition.x, kQrPosition.y, side, side, RGB(255, 255, 255));
    dc.BitBlt(kQrPosition.x, kQrPosition.y, side, side, &doubledDC, 0, 0, SRCCOPY);
}

// ---- Controls.

void CQRCord::OnClickedAccessUrl() {
    // Only an http URL reaches the browser; the message text and anything else open nothing.
    n640::OpenHttpUrl(m_fullText);
}

void CQRCord::OnClickedDetailedSettings() {
    m_sheet.AddDetailedPages();
    // Set by hand because the next paint's UpdateData(FALSE) would otherwise clear the check mark.
    m_detail = 1;
    GetDlgItem(IDC_DETAILED_SETTINGS)->EnableWindow(FALSE);
}

void CQRCord::OnClickedAdvancedSettings() {
    if (IsDlgButtonChecked(IDC_DETAILED_SETTINGS) == BST_CHECKED) {
        m_sheet.AddAdvancedPages();
        m_advanced = 1;
        GetDlgItem(IDC_ADVANCED_SETTINGS)->EnableWindow(FALSE);
    } else {
        m_sheet.AddAllExtraPages();
        m_advanced = 1;
        m_detail = 1;
        GetDlgItem(IDC_DETAILED_SETTINGS)->EnableWindow(FALSE);
        GetDlgItem(IDC_ADVANCED_SETTINGS)->EnableWindow(FALSE);
    }
    // Puts the check mark into the detail box too, which the user did not click in the second
    // case.
    UpdateData(FALSE);
}
