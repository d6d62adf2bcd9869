/*
 * Defines the training settings with their starting values and forces a setting back into its
 * range after a change. The handlers ignore their row argument, work directly on the globals and
 * return 0 whether or not they corrected anything. The start handlers of the three schedules also
 * overwrite the end value, so a start must be set before an end that differs from it. The two
 * predicates at the end look only at the current network, not at the settings.
 */
#include "engine/training/training_params.h"

#include "engine/core/engine_settings.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/training/training_state.h"

double gStartEta = 0.1, gEndEta = 0.1;
double gStartMomentum = 0.3, gEndMomentum = 0.3;
double gStartNeighbourhood = 1.0, gEndNeighbourhood = 1.0;
double gTrainingNoise = 0.0;
int gEpochs = 100;
int gTrainingGraphInterval = 1;
int gCrossVerification = 1;
int gStopErrorWindow = 0;
double gBestUnitPenalty = 0.0;
double gQuickpropAccel = 2.0;
double gDbdIncrement = 0.1, gDbdDecay = 0.8, gDbdSmoothing = 0.5;
double gWeigendLambda = 0.0, gWeigendScale = 1.0;
double gLvqEpsilon = 0.35, gLvqBeta = 0.25;
double gDeviation = 1.0;
int gKnearestNeighbours = 10;
double gProbabilisticSmoothing = 0.3;
int gPatternNewInputs = 1, gPatternNewOutputs = 0;
int gGaPopulation = 100, gGaGenerations = 100;
double gGaMutationRate = 1.0, gGaCrossoverRate = 0.3, gGaSamplingRate = 1.0, gGaReplacementRate = 1.0;
int gAndIterations = 100;

int gShuffle = 1;
// A string is constructed at run time, so it must stay above kStartValues, which is built from it:
// within one file such objects are initialised in order of definition.
std::string gTrainingGraphLabel;
int gBestRemember = 1;
double gStopErrorThreshold = 0.0, gStopVerificationThreshold = 0.0;
double gStopErrorDelta = 0.0, gStopVerificationDelta = 0.0;
double gQuickpropNudge = 0.0;
int gPatternErrorRealTime = 0;
int gWeightBarRealTime = 0;
double gBestTrainingErrorShown = 0.0, gBestVerificationErrorShown = 0.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gAndIterations, gBestRemember, gBestTrainingErrorShown,
                                      gBestUnitPenalty, gBestVerificationErrorShown, gCrossVerification, gDbdDecay,
                                      gDbdIncrement, gDbdSmoothing, gDeviation, gEndEta, gEndMomentum,
                                      gEndNeighbourhood, gEpochs, gGaCrossoverRate, gGaGenerations, gGaMutationRate,
                                      gGaPopulation, gGaReplacementRate, gGaSamplingRate, gKnearestNeighbours, gLvqBeta,
                                      gLvqEpsilon, gPatternErrorRealTime, gPatternNewInputs, gPatternNewOutputs,
                                      gProbabilisticSmoothing, gQuickpropAccel, gQuickpropNudge, gShuffle, gStartEta,
                                      gStartMomentum, gStartNeighbourhood, gStopErrorDelta, gStopErrorThreshold,
                                      gStopErrorWindow, gStopVerificationDelta, gStopVerificationThreshold,
                                      gTrainingGraphInterval, gTrainingGraphLabel, gTrainingNoise, gWeigendLambda,
                                      gWeigendScale, gWeightBarRealTime);

namespace {

// Raises a value below the bound to it; true when it did.
template <class T>
bool RaiseTo(T& value, T bound)
{
    // A value equal to the bound does not count as raised, so a noise of 0.0 brings no message,
    // while -0.1 becomes 0.0 and returns true.
    if (!(value < bound)) return false;
    value = bound;
    return true;
}

// Forces a value into 0 to 1, both ends allowed, without a message: -0.2 becomes 0 and 1.7 becomes
// 1.
void ClampUnit(double& value)
{
    RaiseTo(value, 0.0);
    if (value > 1.0) value = 1.0;
}

void ClampRate(double& value)
{
    if (RaiseTo(value, 0.0)) ShowInfoMsg(156);
}

void ClampNeighbourhood(double& value)
{
    if (RaiseTo(value, 0.0)) ShowInfoMsg(157);
}

// At least 0 (message 158) and below 1 (0.99, message 159), in that order.
void ClampMomentum(double& value)
{
    // At most one message appears, since a value raised to 0 cannot reach 1: -0.5 becomes 0 with
    // 158, 1.0 becomes 0.99 with 159, and 0.995 stays.
    if (RaiseTo(value, 0.0)) ShowInfoMsg(158);
    if (value >= 1.0) {
        value = 0.99;
        ShowInfoMsg(159);
    }
}

}  // namespace

int OnStartEta(KaParameter*)
{
    // Clamped before the copy, so the end value receives the corrected number and the message
    // comes once.
    ClampRate(gStartEta);
    gEndEta = gStartEta;
    return 0;
}

int OnEndEta(KaParameter*)
{
    // The start value is left alone, so a schedule may rise or fall.
    ClampRate(gEndEta);
    return 0;
}

int OnStartMomentum(KaParameter*)
{
    ClampMomentum(gStartMomentum);
    gEndMomentum = gStartMomentum;
    return 0;
}

int OnEndMomentum(KaParameter*)
{
    ClampMomentum(gEndMomentum);
    return 0;
}

int OnStartNeighbourhood(KaParameter*)
{
    ClampNeighbourhood(gStartNeighbourhood);
    gEndNeighbourhood = gStartNeighbourhood;
    return 0;
}

int OnEndNeighbourhood(KaParameter*)
{
    ClampNeighbourhood(gEndNeighbourhood);
    return 0;
}

int OnTrainingNoise(KaParameter*)
{
    if (RaiseTo(gTrainingNoise, 0.0)) ShowErrorMsg(151);
    return 0;
}

int OnEpochs(KaParameter*)
{
    RaiseTo(gEpochs, 1);
    return 0;
}

int OnTrainingGraphInterval(KaParameter*)
{
    RaiseTo(gTrainingGraphInterval, 1);
    // A count of 0 marks the network as untrained, and the next TrnShouldStop before the target
    // epoch then forgets its lowest errors.
    gEpochCount = 0;
    return 0;
}

int OnCrossVerification(KaParameter*)
{
    // No range to enforce: the stop test takes any nonzero value as on.
    gEpochCount = 0;
    return 0;
}

int OnStopErrorWindow(KaParameter*)
{
    // 0 is a valid choice and switches the window test of TrnShouldStop off.
    RaiseTo(gStopErrorWindow, 0);
    return 0;
}

int OnBestUnitPenalty(KaParameter*)
{
    RaiseTo(gBestUnitPenalty, 0.0);
    return 0;
}

int OnQuickpropAccel(KaParameter*)
{
    // 1.0 itself is refused, so the value falls back to the initial 2.0 instead of to the bound;
    // 1.1 is kept.
    if (gQuickpropAccel <= 1.0) gQuickpropAccel = 2.0;
    return 0;
}

int OnDbdIncrement(KaParameter*)
{
    RaiseTo(gDbdIncrement, 0.0);
    return 0;
}

int OnDbdDecay(KaParameter*)
{
    ClampUnit(gDbdDecay);
    return 0;
}

int OnDbdSmoothing(KaParameter*)
{
    ClampUnit(gDbdSmoothing);
    return 0;
}

int OnWeigendLambda(KaParameter*)
{
    RaiseTo(gWeigendLambda, 0.0);
    return 0;
}

int OnWeigendScale(KaParameter*)
{
    // Zero is excluded too, so clamping to the bound would not do; the initial value returns.
    if (gWeigendScale <= 0.0) gWeigendScale = 1.0;
    return 0;
}

int OnLvqEpsilon(KaParameter*)
{
    // Both LVQ settings are checked here, whichever of them changed; neither has an upper limit.
    RaiseTo(gLvqEpsilon, 0.0);
    RaiseTo(gLvqBeta, 0.0);
    return 0;
}

int OnDeviation(KaParameter*)
{
    if (gDeviation <= 0.0) gDeviation = 1.0;
    return 0;
}

int OnKnearestNeighbours(KaParameter*)
{
    RaiseTo(gKnearestNeighbours, 1);
    return 0;
}

int OnProbabilisticSmoothing(KaParameter*)
{
    // Zero is kept; a negative value becomes 1.0, not the initial 0.3.
    if (gProbabilisticSmoothing < 0.0) gProbabilisticSmoothing = 1.0;
    return 0;
}

int OnPatternNewInputs(KaParameter*)
{
    // A new pattern set needs at least one input but may have no outputs.
    RaiseTo(gPatternNewInputs, 1);
    RaiseTo(gPatternNewOutputs, 0);
    return 0;
}

int OnGaPopulation(KaParameter*)
{
    RaiseTo(gGaPopulation, 1);
    return 0;
}

int OnGaGenerations(KaParameter*)
{
    RaiseTo(gGaGenerations, 1);
    return 0;
}

int OnGaMutationRate(KaParameter*)
{
    ClampUnit(gGaMutationRate);
    return 0;
}

int OnGaCrossoverRate(KaParameter*)
{
    ClampUnit(gGaCrossoverRate);
    return 0;
}

int OnGaSamplingRate(KaParameter*)
{
    ClampUnit(gGaSamplingRate);
    return 0;
}

int OnGaReplacementRate(KaParameter*)
{
    ClampUnit(gGaReplacementRate);
    return 0;
}

int OnAndIterations(KaParameter*)
{
    RaiseTo(gAndIterations, 1);
    return 0;
}

int IsGradientNetwork()
{
    // The order matters: a missing or empty network ends the test before OutputLayer is asked. The
    // PSP is recognised by its address in gPspTable, so a copy of the entry would not match.
    return gCurrentNetwork && gCurrentNetwork->LayerCount() > 0 &&
           gCurrentNetwork->OutputLayer().psp == &gPspTable[kPspLinear];
}

int IsRadialNetwork()
{
    // Index 1 is the second layer, hence more than one layer is required first.
    return gCurrentNetwork && gCurrentNetwork->LayerCount() > 1 &&
           gCurrentNetwork->layers[1].psp == &gPspTable[kPspRadial];
}
