#pragma once
// Holding the end of the process while work runs that must not be cut in the middle (a write
// to the home server: its releases, the record and the read-back).
//
// The requests to end a desktop program (SIGTERM when the session ends or a window manager
// gives up on it, SIGHUP when its terminal goes, SIGINT) normally end it at once. After
// DeferTerminationSignals, such a signal that arrives while a TerminationHold exists is kept,
// and the process ends as that signal ends it (default action, so the exit status says which
// signal) once the last hold is gone, or earlier at EndIfTerminationHeld. A signal that arrives
// while nothing is held ends the process at once, as before.
//
// Threads: holds may be taken and dropped on any thread; the signal may arrive on any thread.

namespace n640 {

// Installs the handlers of SIGTERM, SIGHUP and SIGINT. Once per process, at start-up; before
// it (and in tests that never call it) holds change nothing.
void DeferTerminationSignals();

class TerminationHold {
public:
    TerminationHold();
    ~TerminationHold();
    TerminationHold(const TerminationHold&) = delete;
    TerminationHold& operator=(const TerminationHold&) = delete;
};

// When a termination signal is being held, ends the process now as that signal does (for a
// program about to ask the user something the ending session will never answer). Otherwise
// returns.
void EndIfTerminationHeld();

}  // namespace n640
