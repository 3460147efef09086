#pragma once
// Work that would block the user-interface thread (a request to the home server) runs on a
// thread of its own, while the caller waits for it as for a blocking call.
//
// RunOffUiThread keeps the program's modal behaviour and its order of events:
// - the caller's code goes on only after the work has ended, so everything it does before and
//   after happens in the same order as with a blocking call;
// - user input is refused meanwhile (n640::input refuses every action but a close request,
//   which waits until the work and the user action that started it have ended), so nothing
//   can be clicked twice or changed while the work runs;
// - tasks posted to the user-interface thread and timer ticks wait until the work has ended
//   (the backend holds them), as messages wait behind a blocked thread;
// - the windows keep painting, the pointer shows the busy shape, and after about half a
//   second the backend shows `note` (what is being done, CP932) in the active window.
//
// The work must not touch control models, windows or anything else of the user-interface
// thread: it gets its inputs before it starts and leaves its results in variables that the
// caller reads once RunOffUiThread has returned. An exception escaping the work is thrown
// again on the caller's thread. User-interface thread only; not from inside the work.
// Without a backend the work runs on the caller's thread.

#include <functional>
#include <string>

namespace n640 {

void RunOffUiThread(const std::string& note, const std::function<void()>& work);

// True while a RunOffUiThread call is waiting for its work (user input is refused).
bool IsUserInputBlocked();

}  // namespace n640
