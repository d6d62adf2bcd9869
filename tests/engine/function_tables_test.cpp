/*
 * Checks the activation, PSP and error tables entry by entry against closed formulas, then how the
 * output delta is chosen and how connection storage behaves. Many functions are reached through
 * their table index, so a row in the wrong place fails just as a wrong formula does. Normalising
 * activations work in two stages, a unit function followed by a layer function, and the two are
 * tested apart. Error functions take a network and a target array; NetWithOutputs supplies a
 * network that is nothing but an output layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/network/function_tables.h"
#include "engine/network/network.h"

namespace {

// index picks a row of gActivationTable. in is the PSP value x in the first test but the
// activation's output y in the derivative test.
struct UnitCase {
    int index;
    double in;
    double expected;
};

TEST(ActivationTable, EachActivationAgainstItsFormula)
{
    const UnitCase cases[] = {
        {kActLinear, -2.5, -2.5},
        {kActLogistic, 0.0, 0.5},
        {kActLogistic, 2.0, 1.0 / (1.0 + std::exp(-2.0))},
        {kActLogistic, 100.0, 1.0 / (1.0 + std::exp(-100.0))},
        {kActLogistic, 100.0001, 1.0},
        {kActLogistic, -100.0001, 0.0},
        {kActHyperbolic, 1.0, (1.0 - std::exp(-1.0)) / (1.0 + std::exp(-1.0))},
        {kActHyperbolic, -3.0, (1.0 - std::exp(3.0)) / (1.0 + std::exp(3.0))},
        {kActHyperbolic, -2000.0, -1.0},  // no overflow of e^-x
        {kActNegExponential, 2.0, std::exp(-2.0)},
        {kActNegExponential, 100.0, std::exp(-100.0)},
        {kActNegExponential, 100.5, 0.0},
        {kActSoftmax, 1.5, std::exp(1.5)},
        {kActUnitsum, 0.7, 0.7},
        {kActSquareRoot, 2.25, 1.5},
        {kActSquareRoot, 0.0, 0.0},
        {kActSquareRoot, -4.0, 0.0},
        {kActSine, 0.5, std::sin(0.5)},
        {kActRamp, -1.0, -1.0},
        {kActRamp, 1.0, 1.0},
        {kActRamp, 0.25, 0.25},
        {kActRamp, -7.0, -1.0},
        {kActStep, 0.0, 1.0},
        {kActStep, -1e-300, 0.0},
    };
    for (const auto& c : cases) {
        const ActivationEntry& e = gActivationTable[c.index];
        EXPECT_NEAR(e.function(c.in), c.expected, 1e-15 * std::max(1.0, std::fabs(c.expected)))
            << e.name << "(" << c.in << ")";
    }
}

TEST(ActivationTable, DerivativesAreTrueSlopesOfTheOutput)
{
    // Derivatives take the output y, not x: Logistic gives y(1 - y) = 0.24 and Hyperbolic (1 -
    // y^2) / 2 = 0.32. Square Root gives 0.5 / y, with 0 at y = 0 instead of a division by zero.
    const double y = 0.6;
    const UnitCase cases[] = {
        {kActLinear, y, 1.0},
        {kActLogistic, y, 0.4 * 0.6},
        {kActHyperbolic, y, 0.5 * (1.0 - 0.36)},
        {kActNegExponential, y, -0.6},
        {kActSoftmax, y, 0.0},
        {kActUnitsum, y, 0.0},
        {kActSquareRoot, y, 0.5 / 0.6},
        {kActSquareRoot, 0.0, 0.0},
        {kActSine, y, std::cos(0.6)},
        {kActRamp, y, 1.0},
        {kActRamp, 1.0, 0.0},
        {kActRamp, -1.0, 0.0},
        {kActStep, y, 1.0},
    };
    for (const auto& c : cases) {
        const ActivationEntry& e = gActivationTable[c.index];
        EXPECT_DOUBLE_EQ(e.derivative(c.in), c.expected) << e.name << "'(" << c.in << ")";
    }
    // Against a numeric slope dy/dx of the activation, where y determines it.
    for (int k : {kActLogistic, kActHyperbolic, kActNegExponential, kActSquareRoot}) {
        const ActivationEntry& e = gActivationTable[k];
        // A central difference errs by roughly h^2 = 1e-12 plus rounding near 1e-16 / 1e-6 =
        // 1e-10, both well inside the 1e-8 allowed.
        const double x = 0.8, h = 1e-6;
        const double slope = (e.function(x + h) - e.function(x - h)) / (2 * h);
        EXPECT_NEAR(e.derivative(e.function(x)), slope, 1e-8) << e.name;
    }
}

TEST(ActivationTable, KeywordsInStoredOrderAndLayerFunctions)
{
    const char* names[] = {"Linear",  "Logistic",    "Hyperbolic", "-Exponential", "Softmax",
                           "Unitsum", "Square Root", "Sine",       "Ramp",         "Step"};
    for (int i = 0; i < kActivationCount; ++i) {
        EXPECT_STREQ(gActivationTable[i].name, names[i]);
        EXPECT_EQ(ActivationIndexOf(TableFindByName(gActivationTable, names[i])), i);
        const bool normalises = i == kActSoftmax || i == kActUnitsum;
        EXPECT_EQ(gActivationTable[i].layerFunction != nullptr, normalises) << names[i];
    }
    EXPECT_EQ(TableFindByName(gActivationTable, "logistic"), nullptr);  // case-sensitive
    EXPECT_EQ(ActivationAt(kActivationCount), nullptr);
}

TEST(LayerFunctions, UnitsumDividesBySumAndLeavesZeroSumAlone)
{
    double y[] = {1.0, 3.0};
    LayerUnitsum(2, y);
    EXPECT_DOUBLE_EQ(y[0], 0.25);
    EXPECT_DOUBLE_EQ(y[1], 0.75);
    // LayerSoftmax only divides by the sum, since the exponential was already taken per unit; 2 -
    // 2 = 0 leaves the values alone.
    double z[] = {2.0, -2.0};
    LayerSoftmax(2, z);
    EXPECT_EQ(z[0], 2.0);
    EXPECT_EQ(z[1], -2.0);
}

TEST(PspTable, EachPspAgainstItsFormula)
{
    struct PspCase {
        int index;
        std::vector<double> w, x;
        double threshold, expected;
    };
    // Linear subtracts the threshold, Radial multiplies the squared distance by it, Division
    // ignores it. In the second Division case the later input, 2, has no divisor and stays 2; in
    // the third no weight is 1, so the numerator is 0.
    const PspCase cases[] = {
        {kPspLinear, {0.5, -1.0}, {2.0, 3.0}, 0.25, 1.0 - 3.0 - 0.25},
        {kPspRadial, {1.0, 2.0}, {0.0, 4.0}, 0.5, 0.5 * (1.0 + 4.0)},
        {kPspDivision, {1.0, -1.0, -1.0}, {6.0, 2.0, 0.0}, 9.0, 3.0},  // zero divisor skipped
        {kPspDivision, {1.0, 1.0}, {6.0, 2.0}, 0.0, 2.0},              // later +1 replaces
        {kPspDivision, {0.5, -1.0}, {6.0, 2.0}, 0.0, 0.0},             // other weights ignored
    };
    for (const auto& c : cases) {
        const PspEntry& e = gPspTable[c.index];
        EXPECT_DOUBLE_EQ(e.function(c.w.data(), c.x.data(), static_cast<int>(c.x.size()), c.threshold), c.expected)
            << e.name;
    }
}

// A one-layer network whose output layer holds the given outputs.
Network NetWithOutputs(std::vector<double> y)
{
    Network net;
    net.layers.resize(1);
    LayerSetUnits(net.layers[0], static_cast<int>(y.size()), 1, 1);
    net.layers[0].outputs = std::move(y);
    return net;
}

TEST(ErrorTable, EachErrorAgainstItsFormula)
{
    struct ErrCase {
        int index;
        std::vector<double> y, t;
        double expected;
    };
    const double l3 = std::log(0.3), l7 = std::log(0.7);
    // City Block squares the mean distance: (1 + 0.5) / 2 = 0.75, then 0.75^2. Entropy for
    // multiple classes squares the sum of t ln(y / t), here 0.5 ln(0.25 / 0.5) + 0.5 ln(0.75 /
    // 0.5).
    const ErrCase cases[] = {
        {kErrSumSquared, {0.5, 1.0}, {1.0, 0.0}, (0.25 + 1.0) / 2},
        {kErrCityBlock, {0.25}, {1.0}, 0.5625},
        {kErrCityBlock, {0.0, 1.0}, {1.0, 0.5}, 0.75 * 0.75},
        {kErrEntropySingle, {0.3}, {1.0}, l3 * l3},
        {kErrEntropySingle, {0.3}, {0.0}, l7 * l7},
        {kErrEntropyMultiple, {0.25, 0.75}, {0.5, 0.5}, std::pow(0.5 * std::log(0.5) + 0.5 * std::log(1.5), 2)},
        {kErrEntropyMultiple, {0.0, 0.75}, {0.0, 1.0}, std::log(0.75) * std::log(0.75)},  // t = 0 skipped
    };
    for (const auto& c : cases) {
        const Network net = NetWithOutputs(c.y);
        EXPECT_NEAR(gErrorTable[c.index].function(net, c.t.data()), c.expected, 1e-14) << gErrorTable[c.index].name;
    }
}

TEST(ErrorTable, EntropySingleScoresSaturatedWrongOutputsHigh)
{
    const double t1 = 1.0, t0 = 0.0;
    // An output of exactly 0 or 1 could lead to ln 0, so the score is held near ln(1e-15)^2, about
    // 1193. The second check allows 1%: doubles just below 1 are 1.1e-16 apart and hold a gap of
    // 1e-15 only roughly.
    const double worst = std::log(1e-15) * std::log(1e-15);
    EXPECT_NEAR(ErrEntropySingle(NetWithOutputs({0.0}), &t1), worst, 1e-9 * worst);
    EXPECT_NEAR(ErrEntropySingle(NetWithOutputs({1.0}), &t0), worst, 1e-2 * worst);
    // A saturated right answer stays near 0.
    EXPECT_LT(ErrEntropySingle(NetWithOutputs({1.0}), &t1), 1e-25);
}

TEST(ErrorTable, KohonenErrorIsTheSmallestMapOutputSquared)
{
    Network net;
    net.layers.resize(2);
    LayerSetUnits(net.layers[0], 1, 1, 2);
    LayerSetUnits(net.layers[1], 3, 3, 2);
    net.layers[1].outputs = {0.9, 0.3, 0.5};
    // The smallest of the last layer's outputs counts: 0.3^2 = 0.09. Targets play no part, so null
    // is passed; a one-layer network scores 0.
    EXPECT_DOUBLE_EQ(ErrKohonen(net, nullptr), 0.09);
    EXPECT_EQ(ErrKohonen(NetWithOutputs({0.2}), nullptr), 0.0);
}

TEST(ErrorTable, Derivatives)
{
    struct DerivCase {
        ErrorDerivFn fn;
        double y, t, expected;
    };
    // The sign points from output to target, t - y. ErrDerivEntropySingle gives 0.75 / 0.1875 = 4;
    // times Logistic's slope y(1 - y) = 0.1875 that is 0.75, which DeltaLogisticEntropy returns
    // directly. City Block gives -1 on a tie.
    const DerivCase cases[] = {
        {ErrDerivSumSquared, 0.25, 1.0, 0.75},     {ErrDerivCityBlock, 0.25, 1.0, 1.0},
        {ErrDerivCityBlock, 0.5, 0.5, -1.0},       {ErrDerivEntropySingle, 0.25, 1.0, 0.75 / (0.75 * 0.25)},
        {ErrDerivEntropyMultiple, 0.25, 0.5, 2.0}, {ErrDerivKohonen, 0.25, 0.5, 0.0},
        {ErrConstMinusOne, 3.0, 4.0, -1.0},        {DeltaLogisticEntropy, 0.25, 1.0, 0.75},
        {DeltaSoftmaxEntropy, 0.75, 0.0, -0.75},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.fn(c.y, c.t), c.expected);
    for (int i = 0; i < kErrorCount; ++i) EXPECT_EQ(ErrorIndexOf(&gErrorTable[i]), i);
}

TEST(OutputDelta, ChosenByOutputActivationAndErrorFunction)
{
    Network net = NetWithOutputs({0.0});
    // The activation is set first because NetSetErrorFunction picks the delta from it. Null means
    // the pair has no combined delta.
    net.layers[0].activation = &gActivationTable[kActLogistic];
    NetSetErrorFunction(net, &gErrorTable[kErrSumSquared]);
    EXPECT_EQ(net.outputDelta, nullptr);
    NetSetErrorFunction(net, &gErrorTable[kErrEntropySingle]);
    EXPECT_EQ(net.outputDelta, &DeltaLogisticEntropy);
    EXPECT_EQ(net.errorDerivative, &ErrDerivEntropySingle);
    net.layers[0].activation = &gActivationTable[kActSoftmax];
    // Assigning activation or errorFunction directly updates nothing else, so NetSelectOutputDelta
    // has to follow to choose the delta again.
    NetSelectOutputDelta(net);
    EXPECT_EQ(net.outputDelta, nullptr);
    net.errorFunction = &gErrorTable[kErrEntropyMultiple];
    NetSelectOutputDelta(net);
    EXPECT_EQ(net.outputDelta, &DeltaSoftmaxEntropy);
}

TEST(NetworkRecords, ConnectionRowsAreContiguousAndFreeingIsSafe)
{
    auto net = std::make_unique<Network>();
    net->layers.resize(2);
    LayerSetUnits(net->layers[0], 3, 1, 2);
    LayerSetUnits(net->layers[1], 2, 1, 2);
    LayerConnection& c = net->layers[1].connections[0];
    // Three inputs for each of two units: 3 * 2 = 6 weights, zero-filled, with row 1 starting 3
    // doubles after row 0.
    ConnSetBlock(c, 3, 2);
    EXPECT_TRUE(c.Connected());
    EXPECT_FALSE(net->layers[1].connections[1].Connected());
    EXPECT_EQ(c.weights.size(), 6u);
    EXPECT_EQ(c.Row(1) - c.Row(0), 3);
    for (double w : c.weights) EXPECT_EQ(w, 0.0);
    ConnClear(c);
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(c.weights.empty());
    // NetFree also nulls the caller's pointer. c refers into the freed network and must not be
    // used from here on.
    NetFree(net);
    EXPECT_EQ(net, nullptr);
    NetFree(net);  // null is ignored
}

}  // namespace
