// The machine's count of runnable threads, as a pass reads it to decide how
// many threads of its own to wake.
#include <gtest/gtest.h>

#include "platform/services/machine_load.h"
#include "tests/support/spinning_threads.h"

namespace {

TEST(MachineLoad, CountsTheCallerAndThreadsThatSpin)
{
    EXPECT_GE(plat::runnable_threads(), 1) << "the caller itself runs";
    constexpr int kSpinners = 3;
    const SpinningThreads busy(kSpinners);
    EXPECT_GE(plat::runnable_threads(), 1 + kSpinners);
}

}  // namespace
