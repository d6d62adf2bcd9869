#include <algorithm>
#include <cmath>

#include "engine/network/forward_pass.h"

#include "engine/core/report.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/line_search.h"
#include "engine/training/pseudo_inverse.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/train_arrays.h"
#include "tests/support/training_fixture.h"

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

// Reaching the end is no failure: the user is told in an information box,
// and the run does not count as failed.
TEST_F(SecondOrder, AConvergedRunEndsWithAnInformationBoxNotAnError)
{
    LeastSquaresThenFresh();
    gEpochs = 60;
    gErrorOccurred = 0;
    ASSERT_EQ(OnConjugateTrain(nullptr), 1);
    ASSERT_EQ(gConvergedFlag, 1);
    const auto converged =
        std::find_if(sink.shown.begin(), sink.shown.end(), [](const ShownMessage& m) { return m.number == 86; });
    ASSERT_NE(converged, sink.shown.end());
    EXPECT_EQ(converged->kind, MessageKind::Information);
    for (const ShownMessage& m : sink.shown) EXPECT_NE(m.kind, MessageKind::Error) << m.text;
    EXPECT_EQ(gErrorOccurred, 0);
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

// Three classes of cases around three corners of the unit square, targets
// one-of-N, every fourth case a verification case and every tenth a test case
// when asked.
std::vector<std::vector<double>> CornerRows(int cases)
{
    std::vector<std::vector<double>> rows;
    const double centre[3][2] = {{0.15, 0.2}, {0.85, 0.25}, {0.5, 0.85}};
    for (int c = 0; c < cases; ++c) {
        const int k = c % 3;
        const double dx = ((c * 37) % 13 - 6) / 60.0, dy = ((c * 53) % 11 - 5) / 50.0;
        std::vector<double> r = {centre[k][0] + dx, centre[k][1] + dy, 0.0, 0.0, 0.0};
        r[2 + k] = 1.0;
        rows.push_back(r);
    }
    return rows;
}

int CorrectClasses(Network& net, const std::vector<std::vector<double>>& rows)
{
    int right = 0;
    for (const auto& r : rows) {
        net.layers[0].outputs[0] = r[0];
        net.layers[0].outputs[1] = r[1];
        NetForward(net);
        const auto& o = net.layers.back().outputs;
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (o[k] > o[best]) best = k;
        right += r[2 + best] == 1.0;
    }
    return right;
}

// With the gradient summed over 180 cases the first step of a fresh start
// threw the output units into saturation, and the run stayed on that
// plateau with a third of the cases wrong.
TEST_F(SecondOrder, QuasiNewtonFromAFreshStartLeavesTheSaturationPlateau)
{
    const auto rows = CornerRows(180);
    gCurrentPatternSet = MakeSet(2, rows);
    gCurrentNetwork = MakeMlp({2, 4, 3}, 14);
    gEpochs = 100;
    ASSERT_EQ(OnNewtonTrain(nullptr), 1);
    EXPECT_EQ(CorrectClasses(*gCurrentNetwork, rows), 180);
    EXPECT_LT(gTrainRmsError, 0.01);
}

// The first direction is the gradient per case: divided by the cases that
// are not verification cases (test cases count), and at most one unit long.
TEST_F(SecondOrder, TheFirstQuasiNewtonStepIsTheGradientPerCaseAtMostOneUnitLong)
{
    const auto rows = CornerRows(100);
    std::vector<int> codes(100, kSubsetTraining);
    for (int c = 0; c < 20; ++c) codes[5 * c] = kSubsetVerification;
    for (int c = 0; c < 10; ++c) codes[5 * c + 1] = kSubsetTest;
    gCurrentPatternSet = MakeSet(2, rows, codes);
    gCurrentNetwork = MakeMlp({2, 4, 3}, 3);
    Network& net = *gCurrentNetwork;
    for (const double factor : {1.0, 1000.0}) {
        ASSERT_EQ(TrnSetupNewton(&net), 1);
        ASSERT_EQ(PatCacheBuild(&net.io, gCurrentPatternSet.get()), 1);
        double sum = 0.0;
        ASSERT_EQ(TrnGradientPass(&net, gCurrentPatternSet.get(), &sum), 1);
        gErrorSum = sum;
        // The plain first direction: minus the gradient over 100 - 20 cases.
        WeightArrays plain = gGradient;
        double plainLength = 0.0;
        TrnForEachDotEntry(net, [&](double&, int l, int j, int i) {
            gGradient.Row(l, j)[i] *= factor;
            double& p = plain.Row(l, j)[i];
            p = -gGradient.Row(l, j)[i] / 80;
            plainLength += p * p;
        });
        plainLength = std::sqrt(plainLength);
        ASSERT_EQ(TrnQuasiNewtonUpdate(&net), 1);
        double length = 0.0;
        TrnForEachDotEntry(net, [&](double&, int l, int j, int i) {
            length += gSearchDirection.Row(l, j)[i] * gSearchDirection.Row(l, j)[i];
        });
        length = std::sqrt(length);
        // The step taken lies along the plain direction...
        TrnForEachDotEntry(net, [&](double&, int l, int j, int i) {
            EXPECT_NEAR(gSearchDirection.Row(l, j)[i] / length, plain.Row(l, j)[i] / plainLength, 1e-9);
        });
        if (factor == 1.0) {
            // ...is that direction itself when it is short...
            ASSERT_LT(plainLength, 1.0);
            EXPECT_NEAR(length, plainLength, 1e-12);
        } else {
            // ...and no longer than one unit when the gradient is steep.
            ASSERT_GT(plainLength, 1.0);
            EXPECT_LE(length, 1.0 + 1e-12);
        }
        PatCacheFree();
        TrnFreeNewton(&net);
        net = *MakeMlp({2, 4, 3}, 3);
    }
}

}  // namespace
