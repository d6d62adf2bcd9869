/*
 * Checks TrnPseudoInverse on linear networks with a known exact fit, on duplicated inputs, on too
 * few cases, and on states it must refuse. Each test puts a network and pattern set into
 * gCurrentNetwork and gCurrentPatternSet, trains, then reads back the weights, history or
 * messages. WorstCaseError judges the fit by the largest error over the cases.
 */
#include <cmath>

#include "engine/training/backprop.h"
#include "engine/training/pseudo_inverse.h"
#include "tests/support/training_fixture.h"

namespace {

std::unique_ptr<Network> MakeLinear(int inputs, int outputs)
{
    auto net = std::make_unique<Network>(BuildChain({{inputs}, {outputs}}, kNetLinear));
    SetMinimaxIo(*net);
    return net;
}

// Needs both globals set. Rows are read only between building and freeing the pattern cache, and
// taking the maximum keeps one bad case from hiding in an average.
double WorstCaseError()
{
    EXPECT_EQ(PatCacheBuild(&gCurrentNetwork->io, gCurrentPatternSet.get()), 1);
    double worst = 0.0;
    for (int c = 0; c < gCurrentPatternSet->cases; ++c) {
        double* row = gCaseRowAccessor(&gCurrentNetwork->io, gCurrentPatternSet.get(), c);
        worst = std::max(worst, TrnVerifyCase(gCurrentNetwork.get(), row));
    }
    PatCacheFree();
    return worst;
}

class PseudoInverse : public TrainingTest {};

TEST_F(PseudoInverse, ALinearNetworkRegressesTheTargetsExactly)
{
    std::vector<std::vector<double>> rows;
    for (int c = 0; c < 12; ++c) {
        const double a = (c % 4) / 3.0, b = (c * 7 % 5) / 4.0;
        // Both targets are linear in a and b plus a constant, so an exact fit exists. For c = 6, a
        // = 2/3 and b = 0.5.
        rows.push_back({a, b, 3.0 - 2.0 * a + 0.5 * b, a + b});
    }
    gCurrentPatternSet = MakeSet(2, rows);
    gCurrentNetwork = MakeLinear(2, 2);
    ASSERT_EQ(TrnPseudoInverse(nullptr), 1);
    EXPECT_LT(WorstCaseError(), 1e-24);
    EXPECT_EQ(gTrainingHistory, "PI");
    EXPECT_EQ(Messages().back(), 14);
    // Calling it again gives the same layer.
    const std::vector<double> weights = gCurrentNetwork->layers[1].connections[0].weights;
    ASSERT_EQ(TrnPseudoInverse(nullptr), 1);
    EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, weights);
}

TEST_F(PseudoInverse, DuplicateColumnsShareTheirWeightInsteadOfExploding)
{
    // Input 2 repeats input 1 up to rounding: the minimum-norm solution puts
    // half of the weight on each.
    std::vector<std::vector<double>> rows;
    for (int c = 0; c < 8; ++c) {
        const double a = c / 7.0;
        rows.push_back({a, a * (1.0 + 1e-17), 1.0 - a});
    }
    gCurrentPatternSet = MakeSet(2, rows);
    gCurrentNetwork = MakeLinear(2, 1);
    ASSERT_EQ(TrnPseudoInverse(nullptr), 1);
    const double* w = gCurrentNetwork->layers[1].connections[0].weights.data();
    // The target 1 - a needs the two weights to sum to -1, and the smallest such pair is -0.5 and
    // -0.5.
    EXPECT_NEAR(w[0], -0.5, 1e-9);
    EXPECT_NEAR(w[1], -0.5, 1e-9);
    EXPECT_LT(WorstCaseError(), 1e-20);
}

TEST_F(PseudoInverse, FewerCasesThanWeightsGiveTheMinimumNormFit)
{
    // Two cases against three weights and a threshold leave many exact solutions, so the error
    // must still vanish.
    gCurrentPatternSet = MakeSet(3, {{0, 0, 1, 0.2}, {1, 1, 0, 0.9}});
    gCurrentNetwork = MakeLinear(3, 1);
    ASSERT_EQ(TrnPseudoInverse(nullptr), 1);
    EXPECT_LT(WorstCaseError(), 1e-24);
}

TEST_F(PseudoInverse, RefusesWhatItCannotTrain)
{
    // Each step removes the previous obstacle, so the message moves from 1 to 2 to 7.
    EXPECT_EQ(TrnPseudoInverse(nullptr), 0);
    EXPECT_EQ(Messages().back(), 1);
    gCurrentNetwork = MakeMlp({2, 1}, 3);  // Logistic output
    EXPECT_EQ(TrnPseudoInverse(nullptr), 0);
    EXPECT_EQ(Messages().back(), 2);
    gCurrentPatternSet = MakeSet(2, {{0, 1, 1}, {1, 0, 0}});
    // Copied by value, so a refused call that touched the weights would show up.
    const std::vector<double> before = gCurrentNetwork->layers[1].connections[0].weights;
    EXPECT_EQ(TrnPseudoInverse(nullptr), 0);
    EXPECT_EQ(Messages().back(), 7);
    EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, before);
    EXPECT_EQ(gTrainingHistory, "");
}

}  // namespace
