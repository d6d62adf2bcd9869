#pragma once
// The batch trainers' pass over the training cases on every core. The
// cases, in index order, are cut into blocks of gCaseBlockSize, and the
// blocks into at most kGradientGroups runs of consecutive blocks. Each
// group adds up its blocks' sums in block order into sums of its own, on
// whichever worker takes it; then the groups' sums are added to the
// trainer's in group order. The cuts depend on the number of cases only,
// so any number of threads gives the same bits.
#include <algorithm>
#include <vector>

#include "engine/cases/block_workers.h"
#include "engine/network/network.h"
#include "engine/numerics/aligned_doubles.h"
#include "engine/training/training_state.h"

constexpr int kGradientGroups = 16;

// The sums of one group.
struct GroupSums {
    std::vector<AlignedDoubles> gradient;  // per layer, shaped like gGradient's (the trainable ones)
    AlignedDoubles gram, step;             // Levenberg-Marquardt: J^T J (upper), J^T r
    double residuals = 0.0;                // the first output's squared residuals
};

// What a batch trainer adds per block, as a row of functions.
struct GroupTrainer {
    // Main thread, before the blocks run: false when the cases must go one
    // by one (the work arrays cannot serve a block).
    bool (*begin)(Network& net);
    // Main thread, after every block ran.
    void (*end)(Network& net);
    // The sums' shape (the gradient is shaped by the pass when asked).
    bool gradient;
    int (*systemOrder)();  // the order of J^T J; null when there is none
    // Worker: the block's sums after its deltas (worker.block) into the
    // group's. May be null when the gradient is all.
    void (*add)(const Network& net, BlockWorker& worker, double* const* rows, int count, GroupSums& sums);
    // Main thread, group by group in order: the sums beside the gradient
    // into the trainer's totals.
    void (*commit)(const GroupSums& sums);
};

// The lowest layer of the trailing run of Linear-PSP layers, whose weights
// the batch trainers train (the layer count when the output layer's PSP is
// not Linear).
int TrnLowestTrainable(const Network& net);

// The steps every block of the pass takes, on a worker's scratch.
// TrnBlockDeltas loads the rows into the worker's block (noise as case by
// case, drawn in case order), runs it forward, takes every case's deltas of
// the trainable layers and its error: true, or false when a case diverged or
// its error is not finite. After false nothing was added and the random
// state is back where it was: the caller runs the cases one by one instead
// (TrnCasesOneByOne, engine/training/gradient_pass.h), which ends where the
// per-case step ends. The network is only read.
bool TrnBlockDeltas(const Network& net, BlockWorker& worker, double* const* rows, int count, double* errors);
// Adds the block's gradient to the group's.
void TrnBlockAddGradient(const Network& net, const CaseBlock& block, GroupSums& sums);

// The blocks of the `count` rows in groups, each case's error into
// errors[k]. Returns the number of cases, from the first, whose sums were
// added: count, or the first case of the first block that cannot run as
// one (a case diverged, an error not finite); the caller runs that block
// case by case and goes on from the next. Returns 0 at once, having added
// nothing, when the network's cases cannot run in blocks or the scratch
// cannot be had.
int TrnGroupPass(Network& net, const GroupTrainer& trainer, double* const* rows, int count, double* errors);

// The pass whole: TrnGroupPass, and each block that cannot run as one
// through oneByOne(rows, n, errors, stop), which returns the cases it did
// and sets stop when the last of them ended the pass. Returns the cases
// done.
template <class OneByOne>
int TrnGroupPassWith(Network& net, const GroupTrainer& trainer, double* const* rows, int count, double* errors,
                     OneByOne&& oneByOne)
{
    int at = 0;
    while (at < count) {
        at += TrnGroupPass(net, trainer, rows + at, count - at, errors + at);
        if (at == count) break;
        const int n = std::min(std::max(gCaseBlockSize, 1), count - at);
        bool stop = false;
        const int done = oneByOne(rows + at, n, errors + at, stop);
        at += done;
        if (stop || done < n) break;
    }
    return at;
}
