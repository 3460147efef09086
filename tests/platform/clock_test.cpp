/*
 * Checks that the manual clock stands still until moved, and that both its readings advance alike:
 * 250 ms plus 7 s give 7250 ms.
 */
#include "tests/support/manual_clock.h"

#include <gtest/gtest.h>

namespace n640 {
namespace {

TEST(ManualClockTest, MovesOnlyWhenAdvancedOrSleptOn) {
    testing::ManualClock clock;
    const auto start = clock.Now();
    EXPECT_EQ(clock.Now(), start);
    clock.Advance(std::chrono::milliseconds(250));
    clock.SleepFor(std::chrono::seconds(7));
    EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(7250));
    EXPECT_EQ(clock.WallNow().time_since_epoch(), std::chrono::milliseconds(7250));
}

}  // namespace
}  // namespace n640
