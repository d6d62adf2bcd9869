/*
 * Trains small probabilistic and regression networks from a handful of cases and checks the
 * weights, thresholds and messages, then gives radial units their class labels. Each test puts a
 * network and a pattern set into globals, sets parameters that are also global, calls a command
 * handler and reads the result back from the same network. Layer 1 holds the radial units and
 * layer 2 of the trained networks the summation units, whose weights from layer 1 are in
 * connections[1]. Training returns 1 and a refusal 0, but labelling returns 0 either way, so its
 * tests rely on labels and messages.
 */
#include <algorithm>
#include <cmath>

#include "engine/cases/case_pipeline.h"
#include "engine/network/kernel_networks.h"
#include "engine/network/weight_init.h"
#include "engine/training/radial_labelling.h"
#include "tests/support/kernel_fixture.h"

namespace {

TEST_F(KernelNetworks, AProbabilisticNetworkClassifiesItsOwnTrainingCases)
{
    std::vector<std::vector<double>> rows;
    // A fixed seed gives the same jitter on every run.
    SeedRandomFrom(3);
    for (int c = 0; c < 12; ++c) {
        const int cls = c % 3;
        // The classes lie around (0, 0), (1, 2) and (2, 0). A jitter of at most 0.3 cannot make
        // them overlap, so every case can be classified correctly. The third column is the class,
        // counted from 1.
        rows.push_back({cls * 1.0 + RandomUniformBetween(-0.3, 0.3), (cls == 1) * 2.0 + RandomUniformBetween(-0.3, 0.3),
                        cls + 1.0});
    }
    gCurrentNetwork = MakePnn(2, 12, 3);
    gCurrentPatternSet = ClassSet(2, rows, 3);
    gProbabilisticSmoothing = 0.5;
    ASSERT_EQ(OnProbabilisticTrain(nullptr), 1);
    EXPECT_EQ(Messages(), std::vector<int>{26});
    const Network& net = *gCurrentNetwork;
    // The threshold is 1 / (2 s^2) for smoothing s: with 0.5 that is 1 / 0.5 = 2, the same for all
    // twelve units.
    EXPECT_EQ(net.layers[1].thresholds, std::vector<double>(12, 2.0));
    const LayerConnection& sums = net.layers[2].connections[1];
    // Pattern unit u stands for case u, so it must feed exactly one summation unit, the one of
    // that case's class, with weight 1.
    for (int u = 0; u < 12; ++u) {
        int ones = 0;
        for (int k = 0; k < 3; ++k) {
            const double w = sums.Row(k)[u];
            EXPECT_TRUE(w == 0.0 || w == 1.0);
            ones += w == 1.0;
            if (w == 1.0) {
                EXPECT_EQ(k + 1, rows[u][2]);
            }
        }
        EXPECT_EQ(ones, 1);
    }
    // ArgMax counts from 0 and the classes from 1.
    for (const auto& r : rows) EXPECT_EQ(ArgMax(Run(r)) + 1, r[2]);
}

TEST_F(KernelNetworks, PriorsWeighTheSummationByClassShare)
{
    gCurrentNetwork = MakePnn(1, 6, 2);
    // The last case has no class. It still takes up a pattern unit, but its weight is 0 to both
    // summation units.
    gCurrentPatternSet = ClassSet(1, {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, kMissingValue}}, 2);
    gClassPriors = {0.2, 0.8};
    ASSERT_EQ(OnProbabilisticTrain(nullptr), 1);
    const LayerConnection& sums = gCurrentNetwork->layers[2].connections[1];
    // A prior is shared among the cases of its class: four cases of class 1 get 0.2 / 4 = 0.05
    // each, and the single case of class 2 gets the whole 0.8.
    const std::vector<double> classOne = {0.05, 0.05, 0.0, 0.05, 0.05, 0.0};
    const std::vector<double> classTwo = {0.0, 0.0, 0.8, 0.0, 0.0, 0.0};
    EXPECT_EQ(std::vector<double>(sums.Row(0), sums.Row(0) + 6), classOne);
    EXPECT_EQ(std::vector<double>(sums.Row(1), sums.Row(1) + 6), classTwo);
    EXPECT_NEAR(gCurrentNetwork->layers[1].thresholds[0], 1.0 / (2 * 0.09), 1e-12);
}

TEST_F(KernelNetworks, FewerPatternUnitsThanCasesTakeTheFirstCasesAndSaySo)
{
    gCurrentNetwork = MakePnn(1, 2, 2);
    gCurrentPatternSet = ClassSet(1, {{0, 1}, {1, 2}, {2, 2}}, 2);
    ASSERT_EQ(OnProbabilisticTrain(nullptr), 1);
    // Message 25 is only a notice: training goes on and ends with the usual 26.
    EXPECT_EQ(Messages(), (std::vector<int>{25, 26}));
    EXPECT_NEAR(gCurrentNetwork->layers[1].connections[0].Row(1)[0], 0.5, 1e-12);  // case 1, Minimax over 0..2
}

TEST_F(KernelNetworks, RefusalsComeBeforeAnyChange)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<int()> command;
        int message;
    };
    const auto pnn = [] { return OnProbabilisticTrain(nullptr); };
    const auto grnn = [] { return OnRegressionTrain(nullptr); };
    // Each row spoils one thing in a valid set-up, so the message tells which check refused. The
    // last row needs no change, because the network it starts from is a probabilistic one.
    const std::vector<Case> cases = {
        {"smoothing 0 (probabilistic)", [] { gProbabilisticSmoothing = 0.0; }, pnn, 30},
        {"not a probabilistic network", [] { gCurrentNetwork->type = kNetRbf; }, pnn, 18},
        {"more pattern units than cases",
         [] {
             gCurrentPatternSet = ClassSet(1, {{0, 1}, {1, 2}}, 2);
         },
         pnn, 22},
        {"summation units and classes differ",
         [] {
             gCurrentNetwork = MakePnn(1, 3, 3);
             gCurrentPatternSet = ClassSet(1, {{0, 1}, {1, 2}, {2, 3}}, 3);
             gCurrentNetwork->layers[2].units = 2;
         },
         pnn, 23},
        {"smoothing 0 (regression)",
         [] {
             gProbabilisticSmoothing = 0.0;
             gCurrentNetwork = MakeGrnn(1, 3, 1);
             gCurrentPatternSet = MakeSet(1, {{0, 0}, {1, 1}, {2, 0}});
         },
         grnn, 30},
        {"not a regression network", [] {}, grnn, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCurrentNetwork = MakePnn(1, 3, 2);
        gCurrentPatternSet = ClassSet(1, {{0, 1}, {1, 2}, {2, 2}}, 2);
        c.arrange();
        // Copied after the row's changes, since some of them replace the whole network.
        const std::vector<double> before = gCurrentNetwork->layers[1].connections[0].weights;
        sink.shown.clear();
        EXPECT_EQ(c.command(), 0);
        EXPECT_EQ(Messages(), std::vector<int>{c.message});
        EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, before);
        // Two rows set the smoothing to 0; without this the next row would be refused for that
        // instead of for its own reason.
        gProbabilisticSmoothing = 0.3;
    }
}

TEST_F(KernelNetworks, EqualCentresGiveEveryCaseToTheFirstUnit)
{
    gCurrentNetwork = MakeGrnn(1, 3, 1);
    gCurrentPatternSet = MakeSet(1, {{0, 0}, {1, 1}, {2, 0}});
    ASSERT_EQ(OnRegressionTrain(nullptr), 1);
    const LayerConnection& sums = gCurrentNetwork->layers[2].connections[1];
    // All three cases count for unit 0. Row 1 holds their number, 3, and row 0 the sum of their
    // targets, 0 + 1 + 0 = 1.
    EXPECT_EQ(std::vector<double>(sums.Row(1), sums.Row(1) + 3), (std::vector<double>{3, 0, 0}));
    EXPECT_EQ(std::vector<double>(sums.Row(0), sums.Row(0) + 3), (std::vector<double>{1, 0, 0}));
}

// One radial unit with its centre at 0; training cases at 1, 2, 3, ...
// (inputs None) with the given classes, and one far case of class 3.
void LabellingFixture(const std::vector<double>& classes, int units = 1)
{
    auto net = std::make_unique<Network>(BuildChain({{1}, {units, kPspRadial, kActNegExponential}, {1}}, kNetRbf));
    SetUpRecord(*net, 1, 3);
    // Without conversion the centres and the inputs share one scale, so distances can be read
    // straight from the numbers.
    net->io.conversion[0] = kConvNone;
    gCurrentNetwork = std::move(net);
    std::vector<std::vector<double>> rows;
    // Case i lies at i + 1, so the order of the classes is also their order of nearness to a
    // centre at 0.
    for (std::size_t i = 0; i < classes.size(); ++i) rows.push_back({i + 1.0, classes[i]});
    rows.push_back({100.0, 3.0});
    gCurrentPatternSet = ClassSet(1, rows, 3);
}

TEST_F(KernelNetworks, NearestCasesVoteForAUnitsClass)
{
    struct Case {
        int k, l;
        std::vector<double> classes;
        double label;
    };
    // No row asks for more neighbours than it lists classes, so the far case never votes. In the
    // second row 2 + 2 is not below 4, so class 2 cannot tie with class 1. With l = 3 the two
    // votes for class 1 are too few and the label is missing. A case without a class casts no
    // vote.
    const std::vector<Case> cases = {
        {3, 0, {1, 1, 2}, 1.0},
        {4, 0, {1, 1, 2, 2}, 1.0},  // counting stops after class 1
        {4, 0, {1, 2, 2, 3}, 2.0},
        {3, 0, {1, 2, 3}, kMissingValue},  // 1 and 2 tie
        {2, 0, {1, 2}, 1.0},               // 1 + 1 is not below 2: class 2 is not counted
        {3, 3, {1, 1, 2}, kMissingValue},
        {3, 0, {2, kMissingValue, 2}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.classes));
        LabellingFixture(c.classes);
        gClassKnearestK = c.k;
        gClassKnearestL = c.l;
        EXPECT_EQ(OnClassKnearest(nullptr), 0);
        EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[0], c.label);
    }
}

TEST_F(KernelNetworks, UnitsTakeTheClassOfTheCasesTheyWin)
{
    struct Case {
        double lprop;
        std::vector<double> classes;  // cases won by unit 0 (centre 0)
        double label;
    };
    // The winning class needs at least the share lprop of the cases won: 3 of 6 meets 0.5 and, on
    // a tie, the lower class is taken, but it fails 0.6. Failing gives label 0 here, not the
    // missing value that the nearest-case vote gives.
    const std::vector<Case> cases = {
        {0.5, {1, 1, 1, 2, 2, 2}, 1.0},
        {0.6, {1, 1, 1, 2, 2, 2}, 0.0},
        {0.0, {2, 2, kMissingValue, kMissingValue, 1}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lprop);
        LabellingFixture(c.classes, 2);
        // Unit 1 sits by the far case of class 3; unit 0 wins the near ones,
        // although its -Exponential output for them is the larger one.
        SetRows(*gCurrentNetwork, 1, {{0.0}, {100.0}});
        gClassWinfreqLprop = c.lprop;
        EXPECT_EQ(OnClassWinfreq(nullptr), 0);
        EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[0], c.label);
        // Unit 1 wins only the far case, so class 3 has its whole share and passes any lprop in
        // the table.
        EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[1], 3.0);
    }
    // A unit that wins nothing has no class.
    LabellingFixture({1, 1}, 2);
    // From -500 even the case at 100 is 600 away, against 100 from unit 0, so unit 1 loses every
    // case.
    SetRows(*gCurrentNetwork, 1, {{0.0}, {-500.0}});
    OnClassWinfreq(nullptr);
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[1], 0.0);
}

TEST_F(KernelNetworks, LabellingRefusesWithoutANominalClassVariable)
{
    LabellingFixture({1, 2});
    // Variable 1 is the class column, after the single input. With no nominal values left, both
    // commands show 334.
    gCurrentPatternSet->nominalLists[1].clear();
    EXPECT_EQ(OnClassKnearest(nullptr), 0);
    EXPECT_EQ(OnClassWinfreq(nullptr), 0);
    EXPECT_EQ(Messages(), (std::vector<int>{334, 334}));
    // The class list is still empty, yet only 15 appears: the layer is checked before the class
    // variable.
    gCurrentNetwork->layers[1].psp = &gPspTable[kPspLinear];
    sink.shown.clear();
    OnClassKnearest(nullptr);
    EXPECT_EQ(Messages(), std::vector<int>{15});
}

}  // namespace
