#include <cmath>

#include "engine/principal_components.h"
#include "training_fixture.h"

namespace {

// d inputs coded as they stand (conversion None) into a dot-product layer
// of k units, and one numeric output.
std::unique_ptr<Network> MakePcaNetwork(int d, int k)
{
    auto net = std::make_unique<Network>(BuildChain({{d}, {k}, {1}}));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = d;
    io.outputs = io.outputUnits = 1;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < io.Variables(); ++v) {
        io.conversion[v] = kConvNone;
        io.scale[v] = 1.0;
    }
    for (double& t : net->layers[1].thresholds) t = 0.7;
    for (double& w : net->layers[1].connections[0].weights) w = 0.3;
    return net;
}

std::vector<double> Axis(const Network& net, int j)
{
    const LayerConnection& c = net.layers[1].connections[0];
    return {c.Row(j), c.Row(j) + c.sourceUnits};
}

// The axis equals the expected unit vector up to its sign.
void ExpectAxis(const std::vector<double>& axis, const std::vector<double>& expected)
{
    const double sign = axis[0] * expected[0] + axis[1] * expected[1] + axis[2] * expected[2] < 0 ? -1.0 : 1.0;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(axis[i], sign * expected[i], 1e-10) << i;
}

class PrincipalComponents : public TrainingTest {};

TEST_F(PrincipalComponents, AxesAndEigenvaluesMatchAScatterBuiltFromKnownAxes)
{
    // Cases +-3 u1, +-2 u2, +-1 u3 about the centre (5, -1, 2): the scatter
    // is 18 u1 u1' + 8 u2 u2' + 2 u3 u3'.
    const double r = 1.0 / std::sqrt(2.0);
    const std::vector<std::vector<double>> u = {{r, r, 0}, {r, -r, 0}, {0, 0, 1}};
    const double centre[3] = {5, -1, 2};
    const double lengths[3] = {3, 2, 1};
    std::vector<std::vector<double>> rows;
    for (int a = 2; a >= 0; --a)  // the smallest axis first, so the sort has work
        for (double s : {1.0, -1.0}) {
            std::vector<double> row(4, 0.0);
            for (int i = 0; i < 3; ++i) row[i] = centre[i] + s * lengths[a] * u[a][i];
            rows.push_back(row);
        }
    gCurrentNetwork = MakePcaNetwork(3, 3);
    gCurrentPatternSet = MakeSet(3, rows);
    ASSERT_EQ(OnPcaTrain(nullptr), 1);
    ASSERT_EQ(gPcaValues.size(), 3u);
    EXPECT_NEAR(gPcaValues[0], 18.0, 1e-10);
    EXPECT_NEAR(gPcaValues[1], 8.0, 1e-10);
    EXPECT_NEAR(gPcaValues[2], 2.0, 1e-10);
    for (int j = 0; j < 3; ++j) ExpectAxis(Axis(*gCurrentNetwork, j), u[j]);
    EXPECT_EQ(gCurrentNetwork->layers[1].thresholds, std::vector<double>(3, 0.0));
    EXPECT_EQ(Messages(), (std::vector<int>{31, 32, 33, 34, 14}));
}

TEST_F(PrincipalComponents, InputsOnALineHaveOneComponent)
{
    gCurrentNetwork = MakePcaNetwork(2, 2);
    gCurrentPatternSet = MakeSet(2, {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}});
    ASSERT_EQ(OnPcaTrain(nullptr), 1);
    EXPECT_NEAR(gPcaValues[0], 5.0 * 5.0, 1e-10);  // 5 x sum of (x - 1.5)^2
    EXPECT_NEAR(gPcaValues[1], 0.0, 1e-10);
    const std::vector<double> axis = Axis(*gCurrentNetwork, 0);
    EXPECT_NEAR(std::fabs(axis[0]), 1.0 / std::sqrt(5.0), 1e-10);
    EXPECT_NEAR(axis[1] / axis[0], 2.0, 1e-10);
}

TEST_F(PrincipalComponents, TheLayerKeepsItsUnitsWithTheLeadingAxes)
{
    std::vector<std::vector<double>> rows;
    SeedRandomFrom(2);
    for (int c = 0; c < 20; ++c) {
        const double a = RandomUniformBetween(-1, 1), b = RandomUniformBetween(-1, 1);
        rows.push_back({4 * a, 2 * b, a + 0.1 * b, 0.5 * RandomUniformBetween(-1, 1), 0});
    }
    for (int k : {2, 6}) {
        SCOPED_TRACE(k);
        gCurrentNetwork = MakePcaNetwork(4, k);
        gCurrentPatternSet = MakeSet(4, rows);
        ASSERT_EQ(OnPcaTrain(nullptr), 1);
        const Layer& layer = gCurrentNetwork->layers[1];
        ASSERT_EQ(layer.units, k);
        EXPECT_EQ(gPcaValues.size(), 4u);
        EXPECT_GE(gPcaValues[0], gPcaValues[1]);
        for (int j = 0; j < k; ++j) {
            double norm = 0.0;
            for (double w : Axis(*gCurrentNetwork, j)) norm += w * w;
            EXPECT_NEAR(norm, j < 4 ? 1.0 : 0.0, 1e-10) << j;
            EXPECT_EQ(layer.thresholds[j], 0.0);
        }
    }
}

TEST_F(PrincipalComponents, RefusalsAndAFailedDecompositionLeaveTheLayerAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int message;
    };
    const std::vector<Case> cases = {
        {"one layer",
         [] {
             gCurrentNetwork->layers.resize(1);
             gCurrentNetwork->layers[0].connections.resize(1);
         },
         4},
        {"a radial layer 1", [] { gCurrentNetwork->layers[1].psp = &gPspTable[kPspRadial]; }, 29},
        {"no training cases", [] { gCurrentPatternSet->subsetCodes.assign(gCurrentPatternSet->capacity, 3);
                                    gCurrentPatternSet->training = 0; }, 198},
        {"values beyond the range of doubles", [] { gCurrentPatternSet->rows[0][0] = 1e300; }, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCurrentNetwork = MakePcaNetwork(2, 2);
        gCurrentPatternSet = MakeSet(2, {{0, 1, 0}, {1, 0, 0}, {2, 2, 0}});
        c.arrange();
        const Network before = *gCurrentNetwork;
        sink.shown.clear();
        EXPECT_EQ(OnPcaTrain(nullptr), 0);
        EXPECT_EQ(Messages().back(), c.message);
        if (gCurrentNetwork->LayerCount() > 1) {
            EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, before.layers[1].connections[0].weights);
            EXPECT_EQ(gCurrentNetwork->layers[1].thresholds, before.layers[1].thresholds);
        }
    }
}

} // namespace
