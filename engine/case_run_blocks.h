#pragma once
// The passes of the result views over the cases of a pattern set (run all,
// the sensitivity analysis) run their cases in blocks: the case vectors are
// gathered side by side, the block is run at once, then each case is
// finished in case order as it would have been alone.
#include <cstddef>
#include <new>
#include <vector>

#include "engine/case_block.h"
#include "engine/case_pipeline.h"
#include "engine/report.h"

// From case `first` on: a case that take(c) accepts and whose case vector
// can be gathered (with its targets when `targets`) is run, then
// finish(block, b, c, caseVector) finishes it (NetFinishBlockCase or
// NetFinishBlockCaseError for case b of the block); any other case goes to
// skip(c). Returns 1 when every case was finished; 0 when a finish returned
// false (the pass stops there), or after message 20 when the block cannot
// be had.
template <class Take, class Skip, class Finish>
int RunCaseBlocks(Network& net, const PatternSet& set, int first, bool targets, Take&& take, Skip&& skip,
                  Finish&& finish)
{
    const IoRecord& io = net.io;
    const std::size_t length = static_cast<std::size_t>(io.inputs) * io.steps + io.outputs;
    CaseBlock block;
    std::vector<double> vectors;
    std::vector<int> cases;
    try {
        if (!CaseBlockFit(block, net, false)) throw std::bad_alloc();
        vectors.assign(length * block.capacity, kMissingValue);
        cases.assign(block.capacity, 0);
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    const auto run = [&]() {
        NetRunCaseBlock(net, block, vectors.data(), length, block.count);
        for (int b = 0; b < block.count; ++b)
            if (!finish(block, b, cases[b], vectors.data() + b * length)) return false;
        block.count = 0;
        return true;
    };
    block.count = 0;
    for (int c = first; c < set.cases; ++c) {
        double* vector = vectors.data() + block.count * length;
        const bool gathered =
            take(c) && (targets ? CaseGatherLagged(set, c, vector, io) : CaseGatherLaggedInputs(set, c, vector, io));
        if (!gathered) {
            skip(c);
            continue;
        }
        cases[block.count++] = c;
        if (block.count == block.capacity && !run()) return 0;
    }
    return block.count > 0 && !run() ? 0 : 1;
}
