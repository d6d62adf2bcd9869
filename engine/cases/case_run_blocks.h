#pragma once
// The passes of the result views over the cases of a pattern set (run all,
// the sensitivity analysis) run their cases in blocks: the case vectors are
// gathered side by side, the block is run at once, then each case is
// finished in case order as it would have been alone.
#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/cases/block_threads.h"
#include "engine/cases/case_block.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/case_run_slots.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/report.h"

// From case `first` on: a case that take(c) accepts and whose case vector
// can be gathered (with its targets when `targets`) is run, then
// finish(block, b, c, caseVector) finishes it (NetFinishBlockCase or
// NetFinishBlockCaseError for case b of the block); any other case goes to
// skip(c). Returns 1 when every case was finished; 0 when a finish returned
// false (the pass stops there), or after message 20 when the blocks cannot
// be had.
//
// The accepted cases are cut into blocks of gCaseBlockSize in case order;
// the threads gather, code and run the blocks (the network and the set are
// only read) while this thread finishes their cases in case order, block
// after block as each is done. The cuts do not depend on the number of
// threads, nor do the results. A network whose cases are not independent
// runs them in order on this thread. The blocks' scratch is kept from pass
// to pass (case_run_slots.h): one pass at a time, from the main thread.
template <class Take, class Skip, class Finish>
int RunCaseBlocks(Network& net, const PatternSet& set, int first, bool targets, Take&& take, Skip&& skip,
                  Finish&& finish)
{
    const IoRecord& io = net.io;
    const std::size_t inputs = static_cast<std::size_t>(io.inputs) * io.steps;
    const std::size_t length = inputs + static_cast<std::size_t>(io.outputs);
    const bool apart = CaseBlocksOn() && BlockForwardApplies(net);
    // Two blocks in flight per thread: the threads go on with the next
    // while this one finishes the last.
    const int window = apart ? 2 * BlockThreadCount() : 1;
    std::vector<int> accepted;
    try {
        for (int c = first; c < set.cases; ++c)
            if (take(c)) accepted.push_back(c);
            else skip(c);
        if (!CaseRunSlotsFit(net, window, length)) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    const int capacity = CaseRunSlotAt(0).block.capacity;
    const int blocks = static_cast<int>((accepted.size() + capacity - 1) / capacity);
    const auto casesOf = [&](int t, int& from, int& count) {
        from = t * capacity;
        count = std::min(capacity, static_cast<int>(accepted.size()) - from);
    };
    const auto run = [&](int t, int) {
        CaseRunSlot& slot = CaseRunSlotAt(t % window);
        CaseBlock& block = slot.block;
        int from = 0, count = 0;
        casesOf(t, from, count);
        block.count = 0;
        for (int i = 0; i < count; ++i) {
            double* vector = slot.vectors.data() + static_cast<std::size_t>(i) * length;
            const int c = accepted[static_cast<std::size_t>(from + i)];
            slot.rowOf[i] = -1;
            if (targets) {
                if (!CaseGatherLagged(set, c, vector, io)) continue;
            } else {
                // The targets are not read: missing, as in a vector never gathered.
                std::fill(vector + inputs, vector + length, kMissingValue);
                if (!CaseGatherLaggedInputs(set, c, vector, io)) continue;
            }
            CaseEncodeInputs(vector, block.Row(0, block.count), io);
            slot.rowOf[i] = block.count++;
        }
        if (block.count > 0) (apart ? NetForwardBlockJudged(net, block) : NetForwardBlock(net, block));
    };
    const auto finishBlock = [&](int t) {
        const CaseRunSlot& slot = CaseRunSlotAt(t % window);
        int from = 0, count = 0;
        casesOf(t, from, count);
        for (int i = 0; i < count; ++i) {
            const int c = accepted[static_cast<std::size_t>(from + i)];
            if (slot.rowOf[i] < 0) {
                skip(c);
                continue;
            }
            if (!finish(slot.block, slot.rowOf[i], c, slot.vectors.data() + static_cast<std::size_t>(i) * length))
                return false;
        }
        return true;
    };
    const PassWork work{static_cast<double>(accepted.size()) * NetWeightCount(&net)};
    return RunBlockStream(blocks, window, work, run, finishBlock) ? 1 : 0;
}
