#pragma once
// A clock for tests: time moves only when the test says so, or when a thread sleeps on it.

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace n640::testing {

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point wall = {})
        : wallStart_(wall) {}

    TimePoint Now() const override { return TimePoint{} + Duration(elapsedMs_.load()); }
    std::chrono::system_clock::time_point WallNow() const override {
        return wallStart_ + Duration(elapsedMs_.load());
    }
    // A sleeping thread advances the time by what it sleeps and yields once, so a worker's
    // pauses cost no real time.
    void SleepFor(Duration duration) override {
        Advance(duration);
        std::this_thread::yield();
    }

    void Advance(Duration duration) { elapsedMs_.fetch_add(duration.count()); }
    Duration Elapsed() const { return Duration(elapsedMs_.load()); }

private:
    std::chrono::system_clock::time_point wallStart_;
    std::atomic<Duration::rep> elapsedMs_{0};
};

}  // namespace n640::testing
