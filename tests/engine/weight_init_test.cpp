/*
 * Builds small networks through the design code, runs the weight initialisers on them and checks
 * the weights and thresholds that result. The kind of initialiser, the choice of layers and the
 * range are globals, so a test that changes them first opens a SettingsScope, which puts them back
 * however the test ends. Most checks first overwrite the network with a value the initialiser
 * cannot produce, so that a block left alone shows up. Where random draws matter the generator is
 * seeded again, since its state carries over from one call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/weight_init.h"
#include "tests/support/design_support.h"

namespace {

using namespace designtest;

// Restores the initialisation settings a test changes.
struct SettingsScope {
    // The initialisers copy the globals at the moment the scope is declared, so the declaration
    // has to come before the test's first change of a setting.
    int type = gRandomiseType, which = gRandomiseWhich;
    double min = gRandomiseMin, max = gRandomiseMax;
    ~SettingsScope()
    {
        // The type and the selection go back through their setters rather than by assignment,
        // because each index has a companion function pointer (gRandomiseInit, gRandomiseSelector)
        // that has to agree with it.
        NetRandomiseSetType(type);
        NetRandomiseSetWhich(which);
        gRandomiseMin = min;
        gRandomiseMax = max;
    }
};

// The output variables default to one per output unit (one for a Kohonen map).
std::unique_ptr<Network> Build(int designType, std::vector<double> units, int outputs = -1)
{
    // A negative count asks for the default: units {2, 3, 1} give 1 output variable, and a Kohonen
    // map {2, 4} gives 1 rather than 4.
    if (outputs < 0) outputs = designType == kDesignKohonen ? 1 : static_cast<int>(units.back());
    // The first layer of a recurrent network is wider than its inputs by the size of the hidden
    // layer, so {5, 3, 2} leaves 5 - 3 = 2 input variables.
    const int inputs =
        designType == kDesignRecurrent ? static_cast<int>(units[0] - units[1]) : static_cast<int>(units[0]);
    SetDesign(designType, Numeric(inputs), Numeric(outputs, "Y"), units);
    // An ASSERT cannot be used in a function that returns a value, so a failed creation is
    // recorded here and whatever network there is still goes back to the caller.
    EXPECT_EQ(gNetCreatorsByDesignType[designType](), 1);
    // A global is not moved implicitly on return, hence the std::move. It leaves gCurrentNetwork
    // empty and makes the caller the owner, so a later Build does not destroy this network.
    return std::move(gCurrentNetwork);
}

// Reaches the thresholds of the first layer and the blocks it owns as well, so a selection that
// wrongly skips or includes layer 0 can be told apart.
void Fill(Network& net, double value)
{
    for (Layer& layer : net.layers) {
        for (double& t : layer.thresholds) t = value;
        for (LayerConnection& c : layer.connections)
            for (double& w : c.weights) w = value;
    }
}

// Joins the blocks owned by the first layer in connection order, as a copy that later changes to
// the network do not affect. A first layer without connections gives an empty list.
std::vector<double> FixedBlocks(const Network& net)
{
    std::vector<double> all;
    for (const LayerConnection& c : net.layers[0].connections)
        all.insert(all.end(), c.weights.begin(), c.weights.end());
    return all;
}

TEST(WeightInitialisers, RangesAndFixedBlocksUntouched)
{
    SettingsScope keep;
    // The range is lopsided about zero, so swapped bounds or a symmetric range would fail the
    // checks below.
    gRandomiseMin = -0.5;
    gRandomiseMax = 0.25;
    for (int init = 0; init < kRandomiseTypeCount; ++init) {
        SCOPED_TRACE(init);
        // Seeding before the build starts every initialiser from the same generator state, so a
        // failure under one of them repeats.
        SeedRandomFrom(11u);
        auto net = Build(kDesignRecurrent, {5, 3, 2});
        const std::vector<double> wiring = FixedBlocks(*net);
        NetRandomiseSetType(init);
        NetRandomiseAll(*net, -1);
        EXPECT_EQ(FixedBlocks(*net), wiring);
        // Starts at 1 because the blocks of layer 0 are the fixed ones. Index l - 1 picks the
        // block that comes from the layer just before.
        for (int l = 1; l < net->LayerCount(); ++l) {
            const LayerConnection& c = net->layers[l].connections[l - 1];
            double sumSquares = 0.0;
            for (double w : c.weights) {
                sumSquares += w * w;
                // The range is half open: the minimum can be drawn, the maximum cannot.
                if (init == kInitUniform) {
                    EXPECT_GE(w, -0.5);
                    EXPECT_LT(w, 0.25);
                }
                if (init == kInitZero) {
                    EXPECT_EQ(w, 0.0);
                }
            }
            // Gaussian draws have no bounds to test against, so the check is only that the block
            // did not stay at zero.
            if (init == kInitGaussian) {
                EXPECT_GT(sumSquares, 0.0);
            }
        }
    }
}

TEST(WeightInitialisers, UniformDrawsBlockByBlockThenThresholds)
{
    SettingsScope keep;
    gRandomiseMin = -1.0;
    gRandomiseMax = 1.0;
    auto net = Build(kDesignMlp, {2, 3, 1});
    // Seeded after the build, so any draws made while building do not shift the sequence that is
    // replayed below.
    SeedRandomFrom(5u);
    NetInitUniform(net->layers[1], net->LayerCount());
    SeedRandomFrom(5u);
    const LayerConnection& c = net->layers[1].connections[0];
    // Replays the generator by hand: first the 6 weights, unit by unit with 2 each, then the 3
    // thresholds. The draws are the same ones, so exact equality is right, and a change of drawing
    // order fails here.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) EXPECT_EQ(c.Row(j)[i], NetInitRandomUniform()) << j << "," << i;
    for (int j = 0; j < 3; ++j) EXPECT_EQ(net->layers[1].thresholds[j], NetInitRandomUniform()) << j;
}

TEST(WeightInitialisers, DegenerateRangesGiveConstants)
{
    SettingsScope keep;
    auto net = Build(kDesignRbf, {2, 3, 1});
    // Uniform over [0, 0]: weights and non-radial thresholds 0; spreads 1.
    gRandomiseMin = 0.0;
    gRandomiseMax = 0.0;
    Fill(*net, 7.0);
    NetRandomiseSetType(kInitUniform);
    NetRandomiseAll(*net, -1);
    for (int l = 0; l < 3; ++l) {
        // Layer 1 is the radial one. Its thresholds are spreads, which are set to 1 rather than
        // drawn, so the range [0, 0] does not reach them.
        const double threshold = l == 1 ? 1.0 : 0.0;
        EXPECT_EQ(net->layers[l].thresholds, std::vector<double>(net->layers[l].units, threshold)) << l;
        // The input layer has thresholds to check but no block from a layer before it; index l - 1
        // would be -1.
        if (l == 0) continue;
        const LayerConnection& c = net->layers[l].connections[l - 1];
        EXPECT_EQ(c.weights, std::vector<double>(c.weights.size(), 0.0)) << l;
    }
    // Gaussian with mean 0.5 and deviation 0: every draw is the mean.
    gRandomiseMin = 0.5;
    // For this initialiser the minimum is read as the mean and the maximum as the deviation, and
    // the maximum is still 0 from above.
    NetInitGaussian(net->layers[2], 3);
    for (double w : net->layers[2].connections[1].weights) EXPECT_EQ(w, 0.5);
    EXPECT_EQ(net->layers[2].thresholds, std::vector<double>(1, 0.5));
    // Normalising zeros leaves zeros.
    gRandomiseMin = 0.0;
    Fill(*net, 7.0);
    // All draws are 0, so the vector has length 0. Dividing by it would give NaN, which compares
    // unequal to 0.0 and would fail the two checks below.
    NetInitNormalised(net->layers[2], 3);
    for (double w : net->layers[2].connections[1].weights) EXPECT_EQ(w, 0.0);
    EXPECT_EQ(net->layers[2].thresholds[0], 0.0);
}

TEST(WeightInitialisers, NormalisedGivesUnitLengthVectors)
{
    SettingsScope keep;
    gRandomiseMin = -1.0;
    gRandomiseMax = 1.0;
    SeedRandomFrom(99u);
    auto net = Build(kDesignRbf, {3, 4, 2});
    NetRandomiseSetType(kInitNormalised);
    NetRandomiseAll(*net, -1);
    for (int l = 1; l < 3; ++l) {
        const Layer& layer = net->layers[l];
        const LayerConnection& c = layer.connections[l - 1];
        // In a layer with the linear PSP the threshold counts as one more component of the unit's
        // vector; in the radial layer it does not. A linear unit fed by 4 units therefore sums 5
        // squares, a radial unit fed by 3 inputs sums 3.
        const bool dot = layer.psp == &gPspTable[kPspLinear];
        for (int d = 0; d < layer.units; ++d) {
            double s = dot ? layer.thresholds[d] * layer.thresholds[d] : 0.0;
            for (int i = 0; i < c.sourceUnits; ++i) s += c.Row(d)[i] * c.Row(d)[i];
            EXPECT_NEAR(s, 1.0, 1e-12) << l << "," << d;
            if (!dot) {
                EXPECT_EQ(layer.thresholds[d], 1.0);
            }
        }
    }
}

TEST(LayerSelections, ApplyToTheChosenLayersOnly)
{
    SettingsScope keep;
    // Zeroing leaves a threshold at 0, or at 1 in a radial layer, and never at the 7 filled in
    // below, so one threshold per layer tells whether the layer was reached.
    NetRandomiseSetType(kInitZero);
    const struct {
        LayerSelectFn select;
        int layer;
        std::vector<bool> changed;  // per layer
    } cases[] = {
        {NetRandomiseAll, -1, {true, true, true}},     {NetRandomiseDot, 1, {true, false, true}},
        {NetRandomiseRadial, 1, {false, true, false}}, {NetRandomiseOne, 2, {false, false, true}},
        {NetRandomiseOne, 3, {false, false, false}},
    };
    for (const auto& c : cases) {
        auto net = Build(kDesignRbf, {2, 3, 1});
        Fill(*net, 7.0);
        // Layer 3 does not exist in a network of three layers: the call changes nothing and still
        // returns 0. The dot selection is handed layer 1 yet changes 0 and 2, so it goes by the
        // kind of layer and not by the argument.
        EXPECT_EQ(c.select(*net, c.layer), 0);
        for (int l = 0; l < 3; ++l) EXPECT_EQ(net->layers[l].thresholds[0] != 7.0, c.changed[l]) << l;
    }
    EXPECT_EQ(gRandomiseWhichTable[kSelectDot], NetRandomiseDot);
    EXPECT_EQ(gRandomiseTypeTable[kInitNormalised], NetInitNormalised);
}

TEST(RandomiseDefaults, ByNetworkType)
{
    SettingsScope keep;
    const struct {
        int designType;
        std::vector<double> units;
        int type, which;
        double min, max;
    } cases[] = {
        {kDesignMlp, {2, 2, 1}, kInitUniform, kSelectDot, -1.0, 1.0},
        {kDesignProbabilistic, {2, 2, 1}, kInitUniform, kSelectDot, -1.0, 1.0},
        {kDesignKohonen, {2, 4}, kInitNormalised, kSelectRadial, 0.3, 0.7},
        {kDesignRegression, {2, 2, 2, 1}, kInitZero, kSelectOne, 0.3, 0.7},
        // A recurrent network trains like a perceptron, whatever was built before.
        {kDesignRecurrent, {3, 1, 1}, kInitUniform, kSelectDot, -1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designType);
        auto net = Build(c.designType, c.units);
        // All four settings get values that differ from the perceptron's defaults, after the build
        // so that building cannot alter them. A row that expects 0.3 and 0.7 states that the range
        // is left alone, and the regression row that nothing is changed.
        NetRandomiseSetType(kInitZero);
        NetRandomiseSetWhich(kSelectOne);
        gRandomiseMin = 0.3;
        gRandomiseMax = 0.7;
        NetRandomiseDefaults(net.get());
        EXPECT_EQ(gRandomiseType, c.type);
        EXPECT_EQ(gRandomiseInit, gRandomiseTypeTable[c.type]);
        EXPECT_EQ(gRandomiseWhich, c.which);
        EXPECT_EQ(gRandomiseSelector, gRandomiseWhichTable[c.which]);
        EXPECT_EQ(gRandomiseMin, c.min);
        EXPECT_EQ(gRandomiseMax, c.max);
    }
    // A null network is accepted; the check is that the call returns.
    NetRandomiseDefaults(nullptr);
}

TEST(FixedStartingValues, LossMatrixAndDivisionWiring)
{
    auto pnn = Build(kDesignProbabilistic, {2, 4, 3, 3}, 3);
    Fill(*pnn, 7.0);
    NetResetProbabilistic(pnn.get());
    EXPECT_EQ(pnn->layers[1].connections[0].weights, std::vector<double>(8, 0.0));
    EXPECT_EQ(pnn->layers[1].thresholds, std::vector<double>(4, 1.0));
    EXPECT_EQ(pnn->layers[2].connections[1].weights, std::vector<double>(12, 0.0));
    EXPECT_EQ(pnn->layers[2].thresholds, std::vector<double>(3, 0.0));
    // The last block is the loss matrix, one row per output: 0 on the diagonal for the right class
    // and 1 for each wrong one.
    EXPECT_EQ(pnn->layers[3].connections[2].weights, (std::vector<double>{0, 1, 1, 1, 0, 1, 1, 1, 0}));

    // Three layers: no loss matrix, layer 2 is cleared like any summation layer.
    auto small = Build(kDesignProbabilistic, {2, 4, 2}, 2);
    Fill(*small, 7.0);
    NetResetProbabilistic(small.get());
    EXPECT_EQ(small->layers[2].connections[1].weights, std::vector<double>(8, 0.0));

    auto grnn = Build(kDesignRegression, {2, 4, 3, 2}, 2);
    Fill(*grnn, 7.0);
    NetResetRegression(grnn.get());
    // Each row belongs to one of the 2 outputs and spans the 3 units of layer 2: 1 at the output's
    // own unit, -1 at the last unit, which both share, and 0 elsewhere.
    EXPECT_EQ(grnn->layers[3].connections[2].weights, (std::vector<double>{1, 0, -1, 0, 1, -1}));
    EXPECT_EQ(grnn->layers[2].thresholds, std::vector<double>(3, 0.0));
    EXPECT_EQ(grnn->layers[1].thresholds, std::vector<double>(4, 1.0));
    NetResetRegression(nullptr);
    NetResetProbabilistic(nullptr);
}

TEST(KohonenDistances, EuclideanDistanceOfEachUnit)
{
    auto net = Build(kDesignKohonen, {2, 3});
    net->layers[0].outputs = {1.0, 2.0};
    // Two weights per unit, against the input (1, 2). Unit 0 matches it, unit 1 is off by (3, 4)
    // and so at distance 5, not the square 25, and unit 2 is off by (-1, 0). These roots are
    // exact, so the outputs can be compared with equality.
    net->layers[1].connections[0].weights = {1.0, 2.0, 4.0, 6.0, 0.0, 2.0};
    NetKohonenDistances(net.get());
    EXPECT_EQ(net->layers[1].outputs, (std::vector<double>{0.0, 5.0, 1.0}));
}

}  // namespace
