/*
 * Compares the engine's random numbers with a separately written generator run in lockstep from
 * the same seed. Both advance one state per draw, so a function that consumed one draw too many or
 * too few would put every later comparison out of step. The Gaussian tests also cover the value
 * cached in gRandom, which outlives a single call and has to be dropped on reseeding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"

namespace {

// The generator's recurrence worked out independently in 64-bit arithmetic.
struct ReferenceGenerator {
    std::uint64_t state;
    int Draw()
    {
        // The state stays below 2^32 and the multiplier below 2^25, so the product fits in 64 bits
        // before the reduction modulo 2^32.
        state = (state * 22695477ull + 1ull) % 4294967296ull;
        return static_cast<int>((state >> 16) & 32767ull);
    }
    void Seed(std::uint64_t seed)
    {
        state = seed;
        // Twenty draws are discarded after seeding, so the first value a caller sees is the
        // twenty-first.
        for (int i = 0; i < 20; ++i) Draw();
    }
};

TEST(Random, HandWorkedDrawsFromStateZero)
{
    gRandom.state = 0;
    EXPECT_EQ(RandomDraw15(), 0);
    EXPECT_EQ(gRandom.state, 1u);
    EXPECT_EQ(RandomDraw15(), 346);  // 22695478 >> 16
    EXPECT_EQ(RandomDraw15(), 130);  // 2156045615 >> 16 = 32898, low 15 bits
    EXPECT_EQ(gRandom.state, 2156045615u);
}

TEST(Random, SequenceFromSeedMatchesRecurrence)
{
    // Includes both ends of the 32-bit seed range, where a signed or narrowed state would diverge.
    for (std::uint32_t seed : {0u, 1u, 12345u, 4294967295u}) {
        SeedRandomFrom(seed);
        ReferenceGenerator ref{};
        ref.Seed(seed);
        for (int i = 0; i < 2000; ++i) {
            const int expected = ref.Draw();
            ASSERT_EQ(RandomDraw15(), expected) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Random, DerivedDrawsFollowTheFifteenBitValue)
{
    SeedRandomFrom(777);
    ReferenceGenerator ref{};
    ref.Seed(777);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(RandomUniform(), ref.Draw() / 32768.0);
        EXPECT_EQ(RandomBit(), (ref.Draw() & 4096) ? 1 : 0);
        EXPECT_EQ(RandomIndex(10), ref.Draw() * 10 / 32768);
        // Nine values from -3 to 5: a draw of 0 gives -3, and 32767 * 9 / 32768 truncates to 8,
        // giving 5.
        EXPECT_EQ(RandomIntBetween(-3, 5), ref.Draw() * 9 / 32768 - 3);
        EXPECT_EQ(RandomIndexForward(), ref.Draw() * 256 / 32768);
        EXPECT_DOUBLE_EQ(RandomUniformBetween(2.0, 4.0), ref.Draw() / 32768.0 * 2.0 + 2.0);
    }
}

TEST(Random, EdgesOfTheRanges)
{
    SeedRandomFrom(99);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomIndex(1), 0);
        EXPECT_EQ(RandomIntBetween(3, 3), 3);
    }
    // The state whose next draw yields 32767: the largest uniform is below 1.
    gRandom.state = 0x42bdebe3u;
    EXPECT_EQ(RandomUniform(), 32767.0 / 32768.0);
    gRandom.state = 0x42bdebe3u;
    // The largest draw gives 39998.78, truncated to 39998, so with more than 32768 values some
    // indices cannot occur.
    EXPECT_EQ(RandomIndex(40000), static_cast<int>(32767.0 / 32768.0 * 40000));
}

// The polar method worked out on the reference generator.
std::vector<double> ReferenceGaussianPair(ReferenceGenerator& ref)
{
    double x, y, s;
    // Points outside the unit circle are rejected, and so is s = 0, where the logarithm and the
    // division would break down.
    do {
        x = 2.0 * (ref.Draw() / 32768.0) - 1.0;
        y = 2.0 * (ref.Draw() / 32768.0) - 1.0;
        s = x * x + y * y;
    } while (s >= 1.0 || s == 0.0);
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    // The value from y comes first because RandomGaussian returns that one and caches the one from
    // x.
    return {y * f, x * f};
}

TEST(Random, GaussianPairComesFromOneAcceptedPairOfDraws)
{
    SeedRandomFrom(2024);
    ReferenceGenerator ref{};
    ref.Seed(2024);
    const auto pair = ReferenceGaussianPair(ref);
    EXPECT_EQ(RandomGaussian(), pair[0]);
    EXPECT_EQ(RandomGaussian(), pair[1]);
    EXPECT_EQ(gRandom.state, ref.state);  // the second value drew nothing
    EXPECT_EQ(RandomGaussianScaled(2.5), ReferenceGaussianPair(ref)[0] * 2.5);
}

TEST(Random, SeedingDropsTheCachedGaussian)
{
    SeedRandomFrom(5);
    // One call uses half of a pair and leaves the other half cached, which is the state reseeding
    // must clear.
    RandomGaussian();
    ASSERT_EQ(gRandom.gaussianCached, 1);
    SeedRandomFrom(5);
    EXPECT_EQ(gRandom.gaussianCached, 0);
    ReferenceGenerator ref{};
    ref.Seed(5);
    EXPECT_EQ(RandomGaussian(), ReferenceGaussianPair(ref)[0]);
}

TEST(Random, GaussianHasUnitSpread)
{
    SeedRandomFrom(31337);
    const int n = 20000;
    double sum = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        const double g = RandomGaussian();
        sum += g;
        squares += g * g;
    }
    const double mean = sum / n;
    // With 20000 samples the standard error of the mean is about 0.007, so 0.05 leaves ample room.
    EXPECT_NEAR(mean, 0.0, 0.05);
    EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 1.0, 0.05);
}

TEST(Random, SeedRandomUsesTheClockAndReturnsZero)
{
    const std::uint32_t before = RandomSeedValue();
    EXPECT_EQ(SeedRandom(), 0);
    const std::uint32_t after = RandomSeedValue();
    bool matched = false;
    // The clock may tick between the calls, so any seed from before to after is accepted if it
    // reproduces the state.
    for (std::uint32_t seed = before; seed <= after && !matched; ++seed) {
        ReferenceGenerator ref{};
        ref.Seed(seed);
        matched = ref.state == gRandom.state;
    }
    EXPECT_TRUE(matched);
}

}  // namespace
