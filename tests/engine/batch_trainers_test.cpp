#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/train_arrays.h"
#include "tests/support/training_fixture.h"

namespace {

// One input unit, one Linear output unit: two trainable entries, the
// weight (index 0) and the threshold (index 1).
std::unique_ptr<Network> SingleWeight(double w)
{
    auto net = std::make_unique<Network>(BuildChain({{1}, {1}}));
    net->layers[1].connections[0].weights[0] = w;
    SetMinimaxIo(*net);
    return net;
}

class BatchTrainers : public TrainingTest {
protected:
    void TearDown() override
    {
        TrnFreeModelTrust(nullptr);
        TrnFreeDeltaBarDelta(nullptr);
        TrainingTest::TearDown();
    }
    static double& G(int i) { return gGradient.Row(1, 0)[i]; }
    static double& P(int i) { return gPrevGradient.Row(1, 0)[i]; }
    static double& D(int i) { return gWorkC.Row(1, 0)[i]; }
};

// The gradient is that of half the summed squared error (the error
// derivative is target minus output): compare with central differences.
TEST_F(BatchTrainers, AccumulatedGradientMatchesTheErrorSlope)
{
    gCurrentPatternSet = MakeSet(2, {{0.1, 0.9, 0.3}, {0.8, 0.2, 0.7}, {0.5, 0.5, 0.1}});
    gCurrentNetwork = MakeMlp({2, 3, 1}, 11);
    Network& net = *gCurrentNetwork;
    ASSERT_EQ(TrnAllocGradient(net), 1);
    ASSERT_EQ(TrnAllocDeltas(net), 1);
    ASSERT_EQ(PatCacheBuild(&net.io, gCurrentPatternSet.get()), 1);
    TrnZeroGradient(&net);
    double sum = 0.0;
    ASSERT_EQ(TrnGradientPass(&net, gCurrentPatternSet.get(), &sum), 1);
    const auto error = [&] {
        double e = 0.0;
        for (int c = 0; c < 3; ++c) e += TrnVerifyCase(&net, gCaseRowAccessor(&net.io, gCurrentPatternSet.get(), c));
        return e;
    };
    EXPECT_NEAR(sum, error(), 1e-15);
    int checked = 0;
    TrnForEachTrainable(net, [&](double& w, int l, int j, int i) {
        const double h = 1e-6, keep = w;
        w = keep + h;
        const double up = error();
        w = keep - h;
        const double down = error();
        w = keep;
        EXPECT_NEAR(gGradient.Row(l, j)[i], 0.5 * (up - down) / (2 * h), 1e-8) << l << " " << j << " " << i;
        ++checked;
    });
    EXPECT_EQ(checked, 3 * 3 + 1 * 4);

    // The replacing form keeps one case only, however often it runs.
    double* row = gCaseRowAccessor(&net.io, gCurrentPatternSet.get(), 0);
    TrnZeroGradient(&net);
    ASSERT_EQ(TrnAccumGradient(&net, row), 1);
    const WeightArrays once = gGradient;
    ASSERT_EQ(TrnAccumGradientLm(&net, row), 1);
    ASSERT_EQ(TrnAccumGradientLm(&net, row), 1);
    EXPECT_EQ(gGradient.layers, once.layers);
    PatCacheFree();
    TrnFreeGradient();
    TrnFreeDeltas();
}

// The draws of the one random sequence between two of its states.
int DrawsBetween(std::uint32_t from, std::uint32_t to)
{
    int n = 0;
    for (; from != to && n < 1000; ++n) from = from * 22695477u + 1u;
    return n;
}

// Training noise goes onto the inputs copied from the case for the batch
// trainers' gradients, not onto a recurrent network's context units, which
// keep what the forward pass leaves in them; back propagation perturbs every
// unit of the first layer. A network of two inputs and three context units
// fed by a Hyperbolic hidden layer, whose negative outputs leave a context
// unit as it was.
TEST_F(BatchTrainers, NoiseReachesTheCopiedInputsOnly)
{
    const struct {
        const char* name;
        std::function<void(Network*, double*)> step;
        int draws;           // per case
        bool contextsClean;  // the context units as the forward pass leaves them
    } routines[] = {
        {"accumulated gradient", [](Network* n, double* r) { TrnAccumGradient(n, r); }, 2, true},
        {"replacing gradient", [](Network* n, double* r) { TrnAccumGradientLm(n, r); }, 2, true},
        {"back propagation", [](Network* n, double* r) { TrnBackpropCaseStep(n, r); }, 5, false},
    };
    for (const auto& routine : routines) {
        SCOPED_TRACE(routine.name);
        Network net = BuildChain({{5}, {3, kPspLinear, kActHyperbolic}, {1, kPspLinear, kActLinear}}, kNetRecurrent);
        SeedRandomFrom(5);
        for (int l = 1; l < net.LayerCount(); ++l) {
            for (double& w : net.layers[l].connections[l - 1].weights) w = RandomUniformBetween(-1.0, 1.0);
            for (double& t : net.layers[l].thresholds) t = RandomUniformBetween(-0.5, 0.5);
        }
        LayerConnection& context = net.layers[0].connections[1];
        ConnSetBlock(context, 3, 5);
        context.fixed = 1;
        for (int k = 2; k < 5; ++k) context.Row(k)[k - 2] = 1.0;
        net.io.inputs = net.io.inputUnits = 2;
        net.io.outputs = net.io.outputUnits = 1;
        net.io.steps = 1;
        NetSetErrorFunction(net, &gErrorTable[kErrSumSquared]);
        ASSERT_EQ(TrnAllocGradient(net), 1);
        ASSERT_EQ(TrnAllocDeltas(net), 1);
        ASSERT_EQ(TrnSetupBackprop(&net), 1);
        gTrainingNoise = 0.1;
        int kept = 0, taken = 0;
        for (int c = 0; c < 8; ++c) {
            double row[3] = {c % 2 ? 0.9 : -0.9, 0.3 * c - 1.0, 0.5};
            std::vector<double> before(net.layers[0].outputs);
            const std::vector<double> hidden(net.layers[1].outputs);
            const std::uint32_t state = gRandom.state;
            routine.step(&net, row);
            EXPECT_EQ(DrawsBetween(state, gRandom.state), routine.draws) << "case " << c;
            if (!routine.contextsClean) continue;
            for (int k = 2; k < 5; ++k) {
                const double h = hidden[std::size_t(k - 2)];
                (h > 0.0 ? taken : kept) += 1;
                EXPECT_EQ(net.layers[0].outputs[std::size_t(k)], h > 0.0 ? h : before[std::size_t(k)])
                    << "case " << c << " context unit " << k;
            }
        }
        if (routine.contextsClean) {
            EXPECT_GT(kept, 0);
            EXPECT_GT(taken, 0);
        }
        TrnFreeBackprop(nullptr);
        TrnFreeGradient();
        TrnFreeDeltas();
    }
}

struct QuickpropCase {
    const char* name;
    double g, p, d;
    double step;  // expected new d, which is also the weight's move
};

class QuickpropBranches : public BatchTrainers, public testing::WithParamInterface<QuickpropCase> {};

TEST_P(QuickpropBranches, StepFollowsTheParabolaRules)
{
    const QuickpropCase& c = GetParam();
    auto net = SingleWeight(1.0);
    ASSERT_EQ(TrnSetupQuickprop(net.get()), 1);
    gQuickpropFirstEpoch = 0;
    gQuickpropAccel = 2.0;  // shrink 2/3
    gQuickpropNudge = 0.1;
    G(0) = c.g, P(0) = c.p, D(0) = c.d;
    TrnQuickpropUpdate(net.get());
    EXPECT_NEAR(D(0), c.step, 1e-15);
    EXPECT_NEAR(net->layers[1].connections[0].weights[0], 1.0 + c.step, 1e-15);
    EXPECT_EQ(P(0), c.g);
    gQuickpropNudge = 0.0;
    TrnFreeQuickprop(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Quickprop, QuickpropBranches,
                         testing::Values(
                             // A flat slope: no move, the previous step forgotten.
                             QuickpropCase{"flat_slope", 0.00009, 1.0, 0.3, 0.0},
                             // A flat previous slope: the plain step -g (0.0001 itself is large).
                             QuickpropCase{"flat_previous", 0.5, -0.00009, 0.3, -0.5},
                             QuickpropCase{"edge_is_large", 0.0001, 1.0, 0.3,
                                           0.0001 / (1.0 - 0.0001) * 0.3 - 0.1 * 0.0001},
                             // Both positive, g <= shrink p: the parabola g / (p - g) d, then the nudge downhill.
                             QuickpropCase{"parabola_positive", 0.5, 1.0, 0.3, 0.3 - 0.1 * 0.5},
                             // Both positive, g > shrink p: mu d.
                             QuickpropCase{"accelerate_positive", 0.9, 1.0, 0.3, 0.6 - 0.1 * 0.9},
                             QuickpropCase{"parabola_negative", -0.5, -1.0, -0.3, -0.3 + 0.1 * 0.5},
                             QuickpropCase{"accelerate_negative", -0.9, -1.0, -0.3, -0.6 + 0.1 * 0.9},
                             // Opposite signs: the parabola alone, no nudge.
                             QuickpropCase{"sign_flip", -0.5, 1.0, 0.3, -0.5 / 1.5 * 0.3}),
                         [](const testing::TestParamInfo<QuickpropCase>& info) { return info.param.name; });

TEST_F(BatchTrainers, QuickpropFirstStepIsThePlainGradientStep)
{
    auto net = SingleWeight(1.0);
    ASSERT_EQ(TrnSetupQuickprop(net.get()), 1);
    EXPECT_EQ(gQuickpropFirstEpoch, 1);
    EXPECT_EQ(G(0), 0.0);
    gStartEta = 0.25;
    G(0) = 2.0, G(1) = -1.0;
    net->layers[1].thresholds[0] = 0.5;
    TrnQuickpropEpochEnd(net.get());
    EXPECT_DOUBLE_EQ(net->layers[1].connections[0].weights[0], 0.5);
    EXPECT_DOUBLE_EQ(net->layers[1].thresholds[0], 0.75);
    EXPECT_EQ(gQuickpropFirstEpoch, 0);
    EXPECT_EQ(P(0), 2.0);
    EXPECT_EQ(G(0), 0.0);  // zeroed for the next epoch
    TrnFreeQuickprop(nullptr);
}

TEST_F(BatchTrainers, DeltaBarDeltaRaisesRatesWhileTheSignHoldsAndCutsThemOnAFlip)
{
    auto net = SingleWeight(0.0);
    gStartEta = 0.1;
    gDbdIncrement = 0.05, gDbdDecay = 0.5, gDbdSmoothing = 0.5;
    ASSERT_EQ(TrnSetupDeltaBarDelta(net.get()), 1);
    double& rate = gRates.Row(1, 0)[0];
    double& w = net->layers[1].connections[0].weights[0];
    G(0) = 1.0;
    TrnDeltaBarDeltaEpochEnd(net.get());  // smoothed gradient was 0: rate kept
    EXPECT_DOUBLE_EQ(rate, 0.1);
    EXPECT_DOUBLE_EQ(w, -0.1);
    EXPECT_DOUBLE_EQ(gSmoothedGradient.Row(1, 0)[0], 0.5);
    G(0) = 1.0;
    TrnDeltaBarDeltaEpochEnd(net.get());
    EXPECT_DOUBLE_EQ(rate, 0.15);
    EXPECT_DOUBLE_EQ(w, -0.25);
    G(0) = -2.0;
    TrnDeltaBarDeltaEpochEnd(net.get());
    EXPECT_DOUBLE_EQ(rate, 0.075);
    EXPECT_DOUBLE_EQ(w, -0.25 + 0.15);
    gDbdIncrement = 0.1, gDbdDecay = 0.8, gDbdSmoothing = 0.5;
}

TEST_F(BatchTrainers, ModelTrustAcceptsBetterEpochsAndRollsBackWorseOnes)
{
    auto net = SingleWeight(1.0);
    gStartEta = 0.5;
    gModelTrustDamping = 0.0;  // worn out by an earlier run: the set-up renews it
    gTrainingAborted = 0;      // nor may an earlier test's stopped run count here
    ASSERT_EQ(TrnSetupModelTrust(net.get()), 1);
    EXPECT_EQ(gModelTrustDamping, 1.0);
    double& w = net->layers[1].connections[0].weights[0];

    // First epoch: accepted; one plain step from the measured weights.
    G(0) = 1.0, G(1) = 0.0;
    gModelTrustErrorSum = 4.0;
    TrnModelTrustEpochEnd(net.get());
    EXPECT_EQ(gModelTrustBestError, 4.0);
    EXPECT_DOUBLE_EQ(w, 1.0 - 0.5);
    // Worse: back to the accepted weights, then a step damped by 0.2.
    G(0) = 3.0;
    gModelTrustErrorSum = 5.0;
    TrnModelTrustEpochEnd(net.get());
    EXPECT_DOUBLE_EQ(gModelTrustDamping, 0.2);
    EXPECT_DOUBLE_EQ(w, 1.0 - 0.2 * 0.5 * 1.0);
    EXPECT_EQ(gModelTrustBestError, 4.0);
    // Better: accepted, the damping grows back, the step uses the new gradient.
    G(0) = 2.0;
    gModelTrustErrorSum = 3.0;
    TrnModelTrustEpochEnd(net.get());
    EXPECT_DOUBLE_EQ(gModelTrustDamping, 1.0);
    EXPECT_DOUBLE_EQ(w, 0.9 - 0.5 * 2.0);
    EXPECT_EQ(gTrainingAborted, 0);

    gModelTrustDamping = 0.0;
    TrnModelTrustEpochEnd(net.get());
    EXPECT_EQ(gTrainingAborted, 1);
    EXPECT_EQ(gConvergedFlag, 1);
    EXPECT_EQ(Messages().back(), 86);
    EXPECT_EQ(sink.shown.back().kind, MessageKind::Information);
    gTrainingAborted = gConvergedFlag = 0;
}

// Each trainer through its handler lowers the error of a small problem and
// writes its history entry.
TEST_F(BatchTrainers, HandlersTrainAndWriteTheirHistory)
{
    struct Run {
        int (*handler)(KaParameter*);
        const char* history;
    };
    for (const Run& run :
         {Run{&OnQuickpropTrain, "QP200"}, Run{&OnDbdTrain, "DBD200"}, Run{&OnModeltrustTrain, "MT200"}}) {
        SCOPED_TRACE(run.history);
        EpochRecorder epochs;
        gCurrentPatternSet = MakeSet(2, {{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.1}, {0.5, 0.5, 0.5}});
        gCurrentNetwork = MakeMlp({2, 4, 1}, 3);
        TrnHistoryClear();
        gEpochCount = 0;
        gEpochs = 200;
        gStartEta = gEndEta = 0.5;
        ASSERT_EQ(run.handler(nullptr), 1);
        EXPECT_EQ(gTrainingHistory, run.history);
        EXPECT_EQ(gEpochCount, 200);
        ASSERT_GT(epochs.Count(), 2u);
        EXPECT_LT(epochs.Last(), epochs.First());
        TrnEndAlgorithm(gCurrentNetwork.get());
    }
}

TEST_F(BatchTrainers, ARadialNetworkChangesOnlyItsOutputLayer)
{
    gCurrentPatternSet = MakeSet(1, {{0, 0.2}, {0.5, 0.9}, {1, 0.1}});
    gCurrentNetwork = std::make_unique<Network>(BuildChain({{1}, {2, kPspRadial, kActNegExponential}, {1}}, kNetRbf));
    SetMinimaxIo(*gCurrentNetwork);
    SetRows(*gCurrentNetwork, 1, {{0.2}, {0.8}});
    gCurrentNetwork->layers[1].thresholds = {2.0, 2.0};
    const Layer radial = gCurrentNetwork->layers[1];
    gEpochs = 20;
    ASSERT_EQ(OnQuickpropTrain(nullptr), 1);
    EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, radial.connections[0].weights);
    EXPECT_EQ(gCurrentNetwork->layers[1].thresholds, radial.thresholds);
    EXPECT_NE(gCurrentNetwork->layers[2].connections[1].weights, (std::vector<double>{0.0, 0.0}));
}

}  // namespace
