#include <cmath>

#include "engine/training/line_search.h"
#include "engine/training/train_arrays.h"
#include "tests/support/training_fixture.h"

namespace {

class LineSearch : public TrainingTest {
protected:
    // One case (x = 1, target t) through a chain of Linear units, every
    // weight and threshold 0 except the given first weights.
    void Prepare(const std::vector<LayerSpec>& specs, double target, const std::vector<double>& weights)
    {
        gCurrentNetwork = std::make_unique<Network>(BuildChain(specs));
        SetMinimaxIo(*gCurrentNetwork);
        for (std::size_t l = 1; l < weights.size() + 1; ++l)
            gCurrentNetwork->layers[l].connections[l - 1].weights[0] = weights[l - 1];
        gCurrentPatternSet = MakeSet(1, {{1.0, target}});
        Network& net = *gCurrentNetwork;
        ASSERT_EQ(PatCacheBuild(&net.io, gCurrentPatternSet.get()), 1);
        ASSERT_EQ(TrnAllocWeightArrays(net, gSearchDirection), 1);
        ASSERT_EQ(TrnAllocSavedWeights(net), 1);
        ASSERT_EQ(TrnAllocGradient(net), 1);
        gSearchDirection.Fill(0.0);
        gGradient.Fill(0.0);
    }
    void TearDown() override
    {
        PatCacheFree();
        TrnFreeWeightArrays(gSearchDirection);
        TrnFreeSavedWeights();
        TrnFreeGradient();
        TrainingTest::TearDown();
    }
    double Weight(int l) { return gCurrentNetwork->layers[l].connections[l - 1].weights[0]; }
    Network* Net() { return gCurrentNetwork.get(); }
    // The error at the current weights, as the epoch leaves it in gErrorSum.
    void Origin()
    {
        NetPackWeights(Net(), gSavedWeights);
        gErrorSum = TrnLineSearchError(Net(), 0.0);
    }
};

TEST_F(LineSearch, BracketAndBrentFindTheMinimumOfAQuadraticFromEitherSide)
{
    for (double target : {3.0, 0.3}) {  // expanding past 1.0, and shrinking below it
        SCOPED_TRACE(target);
        Prepare({{1}, {1}}, target, {0.0});
        gSearchDirection.Row(1, 0)[0] = 1.0;  // the weight only: E(s) = (s - t)^2
        Origin();
        ASSERT_EQ(TrnLineSearchBracket(Net(), 0.0001), 1);
        EXPECT_NEAR(Weight(1), target, 1e-3 * target);
        EXPECT_EQ(gCurrentNetwork->layers[1].thresholds[0], 0.0);
        TearDown();
    }
}

TEST_F(LineSearch, BrentFindsTheMinimumOfAQuartic)
{
    // Two Linear layers, both weights moved together: y = (1 + s)^2, target
    // 5, E(s) = ((1 + s)^2 - 5)^2 is least at s = sqrt(5) - 1.
    Prepare({{1}, {1}, {1}}, 5.0, {1.0, 1.0});
    gSearchDirection.Row(1, 0)[0] = gSearchDirection.Row(2, 0)[0] = 1.0;
    Origin();
    ASSERT_EQ(TrnLineSearchBracket(Net(), 0.0001), 1);
    EXPECT_NEAR(Weight(1), std::sqrt(5.0), 1e-3);
    EXPECT_NEAR(Weight(2), std::sqrt(5.0), 1e-3);
}

TEST_F(LineSearch, AMonotoneErrorExpandsUntilItStopsFalling)
{
    // A logistic output with target 1 keeps improving until it saturates.
    Prepare({{1}, {1, kPspLinear, kActLogistic}}, 1.0, {0.0});
    gSearchDirection.Row(1, 0)[0] = 1.0;
    Origin();
    ASSERT_EQ(TrnLineSearchBracket(Net(), 0.0001), 1);
    EXPECT_GT(Weight(1), 9.0);
    EXPECT_LT(TrnLineSearchError(Net(), (Weight(1) - 0.0) / 1.0), 1e-8);
}

TEST_F(LineSearch, ADirectionThatOnlyRisesLeavesTheWeightsAtTheOrigin)
{
    Prepare({{1}, {1}}, -1.0, {0.0});  // E(s) = (s + 1)^2 grows for every s > 0
    gSearchDirection.Row(1, 0)[0] = 1.0;
    Origin();
    EXPECT_EQ(TrnLineSearchBracket(Net(), 0.0001), 0);
    EXPECT_EQ(Weight(1), 0.0);
}

TEST_F(LineSearch, BrentWithoutConvergenceStaysAtTheBestStep)
{
    // A negative tolerance never lets the interval test pass.
    Prepare({{1}, {1}}, 2.0, {0.0});
    gSearchDirection.Row(1, 0)[0] = 1.0;
    NetPackWeights(Net(), gSavedWeights);
    const double fa = TrnLineSearchError(Net(), 0.0), fb = TrnLineSearchError(Net(), 1.5),
                 fc = TrnLineSearchError(Net(), 5.0);
    TrnBrentMinimise(Net(), 0.0, 1.5, 5.0, fa, fb, fc, -1.0);
    EXPECT_EQ(Messages().back(), 76);
    EXPECT_NEAR(Weight(1), 2.0, 1e-6);
}

TEST_F(LineSearch, BacktrackingAcceptsFullStepsShortensLongOnesAndRefusesAscent)
{
    // E(s) = (s - 2)^2: at the origin the slope along d = 1 is -4 (the
    // gradient entries hold half of it, as the trainers accumulate them).
    Prepare({{1}, {1}}, 2.0, {0.0});
    gSearchDirection.Row(1, 0)[0] = 1.0;
    gGradient.Row(1, 0)[0] = -2.0;
    Origin();
    ASSERT_EQ(TrnBacktrackSearch(Net()), 1);
    EXPECT_EQ(Weight(1), 1.0);
    EXPECT_EQ(gSearchDirection.Row(1, 0)[0], 1.0);  // step 1.0: the direction as it was

    // E(s) = (s - 0.1)^2 with d = 1: step 1 fails, the quadratic estimate
    // -slope / (2 (f - f0 - slope)) = 0.1 is taken, and d becomes 0.1.
    TearDown();
    Prepare({{1}, {1}}, 0.1, {0.0});
    gSearchDirection.Row(1, 0)[0] = 1.0;
    gGradient.Row(1, 0)[0] = -0.1;  // slope -0.2
    Origin();
    ASSERT_EQ(TrnBacktrackSearch(Net()), 1);
    EXPECT_NEAR(Weight(1), 0.1, 1e-12);
    EXPECT_NEAR(gSearchDirection.Row(1, 0)[0], 0.1, 1e-12);

    // An ascending direction leaves the weights alone; so does a zero one.
    gGradient.Row(1, 0)[0] = 1.0;
    const double before = Weight(1);
    Origin();
    EXPECT_EQ(TrnBacktrackSearch(Net()), 0);
    EXPECT_EQ(Weight(1), before);
    gSearchDirection.Fill(0.0);
    EXPECT_EQ(TrnBacktrackSearch(Net()), 0);
    EXPECT_EQ(Weight(1), before);
}

}  // namespace
