#pragma once
// Work that must come after what the toolkit is doing now, and before the next input.
//
// wx's CallAfter runs when the event loop has nothing else to do, that is after every event
// already waiting: keys that queued up while the window was busy would all reach a field before
// the field is rewritten after the first of them. What puts a field right after the toolkit's
// own change (a filtered text, a caret put back) runs here instead, between one event and the
// next.

#include <functional>

namespace n640 {

// Runs `work` on the user-interface thread once the event being handled is over, before the
// next one is taken. Call only on the user-interface thread.
void BeforeNextEvent(std::function<void()> work);

}  // namespace n640
