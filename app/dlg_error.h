#pragma once
// CDlgError: dialog 165, the error list. Shows one text (the collected messages of a page's
// validation, or a single message of the application) in a read-only, scrollable, multi-line
// edit box. OK or Escape closes it; closing changes nothing else.

#include <string>

#include "framework/all.h"

class CDlgError : public CDialog {
public:
    // No parent: the innermost modal window running owns it.
    CDlgError();

    // Replaces the error text (CP932; messages separated by "\r\n\r\n").
    void SetErrorText(const std::string& text) { m_errorText = text; }
    const std::string& ErrorText() const { return m_errorText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string m_errorText;
};
