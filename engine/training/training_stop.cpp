/*
 * Decides whether a run ends, from the epoch target, the abort flag, the error thresholds and a
 * window of epochs without enough improvement. The lowest errors and the epochs of the last
 * improvement persist between calls.
 */
#include "engine/training/training_stop.h"

#include "engine/cases/pattern_set.h"
#include "engine/training/training_state.h"
#include "engine/training/training_params.h"

double gStopBestTrainError = 1e20, gStopBestVerifyError = 1e20;
int gStopBestTrainEpoch = -1, gStopBestVerifyEpoch = -1;
int gStoppedByTest = 0;
int gStoppedByFault = 0;

namespace {

bool VerificationCounts() { return gCrossVerification && gCurrentPatternSet && gCurrentPatternSet->verification > 0; }

// Both windows start again from here, so a further run on the same network
// gets a fresh window.
int StopNow()
{
    gStopBestTrainEpoch = gStopBestVerifyEpoch = gEpochCount;
    gStopBestTrainError = gTrainRmsError;
    gStopBestVerifyError = gVerifyRmsError;
    gStoppedByTest = 1;
    return 1;
}

}  // namespace

void TrnResetStopState()
{
    gStopBestTrainError = gStopBestVerifyError = 1e20;
    gStopBestTrainEpoch = gStopBestVerifyEpoch = -1;
}

int TrnShouldStop()
{
    // These two endings leave gStoppedByTest and the window untouched.
    if (gEpochCount >= gTargetEpoch || gTrainingAborted) return 1;
    if (gEpochCount == 0) {
        TrnResetStopState();
        return 0;
    }
    const bool verify = VerificationCounts();
    if (gTrainRmsError <= gStopErrorThreshold) return StopNow();
    if (verify && gVerifyRmsError <= gStopVerificationThreshold) return StopNow();
    // Compared before the lowest error is updated below. With a lowest error of 0.50 and a delta
    // of 0.1, 0.45 lowers the record but does not renew the epoch.
    if (gTrainRmsError + gStopErrorDelta <= gStopBestTrainError) gStopBestTrainEpoch = gEpochCount;
    if (gVerifyRmsError + gStopVerificationDelta <= gStopBestVerifyError) gStopBestVerifyEpoch = gEpochCount;
    if (gTrainRmsError <= gStopBestTrainError) gStopBestTrainError = gTrainRmsError;
    if (gVerifyRmsError <= gStopBestVerifyError) gStopBestVerifyError = gVerifyRmsError;
    const int window = gStopErrorWindow;
    if (window < 1) return 0;
    // With a window of 5 and the last improvement at epoch 10, 14 still passes and 15 stops.
    if (gStopBestTrainEpoch + window - 1 < gEpochCount) return StopNow();
    if (verify && gStopBestVerifyEpoch + window - 1 < gEpochCount) return StopNow();
    return 0;
}
