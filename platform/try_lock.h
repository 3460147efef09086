#pragma once
// TryLock: the re-entry guard over the program's one-slot semaphores (the timer and pending
// marks of the deferred edit filters, the ticks of the start-up dialogs). Everything that takes
// them runs on the user-interface thread, so a semaphore is only ever found taken by a call
// made from inside the section that holds it (a timer tick inside a message box's own loop, an
// edit notification raised by the section's own rewrite); such a call does nothing instead of
// waiting.

#include <semaphore>

namespace n640 {

class TryLock {
public:
    // Takes the slot when it is free, without waiting.
    explicit TryLock(std::binary_semaphore& semaphore)
        : semaphore_(semaphore), held_(semaphore.try_acquire()) {}
    ~TryLock() { Release(); }
    TryLock(const TryLock&) = delete;
    TryLock& operator=(const TryLock&) = delete;

    // Whether this guard took the slot: false means "called from inside; do nothing".
    bool Held() const { return held_; }
    // Gives the slot back before the end of the scope (once; later calls do nothing).
    void Release() {
        if (held_) {
            held_ = false;
            semaphore_.release();
        }
    }

private:
    std::binary_semaphore& semaphore_;
    bool held_;
};

}  // namespace n640
