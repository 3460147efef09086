#pragma once
// Waits for a condition that another thread or process makes true, up to a limit.
// Never a fixed sleep: it returns as soon as the predicate holds.

#include <chrono>
#include <thread>

namespace n640::testing {

template <typename Predicate>
bool WaitFor(Predicate predicate, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return predicate();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace n640::testing
