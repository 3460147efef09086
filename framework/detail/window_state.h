#pragma once
// What a window owns while it exists: its template, control models and control objects,
// timers and tooltip settings. Internal to the framework.

#include <atomic>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "framework/control_model.h"
#include "framework/dialog_resource.h"
#include "framework/wnd.h"

namespace n640::detail {

// Shared with posted messages, so they can see whether their window still exists.
// `generation` counts the windows built on the object, so a message posted to one run of a
// dialog never reaches the next run.
struct WindowToken {
    std::atomic<bool> open{false};
    std::atomic<unsigned> generation{0};
};

struct WindowState {
    WindowKind kind = WindowKind::Dialog;
    DialogTemplate tmpl;  // caption kept current by SetWindowText
    std::vector<std::shared_ptr<ControlModel>> models;
    std::vector<std::unique_ptr<CWnd>> controls;  // one per model, same index
    std::unordered_map<int, std::size_t> byId;    // first control with each id
    std::set<UINT_PTR> timers;
    TooltipSettings tooltips;
    std::vector<PictureText> pictures;
    std::uint32_t changes = 0;
    int exchanging = 0;  // UpdateData calls running: control notifications are locked out
};

// Runs `action`; an exception escaping it is reported in a message box (its own text, or the
// framework's generic text) and goes no further. CUserException is dropped silently: whoever
// threw it has already told the user.
template <typename Action>
void RunGuarded(Action&& action);

void ReportEscapedException();

template <typename Action>
void RunGuarded(Action&& action) {
    try {
        action();
    } catch (...) {
        ReportEscapedException();
    }
}

// Posts the close requests held while input was refused, once no user action is being handled
// and input is no longer refused (user_input.cpp; background_work.cpp calls it after the work).
void ReleaseCloseRequests();

// Registry of open windows and the modal stack (framework.cpp).
void RegisterOpenWindow(CWnd* window);
void UnregisterOpenWindow(CWnd* window);
void PushModal(CWnd* window);
void PopModal(CWnd* window);

}  // namespace n640::detail
