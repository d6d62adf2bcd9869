#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/cases/pattern_cache.h"
#include "engine/numerics/principal_components.h"
#include "tests/support/training_fixture.h"
#include "tridiagonal_ql_reference.h"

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
        {"no training cases",
         [] {
             gCurrentPatternSet->subsetCodes.assign(gCurrentPatternSet->capacity, 3);
             gCurrentPatternSet->training = 0;
         },
         198},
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

// Inputs mixed from three shared factors, each with noise of its own: three
// large components and a cluster of d - 3 nearly equal small ones.
std::unique_ptr<PatternSet> FactorCases(int d, int cases)
{
    std::vector<std::vector<double>> rows(cases, std::vector<double>(d + 1, 0.0));
    SeedRandomFrom(2468);
    for (auto& row : rows) {
        double f[3];
        for (double& x : f) x = RandomUniformBetween(-1.0, 1.0);
        for (int v = 0; v < d; ++v)
            row[v] = f[v % 3] * (v + 1) * 0.1 + f[(v + 1) % 3] * 0.5 + RandomUniformBetween(-0.2, 0.2);
    }
    return MakeSet(d, rows);
}

// Eigenvalues largest first, with their axes.
struct SortedAxes {
    std::vector<double> values;
    std::vector<std::vector<double>> axes;
};

SortedAxes ReferenceAxes(std::vector<double> matrix, int d)
{
    std::vector<double*> rows(d);
    for (int i = 0; i < d; ++i) rows[i] = matrix.data() + static_cast<std::size_t>(i) * d;
    std::vector<double> values(d);
    EXPECT_EQ(TridiagonalQlDecompose(rows.data(), d, values.data()), 1);
    std::vector<int> order(d);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return values[x] > values[y]; });
    SortedAxes sorted;
    for (int j : order) {
        sorted.values.push_back(values[j]);
        std::vector<double> axis(d);
        for (int k = 0; k < d; ++k) axis[k] = rows[k][j];
        sorted.axes.push_back(axis);
    }
    return sorted;
}

// Every entry of the symmetric matrix one rounding unit up or down.
std::vector<double> OneUnitOff(const std::vector<double>& matrix, int d)
{
    std::vector<double> moved = matrix;
    SeedRandomFrom(5);
    for (int i = 0; i < d; ++i)
        for (int j = i; j < d; ++j) {
            const std::size_t ij = static_cast<std::size_t>(i) * d + j, ji = static_cast<std::size_t>(j) * d + i;
            moved[ij] = moved[ji] = std::nextafter(matrix[ij], RandomUniform() < 0.5 ? -1e300 : 1e300);
        }
    return moved;
}

// The largest difference of two axes' entries, up to the sign of the axis.
double AxisDifference(const std::vector<double>& x, const std::vector<double>& y)
{
    const double sign = std::inner_product(x.begin(), x.end(), y.begin(), 0.0) < 0.0 ? -1.0 : 1.0;
    double largest = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k) largest = std::max(largest, std::fabs(x[k] - sign * y[k]));
    return largest;
}

// An axis is only as well defined as the gap to the nearest other
// eigenvalue allows: one rounding unit of the matrix may turn it by about
// eps ||A|| / gap. Here the noise components crowd together: at 100 inputs
// ||A|| is 4.5e6 and their gaps go down to 0.05. There the decomposition
// the engine computed before it moved to the libraries turns its axes by
// up to 2.7e-10 when every entry of the scatter moves by one unit, as much
// as it differs from the library's (3.0e-10, at a gap of 0.12, where the
// library's axes lie 2.1e-11 from the exact ones). So each axis of the
// command is held to twice that bound (either decomposition rounds on its
// own), and the reference's own move is checked to stay within it. The
// differences measured stay below a third of the bound, and below 3 % of
// it in the cluster; a swapped, unsorted or untransposed axis, or one
// carried at single precision, is far outside it.
TEST_F(PrincipalComponents, AxesAgreeWithTheEarlierDecompositionWithinWhatOneRoundingUnitMoves)
{
    const double eps = std::numeric_limits<double>::epsilon();
    for (int d : {50, 100}) {
        SCOPED_TRACE(d);
        gCurrentNetwork = MakePcaNetwork(d, d);
        gCurrentPatternSet = FactorCases(d, 10000);
        ASSERT_EQ(OnPcaTrain(nullptr), 1);
        // The scatter as the command builds it, 256 cases to a block.
        std::vector<double> scatter(static_cast<std::size_t>(d) * d), mean(d), work(static_cast<std::size_t>(256) * d);
        ASSERT_EQ(PatInputCacheBuild(&gCurrentNetwork->io, gCurrentPatternSet.get()), 1);
        PcaScatterMatrix(gCurrentNetwork->io, *gCurrentPatternSet, d, scatter, mean, work);
        PatCacheFree();
        const SortedAxes reference = ReferenceAxes(scatter, d), moved = ReferenceAxes(OneUnitOff(scatter, d), d);
        const double norm = reference.values[0];  // the scatter is positive semi-definite
        ASSERT_EQ(gPcaValues.size(), static_cast<std::size_t>(d));
        for (int j = 0; j < d; ++j) {
            double gap = std::numeric_limits<double>::infinity();
            for (int k = 0; k < d; ++k)
                if (k != j) gap = std::min(gap, std::fabs(reference.values[j] - reference.values[k]));
            const double tolerance = 2.0 * eps * norm / gap;
            EXPECT_LE(AxisDifference(moved.axes[j], reference.axes[j]), tolerance) << "reference axis " << j;
            EXPECT_LE(AxisDifference(Axis(*gCurrentNetwork, j), reference.axes[j]), tolerance) << "axis " << j;
            EXPECT_NEAR(gPcaValues[j], reference.values[j], 1e-12 * norm) << "value " << j;
        }
    }
}

}  // namespace
