/*
 * Checks Levenberg-Marquardt training step by step on a line fit with two unknowns, then through
 * its command handler. An epoch must run in a fixed order: the solve moves the weights, each case
 * adds its part at the moved weights, and the epoch end keeps or undoes the move and changes the
 * damping tenfold. The damping, the error sums and the flags are globals shared by these steps, so
 * tests can read them, or change them between steps to force an outcome.
 */
#include <cmath>

#include "engine/training/backprop.h"
#include "engine/training/levenberg.h"
#include "engine/training/train_arrays.h"
#include "tests/support/training_fixture.h"

namespace {

class Levenberg : public TrainingTest {
protected:
    // Runs even when an ASSERT has ended the test early, so the solver's arrays are released in
    // that case too.
    void TearDown() override
    {
        TrnFreeLevenberg(nullptr);
        TrainingTest::TearDown();
    }
    // y = w x - theta over three cases; the raw rows serve (identity factors).
    void LinearProblem(double w, double theta)
    {
        gCurrentPatternSet = MakeSet(1, {{0.0, 0.2}, {0.5, 0.9}, {1.0, 1.0}});
        gCurrentNetwork = std::make_unique<Network>(BuildChain({{1}, {1}}));
        SetMinimaxIo(*gCurrentNetwork);
        gCurrentNetwork->layers[1].connections[0].weights[0] = w;
        gCurrentNetwork->layers[1].thresholds[0] = theta;
        ASSERT_EQ(PatCacheBuild(&gCurrentNetwork->io, gCurrentPatternSet.get()), 1);
        ASSERT_EQ(TrnSetupLevenberg(gCurrentNetwork.get()), 1);
    }
    void Epoch()
    {
        Network* net = gCurrentNetwork.get();
        // In the first epoch nothing has been measured yet, so this solve leaves the weights
        // alone.
        TrnLevenbergSolve(net);
        for (int c = 0; c < 3; ++c) TrnLevenbergCase(net, gCaseRowAccessor(&net->io, gCurrentPatternSet.get(), c));
        TrnLevenbergEpochEnd(net);
    }
    double W() { return gCurrentNetwork->layers[1].connections[0].weights[0]; }
    double Theta() { return gCurrentNetwork->layers[1].thresholds[0]; }
    // The move -(J^T J + lambda I)^-1 J^T r at (w, theta), J = [x, -1],
    // r = w x - theta - t, solved by Cramer's rule.
    static void ExpectedMove(double w, double theta, double lambda, double* dw, double* dt)
    {
        const double x[3] = {0.0, 0.5, 1.0}, t[3] = {0.2, 0.9, 1.0};
        // Lambda goes on the diagonal only. Without it the sums are a11 = 1.25, a12 = -1.5 and a22
        // = 3, with determinant 1.5, so the system is solvable for any lambda from 0 up.
        double a11 = lambda, a12 = 0.0, a22 = lambda, b1 = 0.0, b2 = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double r = w * x[c] - theta - t[c];
            a11 += x[c] * x[c];
            a12 += -x[c];
            a22 += 1.0;
            b1 += r * x[c];
            // The threshold's column of J is -1, hence the minus sign.
            b2 += -r;
        }
        const double det = a11 * a22 - a12 * a12;
        *dw = -(b1 * a22 - a12 * b2) / det;
        *dt = -(a11 * b2 - a12 * b1) / det;
    }
};

TEST_F(Levenberg, FirstEpochMeasuresThenEachMoveSolvesTheDampedSystem)
{
    LinearProblem(0.3, 0.1);
    Epoch();  // no move; accepted; lambda 0.001 / 10
    EXPECT_EQ(W(), 0.3);
    EXPECT_EQ(Theta(), 0.1);
    EXPECT_DOUBLE_EQ(gLevenbergLambda, 0.0001);
    double dw, dt;
    // Uses the damping already lowered by the accepted first epoch, not the starting 0.001.
    ExpectedMove(0.3, 0.1, 0.0001, &dw, &dt);
    TrnLevenbergSolve(gCurrentNetwork.get());
    EXPECT_EQ(gLevenbergSolved, 1);
    EXPECT_NEAR(W(), 0.3 + dw, 1e-12);
    EXPECT_NEAR(Theta(), 0.1 + dt, 1e-12);
    PatCacheFree();
}

TEST_F(Levenberg, ARejectedMoveRestoresTheWeightsAndReSolvesTheAcceptedSystem)
{
    LinearProblem(0.3, 0.1);
    Epoch();
    // Force the second epoch to be rejected: its residual sum ties the accepted one.
    TrnLevenbergSolve(gCurrentNetwork.get());
    for (int c = 0; c < 3; ++c)
        TrnLevenbergCase(gCurrentNetwork.get(), gCaseRowAccessor(&gCurrentNetwork->io, gCurrentPatternSet.get(), c));
    // Set after the cases have added their residuals and before the epoch end compares the sums. A
    // tie counts as a rejection: only a smaller error is accepted.
    gLevenbergErrorSum = gLevenbergAcceptedError;
    TrnLevenbergEpochEnd(gCurrentNetwork.get());
    // Compared exactly: undoing the move by subtraction could leave a rounding difference.
    EXPECT_EQ(W(), 0.3);
    EXPECT_EQ(Theta(), 0.1);
    EXPECT_DOUBLE_EQ(gLevenbergLambda, 0.001);
    // The next move is the accepted weights' system with the larger lambda.
    double dw, dt;
    ExpectedMove(0.3, 0.1, 0.001, &dw, &dt);
    TrnLevenbergSolve(gCurrentNetwork.get());
    EXPECT_NEAR(W(), 0.3 + dw, 1e-12);
    EXPECT_NEAR(Theta(), 0.1 + dt, 1e-12);

    // Damping at its limit: no move, message 86, converged.
    gLevenbergLambda = 1e12;
    Epoch();
    EXPECT_EQ(Messages().back(), 86);
    EXPECT_EQ(sink.shown.back().kind, MessageKind::Information);
    EXPECT_EQ(gConvergedFlag, 1);
    EXPECT_EQ(gTrainingAborted, 1);
    // Both flags are global and would otherwise carry over into later tests.
    gConvergedFlag = gTrainingAborted = 0;
    PatCacheFree();
}

TEST_F(Levenberg, HandlerRefusesSeveralOutputsAndTrainsOne)
{
    gCurrentNetwork = MakeMlp({2, 3, 2}, 4);
    EXPECT_EQ(OnLevenbergTrain(nullptr), 0);
    EXPECT_EQ(Messages().back(), 5);

    gCurrentPatternSet = MakeSet(2, {{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.1}, {0.5, 0.5, 0.5}});
    gCurrentNetwork = MakeMlp({2, 4, 1}, 3);
    gEpochs = 50;
    // Created before training so that it catches the first epoch's error as well as the last.
    EpochRecorder epochs;
    ASSERT_EQ(OnLevenbergTrain(nullptr), 1);
    EXPECT_EQ(gTrainingHistory.substr(0, 2), "LM");
    EXPECT_LT(epochs.Last(), 0.5 * epochs.First());
}

}  // namespace
