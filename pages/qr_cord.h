#pragma once
// CQRCord: the TOP page (dialog 102), the first tab of the wizard sheet. Creating its window
// is the moment the settings are read from the home server (the session's Read).
// It then shows the home server's access URL twice: as a blue underlined text that opens the
// URL in the browser when clicked, and as a QR code for mobile phones. Two check boxes add the
// optional pages to the sheet. The page edits no settings; activation, leaving, apply and
// cancel are the common page behaviour (CPropertyPageCommon).
//
// - Full text: "http://" followed by the access text exactly as the home server answered it
//   to uri_read, or "グローバルＩＰアドレスが取得できません" when there is none. It is what the
//   URL control (1167: blue, underlined "ＭＳ ゴシック" 14 px, notify style, the hand cursor)
//   shows and what the QR code holds.
// - Clicking the URL opens the full text through the framework (n640::OpenHttpUrl), never a
//   shell: only an "http://" URL of printable ASCII is opened, so the message text, or an
//   access text with blanks or other bytes, opens nothing. Nothing is reported either way.
// - QR code: level M, the smallest version, the mask by penalty. The picture is one pixel per
//   module with a quiet zone of 8 white pixels on every side (side = symbol size + 16); it is
//   painted doubled (2 x 2 pixels per module) at client pixel (200, 130) on a white square.
//   When the text cannot be encoded there is no picture (the text is still shown).
// - "詳細な設定" (1235) appends Ｉ Ｐ設定 and ルーター対応設定; "高度な設定" (1008) appends
//   高度なＩ Ｐ設定, 時刻設定 and メンテナンス, or all five when 1235 is not checked yet (1235
//   is then checked too). A box that has been checked stays checked and disabled, so each
//   page is added once.
// - Tooltips 202 and 203 on the two check boxes.
// A framework exception while the page is being set up is reported with "ErrorCode 100"
// (string 226); the page stays usable.

#include <string>

#include "framework/all.h"
#include "ui/property_page_common.h"

// What the TOP page asks of the sheet it is on: the optional pages, appended at the end of the
// tab row (see CSetupWizSheet).
class IOptionalPages {
public:
    // "詳細な設定": Ｉ Ｐ設定, ルーター対応設定.
    virtual void AddDetailedPages() = 0;
    // "高度な設定" after "詳細な設定": 高度なＩ Ｐ設定, 時刻設定, メンテナンス.
    virtual void AddAdvancedPages() = 0;
    // "高度な設定" alone: all five, in the order of the two calls above.
    virtual void AddAllExtraPages() = 0;

protected:
    ~IOptionalPages() = default;
};

class CQRCord : public CPropertyPageCommon {
public:
    // `sheet` outlives the page (it holds it).
    explicit CQRCord(IOptionalPages& sheet);
    ~CQRCord() override;

    BOOL OnInitDialog() override;
    void OnPaint() override;

    // What the page shows and encodes (CP932); empty before the window was created.
    const std::string& FullText() const { return m_fullText; }
    // Side of the QR picture in pixels before doubling; 0 when there is none.
    int PictureSide() const { return m_pictureSide; }

    static constexpr CPoint kQrPosition{200, 130};
    static constexpr int kQuietZone = 8;  // pixels = modules, on every side
    static constexpr int kQrScale = 2;
    static constexpr int kQrPictureKey = 1;  // the QR code among the page's described pictures

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void LoadAccessUrl();
    void SetUpUrlControl();
    void BuildQrPicture();
    void DrawQrPicture(CDC& dc);
    void OnClickedAccessUrl();
    void OnClickedDetailedSettings();
    void OnClickedAdvancedSettings();

    IOptionalPages& m_sheet;
    std::string m_urlPrefix = "http://";
    std::string m_accessText;
    std::string m_fullText;
    std::string m_shownText;  // control 1167
    int m_detail = 0;         // check box 1235
    int m_advanced = 0;       // check box 1008
    CBitmap m_qrBitmap;       // one pixel per module plus the quiet zone; monochrome
    CDC m_qrDC;               // memory DC holding m_qrBitmap
    int m_pictureSide = 0;
    CFont m_urlFont;
};
