/*
 * Runs the design search on the iris data and checks how trials are shared out, proposed and
 * ended. Some tests switch on the kinds they want, call KryRunSearch and read the trial counts and
 * best values left in gKrySearch. Others create the search objects themselves and play the
 * search's part, taking a proposal and feeding back a chosen error. Settings, search state and the
 * temporary network set are globals, so SetUp puts them in a known state and TearDown frees the
 * search objects.
 */
#include "design/kry_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/kry_candidates.h"
#include "engine/network/net_types.h"
#include "tests/support/design_fixture.h"

namespace {

class WizardSearch : public DesignFixture {
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        Load("iris");
        ASSERT_EQ(KryCreateTempNetbank(), 1);
        // These globals outlive a test, so all kinds start switched off and each test enables just
        // those it needs.
        gKryMlp3 = gKryMlp4 = gKryRbf = gKryLinear = gKryBayesian = 0;
        gKryTs.value = 0;
        gKryTsSteps = 0;
        gKryFeatureSelect = 0;
        gKryNetsize = 0;
        gKrySearchType.value = 1;
        gKryMlp3Hidden = 5;
        gKryMlp4Hidden1 = 4;
        gKryMlp4Hidden2 = 3;
        gKryRbfHidden = 10;
        gProgressStage = 0;
        // No search has run yet: a search refused before it starts leaves these as they are.
        gKrySearch.mlp3State = KryMlpState{};
        gKrySearch.mlp4State = KryMlpState{};
        gKrySearch.rbfState = KryKindState{};
        gKrySearch.linearState = KryKindState{};
        gKrySearch.kernelState = KryKindState{};
        gKryInputFlags = Set().inputFlags;
        gKrySearch.selectedInputs = KryCountSelectedInputs();
    }
    void TearDown() override
    {
        // Tests that create the objects without running a search leave them behind; KryRunSearch
        // frees its own.
        KryFreeSearchObjects();
        gProgressStageCount = gProgressStage = 0;
        DesignFixture::TearDown();
    }
    // Trials done by each kind in a search.
    static std::vector<int> Trials()
    {
        // The order is mlp3, mlp4, rbf, linear, kernel, so {15, 0, 0, 1, 0} means fifteen mlp3
        // trials and one linear.
        const KrySearchState& s = gKrySearch;
        return {s.mlp3State.trials, s.mlp4State.trials, s.rbfState.trials, s.linearState.trials, s.kernelState.trials};
    }
};

TEST_F(WizardSearch, BudgetGrowsWithTheSearchTypeAndTheKindsEnabled)
{
    struct Case {
        int type, mlp3, linear, rbf, budget;
    };
    for (const Case c :
         {Case{0, 1, 0, 0, 3}, Case{1, 1, 1, 0, 18}, Case{2, 1, 1, 1, 227}, Case{3, 1, 1, 1, 0}, Case{7, 1, 0, 0, 0}}) {
        gKrySearchType.value = c.type;
        gKryMlp3 = c.mlp3, gKryLinear = c.linear, gKryRbf = c.rbf;
        // The figures fit 2 plus a share for each enabled kind: 2 + 1 x 1 = 3 for type 0, 2 + 2 x
        // 8 = 18 for type 1 and 2 + 3 x 75 = 227 for type 2. Types 3 and 7 have no trial budget.
        EXPECT_EQ(KryIterationBudget(), c.budget) << c.type;
    }
}

TEST_F(WizardSearch, ATimedSearchAlwaysHasATimeLimit)
{
    struct Case {
        int type, hours, minutes, seconds;
    };
    for (const Case c : {Case{3, 1, 30, 5400}, Case{3, 0, 0, 1800}, Case{3, 0, 1, 60}, Case{1, 2, 0, 0}}) {
        gKrySearchType.value = c.type;
        gKryHours = c.hours;
        gKryMinutes = c.minutes;
        // With type 3, a time of 0:00 falls back to half an hour. Type 1 gets 0, no limit, even
        // with two hours set.
        EXPECT_EQ(KrySearchLimitSeconds(), c.seconds) << c.hours << ":" << c.minutes;
    }
    // SetUp does not touch the time limit, so it is put back to half an hour for the tests that
    // follow.
    gKryHours = 0;
    gKryMinutes = 30;
}

TEST_F(WizardSearch, StartingSizesFollowTheDataAndRefuseMissingInputs)
{
    ASSERT_EQ(KryStartHiddenSizes(), 1);
    EXPECT_EQ(gKrySearch.rbfUnitsStart, 11);        // min(trunc((ln 4 + 1) x 5), ...) = 11
    EXPECT_EQ(gKrySearch.mlp3State.hidden1Now, 8);  // at least 8
    gInteractive = 1;
    std::vector<int> none(Set().variables, 0);
    std::swap(none, gKryInputFlags);
    EXPECT_EQ(KryStartHiddenSizes(), 0);
    std::swap(none, gKryInputFlags);
    for (int c = 0; c < Set().cases; ++c) Set().subsetCodes[c] = kSubsetVerification;
    Set().verification += Set().training;
    Set().training = 0;
    // The wizard may yet make the training cases: sizes from the inputs alone.
    EXPECT_EQ(KryStartHiddenSizes(), 1);
    EXPECT_EQ(gKrySearch.rbfUnitsStart, 1);
    EXPECT_EQ(gKrySearch.mlp3State.hidden1Now, 8);
    // One message in all, for the missing inputs; the missing training cases raise none.
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{167}));
}

TEST_F(WizardSearch, QuickSearchWithTheThreeLayerPerceptronRunsOneTrialWithDecayIndexThree)
{
    gKryMlp3 = 1;
    gKrySearchType.value = 0;
    KryRunSearch();
    EXPECT_EQ(Trials(), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(gProgressStage, 1);
    EXPECT_NEAR(gKrySearch.mlp3State.bestDecay, 0.001, 1e-15);
    EXPECT_GE(gKryTempNetbank->count, 1);
    EXPECT_EQ(gKrySearch.typeSearch, nullptr);  // objects freed at the end
}

TEST_F(WizardSearch, KindsTakeTurnsAndAFinishedKindLeavesTheRotation)
{
    gKryMlp3 = 1;
    gKryLinear = 1;
    KryRunSearch();
    // Budget 18: 16 trials. The linear kind has only its first phase; the
    // perceptron takes the rest.
    EXPECT_EQ(gProgressStage, 16);
    EXPECT_EQ(Trials(), (std::vector<int>{15, 0, 0, 1, 0}));
    EXPECT_EQ(gKrySearch.mlp3State.phase, 2);  // ten decay indices, then the decay slots
}

TEST_F(WizardSearch, TheKernelKindEndsAfterItsSmoothingSearch)
{
    gKryBayesian = 1;
    gKrySearchType.value = 2;
    KryRunSearch();
    EXPECT_GE(gKrySearch.kernelState.trials, 3);
    // One kind at type 2 could have 75 trials, so fewer means that it ended by itself. The minimum
    // of 3 above covers the three points of the smoothing bracket.
    EXPECT_LT(gProgressStage, 75);
    EXPECT_EQ(gKrySearch.regression, 0);  // the species is nominal
    EXPECT_NE(gKrySearch.kernelBestSmoothing, 0.0);
}

TEST_F(WizardSearch, ATimedSearchEndsWhenItsOnlyKindHasFinished)
{
    gKryLinear = 1;
    // Type 3 has no trial budget, so if a finished kind did not end the search, it would go on to
    // the time limit.
    gKrySearchType.value = 3;
    KryRunSearch();
    EXPECT_EQ(Trials(), (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(WizardSearch, AnInputPhaseOverFourInputsKeepsTheThreeTwoAndOneBestRanked)
{
    gKryLinear = 1;
    gKryFeatureSelect = 1;
    gKrySearchType.value = 3;
    std::vector<int> inputsPerTrial;
    // The temporary set records each kept network's inputs.
    KryRunSearch();
    // One trial with all four inputs, then one for each shorter selection.
    EXPECT_EQ(gKrySearch.linearState.trials, 4);
    const NetbankIndex& set = *gKryTempNetbank;
    for (int i = 0; i < set.count; ++i) inputsPerTrial.push_back(set.inputs[i]);
    EXPECT_EQ(inputsPerTrial, (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(WizardSearch, WithoutVerificationCasesTheKernelKindKeepsSmoothingOneHalf)
{
    for (int c = 0; c < Set().cases; ++c)
        if (Set().subsetCodes[c] == kSubsetVerification) Set().subsetCodes[c] = kSubsetTraining;
    // The counts are stored apart from the codes, so both must change, and verification is added
    // before it is cleared.
    Set().training += Set().verification;
    Set().verification = 0;
    gKryBayesian = 1;
    gKrySearchType.value = 3;
    KryRunSearch();
    EXPECT_EQ(gKrySearch.kernelState.trials, 1);  // no steps, no smoothing, no input phase
    EXPECT_EQ(gKrySearch.kernelBestSmoothing, 0.5);
    EXPECT_EQ(gKrySearch.regression, 0);
}

TEST_F(WizardSearch, EqualTrainingsAreKeptOnce)
{
    // SetUp does not reset this counter. It counts both trainings, while the set keeps one network
    // because the second equals the first.
    gKrySearch.keptCount = 0;
    KryTrainLinearCandidate(gKryInputFlags, 0);
    KryTrainLinearCandidate(gKryInputFlags, 0);
    EXPECT_EQ(gKrySearch.keptCount, 2);
    EXPECT_EQ(gKryTempNetbank->count, 1);
}

TEST_F(WizardSearch, WithoutATemporarySetTheSearchStopsWithAMessage)
{
    KryCloseTempNetbank();
    gKryLinear = 1;
    gInteractive = 1;
    KryRunSearch();
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{20}));
    EXPECT_EQ(gKrySearch.linearState.trials, 0);
}

TEST_F(WizardSearch, StepsProposalsBracketAroundTen)
{
    ASSERT_EQ(KryCreateSearchObjects(), 1);
    KryLineSearch* s = gKrySearch.mlp3StepsSearch.get();
    EXPECT_EQ(KryNextSteps(s), 10.0);
    KryLineSearchUpdate(s, 0.5);  // b
    EXPECT_EQ(KryNextSteps(s), 5.0);
    KryLineSearchUpdate(s, 0.6);  // a
    EXPECT_EQ(KryNextSteps(s), 11.0);
    // 0.4 at 11 beats 0.5 at 10, so the bracket moves: a = 10, b = 11, and the next c is 11 x 1.5
    // = 16.5.
    KryLineSearchUpdate(s, 0.4);  // c lower: shift right
    EXPECT_EQ(KryNextSteps(s), 16.5);
    EXPECT_EQ(s->a, 10.0);
    EXPECT_EQ(s->b, 11.0);
    KryLineSearchUpdate(s, 0.45);  // b is lowest now: split the wider side
    // The sides are now 1 and 5.5, so the split starts from 11: trunc(13.11) = 13.
    EXPECT_EQ(KryNextSteps(s), std::trunc(11.0 + 5.5 * 0.29289 + 0.5));
}

TEST_F(WizardSearch, NeighbourProposalsNeverFallBelowOne)
{
    ASSERT_EQ(KryCreateSearchObjects(), 1);
    // From 2, one halving gives 1, the smallest count allowed; the next would give 0.5, so the
    // search ends with -1.
    gKrySearch.rbfNeighboursStart = 2;
    EXPECT_EQ(KryNextRbfNeighbours(), 2.0);
    KryLineSearchUpdate(gKrySearch.rbfNeighboursSearch.get(), 0.5);
    EXPECT_EQ(KryNextRbfNeighbours(), 1.0);
    KryLineSearchUpdate(gKrySearch.rbfNeighboursSearch.get(), 0.3);  // a better than b: shift left
    EXPECT_EQ(KryNextRbfNeighbours(), -1.0);                         // half a neighbour is none
}

TEST_F(WizardSearch, SmoothingProposalsStartAtOneHalfAndOneQuarter)
{
    ASSERT_EQ(KryCreateSearchObjects(), 1);
    EXPECT_EQ(KryNextSmoothing(), 0.5);
    KryLineSearchUpdate(gKrySearch.smoothingSearch.get(), 0.2);
    EXPECT_EQ(KryNextSmoothing(), 0.25);
    // 0.25 did worse than 0.5, so the bracket does not shift and its right end is proposed next.
    KryLineSearchUpdate(gKrySearch.smoothingSearch.get(), 0.3);
    EXPECT_EQ(KryNextSmoothing(), 0.75);
}

TEST_F(WizardSearch, RankingPutsPrunedCandidatesLastAndTopInputsDropTheLowest)
{
    KryTrainLinearCandidate(gKryInputFlags, 0);
    // The network lost its first input.
    std::vector<int> three = gKryInputFlags;
    three[0] = 0;
    KryTrainLinearCandidate(three, 0);
    std::vector<int> ranking;
    KryRankInputs(ranking);
    ASSERT_EQ(ranking.size(), 4u);
    EXPECT_EQ(ranking[0], 4);
    std::vector<int> others(ranking.begin() + 1, ranking.end());
    // The order of the three remaining inputs depends on the trained network, so the test checks
    // only that ranks 1 to 3 are each used once.
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<int>{1, 2, 3}));
    const std::vector<int>& top = KryTopInputs(1, ranking);
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[1] + top[2] + top[3], 3);
    const std::vector<int>& best = KryTopInputs(3, ranking);
    EXPECT_EQ(best[1] + best[2] + best[3], 1);
    EXPECT_EQ(best[4], 0);  // the output is no candidate

    // One input left: it is ranked first all the same.
    std::vector<int> one(Set().variables, 0);
    one[2] = 1;
    KryTrainLinearCandidate(one, 0);
    KryRankInputs(ranking);
    EXPECT_EQ(ranking[2], 1);
}

TEST_F(WizardSearch, DecayIndexMapsToPowersOfTen)
{
    EXPECT_DOUBLE_EQ(KryDecayFromIndex(0.0), 0.01);
    // The power of ten is -(2 + index / 3): 3 gives -3 and 9 gives -5. At 9.5 that would be about
    // 0.0000068, but the result is exactly 0, no decay at all.
    EXPECT_NEAR(KryDecayFromIndex(3.0), 0.001, 1e-15);
    EXPECT_NEAR(KryDecayFromIndex(9.0), 0.00001, 1e-17);
    EXPECT_EQ(KryDecayFromIndex(9.5), 0.0);
}

TEST_F(WizardSearch, ImprovementsAreLoggedWithTheKindsName)
{
    gKryDetailShown = 1;
    ASSERT_EQ(KryCreateSearchObjects(), 1);
    KryTrainLinearCandidate(gKryInputFlags, 0);
    KryLogTrial(1, 3, 0.25);
    KryLogTrial(0, 3, 0.125);
    EXPECT_NE(gKryMessagesText.find(gKryTypeNames[3]), std::string::npos);
    EXPECT_NE(gKryMessagesText.find("0.125"), std::string::npos);
    gKryDetailShown = 0;
    // Without clearing, the lines logged earlier would fail the check that the last call writes
    // nothing.
    KryClearMessages();
    KryLogTrial(1, 3, 0.25);
    EXPECT_TRUE(gKryMessagesText.empty());
}

}  // namespace
