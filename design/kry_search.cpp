/*
 * Searches for a good network by training one candidate after another and remembering the best of
 * each network kind. KryRunSearch picks a kind, fills a KryTrial from that kind's current phase,
 * trains it and hands the error to the kind's evaluator, which books it and says whether the phase
 * is over. Phases tune one thing at a time (decay, steps, units, neighbours, smoothing, inputs),
 * and a kind with no phase left drops out of the rotation. Nearly all state sits in gKrySearch, so
 * the order counts: the selected inputs are counted first, then the search objects are created,
 * and only then is the state initialised from them.
 */
#include "design/kry_search.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis/analysis_services.h"
#include "analysis/sensitivity.h"
#include "design/design_services.h"
#include "design/input_selection.h"
#include "design/kry_candidates.h"
#include "design/kry_messages.h"
#include "design/kry_settings.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network_copy.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "gui/registry_settings.h"

// Indexes for KryDecayFromIndex in the order they are listed, not decay values themselves. The
// closing -1.0 is the end mark that MlpEvaluate compares with, so it must stay last and no real
// index may be -1.0.
const double gKryDecayIndexList[] = {3, 5, 4, 6, 2, 0, 7, 5, 8, 9, -1.0};
// KryInitSearchState takes the first value, and RbfChoose uses it only in phase 0 and only with
// input selection on.
const double gKryRbfPruneList[] = {1.001, -1.0};

KrySearchState gKrySearch;

namespace {

// The arguments of one trial.
struct KryTrial {
    // Borrowed, not owned: the choosers point it at gKryInputFlags, rbfBestInputs or
    // topInputFlags, so that vector must stay unchanged until the trial has been trained.
    const std::vector<int>* inputs = &gKryInputFlags;
    int steps = 0;
    double decay = 0.0;
    int hidden1 = 0, hidden2 = 0;
    int neighbours = 1, units = 1;
    double threshold = 0.0;
    double smoothing = 0.5;
};

int TrainingCases() { return gCurrentPatternSet ? gCurrentPatternSet->training : 0; }
int HasVerification() { return gCurrentPatternSet && gCurrentPatternSet->verification > 0; }
// Steps of 0 leave the number to the search; a positive number is fixed by the user and the steps
// phases are passed over.
int StepsPhaseApplies() { return gKryTs.value && gKryTsSteps == 0; }

// Cuts toward zero, so a proposal of 16.5 is tried as 16 while the end mark -1.0 stays -1.
int Trunc(double x) { return static_cast<int>(x); }

// Counts layers from 0 and gives 0 for a missing layer or network, so callers need no check of
// their own.
int LayerUnits(const Network* net, int layer)
{
    return net && net->LayerCount() > layer ? net->layers[layer].units : 0;
}

// The two perceptron kinds return KryMlpState objects seen through their base, which is what makes
// the downcasts in RecordBest valid. An unknown kind falls to the kernel state.
KryKindState& State(int kind)
{
    switch (kind) {
    case kKryMlp3: return gKrySearch.mlp3State;
    case kKryMlp4: return gKrySearch.mlp4State;
    case kKryRbf: return gKrySearch.rbfState;
    case kKryLinear: return gKrySearch.linearState;
    default: return gKrySearch.kernelState;
    }
}

// The kernel kind covers two networks; with a numeric output it gets code 5, so that KryLogTrial
// finds a different name for it.
int KindCode(int kind) { return kind == kKryKernel && gKrySearch.regression ? 5 : kind; }

int KindEnabled(int kind)
{
    // Indexed by kind, so the order here must follow the kind constants.
    const int flags[kKryKindCount] = {gKryMlp3, gKryMlp4, gKryRbf, gKryLinear, gKryBayesian};
    return flags[kind] ? 1 : 0;
}

void SetSubStages(int count) { gProgressSubStageCount = count; }

// Shift the bracket one interval to the right or left; the new outer point
// is not yet evaluated.
void ShiftRight(KryLineSearch* s, double c)
{
    // The copies must run from a to c, or b would be overwritten before a has taken it. With a=5,
    // b=10, c=11 and a new point of 16.5 the bracket becomes 10, 11, 16.5, and only 16.5 still
    // needs a trial.
    s->a = s->b, s->ea = s->eb, s->hasA = s->hasB;
    s->b = s->c, s->eb = s->ec, s->hasB = s->hasC;
    s->c = c, s->hasC = 0;
    s->value = c;
}
void ShiftLeft(KryLineSearch* s, double a)
{
    // The mirror image, so the copies run from c to a: 5, 10, 11 with a new point of 4 becomes 4,
    // 5, 10.
    s->c = s->b, s->ec = s->eb, s->hasC = s->hasB;
    s->b = s->a, s->eb = s->ea, s->hasB = s->hasA;
    s->a = a, s->hasA = 0;
    s->value = a;
}

// A steps phase after a trial: the search learns the error and proposes the
// next steps. 1 when the search is over.
int StepsPhaseStep(KryLineSearch* search, double e, int* steps)
{
    // The error has to be booked first, because KryNextSteps decides from the errors at a, b and
    // c.
    KryLineSearchUpdate(search, e);
    const double next = KryNextSteps(search);
    // At the end the caller's steps are left as they were; later phases take bestSteps instead.
    if (next == -1.0) return 1;
    *steps = Trunc(next);
    return 0;
}

// Entering a steps phase: the kind's best error belongs to the steps tried so far.
void EnterStepsPhase(KryLineSearch* search, double bestError, int* steps)
{
    // StepsAtStart has already put b at 10, and the earlier trials ran with those steps, so their
    // best error completes point b without another training. The next proposal is then a = 5.
    search->eb = bestError, search->hasB = 1;
    *steps = std::max(Trunc(KryNextSteps(search)), 0);
}

// ---- record best -------------------------------------------------------

void MlpSizeRule(KryMlpState& s, int four)
{
    // KryRunSearch raises the trial count after the evaluation, so this is the number of earlier
    // trials, and sizes are looked at only when it is 5, 10, 15 and so on.
    const int t = s.trials;
    if (!gKryNetsize || t <= 0 || t % 5 != 0) return;
    if (!four) {
        // Grows when the best size is close to the current one, a sign that the limit may be too
        // low. With 10 units now and 9 best, 9 > 8 gives 16. The second test matters for small
        // sizes: with 5 now and 4 best the first fails, but 4 > 3 still gives 8.
        if (s.bestHidden1 > 0.8 * s.hidden1Now || s.bestHidden1 > s.hidden1Now - 2)
            s.hidden1Now = Trunc(1.5 * s.hidden1Now) + 1;
        return;
    }
    // With two hidden layers each one grows on its own, so one may be enlarged while the other
    // keeps its size.
    if (s.bestHidden1 > 0.8 * s.hidden1Now) s.hidden1Now = Trunc(1.5 * s.hidden1Now) + 1;
    if (s.bestHidden2 > 0.8 * s.hidden2Now) s.hidden2Now = Trunc(1.5 * s.hidden2Now) + 1;
}

void RecordBest(int kind, int first, double e, const KryTrial& t)
{
    KryKindState& s = State(kind);
    const Network* net = gCurrentNetwork.get();
    // The first trial of a kind is taken whatever its error, because KryInitSearchState does not
    // reset bestError and a value from an earlier search may still be there. Later trials must be
    // strictly better, so on a tie the older network stays.
    if (first || e < s.bestError) {
        s.bestError = e;
        s.bestSteps = t.steps;
        switch (kind) {
        case kKryMlp3:
        case kKryMlp4: {
            auto& m = static_cast<KryMlpState&>(s);
            m.bestDecay = t.decay;
            // Sizes come from the network as it stands after training, not from what the trial
            // asked for.
            m.bestHidden1 = LayerUnits(net, 1);
            // Index 2 is a hidden layer only when there are more than three layers; with three it
            // is the output layer.
            m.bestHidden2 = kind == kKryMlp4 && net && net->LayerCount() > 3 ? LayerUnits(net, 2) : 0;
            break;
        }
        case kKryRbf:
            gKrySearch.rbfBestNeighbours = t.neighbours;
            gKrySearch.rbfBestUnits = std::max(LayerUnits(net, 1), 1);
            gKrySearch.rbfBestPrune = t.threshold;
            // Keeps the inputs the pattern set has after this training; the later radial phases up
            // to the input phase train with exactly these.
            KrySaveFlags(gKrySearch.rbfBestInputs);
            break;
        case kKryKernel: gKrySearch.kernelBestSmoothing = t.smoothing; break;
        default: break;
        }
        // A duplicate is needed because the current network is replaced by later trials, and the
        // input phases come back to this one.
        s.bestNet = net ? NetDuplicate(net) : nullptr;
        KryLogTrial(first, KindCode(kind), e);
    }
    // Runs after every trial, better or not, but after the best sizes have been brought up to
    // date, since the rule compares against them.
    if (kind == kKryMlp3 || kind == kKryMlp4) MlpSizeRule(static_cast<KryMlpState&>(State(kind)), kind == kKryMlp4);
}

// ---- input phases ------------------------------------------------------

// The first trial of an input phase starts from the kind's best network and
// ranks its inputs; every trial keeps the best-ranked ones.
const std::vector<int>& InputPhaseInputs(KryKindState& s, std::vector<int>& ranking)
{
    // Ranking happens once per phase. Later trials leave networks with fewer inputs behind, and
    // ranking those would change the order halfway through the phase.
    if (s.phaseTrials == 0) {
        KryReplaceCurrentNetwork(s.bestNet.get());
        KryRankInputs(ranking);
        // The ranking counts as a sub-stage of its own, which is why the choosers allow for one
        // more stage in that trial.
        ++gProgressSubStage;
    }
    // One input fewer each time: with 4 selected inputs the trials keep 3, then 2, then 1.
    return KryTopInputs(s.phaseTrials + 1, ranking);
}

// Asked after phaseTrials has been raised. With 4 selected inputs the phase ends after 3 trials,
// before one without any input could come up.
int InputPhaseOver(const KryKindState& s) { return s.phaseTrials >= gKrySearch.selectedInputs - 1; }

// ---- multilayer perceptrons -------------------------------------------

struct MlpKind {
    // A short-lived view of one perceptron kind, so that both share the code below. It owns
    // nothing, and its pointers are good only until KryFreeSearchObjects.
    KryMlpState& s;
    KryLineSearch* steps;
    KrySlotSearch* decay;
    KryValueList* list;
    int four;
};

MlpKind Mlp(int kind)
{
    KrySearchState& s = gKrySearch;
    if (kind == kKryMlp3) return {s.mlp3State, s.mlp3StepsSearch.get(), s.mlp3DecaySearch.get(), s.mlp3List.get(), 0};
    return {s.mlp4State, s.mlp4StepsSearch.get(), s.mlp4DecaySearch.get(), s.mlp4List.get(), 1};
}

void MlpChoose(MlpKind k, KryTrial& t)
{
    t.inputs = &gKryInputFlags;
    t.hidden1 = std::max(k.s.hidden1Now, 1);
    t.hidden2 = k.four ? std::max(k.s.hidden2Now, 1) : 0;
    // Phase 0 walks the decay list, phase 1 varies the steps at the best decay found, and the last
    // phase holds the best steps while the slot search draws decays.
    switch (k.s.phase) {
    case 0: t.steps = k.s.steps, t.decay = KryDecayFromIndex(k.s.decayIndex); break;
    case 1: t.steps = k.s.steps, t.decay = k.s.bestDecay; break;
    default: t.steps = Trunc(k.s.bestSteps), t.decay = KryDecayFromIndex(KrySlotSearchDraw(k.decay)); break;
    }
    SetSubStages(gKryFeatureSelect ? 6 : 5);
}

int MlpEvaluate(int kind, double e, const KryTrial& t)
{
    MlpKind k = Mlp(kind);
    RecordBest(kind, k.s.trials == 0, e, t);
    ++k.s.phaseTrials;
    int over = 0;
    const int phase = k.s.phase;
    if (phase == 0) {
        // In phase 0 the index came from the list and not from a draw, so the slot search must be
        // told which value the error belongs to. What it learns here is the basis for the draws of
        // the last phase.
        k.decay->value = k.s.decayIndex;
        KrySlotSearchUpdate(k.decay, e);
        k.s.decayIndex = KryValueListNext(k.list);
        // The end mark stays in decayIndex, which does no harm because only phase 0 reads it.
        over = k.s.decayIndex == -1.0;
    } else if (phase == 1) {
        over = StepsPhaseStep(k.steps, e, &k.s.steps);
    } else {
        KrySlotSearchUpdate(k.decay, e);
    }
    if ((kind == kKryMlp3 && phase >= 1) || (kind == kKryMlp4 && phase == 2)) RecordBest(kind, 0, e, t);
    return over;
}

void MlpNextPhase(int kind)
{
    MlpKind k = Mlp(kind);
    // Goes from phase 0 to 1 if the steps are to be searched, otherwise straight to 2. Perceptrons
    // have no final phase, so they stay in the rotation until the whole search ends.
    for (;;) {
        ++k.s.phase;
        k.s.phaseTrials = 0;
        if (k.s.phase == 1 && StepsPhaseApplies()) {
            EnterStepsPhase(k.steps, k.s.bestError, &k.s.steps);
            return;
        }
        if (k.s.phase >= 2) {
            k.s.phase = 2;  // the last phase runs until the search ends
            return;
        }
    }
}

// ---- radial basis function ---------------------------------------------

void RbfChoose(KryTrial& t)
{
    KryKindState& s = gKrySearch.rbfState;
    // Everything starts from the best values so far, and each phase below overrides only what it
    // is searching. Phase 0 has no best yet and sets every value itself.
    t.inputs = &gKrySearch.rbfBestInputs;
    t.threshold = 0.0;
    t.steps = Trunc(s.bestSteps);
    t.neighbours = gKrySearch.rbfBestNeighbours;
    t.units = gKrySearch.rbfBestUnits;
    int stages = gKryFeatureSelect ? 3 : 2;
    switch (s.phase) {
    case 0:
        t.inputs = &gKryInputFlags;
        t.steps = s.steps;
        t.neighbours = gKrySearch.rbfNeighboursStart;
        t.units = gKrySearch.rbfUnitsStart;
        t.threshold = gKryFeatureSelect ? gKrySearch.rbfPruneValue : 0.0;
        break;
    case 1:
    case 4: t.units = gKrySearch.rbfUnitsTrial; break;
    case 2:
        t.steps = s.steps;
        t.neighbours = gKrySearch.rbfNeighboursStart;
        break;
    case 3: t.neighbours = gKrySearch.rbfNeighboursTrial; break;
    default:
        // The first trial of the input phase has the ranking as an extra sub-stage.
        if (s.phaseTrials == 0) ++stages;
        t.inputs = &InputPhaseInputs(s, gKrySearch.rbfRanking);
        break;
    }
    // Never fewer than one neighbour or radial unit.
    t.neighbours = std::max(t.neighbours, 1);
    t.units = std::max(t.units, 1);
    SetSubStages(stages);
}

int RbfEvaluate(double e, const KryTrial& t)
{
    KryKindState& s = gKrySearch.rbfState;
    RecordBest(kKryRbf, s.trials == 0, e, t);
    ++s.phaseTrials;
    double next = 0.0;
    switch (s.phase) {
    // Phase 0 is a single trial, so it reports its end at once whatever value comes next.
    case 0: gKrySearch.rbfPruneValue = gKryFeatureSelect ? KryValueListNext(gKrySearch.rbfList.get()) : -1.0; return 1;
    case 1:
    case 4:
        KryLineSearchUpdate(gKrySearch.rbfUnitsSearch.get(), e);
        next = KryNextRbfUnits();
        // KryNextRbfUnits returns an int, and its -1 converts to exactly -1.0.
        if (next == -1.0) return 1;
        gKrySearch.rbfUnitsTrial = Trunc(next);
        return 0;
    case 2: return StepsPhaseStep(gKrySearch.rbfStepsSearch.get(), e, &s.steps);
    case 3:
        KryLineSearchUpdate(gKrySearch.rbfNeighboursSearch.get(), e);
        next = KryNextRbfNeighbours();
        if (next == -1.0) return 1;
        gKrySearch.rbfNeighboursTrial = Trunc(next);
        return 0;
    default: return InputPhaseOver(s);
    }
}

void RbfUnitsSearchFrom(double a)
{
    KryLineSearch* u = gKrySearch.rbfUnitsSearch.get();
    // Restarts the bracket for a new units phase. The caller must already have set b and value; b
    // takes the kind's best error, while a and c lose theirs. The first proposal is therefore a
    // itself, cut to a whole number.
    u->eb = gKrySearch.rbfState.bestError, u->hasB = 1;
    u->a = a, u->hasA = 0, u->hasC = 0;
    gKrySearch.rbfUnitsTrial = KryNextRbfUnits();
}

// 1 when a phase was entered, 0 when the kind is done.
int RbfNextPhase()
{
    KryKindState& s = gKrySearch.rbfState;
    for (;;) {
        ++s.phase;
        s.phaseTrials = 0;
        // Inside this switch a break means that the phase does not apply: it leaves the switch and
        // the loop tries the next one. Only a return ends the search for a phase.
        switch (s.phase) {
        case 1:
            if (!gKryNetsize) break;
            gKrySearch.rbfUnitsSearch->b = gKrySearch.rbfUnitsStart;
            gKrySearch.rbfUnitsSearch->value = gKrySearch.rbfBestUnits;
            RbfUnitsSearchFrom(gKrySearch.rbfBestUnits / 2);
            return 1;
        case 2:
            if (!StepsPhaseApplies()) break;
            EnterStepsPhase(gKrySearch.rbfStepsSearch.get(), s.bestError, &s.steps);
            return 1;
        case 3:
            // Needs no option, so this phase is entered for every radial search that gets this
            // far. With a start of 6 the first number tried is 3.
            gKrySearch.rbfNeighboursSearch->b = gKrySearch.rbfNeighboursStart;
            gKrySearch.rbfNeighboursSearch->eb = s.bestError, gKrySearch.rbfNeighboursSearch->hasB = 1;
            gKrySearch.rbfNeighboursTrial = Trunc(KryNextRbfNeighbours());
            return 1;
        case 4:
            if (!gKryNetsize) break;
            // A second units search, now around the best size and starting closer to it than phase
            // 1: with 20 best units the first trial has 15.
            gKrySearch.rbfUnitsSearch->b = gKrySearch.rbfUnitsSearch->value = gKrySearch.rbfBestUnits;
            RbfUnitsSearchFrom(0.75 * gKrySearch.rbfBestUnits);
            return 1;
        case 5:
            if (!gKryFeatureSelect) break;
            return 1;
        default: return 0;
        }
    }
}

// ---- linear -------------------------------------------------------------

void LinearChoose(KryTrial& t)
{
    KryKindState& s = gKrySearch.linearState;
    t.inputs = &gKryInputFlags;
    t.steps = s.steps;
    SetSubStages(1);
    // Phases 0 and 1 differ only in where the steps come from; phase 2 fixes the best steps and
    // drops inputs.
    if (s.phase == 2) {
        SetSubStages(2);
        t.steps = Trunc(s.bestSteps);
        t.inputs = &InputPhaseInputs(s, gKrySearch.linearRanking);
    }
}

int LinearEvaluate(double e, const KryTrial& t)
{
    KryKindState& s = gKrySearch.linearState;
    RecordBest(kKryLinear, s.trials == 0, e, t);
    ++s.phaseTrials;
    // The first trial only sets the mark that the later phases have to beat.
    if (s.phase == 0) return 1;
    if (s.phase == 1) return StepsPhaseStep(gKrySearch.linearStepsSearch.get(), e, &s.steps);
    return InputPhaseOver(s);
}

int LinearNextPhase()
{
    KryKindState& s = gKrySearch.linearState;
    // Phase 1 is passed over when the steps are fixed or unused, phase 2 without input selection;
    // reaching 3 means the kind is done.
    for (;;) {
        ++s.phase;
        s.phaseTrials = 0;
        if (s.phase == 1 && StepsPhaseApplies()) {
            EnterStepsPhase(gKrySearch.linearStepsSearch.get(), s.bestError, &s.steps);
            return 1;
        }
        if (s.phase == 2 && gKryFeatureSelect) return 1;
        if (s.phase >= 3) return 0;
    }
}

// ---- probabilistic and generalized regression ------------------------------

void KernelChoose(KryTrial& t)
{
    KryKindState& s = gKrySearch.kernelState;
    t.inputs = &gKryInputFlags;
    t.steps = s.steps;
    // Phases 0 and 1 train with 0.5, so their best error can serve as the middle point when the
    // smoothing search starts at 0.5.
    t.smoothing = 0.5;
    int stages = 1;
    if (s.phase == 2) {
        t.steps = Trunc(s.bestSteps);
        t.smoothing = gKrySearch.kernelSmoothing;
    } else if (s.phase == 3) {
        // Read before InputPhaseInputs is called, as that call does the ranking which needs the
        // extra sub-stage.
        if (s.phaseTrials == 0) ++stages;
        t.steps = Trunc(s.bestSteps);
        t.smoothing = gKrySearch.kernelBestSmoothing;
        t.inputs = &InputPhaseInputs(s, gKrySearch.kernelRanking);
    }
    SetSubStages(stages);
}

int KernelEvaluate(double e, const KryTrial& t)
{
    KryKindState& s = gKrySearch.kernelState;
    RecordBest(kKryKernel, s.trials == 0, e, t);
    ++s.phaseTrials;
    double next = 0.0;
    switch (s.phase) {
    case 0: return 1;
    case 1: return StepsPhaseStep(gKrySearch.kernelStepsSearch.get(), e, &s.steps);
    case 2:
        RecordBest(kKryKernel, 0, e, t);
        KryLineSearchUpdate(gKrySearch.smoothingSearch.get(), e);
        next = KryNextSmoothing();
        if (next == -1.0) return 1;
        gKrySearch.kernelSmoothing = next;
        return 0;
    default: return InputPhaseOver(s);
    }
}

int KernelNextPhase()
{
    KryKindState& s = gKrySearch.kernelState;
    for (;;) {
        ++s.phase;
        s.phaseTrials = 0;
        switch (s.phase) {
        case 1:
            if (!StepsPhaseApplies()) break;
            EnterStepsPhase(gKrySearch.kernelStepsSearch.get(), s.bestError, &s.steps);
            return 1;
        case 2:
            // Without verification cases the smoothing is not searched and stays at the best value
            // recorded so far.
            if (!HasVerification()) break;
            gKrySearch.kernelSmoothing = 0.5;
            gKrySearch.smoothingSearch->b = 0.5;
            gKrySearch.smoothingSearch->eb = s.bestError, gKrySearch.smoothingSearch->hasB = 1;
            // The point 0.5 already has its error, so the first smoothing to be trained is 0.25.
            gKrySearch.kernelSmoothing = KryNextSmoothing();
            s.bestNet = gCurrentNetwork ? NetDuplicate(gCurrentNetwork.get()) : nullptr;
            return 1;
        case 3:
            if (!gKryFeatureSelect) break;
            return 1;
        default: return 0;
        }
    }
}

// ---- one trial -----------------------------------------------------------

void Choose(int kind, KryTrial& t)
{
    switch (kind) {
    case kKryMlp3:
    case kKryMlp4: MlpChoose(Mlp(kind), t); break;
    case kKryRbf: RbfChoose(t); break;
    case kKryLinear: LinearChoose(t); break;
    default: KernelChoose(t); break;
    }
}

double Train(int kind, const KryTrial& t)
{
    switch (kind) {
    case kKryMlp3:
    // Both perceptron kinds share one trainer; MlpChoose passes 0 as the second hidden size for
    // the kind with one hidden layer.
    case kKryMlp4: return KryTrainMlpCandidate(*t.inputs, t.hidden1, t.hidden2, t.steps, t.decay);
    case kKryRbf: return KryTrainRbfCandidate(*t.inputs, t.steps, t.neighbours, t.units, t.threshold);
    case kKryLinear: return KryTrainLinearCandidate(*t.inputs, t.steps);
    default:
        return gKrySearch.regression ? KryTrainGrnnCandidate(*t.inputs, t.steps, t.smoothing)
                                     : KryTrainPnnCandidate(*t.inputs, t.steps, t.smoothing);
    }
}

int Evaluate(int kind, double e, const KryTrial& t)
{
    switch (kind) {
    case kKryMlp3:
    case kKryMlp4: return MlpEvaluate(kind, e, t);
    case kKryRbf: return RbfEvaluate(e, t);
    case kKryLinear: return LinearEvaluate(e, t);
    default: return KernelEvaluate(e, t);
    }
}

void NextPhase(int kind)
{
    int entered = 1;
    switch (kind) {
    case kKryMlp3:
    case kKryMlp4: MlpNextPhase(kind); break;
    case kKryRbf: entered = RbfNextPhase(); break;
    case kKryLinear: entered = LinearNextPhase(); break;
    default: entered = KernelNextPhase(); break;
    }
    // A score of 0 makes KryNextNetworkType skip the kind from now on. When every kind is at 0 the
    // search ends by itself.
    if (!entered) gKrySearch.typeSearch->scores[kind] = 0.0;
}

// Must be called on a fresh line search: with no steps given it takes the first proposal, 10, and
// thereby also sets point b, on which EnterStepsPhase relies later.
int StepsAtStart(KryLineSearch* search)
{
    if (!gKryTs.value) return 0;
    if (gKryTsSteps < 1) return Trunc(KryNextSteps(search));
    return gKryTsSteps;
}

}  // namespace

// ---- small functions -------------------------------------------------------

int KryCountSelectedInputs()
{
    int n = 0;
    for (int f : gKryInputFlags) n += f ? 1 : 0;
    return n;
}

void KrySaveFlags(std::vector<int>& flags)
{
    // Copies the flags of the pattern set, which can differ from the user's choice in
    // gKryInputFlags. Without a pattern set the old contents stay.
    if (gCurrentPatternSet) flags = gCurrentPatternSet->inputFlags;
}

int KryOutputIsNumeric()
{
    int outputs = 0;
    for (int f : gKryOutputFlags) outputs += f ? 1 : 0;
    // Several outputs count as numeric whatever their types are, and so does an output that cannot
    // be looked up.
    if (outputs > 1) return 1;
    // gKryOutputVar counts from 1, the pattern set from 0.
    const int v = gKryOutputVar - 1;
    if (!gCurrentPatternSet || v < 0 || v >= gCurrentPatternSet->variables) return 1;
    return gCurrentPatternSet->IsNominal(v) ? 0 : 1;
}

// Three index steps make one power of ten: 0 gives 0.01, 3 gives 0.001 and 9 gives 0.00001.
// Anything above 9 means no decay.
double KryDecayFromIndex(double x) { return x <= 9.0 ? std::pow(10.0, -(x / 3.0 + 2.0)) : 0.0; }

// ---- proposals -----------------------------------------------------------

double KryNextSteps(KryLineSearch* s)
{
    // The four proposal functions share this pattern. First b, a and c are filled in turn; while b
    // is the best of the three, KryLineSearchNext refines between them; otherwise the bracket
    // moves toward the better end. Each proposal must be trained and booked before the next call,
    // since the has flags and errors steer the choice.
    if (!s->hasB) return s->value = s->b = 10.0;
    if (!s->hasA) return s->value = s->a = 5.0;
    if (s->eb <= s->ea && !s->hasC) return s->value = s->c = s->b + 1.0;
    if (s->eb <= s->ea && s->eb <= s->ec) return KryLineSearchNext(s);
    if (s->ec < s->eb && s->eb <= s->ea) {
        // The limit is tested before moving, so one value may lie beyond it: c runs 11, 16.5,
        // 24.75 and on to 83.5 and 125.3, and then the search stops.
        if (s->c > 100.0) return -1.0;
        ShiftRight(s, 1.5 * s->c);
        return s->value;
    }
    // Reached when the left end is better than the middle. From 5 it goes down by whole steps, so
    // the comparison with 1.0 is exact, and zero steps are not proposed.
    if (s->a == 1.0) return -1.0;
    ShiftLeft(s, s->a - 1.0);
    return s->value;
}

double KryNextRbfNeighbours()
{
    KryLineSearch* s = gKrySearch.rbfNeighboursSearch.get();
    if (!s->hasB) return s->value = s->b = gKrySearch.rbfNeighboursStart;
    if (!s->hasA) return s->value = s->a = gKrySearch.rbfNeighboursStart / 2;
    // With 6 in the middle this gives 8.8, which the caller tries as 8.
    if (s->eb <= s->ea && !s->hasC) return s->value = s->c = 1.3 * s->b + 1.0;
    if (s->eb <= s->ea && s->eb <= s->ec) return KryLineSearchNext(s);
    if (s->ec < s->eb && s->eb <= s->ea) {
        // More neighbours than training cases make no sense, so the move to the right, one at a
        // time, ends there.
        if (s->c >= TrainingCases()) return -1.0;
        ShiftRight(s, s->c + 1.0);
        return s->value;
    }
    // A count below one neighbour is no count at all.
    if (0.5 * s->a < 1.0) return -1.0;
    // Starting from 3 the next value is 1.5, tried as 1; half of that is below one and ends the
    // search.
    ShiftLeft(s, 0.5 * s->a);
    return s->value;
}

int KryNextRbfUnits()
{
    KryLineSearch* s = gKrySearch.rbfUnitsSearch.get();
    const double cases = TrainingCases();
    if (!s->hasB) return Trunc(s->value = gKrySearch.rbfBestUnits);
    // Point a was set by RbfUnitsSearchFrom, so it is only handed out here.
    if (!s->hasA) return Trunc(s->value = s->a);
    // Never more units than training cases: a middle of 20 gives 31, but with 25 cases it gives
    // 25.
    if (s->eb <= s->ea && !s->hasC) return Trunc(s->value = s->c = std::min(1.5 * s->b + 1.0, cases));
    if (s->eb <= s->ea && s->eb <= s->ec) return Trunc(KryLineSearchNext(s));
    if (s->ec < s->eb && s->eb <= s->ea) {
        // Once c has reached the cap there is nothing larger to try.
        if (s->c >= cases) return -1;
        ShiftRight(s, std::min(1.5 * s->c + 1.0, cases));
        return Trunc(s->value);
    }
    if (0.5 * s->a < 1.0) return -1;
    ShiftLeft(s, 0.5 * s->a);
    return Trunc(s->value);
}

double KryNextSmoothing()
{
    KryLineSearch* s = gKrySearch.smoothingSearch.get();
    if (!s->hasB) return s->value = s->b = 0.5;
    if (!s->hasA) return s->value = s->a = 0.25;
    // Smoothing is a real number and is not cut: the first three points are 0.5, 0.25 and 0.75.
    if (s->eb <= s->ea && !s->hasC) return s->value = s->c = 1.5 * s->b;
    if (s->eb <= s->ea && s->eb <= s->ec) return KryLineSearchNext(s);
    if (s->ec < s->eb && s->eb <= s->ea) {
        if (s->c > 100.0) return -1.0;
        ShiftRight(s, 1.5 * s->c);
        return s->value;
    }
    // Halving from 0.25 reaches 0.0078125 as the last value tried, the first one below the limit.
    if (s->a < 0.01) return -1.0;
    ShiftLeft(s, 0.5 * s->a);
    return s->value;
}

// ---- input ranking ---------------------------------------------------------

void KryReplaceCurrentNetwork(const Network* network)
{
    // Without a best network the current one simply stays.
    if (!network) return;
    gEpochCount = 0;
    // The training algorithm is ended while its network still exists; only then may the network
    // go. The argument must not be the current network itself, because it is duplicated after the
    // reset.
    TrnEndAlgorithm(gCurrentNetwork.get());
    gCurrentNetwork.reset();
    TrnBestDiscard();
    RefreshNetworkControls();
    gCurrentNetwork = NetDuplicate(network);
    // Has to come last, as it ties the patterns to the network just put in place.
    BindPatternsToNet();
}

// Fills one rank per selected input, in the order of the variables, with 1 as the most important.
// KryTopInputs reads the list by the same counting.
void KryRankInputs(std::vector<int>& ranking)
{
    const int m = gKrySearch.selectedInputs;
    ranking.assign(static_cast<std::size_t>(std::max(m, 0)), 0);
    if (!gCurrentNetwork || !gCurrentPatternSet) return;
    const PatternSet& set = *gCurrentPatternSet;
    const int inputs = gCurrentNetwork->io.inputs;
    // The network's own inputs are ranked by sensitivity (in order when it
    // has one input or nothing can be measured); candidates the trainer
    // pruned rank below all of them, so they are the first to go.
    std::vector<int> own(static_cast<std::size_t>(inputs));
    for (int k = 0; k < inputs; ++k) own[k] = k + 1;
    if (inputs > 1 && NetMatchesPatterns() && ComputeSensitivity()) {
        // Ranks from the verification cases are preferred when there are any.
        const std::vector<int>& ranks = set.verification > 0 ? gSensVerifyRank : gSensTrainRank;
        // A list of another length does not belong to this network, so the plain order is kept.
        if (static_cast<int>(ranks.size()) == inputs) own = ranks;
    }
    // Take four selected variables of which the network uses the first, third and fourth, with
    // ranks 2, 1 and 3. The second gets inputs + 1 = 4, and the ranking becomes 2, 4, 1, 3.
    int position = 0, netInput = 0, below = inputs + 1;
    for (int v = 0; v < set.variables && position < m; ++v) {
        const int isInput = set.inputFlags[v] != 0;
        if (v < static_cast<int>(gKryInputFlags.size()) && gKryInputFlags[v]) {
            ranking[position++] = isInput && netInput < inputs ? own[netInput] : below++;
        }
        // Advances for each input of the pattern set, even one that is not selected, or the
        // following variables would read their neighbour's rank.
        if (isInput) ++netInput;
    }
}

// Drops the k lowest-ranked of the m selected inputs. With the ranking 2, 4, 1, 3 and k = 1 the
// second goes; with k = 3 only the third stays. The result is a shared buffer that the next call
// overwrites.
const std::vector<int>& KryTopInputs(int k, const std::vector<int>& ranking)
{
    const int variables = gCurrentPatternSet ? gCurrentPatternSet->variables : 0;
    const int m = gKrySearch.selectedInputs;
    gKrySearch.topInputFlags.assign(static_cast<std::size_t>(variables), 0);
    int c = 0;
    for (int v = 0; v < variables; ++v) {
        // Unselected variables have no place in the ranking, so they must not advance c.
        if (v >= static_cast<int>(gKryInputFlags.size()) || !gKryInputFlags[v]) continue;
        if (c < static_cast<int>(ranking.size()) && ranking[c] <= m - k) gKrySearch.topInputFlags[v] = 1;
        ++c;
    }
    return gKrySearch.topInputFlags;
}

// ---- keeping and logging ---------------------------------------------------

void KryKeepNetwork()
{
    // Counts every network offered, including those turned away below as duplicates.
    ++gKrySearch.keptCount;
    if (!gCurrentNetwork || !gKryTempNetbank) return;
    const Network& net = *gCurrentNetwork;
    const int h1 = net.LayerCount() > 2 ? net.layers[1].units : 0;
    const int h2 = net.LayerCount() > 3 ? net.layers[2].units : 0;
    const NetbankIndex& set = *gKryTempNetbank;
    for (int i = 0; i < set.count; ++i) {
        // Exact comparison of the errors is intended: the same network offered twice has identical
        // values, and type, layer sizes and inputs must agree as well.
        if (set.trainingError[i] == gTrainingError && set.verificationError[i] == gVerificationError &&
            set.type[i] == net.type && set.hidden1[i] == h1 && set.hidden2[i] == h2 && set.inputs[i] == net.io.inputs)
            return;
    }
    // The network offered is the one just trained, never a remembered best.
    const int bestFirst = gBestNetbank;
    gBestNetbank = 0;
    NetbankAddNetwork(*gKryTempNetbank, gKryTempNetbankFile, nullptr, 1);
    gBestNetbank = bestFirst;
}

void KryLogTrial(int first, int kindCode, double error)
{
    // A code outside the list of names gives an empty name rather than a bad access.
    const std::string name =
        kindCode >= 0 && kindCode < static_cast<int>(gKryTypeNames.size()) ? gKryTypeNames[kindCode] : std::string();
    std::string line;
    if (first) {
        // Without details the first result of a kind is not reported at all; later improvements
        // still get a short line with the time.
        if (!gKryDetailShown) return;
        line = MsgFormat(3228, {name.c_str()});
        // Every line of the report stands on its own, also the first of a kind.
        if (!gKryMessagesText.empty() && gKryMessagesText.back() != '\n') line = "\r\n" + line;
    } else {
        line = "\r\n" + FormatElapsedTime();
        line += gKryDetailShown ? MsgFormat(3229, {name.c_str()}) : std::string(MsgText(3230));
    }
    if (gKryDetailShown) line += ", " + FormatNetworkShape() + MsgFormat(3225, {error});
    KryAddMessage(line);
}

// ---- the search ------------------------------------------------------------

int KryStartHiddenSizes()
{
    const int m = KryCountSelectedInputs();
    if (m == 0) {
        // Without inputs there is nothing to size, and the logarithm below would not be finite.
        ShowErrorMsg(167);
        return 0;
    }
    // The cases are counted before the wizard makes its new subsets, so a
    // set may have none yet; without cases only the inputs bound the units
    // (the logarithm of 0 is no size), and half of none caps them below.
    const int n = TrainingCases();
    // Ten inputs and 200 cases give 16 from the inputs and 62 from the cases; the smaller counts,
    // so 16 units. At least 10 are wanted, but half the cases is the upper limit: 12 cases bring
    // it down to 6.
    int v = Trunc((std::log(static_cast<double>(m)) + 1.0) * 5.0);
    if (n >= 1) v = std::min(v, Trunc((std::log(static_cast<double>(n)) + 1.0) * 10.0));
    v = std::max(v, 10);
    if (n / 2 < v) v = n / 2;
    gKrySearch.rbfUnitsStart = std::max(v, 1);
    // The same 10 inputs and 200 cases give 200 / 12 = 16 and 16 / 3 = 5 in whole numbers, raised
    // to 10 / 2 + 1 = 6 and then to the minimum of 8.
    int h = (n / (m + 2)) / 3;
    if (h < m / 2 + 1) h = m / 2 + 1;
    h = std::max(h, 8);
    // Matters for many inputs: 100 ask for at least 51 units, but the cap is 33. For a single
    // input it is 13, so it cannot undercut the minimum of 8.
    const int cap = Trunc((std::log(m + 1.0) + 2.0) * 5.0);
    if (h > cap) h = cap;
    // These sizes hold only while gKryNetsize is on; otherwise KryInitSearchState replaces them
    // with the user's own.
    gKrySearch.mlp3State.hidden1Now = gKrySearch.mlp4State.hidden1Now = gKrySearch.mlp4State.hidden2Now = h;
    return 1;
}

int KryCreateSearchObjects()
{
    // Frees what an earlier search may have left, so that each search begins with empty brackets
    // and full lists.
    KryFreeSearchObjects();
    KrySearchState& s = gKrySearch;
    try {
        // The first argument is 1 for searches whose proposals are cut to whole numbers, and 0
        // only for the smoothing.
        s.rbfNeighboursSearch = KryLineSearchCreate(1, -1.0, 0.1);
        s.rbfUnitsSearch = KryLineSearchCreate(1, -1.0, 0.1);
        s.smoothingSearch = KryLineSearchCreate(0, -1.0, 0.002);
        s.mlp3StepsSearch = KryLineSearchCreate(1, -1.0, 0.1);
        s.mlp4StepsSearch = KryLineSearchCreate(1, -1.0, 0.1);
        s.linearStepsSearch = KryLineSearchCreate(1, -1.0, 0.1);
        s.rbfStepsSearch = KryLineSearchCreate(1, -1.0, 0.1);
        s.kernelStepsSearch = KryLineSearchCreate(1, -1.0, 0.1);
        s.mlp3List = KryValueListCreate(gKryDecayIndexList);
        s.mlp4List = KryValueListCreate(gKryDecayIndexList);
        s.rbfList = KryValueListCreate(gKryRbfPruneList);
        // One slot per network kind; its scores decide which kinds are still in the rotation.
        s.typeSearch = KrySlotSearchCreate(0.0, 1.0, kKryKindCount, 1, 1.0, 5.0, 0.8);
        s.mlp3DecaySearch = KrySlotSearchCreate(0.0, 1.0, 10, 0, 0.0, 5.0, 0.8);
        s.mlp4DecaySearch = KrySlotSearchCreate(0.0, 1.0, 10, 0, 0.0, 5.0, 0.8);
        const std::size_t variables = gCurrentPatternSet ? gCurrentPatternSet->variables : 0;
        // Relies on selectedInputs having been counted already, as it sizes the three rankings.
        const std::size_t m = static_cast<std::size_t>(std::max(s.selectedInputs, 0));
        s.rbfBestInputs.assign(variables, 0);
        s.topInputFlags.assign(variables, 0);
        s.linearRanking.assign(m, 0);
        s.kernelRanking.assign(m, 0);
        s.rbfRanking.assign(m, 0);
    } catch (const std::bad_alloc&) {
        KryFreeSearchObjects();
        return 0;
    }
    const bool all = s.rbfNeighboursSearch && s.rbfUnitsSearch && s.smoothingSearch && s.mlp3StepsSearch &&
                     s.mlp4StepsSearch && s.linearStepsSearch && s.rbfStepsSearch && s.kernelStepsSearch &&
                     s.mlp3List && s.mlp4List && s.rbfList && s.typeSearch && s.mlp3DecaySearch && s.mlp4DecaySearch;
    // All or nothing: after a failure no object is left, and the caller can simply give up.
    if (!all) KryFreeSearchObjects();
    return all ? 1 : 0;
}

void KryFreeSearchObjects()
{
    KrySearchState& s = gKrySearch;
    for (auto* line : {&s.rbfNeighboursSearch, &s.rbfUnitsSearch, &s.smoothingSearch, &s.mlp3StepsSearch,
                       &s.mlp4StepsSearch, &s.linearStepsSearch, &s.rbfStepsSearch, &s.kernelStepsSearch})
        KryLineSearchFree(*line);
    for (auto* l : {&s.mlp3List, &s.mlp4List, &s.rbfList}) KryValueListFree(*l);
    for (auto* slot : {&s.typeSearch, &s.mlp3DecaySearch, &s.mlp4DecaySearch}) KrySlotSearchFree(*slot);
    // Swapping with an empty vector gives the memory back, which clear() would not have to do.
    for (auto* a : {&s.rbfBestInputs, &s.topInputFlags, &s.linearRanking, &s.kernelRanking, &s.rbfRanking})
        std::vector<int>().swap(*a);
}

void KryInitSearchState()
{
    // With the automatic sizes off, the user's numbers replace those from KryStartHiddenSizes.
    if (!gKryNetsize) {
        gKrySearch.rbfUnitsStart = gKryRbfHidden;
        gKrySearch.mlp3State.hidden1Now = gKryMlp3Hidden;
        gKrySearch.mlp4State.hidden1Now = gKryMlp4Hidden1;
        gKrySearch.mlp4State.hidden2Now = gKryMlp4Hidden2;
    }
    gKrySearch.rbfNeighboursStart = 6;
    gProgressStage = 0;
    for (int kind = 0; kind < kKryKindCount; ++kind) {
        KryKindState& s = State(kind);
        // A trial count of 0 marks the next trial as the first of its kind, which RecordBest
        // accepts unconditionally.
        s.trials = s.phase = s.phaseTrials = 0;
    }
    gKrySearch.regression = KryOutputIsNumeric();
    gKrySearch.rbfPruneValue = KryValueListNext(gKrySearch.rbfList.get());
    // Needs rbfNeighboursStart from above, and sets the middle of the neighbours search to it.
    gKrySearch.rbfNeighboursTrial = Trunc(KryNextRbfNeighbours());
    gKrySearch.mlp3State.decayIndex = KryValueListNext(gKrySearch.mlp3List.get());
    gKrySearch.mlp4State.decayIndex = KryValueListNext(gKrySearch.mlp4List.get());
    gKrySearch.mlp3State.steps = StepsAtStart(gKrySearch.mlp3StepsSearch.get());
    gKrySearch.mlp4State.steps = StepsAtStart(gKrySearch.mlp4StepsSearch.get());
    gKrySearch.linearState.steps = StepsAtStart(gKrySearch.linearStepsSearch.get());
    gKrySearch.rbfState.steps = StepsAtStart(gKrySearch.rbfStepsSearch.get());
    gKrySearch.kernelState.steps = StepsAtStart(gKrySearch.kernelStepsSearch.get());
    // A single input leaves nothing to select from; the input phases rely on at least two.
    if (gKrySearch.selectedInputs == 1) gKryFeatureSelect = 0;
    gKrySearch.keptCount = 0;
}

// The two extra stages are not trials: the loop stops at budget - 2. Three enabled kinds give
// budgets of 5, 26 or 227, that is 3, 24 or 225 trials. A result of 0 means no limit on the number
// of trials.
int KryIterationBudget()
{
    int k = 0;
    for (int kind = 0; kind < kKryKindCount; ++kind) k += KindEnabled(kind);
    switch (gKrySearchType.value) {
    case 0: return k + 2;
    case 1: return 8 * k + 2;
    case 2: return 75 * k + 2;
    default: return 0;
    }
}

int KrySearchLimitSeconds()
{
    if (gKrySearchType.value != 3) return 0;
    // Reckoned in long long so that a huge number of hours cannot overflow. One hour and 30
    // minutes give 5400 seconds, no time at all gives half an hour, and 1000 hours is the most.
    const long long seconds = std::max(gKryHours, 0) * 3600LL + std::max(gKryMinutes, 0) * 60LL;
    if (seconds <= 0) return 30 * 60;
    return static_cast<int>(std::min<long long>(seconds, 1000LL * 3600));
}

int KryNextNetworkType()
{
    KrySlotSearch* types = gKrySearch.typeSearch.get();
    // The first call of a search fills the scores from the user's choice and takes the first
    // enabled kind; -1 means none is enabled.
    if (gProgressStage == 0) {
        for (int i = 0; i < kKryKindCount; ++i) {
            types->scores[i] = KindEnabled(i) ? 1.0 : 0.0;
            types->visits[i] = 1;
        }
        for (int i = 0; i < kKryKindCount; ++i)
            if (types->scores[i] == 1.0) return gKrySearch.lastType = i;
        return -1;
    }
    // Goes round from the kind after the last one, and the final step comes back to that kind
    // itself, so a lone survivor keeps being chosen. With kinds 0, 2 and 4 alive the order is 0,
    // 2, 4, 0.
    for (int step = 1; step <= kKryKindCount; ++step) {
        const int i = (gKrySearch.lastType + step) % kKryKindCount;
        if (types->scores[i] > 0.0) return gKrySearch.lastType = i;
    }
    return -1;
}

void KryRunSearch()
{
    // Must come before the objects are created and the state is set, since both use this number.
    gKrySearch.selectedInputs = KryCountSelectedInputs();
    if (!gKryTempNetbank) {
        // Nothing could keep the networks the search trains.
        ShowErrorMsg(20);
        return;
    }
    if (!KryCreateSearchObjects()) {
        ShowErrorMsg(20);
        return;
    }
    KryInitSearchState();
    // After the start, which may switch input selection off for one input.
    KryShowSearchSummary();
    const int budget = KryIterationBudget();
    gProgressStageCount = budget;
    // A budget of 0 runs until the stop flag is set or no kind is left.
    while ((budget == 0 || gProgressStage < budget - 2) && gStopFlag == 0) {
        if (TrainingCases() < 1) {
            ShowErrorMsg(198);
            break;
        }
        const int kind = KryNextNetworkType();
        gProgressSubStage = 0;
        if (kind == -1) break;
        // A new trial each time, so values that a kind does not set keep their defaults instead of
        // those of the previous kind.
        KryTrial trial;
        Choose(kind, trial);
        const double e = Train(kind, trial);
        // A radial candidate stopped before its training says nothing.
        if (e != kKryStoppedError && Evaluate(kind, e, trial)) NextPhase(kind);
        // Raised only after the evaluation, which recognises the first trial by a count of 0. A
        // stopped candidate counts too.
        ++State(kind).trials;
        ++gProgressStage;
    }
    // Every way out of the loop leads here. The best networks and their figures in gKrySearch are
    // not among the objects freed.
    KryFreeSearchObjects();
}

void KryShowSearchSummary()
{
    KryClearMessages();
    // Counts the kinds still to be named, so that a comma is written only when another name
    // follows.
    int k = 0;
    for (int f : {gKryMlp3, gKryMlp4, gKryRbf, gKryLinear, gKryBayesian}) k += f ? 1 : 0;
    if (!gKryTs.value) KryAddEscapedMessage(MsgText(3200));
    else if (gKryTsSteps == 0) KryAddEscapedMessage(MsgText(3201));
    else KryAddEscapedMessage(MsgFormat(3202, {gKryTsSteps}));
    if (!gKryDetailShown) {
        KryAddEscapedMessage(MsgText(3203));
    } else {
        KryAddEscapedMessage(MsgText(3204));
        auto comma = [&](int more) {
            if (more > 0) KryAddEscapedMessage(", ");
        };
        // Both perceptron kinds share one text and therefore use up two of the count. With these
        // two and the radial kind, k is 3 and the comma sees 1 left.
        if (gKryMlp3 && gKryMlp4) {
            KryAddEscapedMessage(MsgText(3205));
            comma(k - 2);
            k -= 2;
        } else if (gKryMlp3 || gKryMlp4) {
            KryAddEscapedMessage(MsgText(gKryMlp3 ? 3206 : 3207));
            comma(k - 1);
            k -= 1;
        }
        if (gKryRbf) {
            KryAddEscapedMessage(MsgText(3208));
            comma(k - 1);
            k -= 1;
        }
        if (gKryLinear) {
            KryAddEscapedMessage(MsgText(3209));
            comma(k - 1);
            k -= 1;
        }
        // The last in the list, so it needs no comma; the text depends on which of the two kernel
        // networks the output calls for.
        if (gKryBayesian) KryAddEscapedMessage(MsgText(KryOutputIsNumeric() ? 3210 : 3211));
    }
    KryAddEscapedMessage(MsgText(gKryFeatureSelect ? 3212 : 3213));
    KryAddEscapedMessage(MsgText(gKryNetsize ? 3214 : 3215));
    KryAddEscapedMessage(MsgFormat(gKryWinners.value ? 3217 : 3216, {gKryMaximumNetworks}));
    KryAddEscapedMessage(MsgText(3218));
}
