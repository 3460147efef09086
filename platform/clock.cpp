/*
 * Forwards the Clock calls to the standard library through one shared object.
 */
#include "platform/clock.h"

#include <thread>

namespace n640 {
namespace {

class RealClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point WallNow() const override {
        return std::chrono::system_clock::now();
    }
    void SleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

Clock& SystemClock() {
    // Constructed on the first call, once even if several threads arrive together.
    static RealClock clock;
    return clock;
}

}  // namespace n640
