#pragma once
// Time as the program sees it. Everything that waits or measures time takes a Clock,
// so tests can drive it with a manual clock instead of sleeping.

#include <chrono>

namespace n640 {

class Clock {
public:
    using Duration = std::chrono::milliseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    // Monotonic time, for time limits and pacing.
    virtual TimePoint Now() const = 0;
    // Local calendar time in seconds since the epoch (the PC's date and time).
    virtual std::chrono::system_clock::time_point WallNow() const = 0;
    // Blocks the calling thread for `duration` (a manual clock only advances its time).
    virtual void SleepFor(Duration duration) = 0;
};

// The real clock: steady_clock, system_clock and std::this_thread::sleep_for.
Clock& SystemClock();

}  // namespace n640
