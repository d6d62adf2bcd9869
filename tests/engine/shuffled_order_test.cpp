/*
 * Drains the engine's shuffled index order and compares it with sorted ranges and with a shuffle
 * computed here by hand. The order is global state in gShuffledOrder: StartShuffledOrder builds
 * it, NextShuffledIndex steps through it, ShuffleOrder mixes it again and rewinds it, and
 * EndShuffledOrder clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/core/random.h"
#include "engine/training/shuffled_order.h"
#include "tests/support/io_test_support.h"

namespace {

std::vector<int> DrainOrder(int n)
{
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) seen.push_back(NextShuffledIndex());
    return seen;
}

TEST(ShuffledOrder, EveryOrderIsAPermutation)
{
    SeedRandomFrom(42);
    // 40000 lies above the 32768 distinct values of one 15-bit draw, so some positions can't be
    // drawn as partners there; swapping still keeps each index exactly once.
    for (int n : {1, 2, 7, 1000, 40000}) {
        ASSERT_EQ(StartShuffledOrder(n), 1);
        for (int round = 0; round < 3; ++round) {
            std::vector<int> seen = DrainOrder(n);
            std::sort(seen.begin(), seen.end());
            std::vector<int> all(n);
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(seen, all) << "n = " << n;
            ShuffleOrder();
            EXPECT_EQ(gShuffledOrder.position, 0);
        }
    }
    EndShuffledOrder();
    EXPECT_EQ(gShuffledOrder.length, 0);
    EXPECT_EQ(gShuffledOrder.position, 0);
}

TEST(ShuffledOrder, SwapsEachPositionWithOneDrawnFromTheWholeRange)
{
    SeedRandomFrom(7);
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    std::uint32_t state = gRandom.state;
    for (int i = 0; i < 10; ++i) {
        state = state * 22695477u + 1u;
        // Bits 16 to 30 of the state give a draw from 0 to 32767, scaled to 0 to 9: a draw of
        // 16384 gives 163840 / 32768 = 5.
        const int j = static_cast<int>(((state >> 16) & 32767u) * 10 / 32768);
        std::swap(expected[i], expected[j]);
    }
    ASSERT_EQ(StartShuffledOrder(10), 1);
    EXPECT_EQ(DrainOrder(10), expected);
    EndShuffledOrder();
}

TEST(ShuffledOrder, EmptyOrderIsRefusedAsOutOfMemory)
{
    iotest::ShownNumbers shown;
    ASSERT_EQ(StartShuffledOrder(3), 1);
    EXPECT_EQ(StartShuffledOrder(0), 0);
    EXPECT_EQ(gShuffledOrder.length, 0);
    EXPECT_EQ(shown.numbers, std::vector<int>{20});
}

TEST(ShuffledOrder, SteppingPastTheEndGivesZeroAndMessage342)
{
    iotest::ShownNumbers shown;
    ASSERT_EQ(StartShuffledOrder(4), 1);
    DrainOrder(4);
    EXPECT_TRUE(shown.numbers.empty());
    EXPECT_EQ(NextShuffledIndex(), 0);
    ASSERT_EQ(shown.numbers, std::vector<int>{342});
    EXPECT_EQ(shown.kinds[0], MessageKind::Stop);
    EndShuffledOrder();
}

}  // namespace
