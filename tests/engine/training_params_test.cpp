/*
 * Checks how the handlers of the training parameters correct a value that is already stored, which
 * messages they show, which training types a network allows and what a settings reset restores.
 * The handlers take no value as an argument: a test writes the global, calls the handler and reads
 * the global back, while the fixture's sink records the messages. Since the settings are shared by
 * the whole program, the fixture resets them before and after each of its tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/engine_settings.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "tests/support/net_builder.h"
#include "tests/support/sink_recorder.h"

namespace {

// One row of the table: enter runs first, then the handler, then expect, and last the recorded
// message numbers are compared. Messages must match in number and order, and an empty list means
// that the handler corrects the value, or accepts it, in silence.
struct ParamCase {
    const char* what;
    std::function<void()> enter;  // stores the user's value
    // Called with a null parameter, so a handler can work only from the globals. It has to return
    // 0 in each row, also when it refuses the value.
    int (*handler)(KaParameter*);
    std::function<void()> expect;  // the values after the handler
    std::vector<int> messages;
};

class TrainingParams : public testing::Test {
protected:
    void SetUp() override
    {
        EngineResetSettings();
        gEpochCount = 0;
        // The message texts are loaded before a handler can ask for one. If the load fails, the
        // fatal assertion keeps gtest from running the test body.
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        gInteractive = 1;
    }
    // The tests of other commands see the program's defaults.
    void TearDown() override
    {
        EngineResetSettings();
        gEpochCount = 0;
    }
    // As a member it exists before SetUp and until after TearDown, and each test gets a new one.
    SinkRecorder sink;
};

TEST_F(TrainingParams, EveryCheckRefusesOrClampsAsSpecified)
{
    // Rows run in order with no reset between them, so a row must enter whatever its checks depend
    // on. A refused value does not always move to the nearest bound: a quickprop accel of 1.0
    // becomes 2.0 although 1.01 is accepted, and a smoothing of -0.5 becomes 1.0 although 0 is
    // accepted.
    const std::vector<ParamCase> table = {
        {"negative start rate",
         [] {
             gStartEta = -0.5;
             gEndEta = 0.7;
         },
         &OnStartEta,
         [] {
             // The start rate is corrected first and then copied: -0.5 becomes 0.0, and the end
             // rate goes from 0.7 to 0.0 as well. Message 156 appears once for the pair.
             EXPECT_EQ(gStartEta, 0.0);
             EXPECT_EQ(gEndEta, 0.0);
         },
         {156}},
        {"start rate copies into end",
         [] {
             // A valid start rate also overwrites the end rate, so a user who wants two different
             // rates must enter the end rate second.
             gStartEta = 0.2;
             gEndEta = 0.7;
         },
         &OnStartEta,
         [] { EXPECT_EQ(gEndEta, 0.2); },
         {}},
        {"negative end rate", [] { gEndEta = -1; }, &OnEndEta, [] { EXPECT_EQ(gEndEta, 0.0); }, {156}},
        {"start momentum 1.5",
         [] { gStartMomentum = 1.5; },
         &OnStartMomentum,
         [] {
             // The upper bound is exclusive: 1.5 and exactly 1.0 both become 0.99. The end
             // momentum, which this row does not enter, follows by the copy.
             EXPECT_EQ(gStartMomentum, 0.99);
             EXPECT_EQ(gEndMomentum, 0.99);
         },
         {159}},
        {"start momentum exactly 1",
         [] { gStartMomentum = 1.0; },
         &OnStartMomentum,
         [] { EXPECT_EQ(gStartMomentum, 0.99); },
         {159}},
        {"negative end momentum",
         [] { gEndMomentum = -0.1; },
         &OnEndMomentum,
         [] { EXPECT_EQ(gEndMomentum, 0.0); },
         {158}},
        {"negative neighbourhood",
         [] { gStartNeighbourhood = -2; },
         &OnStartNeighbourhood,
         [] {
             // The same pattern as for the rates: -2 becomes 0.0 and is copied to the end value,
             // with a single message 157.
             EXPECT_EQ(gStartNeighbourhood, 0.0);
             EXPECT_EQ(gEndNeighbourhood, 0.0);
         },
         {157}},
        {"negative end neighbourhood",
         [] { gEndNeighbourhood = -2; },
         &OnEndNeighbourhood,
         [] { EXPECT_EQ(gEndNeighbourhood, 0.0); },
         {157}},
        {"negative noise is an error",
         [] { gTrainingNoise = -0.1; },
         &OnTrainingNoise,
         [] { EXPECT_EQ(gTrainingNoise, 0.0); },
         {151}},
        {"zero epochs", [] { gEpochs = 0; }, &OnEpochs, [] { EXPECT_EQ(gEpochs, 1); }, {}},
        {"graph interval resets the epoch count",
         [] {
             gTrainingGraphInterval = 0;
             // A count other than 0 is needed here, or the reset by the handler could not be seen.
             gEpochCount = 12;
         },
         &OnTrainingGraphInterval,
         [] {
             // Two effects of one handler: the interval rises from 0 to its minimum of 1, and the
             // epoch count falls from 12 to 0.
             EXPECT_EQ(gTrainingGraphInterval, 1);
             EXPECT_EQ(gEpochCount, 0);
         },
         {}},
        {"cross verification resets the epoch count",
         [] { gEpochCount = 5; },
         &OnCrossVerification,
         [] { EXPECT_EQ(gEpochCount, 0); },
         {}},
        {"negative stop window",
         [] { gStopErrorWindow = -3; },
         &OnStopErrorWindow,
         [] { EXPECT_EQ(gStopErrorWindow, 0); },
         {}},
        {"negative unit penalty",
         [] { gBestUnitPenalty = -1; },
         &OnBestUnitPenalty,
         [] { EXPECT_EQ(gBestUnitPenalty, 0.0); },
         {}},
        {"quickprop accel 1.0",
         [] { gQuickpropAccel = 1.0; },
         &OnQuickpropAccel,
         [] { EXPECT_EQ(gQuickpropAccel, 2.0); },
         {}},
        {"quickprop accel 1.01 stays",
         [] { gQuickpropAccel = 1.01; },
         &OnQuickpropAccel,
         [] { EXPECT_EQ(gQuickpropAccel, 1.01); },
         {}},
        {"dbd increment", [] { gDbdIncrement = -1; }, &OnDbdIncrement, [] { EXPECT_EQ(gDbdIncrement, 0.0); }, {}},
        {"dbd decay above 1", [] { gDbdDecay = 1.5; }, &OnDbdDecay, [] { EXPECT_EQ(gDbdDecay, 1.0); }, {}},
        {"dbd smoothing below 0",
         [] { gDbdSmoothing = -1; },
         &OnDbdSmoothing,
         [] { EXPECT_EQ(gDbdSmoothing, 0.0); },
         {}},
        {"weigend lambda", [] { gWeigendLambda = -1; }, &OnWeigendLambda, [] { EXPECT_EQ(gWeigendLambda, 0.0); }, {}},
        {"weigend scale 0", [] { gWeigendScale = 0; }, &OnWeigendScale, [] { EXPECT_EQ(gWeigendScale, 1.0); }, {}},
        {"lvq both tested",
         [] {
             gLvqEpsilon = 0.1;
             gLvqBeta = -1;
         },
         &OnLvqEpsilon,
         [] {
             // One handler checks both LVQ values: the valid 0.1 must stay while -1 becomes 0.0,
             // so correcting one must not disturb the other.
             EXPECT_EQ(gLvqEpsilon, 0.1);
             EXPECT_EQ(gLvqBeta, 0.0);
         },
         {}},
        {"deviation 0", [] { gDeviation = 0; }, &OnDeviation, [] { EXPECT_EQ(gDeviation, 1.0); }, {}},
        {"k nearest 0",
         [] { gKnearestNeighbours = 0; },
         &OnKnearestNeighbours,
         [] { EXPECT_EQ(gKnearestNeighbours, 1); },
         {}},
        {"smoothing -0.5 becomes 1",
         [] { gProbabilisticSmoothing = -0.5; },
         &OnProbabilisticSmoothing,
         [] { EXPECT_EQ(gProbabilisticSmoothing, 1.0); },
         {}},
        {"smoothing 0 stays",
         [] { gProbabilisticSmoothing = 0; },
         &OnProbabilisticSmoothing,
         [] { EXPECT_EQ(gProbabilisticSmoothing, 0.0); },
         {}},
        {"new pattern inputs and outputs",
         [] {
             gPatternNewInputs = 0;
             gPatternNewOutputs = -2;
         },
         &OnPatternNewInputs,
         [] {
             // The two minimums differ: a new pattern set needs at least one input but may have no
             // outputs, so 0 becomes 1 and -2 becomes 0.
             EXPECT_EQ(gPatternNewInputs, 1);
             EXPECT_EQ(gPatternNewOutputs, 0);
         },
         {}},
        {"ga population", [] { gGaPopulation = 0; }, &OnGaPopulation, [] { EXPECT_EQ(gGaPopulation, 1); }, {}},
        {"ga generations", [] { gGaGenerations = -5; }, &OnGaGenerations, [] { EXPECT_EQ(gGaGenerations, 1); }, {}},
        {"ga mutation", [] { gGaMutationRate = 2; }, &OnGaMutationRate, [] { EXPECT_EQ(gGaMutationRate, 1.0); }, {}},
        {"ga crossover",
         [] { gGaCrossoverRate = -2; },
         &OnGaCrossoverRate,
         [] { EXPECT_EQ(gGaCrossoverRate, 0.0); },
         {}},
        {"ga sampling", [] { gGaSamplingRate = 1.5; }, &OnGaSamplingRate, [] { EXPECT_EQ(gGaSamplingRate, 1.0); }, {}},
        {"ga replacement",
         [] { gGaReplacementRate = -0.5; },
         &OnGaReplacementRate,
         [] { EXPECT_EQ(gGaReplacementRate, 0.0); },
         {}},
        {"designer iterations", [] { gAndIterations = 0; }, &OnAndIterations, [] { EXPECT_EQ(gAndIterations, 1); }, {}},
    };
    for (const ParamCase& t : table) {
        SCOPED_TRACE(t.what);
        // Drops the messages of the row before, so that the comparison below sees only those of
        // this handler.
        sink.shown.clear();
        t.enter();
        EXPECT_EQ(t.handler(nullptr), 0);
        t.expect();
        EXPECT_EQ(sink.Numbers(), t.messages);
    }
    gStartEta = gEndEta = 0.1;
    gStartMomentum = gEndMomentum = 0.3;
    gStartNeighbourhood = gEndNeighbourhood = 1.0;
    gEpochs = 100;
}

TEST_F(TrainingParams, ClampMessagesAreInformationAndNoiseIsAnError)
{
    gStartMomentum = -1;
    OnStartMomentum(nullptr);
    gTrainingNoise = -1;
    OnTrainingNoise(nullptr);
    // A fatal check, because the lines below index the first two entries. Their order is the order
    // of the calls: momentum first, then noise.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].kind, MessageKind::Status);
    EXPECT_EQ(sink.shown[1].kind, MessageKind::Error);
    gStartMomentum = gEndMomentum = 0.3;
}

TEST_F(TrainingParams, TrainingCommandsAreEnabledByTheNetworksPsps)
{
    // With no current network both queries must answer 0 and not fail.
    EXPECT_EQ(IsGradientNetwork(), 0);
    EXPECT_EQ(IsRadialNetwork(), 0);
    // A radial hidden layer under a default output layer counts as both gradient and radial, so
    // the two answers do not exclude each other.
    gCurrentNetwork = std::make_unique<Network>(BuildChain({{2}, {3, kPspRadial, kActNegExponential}, {1}}));
    EXPECT_EQ(IsGradientNetwork(), 1);
    EXPECT_EQ(IsRadialNetwork(), 1);
    // The same kinds in the reverse order, with the radial layer as output, qualify for neither.
    gCurrentNetwork = std::make_unique<Network>(BuildChain({{2}, {3}, {1, kPspRadial}}));
    EXPECT_EQ(IsGradientNetwork(), 0);
    EXPECT_EQ(IsRadialNetwork(), 0);
    // Leaves no current network behind, the state in which this test began.
    gCurrentNetwork.reset();
}

}  // namespace

namespace {

// What a fresh session starts with comes back after any run of changes, so
// no test sees the settings an earlier one left.
TEST(TrainingSettings, TheResetPutsEverySettingBackToItsStartUpValue)
{
    // Each value entered differs from its start-up value, such as 7 against 100 epochs or shuffle
    // 0 against 1, so a setting that the reset missed would show below.
    gStartEta = gEndEta = 0.9;
    gEpochs = 7;
    gShuffle = 0;
    gQuickpropAccel = 9.0;
    gPatternNewInputs = 12;
    gGaPopulation = 3;
    gWeightBarRealTime = 1;
    gTrainingGraphLabel = "left over";
    EngineResetSettings();
    EXPECT_EQ(gStartEta, 0.1);
    EXPECT_EQ(gEndEta, 0.1);
    EXPECT_EQ(gEpochs, 100);
    EXPECT_EQ(gShuffle, 1);
    EXPECT_EQ(gQuickpropAccel, 2.0);
    EXPECT_EQ(gPatternNewInputs, 1);
    EXPECT_EQ(gGaPopulation, 100);
    EXPECT_EQ(gWeightBarRealTime, 0);
    EXPECT_TRUE(gTrainingGraphLabel.empty());
}

}  // namespace
