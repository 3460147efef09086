/*
 * Reports errors to the user in a list dialog or a message box. Both runners turn a CException
 * into a message with a fallback string and drop a std::exception silently; RunGuardedTick drops
 * everything else too and holds a lock around its work.
 */
#include "app/error_report.h"

#include <exception>

#include "framework/exception.h"
#include "platform/try_lock.h"
#include "res/string_table.h"
#include "app/dlg_error.h"

void AppendErrorMessage(std::string& errorText, int stringId) { errorText += LoadString(stringId); }

bool ShowErrorList(const std::string& errorText) {
    if (errorText.empty()) {
        return false;
    }
    CDlgError dialog;
    dialog.SetErrorText(errorText);
    dialog.DoModal();
    return true;
}

void ReportFrameworkException(const CException& e, int fallbackStringId) {
    e.ReportError(MB_OK, LoadString(fallbackStringId));
}

bool RunReportingExceptions(int fallbackStringId, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const CException& e) {
        ReportFrameworkException(e, fallbackStringId);
    } catch (const std::exception&) {
        // Dropped without a message, as every catching place of the program does.
    }
    return false;
}

void RunGuardedTick(std::binary_semaphore& lock, int fallbackStringId,
                    const std::function<void()>& tick) {
    // Tries without waiting: a message loop run inside a tick can deliver the next timer message
    // on the same thread, and waiting there would block for good.
    n640::TryLock held(lock);
    if (!held.Held()) {
        return;
    }
    std::string failure;
    bool reportFailure = false;
    try {
        tick();
    } catch (const CException& exception) {
        exception.GetErrorMessage(failure);
        reportFailure = true;
    } catch (...) {
        // Not the framework's: dropped without a message.
    }
    // Freed before the modal box opens, so ticks delivered while it is open are not skipped.
    held.Release();
    if (reportFailure) {
        CException(failure).ReportError(MB_OK, LoadString(fallbackStringId));
    }
}
