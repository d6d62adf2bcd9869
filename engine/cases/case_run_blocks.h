#pragma once
// The passes of the result views over the cases of a pattern set (run all,
// the sensitivity analysis) run their cases in blocks: the case vectors are
// gathered side by side, the block is run at once, then each case is
// finished in case order as it would have been alone.
#include <cstddef>
#include <new>
#include <vector>

#include "engine/cases/block_threads.h"
#include "engine/cases/case_block.h"
#include "engine/cases/case_pipeline.h"
#include "engine/core/report.h"

// From case `first` on: a case that take(c) accepts and whose case vector
// can be gathered (with its targets when `targets`) is run, then
// finish(block, b, c, caseVector) finishes it (NetFinishBlockCase or
// NetFinishBlockCaseError for case b of the block); any other case goes to
// skip(c). Returns 1 when every case was finished; 0 when a finish returned
// false (the pass stops there), or after message 20 when the blocks cannot
// be had.
//
// The accepted cases are cut into blocks of gCaseBlockSize in case order,
// and a round of blocks, one per thread, is gathered, coded and run at once
// on the threads (the network and the set are only read); then this thread
// finishes their cases in case order. The cuts do not depend on the number
// of threads, nor do the results. A network whose cases are not
// independent runs them in order on this thread.
template <class Take, class Skip, class Finish>
int RunCaseBlocks(Network& net, const PatternSet& set, int first, bool targets, Take&& take, Skip&& skip,
                  Finish&& finish)
{
    const IoRecord& io = net.io;
    const std::size_t length = static_cast<std::size_t>(io.inputs) * io.steps + io.outputs;
    const bool apart = CaseBlocksOn() && BlockForwardApplies(net);
    struct Slot {
        CaseBlock block;
        std::vector<double> vectors;
        std::vector<int> cases, rowOf;  // rowOf: the block row of each accepted case, -1 when not gathered
        int accepted = 0;
    };
    std::vector<Slot> slots;
    try {
        slots.resize(apart ? static_cast<std::size_t>(BlockThreadCount()) : 1);
        for (Slot& slot : slots) {
            if (!CaseBlockFit(slot.block, net, false)) throw std::bad_alloc();
            slot.vectors.assign(length * slot.block.capacity, kMissingValue);
            slot.cases.assign(slot.block.capacity, 0);
            slot.rowOf.assign(slot.block.capacity, -1);
        }
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    const auto gather = [&](Slot& slot, int i) {
        double* vector = slot.vectors.data() + static_cast<std::size_t>(i) * length;
        const int c = slot.cases[i];
        return targets ? CaseGatherLagged(set, c, vector, io) : CaseGatherLaggedInputs(set, c, vector, io);
    };
    const auto runSlot = [&](Slot& slot) {
        CaseBlock& block = slot.block;
        block.count = 0;
        for (int i = 0; i < slot.accepted; ++i) {
            slot.rowOf[i] = -1;
            if (!gather(slot, i)) continue;
            CaseEncodeInputs(slot.vectors.data() + static_cast<std::size_t>(i) * length, block.Row(0, block.count), io);
            slot.rowOf[i] = block.count++;
        }
        if (block.count > 0) (apart ? NetForwardBlockJudged(net, block) : NetForwardBlock(net, block));
    };
    int c = first;
    while (c < set.cases) {
        int filled = 0;
        for (Slot& slot : slots) {
            slot.accepted = 0;
            for (; c < set.cases && slot.accepted < slot.block.capacity; ++c)
                if (take(c)) slot.cases[slot.accepted++] = c;
                else skip(c);
            if (slot.accepted == 0) break;
            ++filled;
        }
        if (apart) RunBlockTasks(filled, false, [&](int s, int) { runSlot(slots[static_cast<std::size_t>(s)]); });
        else if (filled > 0) runSlot(slots[0]);
        for (int s = 0; s < filled; ++s) {
            Slot& slot = slots[static_cast<std::size_t>(s)];
            for (int i = 0; i < slot.accepted; ++i) {
                if (slot.rowOf[i] < 0) {
                    skip(slot.cases[i]);
                    continue;
                }
                const double* vector = slot.vectors.data() + static_cast<std::size_t>(i) * length;
                if (!finish(slot.block, slot.rowOf[i], slot.cases[i], vector)) return 0;
            }
        }
    }
    return 1;
}
