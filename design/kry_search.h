#pragma once
// The network designer wizard's search: candidate networks of up to five
// kinds in turn, each kind working through its phases, every phase varying
// one design parameter with a search object while the others stay at their
// best values so far, until the trial budget, the time limit or the user
// ends it or no kind is left. Every trained candidate is offered to the
// temporary network set; a line goes to the message pane when a kind
// improves.
#include <memory>
#include <vector>

#include "design/kry_search_objects.h"
#include "engine/network/network.h"

// Kinds, in rotation order.
enum KryKind { kKryMlp3 = 0, kKryMlp4 = 1, kKryRbf = 2, kKryLinear = 3, kKryKernel = 4, kKryKindCount = 5 };

// What every kind keeps.
struct KryKindState {
    int trials = 0;       // trials done
    int phase = 0;
    int phaseTrials = 0;  // trials in the current phase
    double bestError = 0.0;
    double bestSteps = 0.0;
    std::unique_ptr<Network> bestNet;  // owned copy of the best network
    int steps = 0;                     // steps of the next trial
};
// The multilayer perceptrons' further state.
struct KryMlpState : KryKindState {
    double decayIndex = 3.0;
    double bestDecay = 0.0;
    int hidden1Now = 0, hidden2Now = 0;
    int bestHidden1 = 0, bestHidden2 = 0;
};
extern KryMlpState gKryMlp3State, gKryMlp4State;
extern KryKindState gKryRbfState, gKryLinearState, gKryKernelState;

// Radial state.
extern int gKryRbfBestNeighbours, gKryRbfBestUnits;
extern double gKryRbfBestPrune, gKryRbfPruneValue;
extern int gKryRbfNeighboursTrial, gKryRbfUnitsTrial, gKryRbfNeighboursStart, gKryRbfUnitsStart;
// PNN/GRNN state.
extern double gKryKernelBestSmoothing, gKryKernelSmoothing;

// Search objects and arrays (created and freed together).
extern std::unique_ptr<KryLineSearch> gKryRbfNeighboursSearch, gKryRbfUnitsSearch, gKrySmoothingSearch;
extern std::unique_ptr<KryLineSearch> gKryMlp3StepsSearch, gKryMlp4StepsSearch, gKryLinearStepsSearch,
    gKryRbfStepsSearch, gKryKernelStepsSearch;
extern std::unique_ptr<KryValueList> gKryMlp3List, gKryMlp4List, gKryRbfList;
extern std::unique_ptr<KrySlotSearch> gKryTypeSearch, gKryMlp3DecaySearch, gKryMlp4DecaySearch;
extern std::vector<int> gKryRbfBestInputs, gKryTopInputFlags;
extern std::vector<int> gKryLinearRanking, gKryKernelRanking, gKryRbfRanking;
extern const double gKryDecayIndexList[];
extern const double gKryRbfPruneList[];

extern int gKrySelectedInputs;  // candidate inputs selected in gKryInputFlags
extern int gKryLastType;
extern int gKryKeptCount;       // networks offered to the temporary set
extern int gKryRegression;      // 1 = the kernel kind is a generalized regression network

// Starting sizes from the data; 0 after message 167 (no candidate input) or
// 198 (no training case).
int KryStartHiddenSizes();
// The whole search.
void KryRunSearch();
int KryCreateSearchObjects();
void KryFreeSearchObjects();
void KryInitSearchState();
int KryIterationBudget();
// Seconds a search may run: the wizard's hours and minutes for a timed
// search (30 minutes when both are 0, so it always has a limit), else 0.
int KrySearchLimitSeconds();
int KryNextNetworkType();

// Proposals; each returns -1 when its search is over.
double KryNextSteps(KryLineSearch* search);
double KryNextRbfNeighbours();
int KryNextRbfUnits();
double KryNextSmoothing();

void KryReplaceCurrentNetwork(const Network* network);
void KryRankInputs(std::vector<int>& ranking);
const std::vector<int>& KryTopInputs(int k, const std::vector<int>& ranking);
void KryLogTrial(int first, int kindCode, double error);

int KryCountSelectedInputs();
void KrySaveFlags(std::vector<int>& flags);
int KryOutputIsNumeric();
double KryDecayFromIndex(double index);
