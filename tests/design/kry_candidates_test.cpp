/*
 * Trains one candidate network at a time on the iris set and checks that the score a training call
 * returns is the error of the network it leaves current. The fixture opens a temporary network set
 * for the candidates and turns off input pruning and the size search, so results follow the
 * arguments a test passes. Most checks go through Remeasured(), which runs the statistics again
 * and compares. Failed and stopped runs are checked against their own error codes, and the last
 * two tests cover restoring the selection and ranking the inputs.
 */
#include "design/kry_candidates.h"

#include <algorithm>
#include <vector>

#include "analysis/sensitivity.h"
#include "engine/network/net_design.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/net_types.h"
#include "tests/support/design_fixture.h"

namespace {

class Candidates : public DesignFixture {
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        Load("iris");
        ASSERT_EQ(KryCreateTempNetbank(), 1);
        // With both switches off a candidate keeps the inputs and unit counts it is given. The
        // tests of pruning and of the size search turn on the one they need.
        gKryFeatureSelect = 0;
        gKryNetsize = 0;
    }
    void TearDown() override
    {
        // These are globals and outlive the fixture, so both go back to 1 whatever the test set.
        gKryFeatureSelect = 1;
        gKryNetsize = 1;
        DesignFixture::TearDown();
    }
    // The selection error the network left current scores afresh.
    static double Remeasured()
    {
        // The statistics run first, so that the error read next belongs to the current network and
        // not to an earlier run.
        RunAllStatistics();
        return KrySelectionError();
    }
};

TEST_F(Candidates, StepsZeroMeansNoTimeWindowAndStepsThreeAWindowWithLookaheadOne)
{
    struct Case {
        int steps, netSteps, lookahead;
    };
    for (const Case c : {Case{0, 1, 0}, Case{3, 3, 1}}) {
        SCOPED_TRACE(c.steps);
        const double e = KryTrainLinearCandidate(gKryInputFlags, c.steps);
        ASSERT_TRUE(gCurrentNetwork);
        EXPECT_EQ(gCurrentNetwork->type, kNetLinear);
        EXPECT_EQ(gCurrentNetwork->LayerCount(), 2);
        EXPECT_EQ(gCurrentNetwork->io.steps, c.netSteps);
        EXPECT_EQ(gCurrentNetwork->io.lookahead, c.lookahead);
        EXPECT_DOUBLE_EQ(e, gVerificationError);  // iris has verification cases
        EXPECT_NEAR(e, Remeasured(), 1e-9);
    }
    // The search record carries over between the two passes, so both networks count.
    EXPECT_EQ(gKrySearch.keptCount, 2);
}

TEST_F(Candidates, WithoutVerificationCasesTheSelectionErrorIsTheTrainingError)
{
    for (int c = 0; c < Set().cases; ++c)
        if (Set().subsetCodes[c] == kSubsetVerification) Set().subsetCodes[c] = kSubsetTraining;
    // The set holds the codes and the counts separately, so the counts must move along with the
    // recoded cases.
    Set().training += Set().verification;
    Set().verification = 0;
    const double e = KryTrainLinearCandidate(gKryInputFlags, 0);
    EXPECT_DOUBLE_EQ(e, gTrainingError);
    EXPECT_GT(e, 0.0);
}

TEST_F(Candidates, ACandidateWithoutInputsScoresWorstOfAll)
{
    // Zero would be the best score possible, so a call that passed on the old errors would show up
    // at once.
    gTrainingError = gVerificationError = 0.0;  // what an earlier run left
    const KrySelection none(Set().variables, 0);
    EXPECT_EQ(KryTrainLinearCandidate(none, 0), kKryFailedError);
    EXPECT_EQ(KryTrainRbfCandidate(none, 0, 2, 5, 0.0), kKryFailedError);
    // Also after a candidate with inputs, whose design is not built again.
    EXPECT_LT(KryTrainLinearCandidate(gKryInputFlags, 0), kKryFailedError);
    EXPECT_EQ(KryTrainLinearCandidate(none, 0), kKryFailedError);
    EXPECT_EQ(KryTrainRbfCandidate(none, 0, 2, 5, 0.0), kKryFailedError);
}

TEST_F(Candidates, KernelCandidatesHaveOnePatternUnitPerTrainingCase)
{
    const int training = Set().training;
    const double pnn = KryTrainPnnCandidate(gKryInputFlags, 0, 0.3);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->type, kNetProbabilistic);
    // Iris also has verification cases, so a unit for every case of the set would fail here.
    EXPECT_EQ(gCurrentNetwork->layers[1].units, training);
    EXPECT_EQ(gProbabilisticSmoothing, 0.3);
    EXPECT_NEAR(pnn, Remeasured(), 1e-9);
    EXPECT_LT(pnn, 0.5);  // iris is easy for a probabilistic network
}

TEST_F(Candidates, RadialCandidateKeepsItsInputsWithoutFeatureSelectionAndPrunesWithIt)
{
    const double kept = KryTrainRbfCandidate(gKryInputFlags, 0, 4, 12, 1.001);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 12);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 4);
    EXPECT_EQ(gKnearestNeighbours, 4);
    EXPECT_NEAR(kept, Remeasured(), 1e-9);

    gKryFeatureSelect = 1;
    const double pruned = KryTrainRbfCandidate(gKryInputFlags, 0, 4, 12, 50.0);  // every ratio lies below 50
    ASSERT_TRUE(gCurrentNetwork);
    // Every input falls under the threshold of 50, yet pruning stops at one and never empties the
    // network.
    EXPECT_EQ(gCurrentNetwork->io.inputs, 1);
    EXPECT_EQ(Set().inputs, 1);  // the pattern set follows the network
    EXPECT_TRUE(NetMatchesPatterns());
    // The score is the pruned network's own error.
    EXPECT_NEAR(pruned, Remeasured(), 1e-9);
}

TEST_F(Candidates, AStoppedRadialCandidateIsNeverAnImprovement)
{
    // The stop arrives during the centre placement.
    gStopFlag = 1;
    EXPECT_EQ(KryTrainRbfCandidate(gKryInputFlags, 0, 4, 12, 0.0), kKryStoppedError);
    // Nothing reaches the temporary set, unlike the stopped four-layer perceptron below, which is
    // still stored.
    EXPECT_EQ(gKryTempNetbank->count, 0);
}

TEST_F(Candidates, MlpCandidateReturnsTheErrorOfTheNetworkItLeavesCurrent)
{
    // With the size search on, the 6 units passed below are an upper limit, hence the check for at
    // most 6.
    gKryNetsize = 1;
    const double e = KryTrainMlpCandidate(gKryInputFlags, 6, 0, 0, 0.001);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->type, kNetMlp);
    EXPECT_EQ(gCurrentNetwork->LayerCount(), 3);
    EXPECT_LE(gCurrentNetwork->layers[1].units, 6);
    EXPECT_NEAR(e, Remeasured(), 1e-9);
    EXPECT_LT(e, 0.5);
    EXPECT_EQ(gWeigendLambda, 0.0);  // decay only in the first short run
    EXPECT_GE(gKryTempNetbank->count, 1);
}

TEST_F(Candidates, FourLayerMlpCandidateStoppedAtOnceStillOffersItsNetwork)
{
    // The key is queued before the call, so training finds it as soon as it reads input.
    PumpQueueInput({PumpInputKind::EscKey, {}});
    const double e = KryTrainMlpCandidate(gKryInputFlags, 5, 4, 0, 0.0);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->LayerCount(), 4);
    EXPECT_NE(gStopFlag, 0);
    EXPECT_NEAR(e, Remeasured(), 1e-9);
    EXPECT_EQ(gKryTempNetbank->count, 1);
}

TEST_F(Candidates, RestoreFlagsTakesTheSelectionAndTheWizardsOutputs)
{
    KrySelection only{0, 1, 0, 1, 0};
    // The two flags set, at indexes 1 and 3, give the input count of 2; the outputs come from
    // gKryOutputFlags, not from the argument.
    KryRestoreFlags(only, Set());
    EXPECT_EQ(Set().inputFlags, only);
    EXPECT_EQ(Set().outputFlags, gKryOutputFlags);
    EXPECT_EQ(Set().inputs, 2);
    EXPECT_EQ(Set().outputs, 1);
}

TEST_F(Candidates, SensitivityRanksTheInputsOfTheCurrentNetwork)
{
    KryTrainLinearCandidate(gKryInputFlags, 0);
    ASSERT_EQ(ComputeSensitivity(), 1);
    ASSERT_EQ(gSensVerifyRank.size(), 4u);
    // A sorted copy shows that each rank from 1 to 4 occurs once, while the original keeps its
    // order by input for the loop below.
    std::vector<int> ranks = gSensVerifyRank;
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4}));
    // Losing the best-ranked input raises the error most.
    for (int k = 0; k < 4; ++k) {
        if (gSensVerifyRank[k] != 1) continue;
        for (int j = 0; j < 4; ++j) EXPECT_GE(gSensVerifyError[k], gSensVerifyError[j]);
    }
    // The values of the set are left as they were.
    const double before = KrySelectionError();
    EXPECT_NEAR(Remeasured(), before, 1e-12);
}

}  // namespace
