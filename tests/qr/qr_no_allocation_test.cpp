// Encoding allocates nothing: the encoder works in its own fixed buffers.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "qr/qr_encoder.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements for the global allocation functions of this test program. They pair
// malloc with free on purpose, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace n640::testing {
namespace {

TEST(QrNoAllocationTest, EncodeAllocatesNothing) {
    auto encoder = std::make_unique<QrEncoder>();
    const std::string texts[] = {"http://203.0.113.77:10080/mobile/index.html",
                                 std::string(2900, 'z'), std::string(4000, '7') + "ab12cd"};
    for (const std::string& text : texts) {
        const long before = allocations.load();
        ASSERT_TRUE(encoder->Encode(0, 0, true, -1, text.data(), static_cast<int>(text.size())));
        EXPECT_EQ(allocations.load() - before, 0);
    }
}

}  // namespace
}  // namespace n640::testing
