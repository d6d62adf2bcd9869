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
    int trials = 0;  // trials done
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

// Everything one search works with, kept from one search to the next. The
// search objects and arrays are created and freed together.
struct KrySearchState {
    KryMlpState mlp3State, mlp4State;
    KryKindState rbfState, linearState, kernelState;

    // Radial state.
    int rbfBestNeighbours = 0, rbfBestUnits = 0;
    double rbfBestPrune = 0.0, rbfPruneValue = 0.0;
    int rbfNeighboursTrial = 0, rbfUnitsTrial = 0, rbfNeighboursStart = 6, rbfUnitsStart = 10;
    // PNN/GRNN state.
    double kernelBestSmoothing = 0.5, kernelSmoothing = 0.5;

    // The search objects.
    std::unique_ptr<KryLineSearch> rbfNeighboursSearch, rbfUnitsSearch, smoothingSearch;
    std::unique_ptr<KryLineSearch> mlp3StepsSearch, mlp4StepsSearch, linearStepsSearch, rbfStepsSearch,
        kernelStepsSearch;
    std::unique_ptr<KryValueList> mlp3List, mlp4List, rbfList;
    std::unique_ptr<KrySlotSearch> typeSearch, mlp3DecaySearch, mlp4DecaySearch;
    std::vector<int> rbfBestInputs, topInputFlags;
    std::vector<int> linearRanking, kernelRanking, rbfRanking;

    int selectedInputs = 0;  // candidate inputs selected in gKryInputFlags
    int lastType = 0;
    int keptCount = 0;   // networks offered to the temporary set
    int regression = 0;  // 1 = the kernel kind is a generalized regression network
};
// The wizard's one search.
extern KrySearchState gKrySearch;
extern const double gKryDecayIndexList[];
extern const double gKryRbfPruneList[];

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

// The search's opening lines in the message pane: the problem, the kinds it
// tries and the choices it may make.
void KryShowSearchSummary();
