#pragma once
// Companions of the training driver: the stop test asked before every
// epoch, the memory of the best network, and the training history text of
// the current network.
#include <memory>
#include <string>

#include "engine/network/network.h"

struct KaParameter;

// Stop test: the lowest RMS errors seen and the epoch of the last
// improvement by at least the delta.
extern double gStopBestTrainError, gStopBestVerifyError;
extern int gStopBestTrainEpoch, gStopBestVerifyEpoch;
extern int gStoppedByTest;
// A pass met a value that is not finite (message 128) and ended the run;
// the history entry of the run ends in "f".
extern int gStoppedByFault;

// 1 to end the run.
int TrnShouldStop();
void TrnResetStopState();

// Best network: a copy of the network at its lowest verification (or,
// without verification cases, training) error.
extern std::unique_ptr<Network> gBestNetwork;
extern double gBestTrainError, gBestVerifyError;  // RMS errors of the copy
extern int gBestEpoch;                            // epochs trained when it was taken

// Takes a new copy when the network is better than the one kept.
void TrnBestUpdate();
// Forgets the copy; the four best errors become 0.
void TrnBestDiscard();
// Makes the copy the current network.
void TrnBestRestore();
// Handlers of "best_restore" and "best_discard". Return 0.
int OnBestRestore(KaParameter* row);
int OnBestDiscard(KaParameter* row);
// Frees the work arrays of the current algorithm and the remembered best
// network: before the network goes away or changes shape.
void TrnEndAlgorithm(Network* net);
// Ends the algorithm and frees the current network.
void TrnDiscardNetwork();
// The error in the units of the output variables: divided by the mean of
// the absolute scale factors of the output variables (Kohonen outputs left
// out), or by 1 when that mean is 0.
double TrnErrorRatio(double error, const Network* net);
// Releases the memory kept for later copies too (shutdown, tests).
void TrnBestRelease();

// Training history: entries separated by ",", each a short algorithm name,
// the epochs, and "c" (converged), "s" (stopped by the test) or "b" (the
// point of the best network restored).
extern std::string gTrainingHistory;
extern int gHistorySegmentStart;
// The epoch count at the start of the run being appended.
extern int gRunStartEpoch;

void TrnHistoryAppendRun(const char* name);
void TrnHistoryAppend(const char* entry, int separate);
void TrnHistoryMarkBest();
void TrnHistoryClear();
void TrnHistorySet(const char* text);
void TrnHistoryRestart(const char* entry);

// TrnBestUpdate with the number of epochs the network has been trained
// (the driver counts an epoch only after its update).
void TrnBestUpdateAt(int epochsTrained);
