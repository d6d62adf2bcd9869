/*
 * Runs the automatic designer and single candidate searches on the iris and diabetes sets, and
 * checks refusals, early stops, the kinds of network tried and the network left current. Tests
 * start from a budget of three trials, load a pattern set, adjust the search globals and call
 * AndRun or one candidate directly. Results come back through globals and the recorded message
 * numbers. The search state is global too, so it is reset after each test before the base fixture
 * tears down.
 */
#include "design/and_designer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/newnet_dialog.h"
#include "design/and_int_minimise.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/weight_init.h"
#include "engine/core/hooks.h"
#include "engine/training/backprop.h"
#include "tests/support/design_fixture.h"

namespace {

// The design of a 10-10-1 perceptron on the current pattern set.
void DesignSetLayersForTest()
{
    // The layer tables are allocated before anything is written into them. Only the hidden layer
    // gets its size by hand; the outer layers are left to the two closing calls, which follow the
    // pattern set.
    NetDesignAllocLayerTables();
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = gCreateLayerCount = 3;
    gNewnetLayerUnits[1] = 10;
    for (int l = 0; l < 3; ++l) gNewnetLayerWidths[l] = 1.0;
    gNewnetSteps = 1;
    gNewnetLookahead = 0;
    NetDesignSetupVars(gCurrentPatternSet.get());
    NetDesignUnitCounts();
}

class AutoDesigner : public DesignFixture {
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        gAndIterations = 3;
        // Without a penalty per unit, network size stays out of the score, so bestScore can be
        // compared with a freshly computed error.
        gBestUnitPenalty = 0.0;
        gNewnetSteps = 1;
        gNewnetLookahead = 0;
    }
    void TearDown() override
    {
        // Tests switch candidates off in this state and runs leave their best score in it; a fresh
        // one keeps both from the next test.
        gAndSearch = AndSearchState{};
        DesignFixture::TearDown();
    }
    // The error a design is judged by: the verification error if cross verification is on and the
    // set has such cases, otherwise the training error. It reads globals, so RunAllStatistics has
    // to run on the current network first.
    static double SelectionError()
    {
        return gCrossVerification && gCurrentPatternSet->verification > 0 ? gVerificationError : gTrainingError;
    }
};

TEST_F(AutoDesigner, RefusesWithoutPatternsRolesTrainingCasesOrCandidates)
{
    gInteractive = 1;
    EXPECT_EQ(AndRun(nullptr), 0);  // no pattern set
    Load("iris");
    std::vector<int> outputs = Set().outputFlags;
    // Flags and count describe the same roles, so they are cleared together here and restored
    // together below; otherwise the next refusal would not be the one about candidates.
    std::fill(Set().outputFlags.begin(), Set().outputFlags.end(), 0);
    Set().outputs = 0;
    EXPECT_EQ(AndRun(nullptr), 0);
    Set().outputFlags = outputs;
    Set().outputs = 1;
    gAndSearch.useLinear = gAndSearch.useKernel = gAndSearch.useRbf = gAndSearch.useMlp3 = gAndSearch.useMlp4 = 0;
    EXPECT_EQ(AndRun(nullptr), 0);
    // One number per refused run, in the order provoked: 2 without a set, 193 without an output,
    // 38 without a candidate. The designer stops at the first reason it meets.
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{2, 193, 38}));
    EXPECT_EQ(gCurrentNetwork, nullptr);
}

TEST_F(AutoDesigner, ALeadThatTakesEveryTrainingCaseStopsBeforeAnyTrial)
{
    Load("iris");
    gInteractive = 1;
    gNewnetSteps = Set().cases + 1;  // the lead covers every case
    // 17 is just a recognisable value: finding it afterwards shows that a refused run leaves the
    // stop setting as it was.
    const int window = gStopErrorWindow = 17;
    EXPECT_EQ(AndRun(nullptr), 0);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{198}));
    EXPECT_EQ(gStopErrorWindow, window);
}

TEST_F(AutoDesigner, LeavesTheBestTrialNetworkCurrentWithItsOwnError)
{
    Load("iris");
    gInteractive = 1;
    gStopErrorWindow = 17;
    gStopErrorDelta = 0.25;
    gNewnetTypeChoice.value = kDesignKohonen;  // a type no candidate is
    ASSERT_EQ(AndRun(nullptr), 1);
    ASSERT_TRUE(gCurrentNetwork);
    // The kept score must be reproducible from the network left current. If the designer paired
    // one trial's network with another trial's score, the errors recomputed below would differ
    // from it.
    const double kept = gAndSearch.bestScore;
    RunAllStatistics();
    EXPECT_NEAR(SelectionError(), kept, 1e-9);
    EXPECT_LT(kept, 0.3);
    // The trials' training runs are not the result's history.
    EXPECT_EQ(gTrainingHistory, "");
    // The run's stop settings come back; its messages end with "finished".
    EXPECT_EQ(gStopErrorWindow, 17);
    EXPECT_EQ(gStopErrorDelta, 0.25);
    EXPECT_EQ(gInteractive, 1);
    EXPECT_EQ(gSuppressRedraw, 0);
    EXPECT_EQ(gEpochs, 100);
    ASSERT_FALSE(sink.Numbers().empty());
    EXPECT_EQ(sink.Numbers().back(), 14);
    // The new-network dialog shows the type the design was left with.
    EXPECT_EQ(gNewnetTypeChoice.value, gNewnetType);
    EXPECT_NE(gNewnetType, kDesignKohonen);
    gNewnetTypeChoice.value = 0;
}

TEST_F(AutoDesigner, EscAfterTheLinearNetworkSkipsTheOtherCandidatesAndStillCloses)
{
    Load("iris");
    gInteractive = 1;
    gStopErrorWindow = 9;
    // The key is queued before the run but takes effect only when the search first looks at its
    // input, which is after the linear trial.
    PumpQueueInput({PumpInputKind::EscKey, {}});
    // Esc after a finished trial still counts as success, because there is a network to keep; 0 is
    // what the refused runs return.
    EXPECT_EQ(AndRun(nullptr), 1);
    EXPECT_EQ(gStopErrorWindow, 9);
    const std::vector<int> numbers = sink.Numbers();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 40), 0);  // no radial candidate announced
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 41), 0);
    EXPECT_EQ(numbers.back(), 14);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->type, kNetLinear);  // the one trial is the result
}

TEST_F(AutoDesigner, EscDuringTheRadialCandidateEndsItAfterItsFirstTrial)
{
    Load("iris");
    ASSERT_LE(Set().training, 100);
    PumpQueueInput({PumpInputKind::EscKey, {}});
    // AndTryRbf is called without AndRun here, so the stop flags and the budget are set by hand. A
    // budget of 50 is far from spent after one trial, which leaves the key as the reason for
    // stopping.
    gAndMinimiser.stopped = 0;
    gAndBudgetStop = 0;
    gAndIterations = 50;
    AndTryRbf();
    EXPECT_EQ(gAndMinimiser.stopped, 1);
    EXPECT_EQ(gAndBudgetStop, 0);  // a user stop, not the budget
    ASSERT_TRUE(gCurrentNetwork);
    // The first trial's size is three times the root of the training count, cut to a whole number:
    // 80 cases would give 26.8 and so 26 units.
    EXPECT_EQ(gCurrentNetwork->layers[1].units, static_cast<int>(3.0 * std::sqrt(Set().training)));
    TrnDiscardNetwork();
}

TEST_F(AutoDesigner, ABudgetOfOneGivesTheRadialCandidateTwoTrials)
{
    Load("iris");
    gAndIterations = 1;
    gAndMinimiser.stopped = 0;
    gAndTrialCounter = 0;
    AndTryRbf();
    EXPECT_EQ(gAndMinimiser.stopped, 1);
    EXPECT_EQ(gAndBudgetStop, 1);
    // The budget stops the search only once the counter has passed it: after the first trial 1 is
    // not above 1, after the second 2 is.
    EXPECT_EQ(gAndTrialCounter, 2);
    TrnDiscardNetwork();
}

TEST_F(AutoDesigner, ATrialWhoseNetworkCannotBeBuiltScoresWorstOfAll)
{
    Load("iris");
    gTrainingError = gVerificationError = 0.0;                       // what an earlier run left
    std::fill(Set().inputFlags.begin(), Set().inputFlags.end(), 0);  // nothing to build from
    Set().inputs = 0;
    // An error of 0 would beat every real network, so a failed trial must not report the stale
    // globals set above. A huge score makes it lose to whatever can be built.
    EXPECT_GT(AndRbfTrialError(5, 2), 1e100);
    EXPECT_GT(AndMlp3Objective(4), 1e100);
}

TEST_F(AutoDesigner, ASingleNominalOutputUsesTheProbabilisticCandidate)
{
    Load("iris");
    gInteractive = 1;
    gAndSearch.useRbf = gAndSearch.useMlp3 = gAndSearch.useLinear = 0;
    gAndIterations = 2;
    ASSERT_EQ(AndRun(nullptr), 1);
    std::vector<int> numbers = sink.Numbers();
    // The type of the final network tells only which trial won. The messages tell what was
    // announced on the way, so 208 must be there and 209 must not.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 208), numbers.end());
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), 209), numbers.end());
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->type, kNetProbabilistic);
}

// The epochs the training driver reports while it lives.
struct EpochCounter {
    static inline long epochs = 0;
    // Initialised before the constructor's body replaces the hook, so it holds the earlier hooks
    // for the destructor to put back.
    const EngineHooks hooks = gEngineHooks;
    // Static because a lambda without captures is installed as a plain function pointer and cannot
    // reach the object. Only one counter may live at a time: a second would store this same lambda
    // in shown, and it would then call itself without end.
    static inline void (*shown)(const EpochReport&) = nullptr;
    EpochCounter()
    {
        epochs = 0;
        shown = hooks.epochReport;
        gEngineHooks.epochReport = [](const EpochReport& report) {
            if (report.event == EpochEvent::Epoch) ++epochs;
            // Passed on so that the earlier hook still gets its reports; it is called unchecked
            // and so must be set.
            shown(report);
        };
    }
    ~EpochCounter() { gEngineHooks = hooks; }
};

// The perceptron gets as much training as the designer spent, counted in
// epochs rather than in time, so that a loaded machine compares the same.
TEST_F(AutoDesigner, OnDiabetesFindsANetworkNoWorseThanAHandBuiltPerceptron)
{
    Load("diabetes");
    gInteractive = 1;
    gAndIterations = 4;
    long spent = 0;
    {
        // The scope ends this counter before the next one is made. The total is copied to spent
        // because the next constructor sets epochs back to 0.
        const EpochCounter counter;
        ASSERT_EQ(AndRun(nullptr), 1);
        spent = EpochCounter::epochs;
    }
    ASSERT_GT(spent, 0);
    ASSERT_TRUE(gCurrentNetwork);
    RunAllStatistics();
    const double designed = gVerificationError;

    // A 10-10-1 perceptron trained by back propagation for twice as many epochs.
    gCurrentNetwork.reset();
    TrnBestRelease();
    DesignSetLayersForTest();
    ASSERT_EQ(NetCreateMlp(), 1);
    NetRandomiseDefaults(gCurrentNetwork.get());
    NetRandomiseDot(*gCurrentNetwork, 0);
    gEpochCount = 0;
    gEpochs = 20;
    gStopErrorWindow = 0;
    gBestRemember = 0;
    const EpochCounter counter;
    // Each call continues the same network for up to 20 epochs, so the total may overshoot: with
    // 95 epochs spent the goal is 190, and full calls end at 200.
    do {
        ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    } while (EpochCounter::epochs < 2 * spent);
    RunAllStatistics();
    EXPECT_LE(designed, gVerificationError) << spent << " epochs spent by the designer";
}

}  // namespace
