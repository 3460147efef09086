#pragma once
// Framework exceptions. Thrown by value, caught by reference:
//
//   try { ... } catch (CException& e) { e.ReportError(MB_OK, fallbackText); }
//   catch (std::exception&) { }
//
// An exception describes itself with GetErrorMessage (CP932). ReportError shows that text in a
// message box owned by the active window, or the caller's fallback text when the exception
// has none (for example "ErrorCode 106" for a page). The framework's own exceptions (DDX of a
// missing control, a missing resource) carry no text, so the fallback names the place.

#include <stdexcept>
#include <string>

#include "framework/constants.h"

class CException {
public:
    CException() = default;
    // An exception that describes itself with `message` (CP932).
    explicit CException(std::string message) : message_(std::move(message)) {}
    virtual ~CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;

    // The description; FALSE and an empty text when there is none.
    virtual BOOL GetErrorMessage(std::string& message) const;
    // Shows the description, or `fallback` when there is none, in a message box of style
    // `type` captioned with the application title; returns the answer. With neither text the
    // framework's generic error text is shown.
    int ReportError(UINT type = MB_OK, const std::string& fallback = {}) const;
    // Kept for the classic pattern; exceptions thrown by value need no deleting.
    void Delete() {}

private:
    std::string message_;
};

// Data exchange stopped (CDataExchange::Fail); UpdateData returns FALSE for it.
class CUserException : public CException {};
// The program asked for something the window does not have (a missing control id).
class CNotSupportedException : public CException {};
// A resource (template, bitmap, string) is missing.
class CResourceException : public CException {};
class CMemoryException : public CException {};
