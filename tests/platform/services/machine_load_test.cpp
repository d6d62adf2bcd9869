// The machine's count of runnable threads, as a pass reads it to decide how
// many threads of its own to wake.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/services/machine_load.h"

namespace {

TEST(MachineLoad, CountsTheCallerAndThreadsThatSpin)
{
    EXPECT_GE(plat::runnable_threads(), 1) << "the caller itself runs";
    constexpr int kSpinners = 3;
    std::atomic<bool> stop{false};
    std::atomic<int> spinning{0};
    std::vector<std::thread> spinners;
    for (int k = 0; k < kSpinners; ++k)
        spinners.emplace_back([&] {
            spinning.fetch_add(1);
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    while (spinning.load() < kSpinners) std::this_thread::yield();
    const int running = plat::runnable_threads();
    stop.store(true);
    for (std::thread& t : spinners) t.join();
    EXPECT_GE(running, 1 + kSpinners);
}

}  // namespace
