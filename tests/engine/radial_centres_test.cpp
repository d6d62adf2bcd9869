#include <cmath>
#include <random>

#include "engine/training/backprop.h"
#include "engine/training/pseudo_inverse.h"
#include "engine/training/radial_centres.h"
#include "tests/support/training_fixture.h"

namespace {

// inputs -> hidden radial units (-Exponential) -> linear outputs.
std::unique_ptr<Network> MakeRbf(int inputs, int hidden, int outputs)
{
    auto net =
        std::make_unique<Network>(BuildChain({{inputs}, {hidden, kPspRadial, kActNegExponential}, {outputs}}, kNetRbf));
    SetMinimaxIo(*net);
    return net;
}

void SetCentres(Network& net, const std::vector<std::vector<double>>& centres) { SetRows(net, 1, centres); }

std::vector<double> Centre(const Network& net, int u)
{
    const LayerConnection& c = net.layers[1].connections[0];
    return std::vector<double>(c.Row(u), c.Row(u) + c.sourceUnits);
}

class RadialCentres : public TrainingTest {};

TEST_F(RadialCentres, SamplingWithExactlyAsManyCasesTakesThemInOrderWithTheirClasses)
{
    // The training cases span [0, 1], so the Minimax factors are the identity.
    gCurrentPatternSet = MakeSet(2, {{0, 1, 2}, {0.7, 0.7, 1}, {1, 0, 2}, {0.2, 0.2, 1}}, {0, 3, 0, 0});
    gCurrentPatternSet->nominalLists[2] = {"a", "b"};
    gCurrentNetwork = MakeRbf(2, 3, 1);
    ASSERT_EQ(OnSampleCenter(nullptr), 1);
    EXPECT_EQ(Centre(*gCurrentNetwork, 0), (std::vector<double>{0, 1}));
    EXPECT_EQ(Centre(*gCurrentNetwork, 1), (std::vector<double>{1, 0}));
    EXPECT_EQ(Centre(*gCurrentNetwork, 2), (std::vector<double>{0.2, 0.2}));
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels, (std::vector<double>{2, 2, 1}));
    EXPECT_EQ(gTrainingHistory, "SC");
    EXPECT_EQ(Messages().back(), 14);
}

TEST_F(RadialCentres, RefusalsComeInOrder)
{
    gCurrentNetwork = MakeRbf(2, 3, 1);
    EXPECT_EQ(OnSampleCenter(nullptr), 0);
    EXPECT_EQ(Messages().back(), 2);
    gCurrentPatternSet = MakeSet(2, {{0, 1, 2}, {1, 0, 1}});
    EXPECT_EQ(OnSampleCenter(nullptr), 0);
    EXPECT_EQ(Messages().back(), 22);
    EXPECT_EQ(OnKmeansCenter(nullptr), 0);
    EXPECT_EQ(Messages().back(), 22);

    gCurrentNetwork = MakeMlp({2, 2, 1}, 1);  // layer 1 not radial: reported, not refused
    EXPECT_EQ(OnSampleCenter(nullptr), 1);
    EXPECT_NE(std::find(Messages().begin(), Messages().end(), 21), Messages().end());
    EXPECT_EQ(OnExplicitDeviation(nullptr), 0);
    EXPECT_EQ(Messages().back(), 15);
}

TEST_F(RadialCentres, KMeansFindsTheClusterMeans)
{
    gCurrentPatternSet = MakeSet(1, {{0.0, 0}, {0.1, 0}, {0.9, 0}, {1.0, 0}, {0.2, 0}});
    gCurrentNetwork = MakeRbf(1, 2, 1);
    ASSERT_EQ(OnKmeansCenter(nullptr), 1);
    EXPECT_NEAR(Centre(*gCurrentNetwork, 0)[0], 0.1, 1e-15);
    EXPECT_NEAR(Centre(*gCurrentNetwork, 1)[0], 0.95, 1e-15);
    EXPECT_EQ(gTrainingHistory, "KM");
}

TEST(KMeans, TiesGoToTheLowerCentreAndAnEmptyCentreBecomesZero)
{
    // The middle case is as near to centre 0 as to centre 1: it stays with 0.
    const double data[3][1] = {{0.0}, {1.0}, {2.0}};
    const double* rows[3] = {data[0], data[1], data[2]};
    double centres[2] = {0.5, 1.5};
    int assignment[3] = {-1, -1, -1};
    KMeansCluster(rows, 3, 1, centres, 2, assignment, 100, nullptr);
    EXPECT_EQ(assignment[1], 0);
    EXPECT_DOUBLE_EQ(centres[0], 0.5);
    EXPECT_DOUBLE_EQ(centres[1], 2.0);

    // A centre far from every case attracts none and becomes the zero vector.
    double far[4] = {0.0, 1.0, 50.0, 50.0};
    const double pts[2][2] = {{0.0, 1.0}, {0.2, 1.0}};
    const double* prow[2] = {pts[0], pts[1]};
    int a2[2] = {-1, -1};
    EXPECT_EQ(KMeansCluster(prow, 2, 2, far, 2, a2, 100, nullptr), 1);
    EXPECT_DOUBLE_EQ(far[2], 0.0);
    EXPECT_DOUBLE_EQ(far[3], 0.0);
}

// K-means as plainly written: every distance summed in full, the first
// smallest wins, centres the means of their cases (0 without any). The
// iterations made.
int PlainKMeans(const std::vector<const double*>& rows, int n, std::vector<double>& centres, int count,
                std::vector<int>& assignment)
{
    const int cases = static_cast<int>(rows.size());
    int iterations = 0;
    for (;;) {
        bool changed = false;
        for (int c = 0; c < cases; ++c) {
            int best = 0;
            double bestD = INFINITY;
            for (int u = 0; u < count; ++u) {
                double s = 0.0;
                for (int i = 0; i < n; ++i) s += (rows[c][i] - centres[u * n + i]) * (rows[c][i] - centres[u * n + i]);
                if (s < bestD) bestD = s, best = u;
            }
            if (best != assignment[c]) changed = true;
            assignment[c] = best;
        }
        if (!changed) return iterations;
        std::vector<double> sum(count * n, 0.0);
        std::vector<int> k(count, 0);
        for (int c = 0; c < cases; ++c) {
            for (int i = 0; i < n; ++i) sum[assignment[c] * n + i] += rows[c][i];
            ++k[assignment[c]];
        }
        for (int u = 0; u < count; ++u)
            for (int i = 0; i < n; ++i) centres[u * n + i] = k[u] ? sum[u * n + i] / k[u] : 0.0;
        ++iterations;
    }
}

struct KMeansData {
    const char* name;
    int n, count, cases;
    double offset;  // added to every value
    bool coarse;    // few values (steps of 0.1), so that equal distances are common
};

class KMeansAgainstPlain : public testing::TestWithParam<KMeansData> {};

// The searches that cut their distance sums short, and the distances taken
// by matrix products in blocks of cases, give what the full sums give: the
// same nearest centres, ties included, the same iterations and centres.
TEST_P(KMeansAgainstPlain, SameAssignmentsIterationsAndCentres)
{
    const KMeansData& t = GetParam();
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> coarse(0, 4);
    std::uniform_real_distribution<double> fine(0.0, 1.0);
    const auto value = [&] { return t.offset + (t.coarse ? 0.1 * coarse(gen) : fine(gen)); };
    std::vector<double> centres(t.count * t.n), data(t.cases * t.n);
    for (double& x : centres) x = value();
    for (double& x : data) x = value();
    std::vector<const double*> rows(t.cases);
    for (int c = 0; c < t.cases; ++c) rows[c] = &data[c * t.n];

    for (int c = 0; c < t.cases; ++c) {
        int best = 0;
        double bestD = INFINITY;
        for (int u = 0; u < t.count; ++u) {
            double s = 0.0;
            for (int i = 0; i < t.n; ++i)
                s += (rows[c][i] - centres[u * t.n + i]) * (rows[c][i] - centres[u * t.n + i]);
            if (s < bestD) bestD = s, best = u;
        }
        double d = -1.0;
        ASSERT_EQ(NearestCentre(rows[c], centres.data(), t.count, t.n, &d), best) << c;
        EXPECT_EQ(d, bestD);
    }

    std::vector<double> fast(centres), plain(centres);
    std::vector<int> fa(t.cases, -1), pa(t.cases, -1);
    const int iterations = KMeansCluster(rows.data(), t.cases, t.n, fast.data(), t.count, fa.data(), 1000, nullptr);
    const int plainIterations = PlainKMeans(rows, t.n, plain, t.count, pa);
    EXPECT_GT(plainIterations, 1);
    EXPECT_EQ(iterations, plainIterations);
    EXPECT_EQ(fa, pa);
    EXPECT_EQ(fast, plain);
}

INSTANTIATE_TEST_SUITE_P(
    Data, KMeansAgainstPlain,
    testing::Values(KMeansData{"coarse_ties", 7, 12, 300, 0.0, true},
                    // Lengths far above the distances: the products alone cannot tell the centres apart.
                    KMeansData{"far_from_the_origin", 3, 8, 400, 1e6, true},
                    KMeansData{"ties_far_from_the_origin", 3, 8, 400, 1e3, true},
                    // More cases than one block, more centres than the plain block size takes.
                    KMeansData{"several_blocks", 5, 300, 2500, 0.0, false},
                    KMeansData{"one_input", 1, 5, 1500, 0.5, false}),
    [](const testing::TestParamInfo<KMeansData>& info) { return info.param.name; });

class Deviations : public TrainingTest {};

TEST_F(Deviations, ExplicitIsotropicAndKNearest)
{
    gCurrentNetwork = MakeRbf(2, 4, 1);
    // Centre 0 at the origin, three others at distance 1 from it.
    SetCentres(*gCurrentNetwork, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}});
    gDeviation = 2.0;
    ASSERT_EQ(OnExplicitDeviation(nullptr), 1);
    for (double t : gCurrentNetwork->layers[1].thresholds) EXPECT_EQ(t, 2.0);

    // dmax = 2 (from (1,0) to (-1,0)): factor = H / (dev^2 dmax^2).
    EXPECT_DOUBLE_EQ(TrnMaxCentreDistance(), 2.0);
    ASSERT_EQ(OnIsotropicDeviation(nullptr), 1);
    for (double t : gCurrentNetwork->layers[1].thresholds) EXPECT_DOUBLE_EQ(t, 4.0 / (4.0 * 4.0));

    // K = 2, three centres tie at r^2 = 1 around centre 0: S = 2, m = 2.
    gKnearestNeighbours = 2;
    ASSERT_EQ(OnKnearestDeviation(nullptr), 1);
    EXPECT_DOUBLE_EQ(gCurrentNetwork->layers[1].thresholds[0], 1.0 / (2.0 * 4.0 * 1.0));
    // Centre (1,0): nearest (0,0) at 1, then (0,1) at 2: mean 1.5.
    EXPECT_DOUBLE_EQ(gCurrentNetwork->layers[1].thresholds[1], 2.0 / (2.0 * 4.0 * 3.0));

    // Fewer other centres than K: the mean over all of them.
    gKnearestNeighbours = 10;
    ASSERT_EQ(OnKnearestDeviation(nullptr), 1);
    EXPECT_DOUBLE_EQ(gCurrentNetwork->layers[1].thresholds[0], 3.0 / (2.0 * 4.0 * 3.0));
    EXPECT_DOUBLE_EQ(gCurrentNetwork->layers[1].thresholds[1], 3.0 / (2.0 * 4.0 * (1.0 + 2.0 + 4.0)));
    gDeviation = 1.0;
    gKnearestNeighbours = 10;
}

TEST_F(Deviations, CoincidentCentresGetTheDeviationAsTheirWidth)
{
    gDeviation = 0.5;
    for (int units : {1, 3}) {
        SCOPED_TRACE(units);
        gCurrentNetwork = MakeRbf(2, units, 1);  // all centres at the origin, as after creation
        ASSERT_EQ(OnIsotropicDeviation(nullptr), 1);
        for (double t : gCurrentNetwork->layers[1].thresholds) EXPECT_DOUBLE_EQ(t, 1.0 / (2.0 * 0.25));
        ASSERT_EQ(OnKnearestDeviation(nullptr), 1);
        for (double t : gCurrentNetwork->layers[1].thresholds) EXPECT_DOUBLE_EQ(t, 1.0 / (2.0 * 0.25));
    }
    gDeviation = 1.0;
}

TEST_F(Deviations, CentresDeviationAndPseudoInverseMakeThreeHistoryEntriesAndFitTheCases)
{
    // As many cases as radial units: the Gaussian matrix interpolates them,
    // so the fit reproduces the linear target at every training case.
    std::vector<std::vector<double>> rows;
    for (int c = 0; c < 5; ++c) {
        const double x = c / 4.0, y = (c * 3 % 5) / 4.0;
        rows.push_back({x, y, 0.5 + 2.0 * x - y});
    }
    gCurrentPatternSet = MakeSet(2, rows);
    gCurrentNetwork = MakeRbf(2, 5, 1);
    ASSERT_EQ(OnSampleCenter(nullptr), 1);
    gDeviation = 1.0;
    ASSERT_EQ(OnIsotropicDeviation(nullptr), 1);
    ASSERT_EQ(TrnPseudoInverse(nullptr), 1);
    EXPECT_EQ(gTrainingHistory, "SC,ID,PI");
    ASSERT_EQ(PatCacheBuild(&gCurrentNetwork->io, gCurrentPatternSet.get()), 1);
    for (int c = 0; c < 5; ++c) {
        double* row = gCaseRowAccessor(&gCurrentNetwork->io, gCurrentPatternSet.get(), c);
        EXPECT_NEAR(TrnVerifyCase(gCurrentNetwork.get(), row), 0.0, 1e-20) << c;
    }
    PatCacheFree();
}

}  // namespace
