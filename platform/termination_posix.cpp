#include <signal.h>

#include <atomic>

#include "platform/termination.h"

namespace n640 {
namespace {

std::atomic<int> g_holds{0};
std::atomic<int> g_heldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

// Async-signal-safe: the default action of `signal` ends the process when the handler (if
// this runs in one) returns, or at once.
void EndBySignal(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void EndIfNothingHeld() {
    if (g_holds.load() == 0) {
        if (const int held = g_heldSignal.exchange(0); held != 0) {
            EndBySignal(held);
        }
    }
}

void OnTerminationSignal(int signal) {
    g_heldSignal.store(signal);
    // Also when the last hold went just before the signal was stored.
    EndIfNothingHeld();
}

}  // namespace

void DeferTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        sigaction(signal, &action, nullptr);
    }
}

TerminationHold::TerminationHold() {
    g_holds.fetch_add(1);
}

TerminationHold::~TerminationHold() {
    g_holds.fetch_sub(1);
    EndIfNothingHeld();
}

void EndIfTerminationHeld() {
    if (const int held = g_heldSignal.exchange(0); held != 0) {
        EndBySignal(held);
    }
}

}  // namespace n640
