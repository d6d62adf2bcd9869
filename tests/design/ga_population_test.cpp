/*
 * Checks the population side of the genetic algorithm: creation, turning raw fitness into shares,
 * selecting parents, statistics and evaluation. Most tests call Make, which builds a small
 * population with chosen raw fitness and ranks it, then run one step and read the members back.
 * Everything works on one global population and global settings, so the fixture sets and restores
 * them. Random steps run from fixed seeds and are judged by bounds or by sums that do not depend
 * on the draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/application.h"
#include "design/ga_generation.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "engine/core/random.h"
#include "engine/core/report.h"

namespace {

// A population of the given raw fitness values, 4-bit genomes, no pool.
class Population : public testing::Test {
protected:
    void SetUp() override
    {
        GaResetSlots();
        gInteractive = 0;
        gGaEngGenomeBits = 4;
        gGaGeneWidth = 1;
        gGaSortEnabled = 1;
        gGaFitnessBias = 0.0;
        gGaEngReplacementRate = 1.0;
        gGaEngElitism = 1;
        SeedRandomFrom(12345);
    }
    void TearDown() override
    {
        GaFreePopulation();
        GaResetSlots();
        SorvexResetSettings();
        gInteractive = 1;
    }
    // Raw values are written straight into the members without calling a fitness function, so the
    // ranking has to come after them. Settings that affect creation, such as elitism, must be set
    // before the call.
    void Make(const std::vector<double>& raw)
    {
        gGaEngPopulationSize = static_cast<int>(raw.size());
        ASSERT_EQ(GaCreatePopulation(), 1);
        for (std::size_t i = 0; i < raw.size(); ++i) gGaEngPopulation->members[i].rawFitness = raw[i];
        GaRankPopulation();
    }
    std::vector<double> Shares() const
    {
        std::vector<double> s;
        for (const GaMember& m : gGaEngPopulation->members) s.push_back(m.normalisedFitness);
        return s;
    }
};

TEST_F(Population, CreationDefinesEveryFitnessField)
{
    Make({0, 0, 0});
    EXPECT_EQ(gGaMatingPoolSize, 2);  // all but the elite
    // Make writes only to the population's members, so the pool entries show the values creation
    // itself gave them.
    for (const GaMember& m : gGaMatingPool) {
        EXPECT_EQ(m.rawFitness, 0.0);
        EXPECT_EQ(m.normalisedFitness, 0.0);
        EXPECT_EQ(m.fresh, 0);
        EXPECT_EQ(m.genome.bitCount, 4);
    }
    EXPECT_EQ(gGaEngPopulation->ranking.size(), 3u);
}

TEST_F(Population, Normalisations)
{
    struct Case {
        const char* name;
        int (*fn)(int);
        double bias;
        std::vector<double> raw;
        std::vector<double> shares;
        int best;
    };
    // Worked cases: raw min takes bias minus raw, 4 - 1 = 3 and 4 - 3 = 1, giving 3/4 and 1/4.
    // Scaled min runs linearly from the bias for the best to 1 for the worst: 5, 3, 1 over 9.
    // Ranked max does the same by rank, 2, 1.5, 1 over 4.5. Geometric gives each rank twice the
    // next. Mean scaled gives the best twice the average share, 2 x 1/3. Negative raw values count
    // as 0, and a zero total falls back to equal shares.
    const Case cases[] = {
        {"raw clamps to 1/N", GaNormaliseRaw, 0.0, {-1, -2}, {0.5, 0.5}, 0},
        {"raw", GaNormaliseRaw, 0.0, {1, 3}, {0.25, 0.75}, 1},
        {"raw min", GaNormaliseRawMin, 4.0, {1, 3}, {0.75, 0.25}, 0},
        {"inverse", GaNormaliseInverse, 0.0, {1, 3}, {0.75, 0.25}, 0},
        {"scaled min", GaNormaliseScaledMin, 5.0, {1, 2, 3}, {10.0 / 18, 6.0 / 18, 2.0 / 18}, 0},
        {"scaled equal", GaNormaliseScaledMin, 5.0, {2, 2, 2}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 0},
        {"scaled max", GaNormaliseScaledMax, 3.0, {1, 2}, {0.25, 0.75}, 1},
        {"ranked of one", GaNormaliseRankedMax, 2.0, {7}, {1.0}, 0},
        {"ranked max", GaNormaliseRankedMax, 2.0, {1, 3, 2}, {2.0 / 9, 4.0 / 9, 3.0 / 9}, 1},
        {"geometric of one", GaNormaliseGeomRankedMin, 2.0, {7}, {1.0}, 0},
        {"geometric min", GaNormaliseGeomRankedMin, 2.0, {1, 2}, {2.0 / 3, 1.0 / 3}, 0},
        {"mean scaled max", GaNormaliseMeanScaledMax, 2.0, {0, 1, 2}, {0.0, 1.0 / 3, 2.0 / 3}, 2},
    };
    for (const Case& c : cases) {
        gGaNormaliseFn = c.fn;
        gGaFitnessBias = c.bias;
        Make(c.raw);
        c.fn(0);
        const std::vector<double> got = Shares();
        double sum = 0.0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.shares[i], 1e-12) << c.name << " member " << i;
            sum += got[i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << c.name;
        EXPECT_EQ(gGaEngPopulation->best, &gGaEngPopulation->members[static_cast<std::size_t>(c.best)]) << c.name;
    }
}

TEST_F(Population, BiasOutOfRangeBecomesTwo)
{
    gGaNormaliseFn = GaNormaliseScaledMax;
    gGaFitnessBias = 0.5;
    Make({1, 2});
    GaNormaliseScaledMax(0);
    // The replacement is written back to the global setting, not just used for this one call.
    EXPECT_EQ(gGaFitnessBias, 2.0);
}

TEST_F(Population, RemainderFill)
{
    Make({0, 0, 0});
    // Four places make one place worth a share of 0.25. Member 0 gets 0.5 / 0.25 = 2; member 1
    // gets one and keeps 0.3 - 0.25 = 0.05; member 2 gets none and keeps 0.2. The fill overwrites
    // the shares with these remainders, and the last place is drawn by them.
    gGaOffspringCountFn = [](int) { return 4; };
    const double shares[3] = {0.5, 0.3, 0.2};
    for (int i = 0; i < 3; ++i) gGaEngPopulation->members[static_cast<std::size_t>(i)].normalisedFitness = shares[i];
    SeedRandomFrom(1);
    GaRemainderFill();
    const auto& m = gGaEngPopulation->members;
    EXPECT_EQ(m[0].selectionCount, 2);
    EXPECT_NEAR(m[1].normalisedFitness, 0.05, 1e-12);
    EXPECT_NEAR(m[2].normalisedFitness, 0.2, 1e-12);
    EXPECT_EQ(m[1].selectionCount + m[2].selectionCount, 2);  // 1 + 0 plus the fourth place
    EXPECT_EQ(gGaDrawsLeft, 4);
    EXPECT_EQ(gGaRouletteFlag, 0);
    int drawn[3] = {0, 0, 0};
    // Drawing uses up the counted places, so four draws return each member exactly as often as its
    // selectionCount.
    for (int k = 0; k < 4; ++k) ++drawn[GaFindMember(&GaRemainderDraw()->genome)];
    EXPECT_EQ(drawn[0], 2);
    EXPECT_EQ(drawn[1] + drawn[2], 2);
}

TEST_F(Population, RemainderFillWithNoRemainderLeftIsDefined)
{
    // Without an elite both members are replaced, so two places must be filled.
    gGaEngElitism = 0;
    Make({0, 0});
    // Shares that give no whole draw and no remainder (nothing survives).
    for (GaMember& m : gGaEngPopulation->members) m.normalisedFitness = 0.0;
    GaRemainderFill();
    const auto& m = gGaEngPopulation->members;
    EXPECT_EQ(m[0].selectionCount + m[1].selectionCount, 2);
    EXPECT_EQ(m[1].selectionCount, 2);  // the places go to the last member
    for (int k = 0; k < 2; ++k) EXPECT_EQ(GaRemainderDraw(), &gGaEngPopulation->members[1]);
    // A draw past the counted places still names a member.
    EXPECT_NE(GaRemainderDraw(), nullptr);
}

TEST_F(Population, TournamentAndRoulette)
{
    Make({1, 5, 3, 2});
    // With one entrant the fitness does not matter: about 100 wins each are expected, and 60
    // leaves wide room for chance.
    gGaTournamentSize = 1;
    int seen[4] = {0, 0, 0, 0};
    GaMember* out = nullptr;
    for (int k = 0; k < 400; ++k) {
        GaTournamentSelect(&out);
        ++seen[GaFindMember(&out->genome)];
    }
    for (int s : seen) EXPECT_GT(s, 60);  // uniform over the four
    // Even if a member can enter twice, four entrants include the best with chance 1 - (3/4)^4,
    // about 0.68, so more than half the wins is a loose bound.
    gGaTournamentSize = 4;
    int best = 0;
    for (int k = 0; k < 100; ++k) {
        GaTournamentSelect(&out);
        best += out == &gGaEngPopulation->members[1];
    }
    EXPECT_GT(best, 50);
    gGaTournamentSize = 2;

    // With the whole wheel on member 2, a spin must pass over the zero shares before it, even when
    // the drawn number is close to 0.
    for (GaMember& m : gGaEngPopulation->members) m.normalisedFitness = 0.0;
    gGaEngPopulation->members[2].normalisedFitness = 1.0;
    for (int k = 0; k < 20; ++k) EXPECT_EQ(GaRouletteSpin(), &gGaEngPopulation->members[2]);
}

TEST_F(Population, StatisticsAndDiversity)
{
    Make({1, 2, 3, 4});
    GaFitnessStatistics();
    EXPECT_DOUBLE_EQ(gGaFitnessStats[0], 4.0);
    EXPECT_DOUBLE_EQ(gGaFitnessStats[1], 2.5);
    EXPECT_DOUBLE_EQ(gGaFitnessStats[2], 1.0);
    // The deviation divides by N - 1: the squared distances from 2.5 add up to 5, over 3.
    EXPECT_NEAR(gGaFitnessStats[3], std::sqrt(5.0 / 3.0), 1e-12);
    GaFreePopulation();
    Make({0, 0});
    gGaEngPopulation->members[0].genome.bits[0] = 0xC0;  // 1100
    gGaEngPopulation->members[1].genome.bits[0] = 0xA0;  // 1010
    // 1100 and 1010 differ in two of four bits, which gives 0.5.
    GaDiversityBits();
    EXPECT_DOUBLE_EQ(gGaDiversity, 0.5);
}

TEST_F(Population, EvaluationSkipsFreshMembersOnce)
{
    // A lambda without captures can count only in a static, which keeps its value between runs and
    // so is zeroed first.
    static int calls;
    calls = 0;
    gGaFitnessFn = [](GaGenome*, double* out) {
        ++calls;
        *out = 1.0;
        return 0;
    };
    Make({0, 0, 0});
    GaEvaluatePopulation(1);
    EXPECT_EQ(calls, 3);
    gGaReevaluate = 0;
    GaEvaluatePopulation(0);
    EXPECT_EQ(calls, 3);  // nothing without re-evaluation
    gGaReevaluate = 1;
    // The fresh member is passed over once, so the count rises by two to 5. Its flag is cleared on
    // the way, which lets the next pass score it again.
    gGaEngPopulation->members[1].fresh = 1;
    GaEvaluatePopulation(0);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(gGaEngPopulation->members[1].fresh, 0);
    gGaReevaluate = 0;
}

}  // namespace
