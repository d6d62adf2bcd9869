/*
 * Runs single back propagation steps on networks small enough to work out by hand and compares the
 * new weights, the returned error and the trainer's global state with the expected numbers. A test
 * builds a network, lets Prepare set up the trainer's arrays for it, sets the global rate,
 * momentum, decay or noise, and then passes one row of inputs followed by targets. Those settings
 * are globals, so a step depends on what was assigned before it. The last test looks at the weight
 * count, the unit lookup and the decay penalty, which need no trainer.
 */
#include <cmath>

#include "engine/cases/pattern_cache.h"
#include "engine/network/net_pattern_match.h"
#include "engine/training/backprop.h"
#include "engine/training/train_arrays.h"
#include "tests/support/training_fixture.h"

namespace {

// One input unit, one Linear output unit, Sum-squared error.
std::unique_ptr<Network> SingleWeight(double w, double threshold)
{
    // The unit computes w * x - threshold, so the threshold enters with a minus sign and its
    // corrections run opposite to the weight's.
    auto net = std::make_unique<Network>(BuildChain({{1}, {1}}));
    net->layers[1].connections[0].weights[0] = w;
    net->layers[1].thresholds[0] = threshold;
    net->io.inputs = net->io.inputUnits = 1;
    net->io.outputs = net->io.outputUnits = 1;
    EXPECT_EQ(NetIoAllocArrays(net->io), 1);
    return net;
}

class BackProp : public TrainingTest {
protected:
    // ASSERT_EQ in a helper leaves the helper alone; the calling test goes on after a failed
    // set-up.
    void Prepare(Network& net) { ASSERT_EQ(TrnSetupBackprop(&net), 1); }
    void TearDown() override
    {
        TrnFreeBackprop(nullptr);
        TrainingTest::TearDown();
    }
};

TEST_F(BackProp, OneStepMovesTheWeightDownTheError)
{
    auto net = SingleWeight(0.5, 0.1);
    Prepare(*net);
    gStartEta = 0.2;
    gStartMomentum = 0.0;
    double row[2] = {2.0, 1.0};  // y = 0.5 * 2 - 0.1 = 0.9
    const double e = TrnBackpropCaseStep(net.get(), row);
    EXPECT_NEAR(e, 0.01, 1e-12);  // the error before the step
    // Target minus output is 0.1, so the weight gains 0.2 * 0.1 * 2 = 0.04 and becomes 0.54, while
    // the threshold falls by 0.02 to 0.08.
    EXPECT_NEAR(net->layers[1].connections[0].weights[0], 0.5 + 0.2 * 0.1 * 2.0, 1e-12);
    EXPECT_NEAR(net->layers[1].thresholds[0], 0.1 - 0.2 * 0.1, 1e-12);
    EXPECT_EQ(row[0], 2.0);

    // Momentum carries the previous change into the next step.
    gStartMomentum = 0.5;
    const double before = net->layers[1].connections[0].weights[0];
    double same[2] = {0.0, 0.0};  // x = 0: only momentum and the threshold move
    TrnBackpropCaseStep(net.get(), same);
    // The last change was 0.04 and half of it is carried over: 0.54 + 0.02 = 0.56.
    EXPECT_NEAR(net->layers[1].connections[0].weights[0], before + 0.5 * (0.2 * 0.1 * 2.0), 1e-12);
}

TEST_F(BackProp, WeightDecayShrinksEvenWithoutInputAndMatchesTheGradient)
{
    gStartEta = 0.1;
    gStartMomentum = 0.0;
    gWeigendLambda = 0.5;
    gWeigendScale = 1.0;
    for (double x : {0.0, -1.0}) {
        SCOPED_TRACE(x);
        auto net = SingleWeight(2.0, 0.0);
        Prepare(*net);
        // The target equals the output, so only the decay moves the weight.
        double row[2] = {x, 2.0 * x};
        TrnBackpropCaseStep(net.get(), row);
        // The slope of lambda * w^2 / (1 + w^2) at w = 2 is 2 * 0.5 * 2 / 25 = 0.08, so one step
        // at rate 0.1 gives 1.992.
        const double decay = 2.0 * 0.5 * 1.0 * 2.0 / ((4.0 + 1.0) * (4.0 + 1.0));
        EXPECT_NEAR(net->layers[1].connections[0].weights[0], 2.0 - 0.1 * decay, 1e-12);

        // The batch gradient of the same weight, for one training case.
        gCurrentPatternSet = MakeSet(1, {{0, 0}});
        auto fresh = SingleWeight(2.0, 0.0);
        ASSERT_EQ(TrnAllocGradient(*fresh), 1);
        NetWeightDecayGradient(fresh.get());
        EXPECT_NEAR(gGradient.Row(1, 0)[0], decay, 1e-12);
        TrnFreeGradient();
        // The next round sets the trainer up again for a new network, so this round's arrays go
        // first.
        TrnFreeBackprop(nullptr);
    }
}

TEST_F(BackProp, RadialOutputLayerIsNotTrainedButReportsItsError)
{
    auto net = std::make_unique<Network>(BuildChain({{1}, {2, kPspRadial, kActNegExponential}, {1}}));
    net->io.inputs = net->io.inputUnits = 1;
    net->io.outputs = net->io.outputUnits = 1;
    ASSERT_EQ(NetIoAllocArrays(net->io), 1);
    net->layers[1].thresholds = {1.0, 1.0};
    net->layers[1].connections[0].weights = {0.0, 1.0};
    Prepare(*net);
    const auto radialBefore = net->layers[1].connections[0].weights;
    double row[2] = {0.5, 1.0};
    TrnBackpropCaseStep(net.get(), row);
    EXPECT_EQ(net->layers[1].connections[0].weights, radialBefore);  // the descent stops at the radial layer
    // Connections are indexed by the layer they come from, so connections[1] holds the weights
    // from the radial layer; they started at zero and must have moved.
    EXPECT_NE(net->layers[2].connections[1].weights, (std::vector<double>{0.0, 0.0}));

    auto radialOut = std::make_unique<Network>(BuildChain({{1}, {1, kPspRadial, kActNegExponential}}));
    radialOut->io = net->io;
    TrnFreeBackprop(nullptr);
    Prepare(*radialOut);
    radialOut->layers[1].thresholds[0] = 1.0;
    const double e = TrnBackpropCaseStep(radialOut.get(), row);
    EXPECT_GT(e, 0.0);
    EXPECT_EQ(radialOut->layers[1].connections[0].weights[0], 0.0);
}

TEST_F(BackProp, DivergenceAbortsWithMessage3)
{
    // An output of 1e13 against a target of 0 gives a squared error of 1e26; the step then returns
    // 0 and raises the abort flag.
    auto net = SingleWeight(1e13, 0.0);
    Prepare(*net);
    double row[2] = {1.0, 0.0};
    EXPECT_EQ(TrnBackpropCaseStep(net.get(), row), 0.0);
    EXPECT_EQ(gTrainingAborted, 1);
    EXPECT_EQ(Messages(), std::vector<int>{3});
    gTrainingAborted = 0;
}

TEST_F(BackProp, NoiseChangesTheInputsSeenButNotTheRow)
{
    auto net = SingleWeight(1.0, 0.0);
    Prepare(*net);
    gTrainingNoise = 0.1;
    // With a zero rate the weight stays put, so the noise alone can make the two passes differ.
    gStartEta = 0.0;
    double row[2] = {0.5, 0.0};
    TrnBackpropCaseStep(net.get(), row);
    const double first = net->layers[0].outputs[0];
    TrnBackpropCaseStep(net.get(), row);
    EXPECT_NE(first, net->layers[0].outputs[0]);
    EXPECT_LE(std::fabs(first - 0.5), 0.1);
    EXPECT_EQ(row[0], 0.5);
}

TEST_F(BackProp, PenaltyAndWeightCount)
{
    auto net = MakeMlp({4, 3, 2}, 1);
    // Thresholds count as weights: 3 * (4 + 1) + 2 * (3 + 1) = 23.
    EXPECT_EQ(NetWeightCount(net.get()), 23);
    int layer = -1, unit = -1;
    // Units are numbered from 0 across the layers: 0 to 3 are inputs and 4 to 6 hidden, so 5 is
    // the second hidden unit. Number 9 is one past the last and comes back as layer 0, unit 0.
    NetLocateUnit(net.get(), 5, &layer, &unit);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(unit, 1);
    NetLocateUnit(net.get(), 9, &layer, &unit);
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(unit, 0);
    gWeigendLambda = 0.0;
    EXPECT_EQ(NetWeightDecayPenalty(net.get()), 0.0);
    gWeigendLambda = 2.0;
    double expected = 0.0;
    for (int l = 1; l < 3; ++l)
        for (double w : net->layers[l].connections[l - 1].weights) expected += w * w / (1.0 + w * w);
    EXPECT_NEAR(NetWeightDecayPenalty(net.get()), 2.0 * expected, 1e-12);
}

}  // namespace
