/*
 * Runs NetForward on small networks and compares layer outputs with values worked out by hand or
 * rebuilt from the function tables. BuildChain makes the network, SetRows fills the weights one
 * row per receiving unit, and the input goes straight into the outputs of layer 0 before the pass.
 * NetForward returns 1, or 0 when a value is not finite. Outputs stay in the network between
 * calls, which the recurrent test depends on: its second pass reads the hidden output left by the
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/network/forward_pass.h"
#include "tests/support/net_builder.h"

namespace {

TEST(ForwardPass, LinearPspWithEachActivationByHand)
{
    // Two inputs (1, 2), weights (0.5, 0.25), threshold 0.5: PSP = 0.5.
    struct Case {
        int activation;
        double expected;
    };
    const double x = 0.5;
    const Case cases[] = {
        {kActLinear, x},
        {kActLogistic, 1.0 / (1.0 + std::exp(-x))},
        {kActHyperbolic, (1.0 - std::exp(-x)) / (1.0 + std::exp(-x))},
        {kActNegExponential, std::exp(-x)},
        {kActUnitsum, 1.0},  // a one-unit layer normalised by its own sum
        {kActSoftmax, 1.0},
        {kActSquareRoot, std::sqrt(x)},
        {kActSine, std::sin(x)},
        {kActRamp, x},
        {kActStep, 1.0},
    };
    for (const auto& c : cases) {
        Network net = BuildChain({{2}, {1, kPspLinear, c.activation}});
        SetRows(net, 1, {{0.5, 0.25}});
        net.layers[1].thresholds[0] = 0.5;
        net.layers[0].outputs = {1.0, 2.0};
        ASSERT_EQ(NetForward(net), 1);
        EXPECT_NEAR(net.layers[1].outputs[0], c.expected, 1e-15) << gActivationTable[c.activation].name;
    }
}

TEST(ForwardPass, RadialAndDivisionLayersByHand)
{
    // RBF-like: 2 inputs -> 2 radial units (-Exponential) -> 1 linear unit.
    Network rbf = BuildChain({{2}, {2, kPspRadial, kActNegExponential}, {1}});
    // Each row is a radial unit's centre, and the threshold multiplies the squared distance to it:
    // unit 0 gets 1.0 * (1 + 1) = 2, unit 1 gets 0.5 * (0 + 1) = 0.5.
    SetRows(rbf, 1, {{0.0, 0.0}, {1.0, 2.0}});
    rbf.layers[1].thresholds = {1.0, 0.5};
    SetRows(rbf, 2, {{2.0, -1.0}});
    rbf.layers[2].thresholds[0] = 0.25;
    rbf.layers[0].outputs = {1.0, 1.0};
    ASSERT_EQ(NetForward(rbf), 1);
    const double h0 = std::exp(-2.0), h1 = std::exp(-0.5);  // distances 2 and 1, spreads 1 and 0.5
    EXPECT_DOUBLE_EQ(rbf.layers[1].outputs[0], h0);
    EXPECT_DOUBLE_EQ(rbf.layers[1].outputs[1], h1);
    EXPECT_DOUBLE_EQ(rbf.layers[2].outputs[0], 2.0 * h0 - h1 - 0.25);

    // Regression-style division: numerator unit 0 over denominator unit 1.
    Network div = BuildChain({{3}, {1, kPspDivision, kActLinear}});
    // Weight 1 marks the numerator and -1 the denominator. The 0.3 is neither, which keeps the
    // input of 100 out of the result.
    SetRows(div, 1, {{1.0, -1.0, 0.3}});
    div.layers[0].outputs = {6.0, 4.0, 100.0};
    ASSERT_EQ(NetForward(div), 1);
    EXPECT_DOUBLE_EQ(div.layers[1].outputs[0], 1.5);
}

TEST(ForwardPass, MlpHiddenHyperbolicOutputLogisticByHand)
{
    Network net = BuildChain({{2}, {2, kPspLinear, kActHyperbolic}, {1, kPspLinear, kActLogistic}});
    SetRows(net, 1, {{1.0, -1.0}, {0.5, 0.5}});
    net.layers[1].thresholds = {0.0, 1.0};
    SetRows(net, 2, {{1.0, 2.0}});
    net.layers[0].outputs = {3.0, 1.0};
    ASSERT_EQ(NetForward(net), 1);
    // (1 - e^-x) / (1 + e^-x) equals tanh(x / 2), hence the halved arguments. The PSPs are 3 - 1 -
    // 0 = 2 and 1.5 + 0.5 - 1 = 1.
    const double a = std::tanh(1.0), b = std::tanh(0.5);  // PSPs 2 and 1
    EXPECT_NEAR(net.layers[1].outputs[0], a, 1e-15);
    EXPECT_NEAR(net.layers[1].outputs[1], b, 1e-15);
    EXPECT_NEAR(net.layers[2].outputs[0], 1.0 / (1.0 + std::exp(-(a + 2 * b))), 1e-15);
}

TEST(ForwardPass, SoftmaxIsStableAndUnitsumLeavesZeroSums)
{
    Network net = BuildChain({{1}, {3, kPspLinear, kActSoftmax}});
    SetRows(net, 1, {{1.0}, {1.0}, {1.0}});
    // PSPs 1000, 999 and 998. Dividing numerator and sum by e^1000 leaves 1, e^-1 and e^-2, the
    // finite form the expected values use.
    net.layers[1].thresholds = {0.0, 1.0, 2.0};
    net.layers[0].outputs = {1000.0};  // e^1000 would overflow
    ASSERT_EQ(NetForward(net), 1);
    const double e1 = std::exp(-1.0), e2 = std::exp(-2.0), s = 1 + e1 + e2;
    EXPECT_DOUBLE_EQ(net.layers[1].outputs[0], 1 / s);
    EXPECT_DOUBLE_EQ(net.layers[1].outputs[1], e1 / s);
    EXPECT_DOUBLE_EQ(net.layers[1].outputs[2], e2 / s);

    Network sum = BuildChain({{1}, {2, kPspLinear, kActUnitsum}});
    SetRows(sum, 1, {{1.0}, {-1.0}});
    sum.layers[0].outputs = {2.0};
    ASSERT_EQ(NetForward(sum), 1);
    EXPECT_EQ(sum.layers[1].outputs[0], 2.0);
    EXPECT_EQ(sum.layers[1].outputs[1], -2.0);
}

TEST(ForwardPass, HoistedLoopsMatchTheTableFunctions)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    constexpr int kUnits = 7;
    for (int p = 0; p < kPspCount; ++p) {
        for (int a = 0; a < kActivationCount; ++a) {
            // Seven units: rows computed four at a time and the rows left over.
            Network net = BuildChain({{5}, {kUnits, p, a}});
            LayerConnection& c = net.layers[1].connections[0];
            for (double& w : c.weights) w = u(gen);
            // Set after the random fill, which would overwrite them: the division PSP reacts only
            // to weights of exactly 1 and -1, and a random draw practically never hits those.
            c.Row(0)[0] = 1.0;  // give the division PSP something to divide
            c.Row(0)[1] = -1.0;
            for (double& t : net.layers[1].thresholds) t = u(gen);
            for (double& x : net.layers[0].outputs) x = u(gen);
            ASSERT_EQ(NetForward(net), 1);
            std::vector<double> expected(kUnits);
            for (int j = 0; j < kUnits; ++j)
                expected[j] = gActivationTable[a].function(
                    gPspTable[p].function(c.Row(j), net.layers[0].outputs.data(), 5, net.layers[1].thresholds[j]));
            // Softmax and Unitsum work on the whole layer, so this runs once all seven unit values
            // exist; the other activations hold null here.
            if (gActivationTable[a].layerFunction) gActivationTable[a].layerFunction(kUnits, expected.data());
            for (int j = 0; j < kUnits; ++j) {
                // Softmax gets a tolerance because a pass that survives a PSP of 1000 cannot sum
                // plain e^x as the table functions do, so the last bits may differ. The other
                // activations must agree exactly.
                if (a == kActSoftmax) EXPECT_NEAR(net.layers[1].outputs[j], expected[j], 1e-15);
                else
                    EXPECT_EQ(net.layers[1].outputs[j], expected[j])
                        << gPspTable[p].name << "/" << gActivationTable[a].name;
            }
        }
    }
}

TEST(ForwardPass, ContextUnitsTakeOverPositiveHiddenOutputs)
{
    // Two real inputs and one context unit copying the hidden unit.
    Network net = BuildChain({{3, kPspLinear, kActLogistic}, {1, kPspLinear, kActLinear}, {1}}, kNetRecurrent);
    // connections[1] of layer 0 runs backwards from hidden layer 1. Only row 2, the context unit,
    // gets a nonzero weight, so inputs 0 and 1 take nothing from the hidden unit.
    LayerConnection& ctx = net.layers[0].connections[1];
    ConnSetBlock(ctx, 1, 3);
    ctx.fixed = 1;
    ctx.Row(2)[0] = 1.0;
    ConnSetBlock(net.layers[0].connections[0], 3, 3);
    SetRows(net, 1, {{1.0, 0.0, 0.5}});
    SetRows(net, 2, {{1.0}});
    net.layers[0].outputs = {0.3, 0.0, 0.0};
    ASSERT_EQ(NetForward(net), 1);
    EXPECT_DOUBLE_EQ(net.layers[1].outputs[0], 0.3);
    ASSERT_EQ(NetForward(net), 1);
    EXPECT_DOUBLE_EQ(net.layers[0].outputs[2], 0.3);  // copied from the last pass
    EXPECT_DOUBLE_EQ(net.layers[0].outputs[0], 0.3);  // real inputs keep their values
    // The context is refreshed before the hidden unit is computed: 1.0 * 0.3 + 0.5 * 0.3 = 0.45.
    EXPECT_DOUBLE_EQ(net.layers[1].outputs[0], 0.3 + 0.15);

    // The preset 0.7 gets overwritten, and -2 + 0.5 * 0.45 = -1.775 makes the hidden output
    // negative for the pass after this one.
    net.layers[0].outputs = {-2.0, 0.0, 0.7};
    ASSERT_EQ(NetForward(net), 1);  // hidden 0.45 is positive: context becomes 0.45
    EXPECT_DOUBLE_EQ(net.layers[0].outputs[2], 0.45);
    EXPECT_DOUBLE_EQ(net.layers[1].outputs[0], -2.0 + 0.225);
    net.layers[0].outputs[0] = 5.0;
    ASSERT_EQ(NetForward(net), 1);  // hidden was negative: context keeps 0.45
    EXPECT_DOUBLE_EQ(net.layers[0].outputs[2], 0.45);
}

TEST(ForwardPass, NonFiniteOutputsAreReported)
{
    Network net = BuildChain({{1}, {1, kPspLinear, kActSquareRoot}, {1}});
    SetRows(net, 1, {{1.0}});
    SetRows(net, 2, {{1.0}});
    net.layers[0].outputs = {INFINITY};
    EXPECT_EQ(NetForward(net), 0);
    net.layers[0].outputs = {NAN};
    EXPECT_EQ(NetForward(net), 0);
    // The same network succeeds again with a finite input, so a failed pass leaves no lasting
    // mark.
    net.layers[0].outputs = {4.0};
    EXPECT_EQ(NetForward(net), 1);
    // A step unit would hide a NaN PSP as 1.0; the hidden layer still shows it.
    Network step = BuildChain({{1}, {1, kPspLinear, kActLinear}, {1, kPspLinear, kActStep}});
    SetRows(step, 1, {{1.0}});
    SetRows(step, 2, {{1.0}});
    step.layers[0].outputs = {NAN};
    EXPECT_EQ(NetForward(step), 0);
}

}  // namespace
