#pragma once
// The driver of every iterative training algorithm: checks the network
// against the data, switches the algorithm's work arrays, sets up a fresh
// network, then runs epochs until the stop test holds or the user stops,
// reporting every epoch (engine/core/hooks.h), keeping the per-case errors, the schedules and the best
// network up to date. The state a run leaves for the others to read (its
// epoch count, errors, schedules, hooks and marks) is in training_state.h.
#include "engine/cases/pattern_set.h"
#include "engine/network/network.h"
#include "engine/training/training_state.h"
#include "engine/training/training_stop.h"

// The block forms of the verification steps: `count` case rows at once, in
// case order, each case's error into errors[b]. The block form of a case
// step, or null when it has none (its cases then run one by one).
using BlockVerifyFn = void (*)(Network* net, double* const* rows, int count, double* errors);
BlockVerifyFn BlockVerifyOf(CaseVerifyFn step);
// The group form of a training step (engine/training/gradient_groups.h), or null.
struct GroupTrainer;
const GroupTrainer* GroupTrainerOf(CaseTrainFn step);

// Ends a run the algorithm can take no further: message 86 in an information
// box (a normal end, not a failure) and gConvergedFlag set.
void TrainingConverged();

// Runs one training request. 1 after a run, 0 when refused or a resource
// failed (after its message).
int TrnRun(Network* net, PatternSet* set, int supervised, CaseTrainFn caseTrain, CaseVerifyFn caseVerify,
           EpochEndFn epochEnd, PreEpochFn preEpoch, TrainEndFn trainEnd, SetUpFn setUp, TearDownFn tearDown);
// The epoch loop; returns 1.
int TrainUntilStop(Network* net, PatternSet* set);
void TrnEpoch(Network* net, PatternSet* set, int runStartEpoch);
// The end of a run: "Training finished.", or for a run the user stopped
// (userStopped) that it was stopped, by the Esc key's message or message 4140.
void TrnFinish(bool userStopped = false);
// (TrnEndAlgorithm, which frees the algorithm's work arrays and the best
// network, is with the best network in training_stop.h.)
