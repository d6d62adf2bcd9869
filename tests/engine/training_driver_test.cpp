/*
 * Trains small multilayer perceptrons and checks what a run leaves in the engine's globals: epoch
 * count, errors, history text, messages, best network and work arrays. A test puts its network and
 * cases in gCurrentNetwork and gCurrentPatternSet, adjusts the settings and calls OnBackpropTrain.
 * Tests that must act in mid-run or move the clock call TrnRun themselves, with a case step that
 * wraps TrnBackpropCaseStep. The epoch count and the work arrays outlast a run, so a second call
 * on the same network continues the first.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/cases/pattern_ops.h"
#include "engine/core/tick_clock.h"
#include "engine/network/forward_pass.h"
#include "engine/training/backprop.h"
#include "engine/training/train_arrays.h"
#include "tests/support/training_fixture.h"

namespace {

// Writes the two inputs straight into layer 0, so they are in the network's own units and the
// conversion of case values plays no part.
double OutputFor(Network& net, double a, double b)
{
    net.layers[0].outputs[0] = a;
    net.layers[0].outputs[1] = b;
    NetForward(net);
    return net.OutputLayer().outputs[0];
}

TEST_F(TrainingTest, MultilayerPerceptronLearnsXor)
{
    gCurrentNetwork = MakeMlp({2, 4, 1}, 11);
    gCurrentPatternSet = MakeSet(2, XorRows());
    gStartEta = gEndEta = 0.9;
    gStartMomentum = gEndMomentum = 0.5;
    gEpochs = 4000;
    // A fixed seed makes whatever the run draws from the engine's generator the same each time, so
    // the limits below are met or missed repeatably.
    SeedRandomFrom(3);
    EXPECT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(gEpochCount, 4000);
    EXPECT_LT(gTrainRmsError, 0.1);
    Network& net = *gCurrentNetwork;
    EXPECT_LT(OutputFor(net, 0, 0), 0.2);
    EXPECT_GT(OutputFor(net, 0, 1), 0.8);
    EXPECT_GT(OutputFor(net, 1, 0), 0.8);
    EXPECT_LT(OutputFor(net, 1, 1), 0.2);
    EXPECT_EQ(Messages().back(), 14);
    EXPECT_EQ(gTrainingHistory, "BP4000");
}

TEST_F(TrainingTest, BackPropagationFitsASmoothCurve)
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 41; ++i) {
        const double x = i / 40.0 * 4.0 - 2.0;  // Minimax scales both variables to [0, 1]
        rows.push_back({x, 3.0 + std::sin(x)});
    }
    gCurrentNetwork = MakeMlp({1, 8, 1}, 5);
    gCurrentPatternSet = MakeSet(1, rows);
    gStartEta = gEndEta = 0.5;
    gStartMomentum = gEndMomentum = 0.7;
    gEpochs = 3000;
    SeedRandomFrom(9);
    EXPECT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_LT(gTrainRmsError, 0.03);
    // The shown error is in the output variable's own units.
    const double scale = gCurrentNetwork->io.scale[1];
    // Index 1 is the output, after the one input. The output spans nearly 2 (from about 2 to 4)
    // and is scaled to a range of 1, so its scale is about 0.5 and the shown error is about twice
    // the network's.
    EXPECT_NEAR(gTrainingError, gTrainRmsError / scale, 1e-12);
}

// Each row starts from a network and set that would train, then spoils one thing. A refused run
// returns 0, shows exactly one message and leaves the history and the epoch count alone.
TEST_F(TrainingTest, RefusalsLeaveEverythingAsItWas)
{
    struct Refusal {
        const char* what;
        std::function<void()> arrange;
        int message;
    };
    const std::vector<Refusal> table = {
        {"no network", [] { gCurrentNetwork.reset(); }, 1},
        {"no pattern set", [] { gCurrentPatternSet.reset(); }, 2},
        {"no training cases",
         [] {
             // No case has code 0, the one for training, so the set has cases but none to learn
             // from.
             gCurrentPatternSet = MakeSet(2, XorRows(), {1, 1, 2, 3});
         },
         198},
        {"inputs differ", [] { gCurrentPatternSet = MakeSet(1, XorRows()); }, 6},
        {"entropy single on two outputs",
         [] {
             // The three columns of the XOR rows are split here as one input and two outputs, to
             // match a network with two output units.
             gCurrentNetwork = MakeMlp({1, 2, 2}, 1);
             gCurrentPatternSet = MakeSet(1, XorRows());
             NetSetErrorFunction(*gCurrentNetwork, &gErrorTable[kErrEntropySingle]);
         },
         127},
        {"entropy multiple on one output",
         [] { NetSetErrorFunction(*gCurrentNetwork, &gErrorTable[kErrEntropyMultiple]); }, 201},
    };
    for (const Refusal& t : table) {
        SCOPED_TRACE(t.what);
        gCurrentNetwork = MakeMlp({2, 2, 1}, 1);
        gCurrentPatternSet = MakeSet(2, XorRows());
        t.arrange();
        // Set after arrange, so that nothing done there can change the text the refused run must
        // leave in place.
        TrnHistorySet("BP5");
        sink.shown.clear();
        EXPECT_EQ(OnBackpropTrain(nullptr), 0);
        EXPECT_EQ(Messages(), std::vector<int>{t.message});
        EXPECT_EQ(gTrainingHistory, "BP5");
        EXPECT_EQ(gEpochCount, 0);
    }
}

// A case step that does what back propagation does and, after `after`
// cases, does `act` once: the way a user's stop arrives during a run.
std::function<void()> gOnCase;
int gCasesLeft = 0;
double StepThenAct(Network* net, double* row)
{
    // The counter is tested before it is decremented, so once it reaches 0 it stays there and the
    // action runs only once. The action comes before the step of the same case, which is still
    // carried out.
    if (gCasesLeft > 0 && --gCasesLeft == 0 && gOnCase) gOnCase();
    return TrnBackpropCaseStep(net, row);
}

// Calls TrnRun itself so that the case step can be replaced; the setup and cleanup functions are
// those of back propagation. The counter and the action must be in place before the run starts.
int RunWithAction(int after, std::function<void()> act)
{
    gCasesLeft = after;
    gOnCase = std::move(act);
    return TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, &StepThenAct, &TrnVerifyCase, nullptr, nullptr,
                  nullptr, &TrnSetupBackprop, &TrnFreeBackprop);
}

// Puts a clock that moves only when a test changes now in place of the engine's tick source, and
// gives the old source back at the end. The installed function holds this object's address, so the
// object must stay where it is while it is installed.
struct ManualClock {
    std::uint32_t now = 5000;
    std::function<std::uint32_t()> old;
    ManualClock()
    {
        old = SetTickSource([this] { return now; });
    }
    ~ManualClock() { SetTickSource(std::move(old)); }
};

// Each row arranges one reason to stop, runs, and checks the epoch count or history along with the
// exact messages. The suffix s in the history marks a run ended by a stop test; a run that reaches
// its last epoch has none.
TEST_F(TrainingTest, EveryStopRuleEndsTheRunWithItsMessage)
{
    struct StopCase {
        const char* what;
        std::function<void()> arrange;
        std::function<int()> run;
        std::function<void()> expect;
        std::vector<int> messages;  // after the starting errors
    };
    auto backprop = [] { return OnBackpropTrain(nullptr); };
    const std::vector<StopCase> table = {
        {"epochs done",
         [] { gEpochs = 7; },
         backprop,
         [] {
             EXPECT_EQ(gEpochCount, 7);
             EXPECT_EQ(gTrainingHistory, "BP7");
         },
         {14}},
        {"error threshold",
         [] { gStopErrorThreshold = 1.0; },
         backprop,
         [] {
             EXPECT_EQ(gEpochCount, 1);  // the test runs before every epoch; at 0 it only resets
             EXPECT_EQ(gTrainingHistory, "BP1s");
         },
         {14}},
        {"verification threshold",
         [] { gStopVerificationThreshold = 1.0; },
         backprop,
         [] { EXPECT_EQ(gTrainingHistory, "BP1s"); },
         {14}},
        {"error window without improvement",
         [] {
             gStopErrorWindow = 3;
             gStopErrorDelta = 10.0;  // no epoch improves by that much
         },
         backprop,
         [] {
             // One epoch more than the window: 3 + 1 = 4, as the first epoch has no earlier one to
             // be compared with. The verification window of 2 below ends at 3 in the same way.
             EXPECT_EQ(gEpochCount, 4);
             EXPECT_EQ(gTrainingHistory, "BP4s");
         },
         {14}},
        {"verification window",
         [] {
             // Both window rules take their length from gStopErrorWindow; the required improvement
             // is set separately for each.
             gStopErrorWindow = 2;
             gStopVerificationDelta = 10.0;
         },
         backprop,
         [] { EXPECT_EQ(gTrainingHistory, "BP3s"); },
         {14}},
        {"Esc key",
         [] {},
         [] { return RunWithAction(10, [] {
                  PumpQueueInput({PumpInputKind::EscKey, {}});
              }); },
         [] {
             // Nine cases fill three epochs, so the tenth opens the fourth. The count of 4 shows
             // that the epoch under way is still counted.
             EXPECT_EQ(gEpochCount, 4);  // 3 training cases an epoch: the key arrives in the fourth
             EXPECT_EQ(gAndBudgetStop, 0);
         },
         {73}},  // a run the user stopped is not reported finished
        {"stop control",
         [] {},
         [] { return RunWithAction(4, [] {
                  PumpQueueInput({PumpInputKind::StopControl, {}});
              }); },
         [] {
             // The fourth case is the first of the second epoch, hence 2.
             EXPECT_EQ(gEpochCount, 2);
             EXPECT_EQ(gAndBudgetStop, 0);
         },
         {4140}},
    };
    for (const StopCase& t : table) {
        SCOPED_TRACE(t.what);
        // The settings are globals, so a threshold or window from the row before would end this
        // run too. The reset must come before arrange, which sets the values under test.
        ResetSettings();
        // Starts at 1 so that the two rows for a user's stop can show that the run clears it.
        gAndBudgetStop = 1;
        gCurrentNetwork = MakeMlp({2, 2, 1}, 2);
        // Three training cases and one verification case: the verification rules need an error to
        // test, and the user's stops count on three steps an epoch.
        gCurrentPatternSet = MakeSet(2, XorRows(), {0, 0, 0, 1});
        t.arrange();
        sink.shown.clear();
        EXPECT_EQ(t.run(), 1);
        t.expect();
        EXPECT_EQ(Messages(), t.messages);
        EXPECT_EQ(gStartEta, gEndEta);
        // Frees the work arrays while their network still exists, before the next row replaces it.
        TrnEndAlgorithm(gCurrentNetwork.get());
    }
}

// Every case step takes a quarter of a second of the clock.
ManualClock* gClock = nullptr;
double TickingStep(Network* net, double* row)
{
    gClock->now += 250;
    return TrnBackpropCaseStep(net, row);
}

TEST_F(TrainingTest, TimeLimitOfAnEnclosingSearchEndsTheRun)
{
    ManualClock clock;
    gClock = &clock;
    ProgressStart(2);  // the designer's search, with its limit of 2 s
    gInteractive = 0;  // its candidates train silently, under the same clock
    gCurrentNetwork = MakeMlp({2, 2, 1}, 2);
    gCurrentPatternSet = MakeSet(2, XorRows());
    EXPECT_EQ(TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, &TickingStep, &TrnVerifyCase, nullptr, nullptr,
                     nullptr, &TrnSetupBackprop, &TrnFreeBackprop),
              1);
    EXPECT_EQ(gStopFlag, 2);
    // Four cases at 250 ticks make 1000 an epoch. After two epochs the clock stands at exactly
    // 2000, which is not yet past the limit; after three it stands at 3000.
    EXPECT_EQ(gEpochCount, 3);  // a second an epoch: past 2 s after the third
    // The checks above are EXPECTs, so a failure still reaches these lines and the next test does
    // not inherit a silent engine or a running time limit.
    gInteractive = 1;
    ProgressEnd();
}

// The epoch count is already 5 when the second run starts, so its first stop test can end it at
// once; in a fresh run the test at epoch 0 only resets.
TEST_F(TrainingTest, StopTestBeforeTheFirstEpochOfAContinuedRun)
{
    gCurrentNetwork = MakeMlp({2, 3, 1}, 4);
    gCurrentPatternSet = MakeSet(2, XorRows());
    gEpochs = 5;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    gStopErrorThreshold = 10.0;  // already reached
    sink.shown.clear();
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(gEpochCount, 5);
    EXPECT_EQ(Messages(), std::vector<int>{14});
    EXPECT_EQ(gTrainingHistory, "BP5s");  // the stopped run merges, 0 epochs, and takes the suffix
}

TEST_F(TrainingTest, BestNetworkIsKeptAndRestored)
{
    gCurrentNetwork = MakeMlp({2, 4, 1}, 11);
    gCurrentPatternSet =
        MakeSet(2, {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 1, 0}}, {0, 0, 0, 0, 1, 1});
    gStartEta = gEndEta = 0.9;
    gEpochs = 300;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    ASSERT_NE(gBestNetwork, nullptr);
    const double bestVerify = gBestVerifyError;
    const int bestEpoch = gBestEpoch;
    EXPECT_GT(bestEpoch, 0);
    // Equal when the last epoch was itself the best one.
    EXPECT_LE(bestVerify, gVerifyRmsError);
    EXPECT_DOUBLE_EQ(gBestVerificationErrorShown, TrnErrorRatio(bestVerify, gCurrentNetwork.get()));
    // Copied now, because restoring gives up gBestNetwork and the weights could not be read from
    // it afterwards.
    const std::vector<double> keptWeights = gBestNetwork->layers[1].connections[0].weights;

    sink.shown.clear();
    EXPECT_EQ(OnBestRestore(nullptr), 0);
    EXPECT_EQ(Messages(), std::vector<int>{36});
    EXPECT_EQ(gBestNetwork, nullptr);
    EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, keptWeights);
    EXPECT_EQ(gVerifyRmsError, bestVerify);
    // The count starts again from 0, while the history keeps the epoch the weights came from: a
    // best epoch of 120 would read BP120b.
    EXPECT_EQ(gEpochCount, 0);
    EXPECT_EQ(gTrainingHistory, "BP" + std::to_string(bestEpoch) + "b");

    sink.shown.clear();
    // Nothing is kept any more, so restoring and discarding each only show their own message.
    OnBestRestore(nullptr);
    OnBestDiscard(nullptr);
    EXPECT_EQ(Messages(), (std::vector<int>{35, 37}));
}

TEST_F(TrainingTest, BestNetworkIsForgottenWhenNotRemembered)
{
    gCurrentNetwork = MakeMlp({2, 2, 1}, 3);
    gCurrentPatternSet = MakeSet(2, XorRows());
    gBestRemember = 0;
    gEpochs = 3;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(gBestNetwork, nullptr);
    gBestRemember = 1;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    ASSERT_NE(gBestNetwork, nullptr);
    // The set has no verification cases, so this error stays 0 and can't serve to compare epochs.
    EXPECT_EQ(gBestVerifyError, 0.0);  // chosen by the training error
}

// The work arrays belong to the algorithm that set them up, and gCleanupHook holds the function
// that frees them. They stay after a run ends; TrnEndAlgorithm is what empties them and clears the
// hook.
TEST_F(TrainingTest, SwitchingAlgorithmsRenewsTheWorkArrays)
{
    gCurrentNetwork = MakeMlp({2, 2, 1}, 3);
    gCurrentPatternSet = MakeSet(2, XorRows());
    gEpochs = 2;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(gCleanupHook, &TrnFreeBackprop);
    // Momentum memory survives between runs of the same algorithm.
    const double kept = gPrevChange.Row(2, 0)[0];
    EXPECT_NE(kept, 0.0);
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    TrnEndAlgorithm(gCurrentNetwork.get());
    EXPECT_EQ(gCleanupHook, nullptr);
    EXPECT_TRUE(gPrevChange.Empty());
}

}  // namespace

namespace {

TEST_F(TrainingTest, TimeSeriesNetworkTrainsAfterItsLead)
{
    std::vector<std::vector<double>> rows;
    // The second column is the first one moved a step ahead, so the network learns to predict the
    // next value of the series.
    for (int c = 0; c < 30; ++c) rows.push_back({std::sin(c * 0.3), std::sin((c + 1) * 0.3)});
    gCurrentNetwork = MakeMlp({2, 4, 1}, 8);
    IoRecord& io = gCurrentNetwork->io;
    io.inputs = io.inputUnits = 1;  // one variable over two steps
    io.outputs = io.outputUnits = 1;
    io.steps = 2;
    // Must follow the changes to the counts above, so that the arrays fit one input, one output
    // and two steps. The two input units of the network are that one input at two successive
    // steps.
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    io.parameter2 = {1.0, 1.0};
    gCurrentPatternSet = MakeSet(1, rows);
    PatIgnoreTimeSeriesLead();
    ASSERT_EQ(gCurrentPatternSet->subsetCodes[0], kSubsetIgnored);
    // With two steps a case also needs the one before it. The first of the 30 has none and is
    // ignored, which leaves 29.
    ASSERT_EQ(gCurrentPatternSet->training, 29);
    gEpochs = 50;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(gEpochCount, 50);
    EXPECT_TRUE(std::isfinite(gTrainRmsError));
    EXPECT_EQ(gRunAllCaseErrors[0], 0.0);  // the lead case is never visited
    EXPECT_GT(gRunAllCaseErrors[1], 0.0);
}

}  // namespace
