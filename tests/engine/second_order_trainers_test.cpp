#include <cmath>

#include "engine/gradient_pass.h"
#include "engine/line_search.h"
#include "engine/pseudo_inverse.h"
#include "engine/second_order_trainers.h"
#include "engine/train_arrays.h"
#include "training_fixture.h"

namespace {

class SecondOrder : public TrainingTest {
protected:
    void TearDown() override
    {
        TrnFreeNewton(nullptr);
        TrainingTest::TearDown();
    }
    // A linear network on a noisy plane: its error is convex, and the
    // pseudo-inverse gives the least-squares weights to compare with.
    std::vector<double> LeastSquaresThenFresh()
    {
        std::vector<std::vector<double>> rows;
        for (int c = 0; c < 12; ++c) {
            const double a = (c % 4) / 3.0, b = (c * 7 % 5) / 4.0, noise = ((c * 37) % 11 - 5) / 50.0;
            rows.push_back({a, b, 0.3 + 0.8 * a - 0.4 * b + noise});
        }
        gCurrentPatternSet = MakeSet(2, rows);
        gCurrentNetwork = std::make_unique<Network>(BuildChain({{2}, {1}}, kNetLinear));
        SetMinimaxIo(*gCurrentNetwork);
        EXPECT_EQ(TrnPseudoInverse(nullptr), 1);
        std::vector<double> best = gCurrentNetwork->layers[1].connections[0].weights;
        best.push_back(gCurrentNetwork->layers[1].thresholds[0]);
        for (double& w : gCurrentNetwork->layers[1].connections[0].weights) w = 0.0;
        gCurrentNetwork->layers[1].thresholds[0] = 0.0;
        gEpochCount = 0;
        TrnHistoryClear();
        return best;
    }
    void ExpectWeights(const std::vector<double>& best, double tolerance)
    {
        const Layer& out = gCurrentNetwork->layers[1];
        EXPECT_NEAR(out.connections[0].weights[0], best[0], tolerance);
        EXPECT_NEAR(out.connections[0].weights[1], best[1], tolerance);
        EXPECT_NEAR(out.thresholds[0], best[2], tolerance);
    }
};

TEST_F(SecondOrder, ConjugateGradientReachesTheLeastSquaresWeights)
{
    const std::vector<double> best = LeastSquaresThenFresh();
    gEpochs = 60;
    ASSERT_EQ(OnConjugateTrain(nullptr), 1);
    ExpectWeights(best, 1e-6);
    // It ends itself once the gradient has vanished: converged, suffix c.
    EXPECT_EQ(gConvergedFlag, 1);
    EXPECT_EQ(gTrainingHistory.back(), 'c');
    EXPECT_EQ(gTrainingHistory.substr(0, 2), "CG");
}

TEST_F(SecondOrder, QuasiNewtonReachesTheLeastSquaresWeights)
{
    const std::vector<double> best = LeastSquaresThenFresh();
    gEpochs = 60;
    ASSERT_EQ(OnNewtonTrain(nullptr), 1);
    ExpectWeights(best, 1e-6);
    EXPECT_EQ(gTrainingHistory.substr(0, 2), "QN");
}

TEST_F(SecondOrder, TheFirstConjugateStepFollowsTheSteepestDescentAndAZeroGradientConverges)
{
    LeastSquaresThenFresh();
    Network& net = *gCurrentNetwork;
    ASSERT_EQ(TrnSetupConjugate(&net), 1);
    EXPECT_EQ(gCgReset, 0);
    ASSERT_EQ(PatCacheBuild(&net.io, gCurrentPatternSet.get()), 1);
    double sum = 0.0;
    ASSERT_EQ(TrnGradientPass(&net, gCurrentPatternSet.get(), &sum), 1);
    const WeightArrays g = gGradient;
    gErrorSum = sum;
    ASSERT_EQ(TrnCgDirection(&net), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gSearchDirection.Row(1, 0)[i], -g.Row(1, 0)[i]);
    EXPECT_EQ(gCgReset, 1);  // the search along -g lowered the error

    // After a restart, a zero gradient leaves nothing to search.
    gCgReset = 0;
    gGradient.Fill(0.0);
    EXPECT_EQ(TrnCgDirection(&net), 0);
    EXPECT_EQ(gConvergedFlag, 1);
    EXPECT_EQ(Messages().back(), 86);
    gConvergedFlag = 0;
    PatCacheFree();
    TrnFreeConjugate(&net);
}

} // namespace
