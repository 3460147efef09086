#pragma once
// How the program reports what went wrong:
//
// - Error list: a page's validation collects messages from the string table into one text
//   (AppendErrorMessage, in its own fixed check order) and, when any check failed, shows them
//   together in the error dialog (ShowErrorList) and refuses to be left.
// - Framework exceptions caught at a page, dialog or application step are shown with their own
//   description, or with the place's fallback text ("ErrorCode 1xx", string 226-239); any other
//   exception is dropped without a message.

#include <functional>
#include <semaphore>
#include <string>

class CException;

// Appends string-table text `stringId` to `errorText` as it stands (list messages end with
// "\r\n\r\n", so consecutive messages are separated by an empty line).
void AppendErrorMessage(std::string& errorText, int stringId);

// When `errorText` is not empty: shows it in the error dialog (modal) and returns true, which
// means "refuse". Returns false, showing nothing, for an empty text.
bool ShowErrorList(const std::string& errorText);

// Shows `e` with its own description, or string `fallbackStringId` when it has none, in an OK
// message box captioned with the application title.
void ReportFrameworkException(const CException& e, int fallbackStringId);

// Runs `step`: a framework exception escaping it is reported with the fallback text; any
// other exception derived from std::exception is dropped silently. Returns true when the step
// ran to its end.
bool RunReportingExceptions(int fallbackStringId, const std::function<void()>& step);

// One timer tick of a dialog whose ticks share `lock` with its stop routine. A tick that finds
// the lock taken (one that arrived inside another, e.g. while a message box runs) is skipped.
// A framework exception escaping `tick` is reported with `fallbackStringId` after the lock is
// released, because the message box runs its own loop in which ticks go on; any other exception
// is dropped without a message.
void RunGuardedTick(std::binary_semaphore& lock, int fallbackStringId,
                    const std::function<void()>& tick);
