/*
 * Keeps the state that windows share in file-level variables and reaches the desktop through one
 * backend pointer. Windows enter and leave two lists through the functions in detail: the open
 * windows, and the modal stack whose last entry owns message boxes. Calls that need the backend
 * fetch it when they are made and do nothing on screen without it.
 */
#include "framework/framework.h"

#include <algorithm>
#include <atomic>

#include "framework/detail/texts.h"
#include "framework/detail/window_state.h"
#include "framework/exception.h"
#include "framework/wnd.h"

namespace n640 {
namespace {

// Atomic because PostToUiThread fetches it on any thread.
std::atomic<IUiHost*> g_host{nullptr};
const IResourceProvider* g_resources = nullptr;
std::vector<CWnd*> g_openWindows;
std::vector<CWnd*> g_modalStack;
std::string g_appTitle;
int g_baseUnitX = 6;
int g_baseUnitY = 12;

bool IsHttpUrl(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    // Refuses the bare scheme of seven characters, which also keeps url[i] in range below.
    if (url.size() <= kScheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kScheme[i]) {
            return false;
        }
    }
    return std::all_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x21 && byte <= 0x7E;
    });
}

}  // namespace

void SetUiHost(IUiHost* host) {
    g_host.store(host);
}
IUiHost* GetUiHost() {
    return g_host.load();
}

void SetResourceProvider(const IResourceProvider* resources) {
    g_resources = resources;
}
const IResourceProvider* GetResourceProvider() {
    return g_resources;
}

void PostToUiThread(std::function<void()> task) {
    if (IUiHost* host = GetUiHost()) {
        host->Post(std::move(task));
    }
}

const std::vector<CWnd*>& OpenWindows() {
    return g_openWindows;
}

CWnd* ActiveModalWindow() {
    return g_modalStack.empty() ? nullptr : g_modalStack.back();
}

bool OpenHttpUrl(std::string_view url) {
    IUiHost* host = GetUiHost();
    if (host == nullptr || !IsHttpUrl(url)) {
        return false;
    }
    return host->OpenUrl(std::string(url));
}

void SetDialogBaseUnits(int cx, int cy) {
    g_baseUnitX = std::max(cx, 1);
    g_baseUnitY = std::max(cy, 1);
}

CRect DialogUnitsToPixels(const DluRect& rect) {
    const auto x = [](int units) { return (units * g_baseUnitX) / 4; };
    const auto y = [](int units) { return (units * g_baseUnitY) / 8; };
    // Converts both edges from the same origin, so neighbours meet without a gap. With a base unit
    // of 6, x 1 and cx 1 give 6 / 4 = 1 and 12 / 4 = 3; converting cx alone would end at 2.
    return CRect(x(rect.x), y(rect.y), x(rect.x + rect.cx), y(rect.y + rect.cy));
}

void SetAppTitle(std::string title) {
    g_appTitle = std::move(title);
}
const std::string& AppTitle() {
    return g_appTitle;
}

namespace detail {

void ReportEscapedException() {
    try {
        // Rethrows the exception being handled to sort it by type, so this must run inside a catch
        // block. CUserException is caught before its base CException, which would otherwise take
        // it.
        throw;
    } catch (const CUserException&) {
        // Already shown to the user by whoever stopped the exchange.
    } catch (const CException& e) {
        e.ReportError(MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
        if (IUiHost* host = GetUiHost()) {
            host->MessageBox(ActiveModalWindow(), kTextUnexpectedError, AppTitle(),
                             MB_OK | MB_ICONERROR);
        }
    }
}

void RegisterOpenWindow(CWnd* window) {
    g_openWindows.push_back(window);
}

void UnregisterOpenWindow(CWnd* window) {
    std::erase(g_openWindows, window);
}

void PushModal(CWnd* window) {
    g_modalStack.push_back(window);
}

void PopModal(CWnd* window) {
    const auto at = std::find(g_modalStack.rbegin(), g_modalStack.rend(), window);
    if (at != g_modalStack.rend()) {
        // Removes the innermost entry for the window, even when it is not on top; the base() of
        // the next reverse iterator points at the element found. With A, B, A on the stack,
        // popping A leaves A, B.
        g_modalStack.erase(std::next(at).base());
    }
}

}  // namespace detail
}  // namespace n640
