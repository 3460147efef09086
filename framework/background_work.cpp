#include "framework/background_work.h"

#include <exception>

#include "framework/app.h"
#include "framework/detail/window_state.h"
#include "framework/framework.h"

namespace n640 {
namespace {

int g_blockedDepth = 0;  // user-interface thread only

class InputBlock {
public:
    InputBlock() { ++g_blockedDepth; }
    ~InputBlock() { --g_blockedDepth; }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;
};

}  // namespace

void RunOffUiThread(const std::string& note, const std::function<void()>& work) {
    IUiHost* host = GetUiHost();
    if (host == nullptr) {
        work();
        return;
    }
    std::exception_ptr failure;
    {
        const CWaitCursor busy;
        const InputBlock block;
        host->RunOffUiThread(note, [&work, &failure] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    }
    // Work that no user action started (a page being made) lets held close requests go now.
    detail::ReleaseCloseRequests();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool IsUserInputBlocked() {
    return g_blockedDepth > 0;
}

}  // namespace n640
