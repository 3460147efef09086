/*
 * Picks the first text available for an exception's message box, from the exception, the caller or
 * a generic constant, and hands it to the backend.
 */
#include "framework/exception.h"

#include "framework/detail/texts.h"
#include "framework/framework.h"

BOOL CException::GetErrorMessage(std::string& message) const {
    message = message_;
    return message_.empty() ? FALSE : TRUE;
}

int CException::ReportError(UINT type, const std::string& fallback) const {
    std::string text;
    // An override may return TRUE and still leave the text empty.
    if (GetErrorMessage(text) == FALSE || text.empty()) {
        text = fallback.empty() ? std::string(n640::detail::kTextUnexpectedError) : fallback;
    }
    n640::IUiHost* host = n640::GetUiHost();
    if (host == nullptr) {
        return IDCANCEL;
    }
    return host->MessageBox(n640::ActiveModalWindow(), text, n640::AppTitle(), type);
}
