#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/application.h"
#include "design/design_services.h"
#include "design/ga_generation.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "engine/core/progress.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "gui/pumps.h"

namespace {

class Generation : public testing::Test {
protected:
    void SetUp() override
    {
        GaResetSlots();
        gInteractive = 0;
        gGaEngGenomeBits = 8;
        gGaGeneWidth = 1;
        gGaEngElitism = 1;
        gGaEngReplacementRate = 1.0;
        gGaEngCrossoverRate = 1.0;
        gGaEngMutationRate = 1.0;
        gGaEngGeneration = 0;
        gGaStopRequest = 0;
        gGaReevaluate = 0;
        // A stop an earlier run took, and its lines, are not this run's.
        gStopFlag = 0;
        gStopRequest = 0;
        KryClearMessages();
        PumpClearInput();
        SeedRandomFrom(99);
    }
    void TearDown() override
    {
        GaFreePopulation();
        GaResetSlots();
        PumpClearInput();
        // A stop a run took stays with the pumps until the next operation
        // starts; the tests after this one start none.
        gStopFlag = 0;
        gStopRequest = 0;
        SorvexResetSettings();
        gInputSelMask.clear();
        KryClearMessages();
        gInteractive = 1;
    }
};

TEST_F(Generation, OffspringCountsAndReplaceCounts)
{
    gGaEngPopulationSize = 100;
    EXPECT_EQ(GaOffspringCount(1), 99);  // all but the elite
    gGaEngElitism = 0;
    EXPECT_EQ(GaOffspringCount(1), 100);
    gGaEngPopulationSize = 5;
    gGaEngReplacementRate = 0.5;
    EXPECT_EQ(GaOffspringCount(1), 2);  // 2.5 toward zero
    gGaEngReplacementRate = 1.5;
    EXPECT_EQ(GaReplaceCountProportion(), 0);  // out of range: refused with the fixed text
    gGaEngReplacementRate = 7.0;
    EXPECT_EQ(GaReplaceCountAbsolute(), 5);
    gGaEngReplacementRate = 2.0;
    EXPECT_EQ(GaReplaceCountComplement(), 3);
}

TEST_F(Generation, OnePointCrossover)
{
    GaGenome a, b;
    a.bitCount = b.bitCount = 8;
    a.bits = {0xFF};
    b.bits = {0x00};
    gGaCrossoverPointFn = [](std::int64_t) -> std::int64_t { return 3; };
    GaCrossoverOnePoint(&a, &b);
    EXPECT_EQ(a.bits[0], 0xE0);  // 111 00000
    EXPECT_EQ(b.bits[0], 0x1F);  // 000 11111
    // Drawn points lie on gene boundaries strictly inside the genome.
    gGaGeneWidth = 2;
    for (int k = 0; k < 50; ++k) {
        const std::int64_t p = GaCrossoverPoint(8);
        EXPECT_TRUE(p == 2 || p == 4 || p == 6) << p;
    }
}

TEST_F(Generation, MutationFlipsOneBitOrEveryGeneOrNone)
{
    GaGenome g;
    g.bitCount = 8;
    g.bits = {0x00};
    GaUpdateMutationSchedule();
    for (int k = 0; k < 10; ++k) {
        const std::uint8_t before = g.bits[0];
        GaMutateGenome(&g);
        EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(before ^ g.bits[0])), 1);
    }
    gGaEngMutationRate = 0.0;
    const std::uint8_t before = g.bits[0];
    GaMutateGenome(&g);
    EXPECT_EQ(g.bits[0], before);
    // Geometric skipping with per-gene rate 1 mutates every gene.
    gGaEngMutationRate = 1.0;
    gGaMutationRateFn = GaMutationRatePerGene;
    gGaMutateGeneFn = GaMutateBitGene;
    GaUpdateMutationSchedule();
    g.bits = {0x0F};
    GaMutateGenome(&g);
    EXPECT_EQ(g.bits[0], 0xF0);
}

TEST_F(Generation, EliteSurvivesAndPoolHoldsPairsAndASingle)
{
    gGaEngPopulationSize = 7;  // R = 6: three pairs
    gGaFitnessFn = [](GaGenome* g, double* out) {
        *out = static_cast<double>(__builtin_popcount(g->bits[0]));
        return 0;
    };
    gGaEngMaxGenerations = 0;
    ASSERT_EQ(GaRun(), 1);
    GaMember* best = gGaEngPopulation->best;
    const double bestFitness = best->rawFitness;
    const std::uint8_t bestBits = best->genome.bits[0];
    const long index = best - gGaEngPopulation->members.data();
    gGaEngMaxGenerations = 5;
    ASSERT_EQ(GaRun(), 1);
    EXPECT_EQ(gGaEngGeneration, 5);
    EXPECT_GE(gGaEngPopulation->best->rawFitness, bestFitness);
    // The elite of the first evaluation stays until a better one appears.
    if (gGaEngPopulation->best->rawFitness == bestFitness) {
        EXPECT_EQ(gGaEngPopulation->members[static_cast<std::size_t>(index)].genome.bits[0], bestBits);
    }
    for (int c = 0; c < 6; ++c) EXPECT_NE(gGaMatingPool[static_cast<std::size_t>(c)].parentA, nullptr);
}

// The order of the hook slots over a run, and a stop asked in the middle of
// the second generation's offspring evaluation: that generation's remaining
// steps still run, then the loop ends without the per-generation output and
// without the final report.
TEST_F(Generation, HookSlotsInOrderWithAStopInTheMiddle)
{
    static std::string trace;
    static int evaluations;
    trace.clear();
    evaluations = 0;
    gGaEngPopulationSize = 4;
    gGaEngMaxGenerations = 5;
    gGaUserHookD = [] {
        trace += "D";
        return 0;
    };
    gGaUserHookC = [] {
        trace += "C";
        return 0;
    };
    gGaUserHookA = [] {
        trace += "A";
        return 0;
    };
    gGaUserHookB = [] {
        trace += "B";
        return 0;
    };
    gGaFitnessFn = [](GaGenome*, double* out) {
        *out = 1.0;
        // Four initial evaluations, three offspring in generation 1, then the
        // stop arrives with the second offspring of generation 2.
        if (++evaluations == 9) PumpQueueInput(PumpInput{PumpInputKind::StopControl, {}});
        trace += "f";
        return 0;
    };
    ASSERT_EQ(GaRun(), 1);
    EXPECT_EQ(trace, "DffffCfffACffAB");
    EXPECT_EQ(gGaStopRequest, 1);
    EXPECT_EQ(gGaEngGeneration, 2);
    // Only generation 1 wrote its line.
    EXPECT_EQ(std::count(gKryMessagesText.begin(), gKryMessagesText.end(), '\n'), 1);
    EXPECT_EQ(gKryMessagesText.rfind("0001 ", 0), 0u);
}

TEST_F(Generation, ProgressTickShowsTheShareOfTheRun)
{
    gInteractive = 1;
    ProgressStart(0);
    gGaEngPopulationSize = 10;
    gGaEngMaxGenerations = 9;
    gGaEngGeneration = 5;
    EXPECT_EQ(RunProgressTick(5), 0);
    EXPECT_EQ(gProgressShown, 55);  // (5 x 10 + 5) x 100 / (10 x 10 + 0)
    EXPECT_EQ(RunProgressTick(-2), 0);
    gGaStopRequest = 1;
    EXPECT_EQ(RunProgressTick(3), 1);
    ProgressEnd();
}

}  // namespace
