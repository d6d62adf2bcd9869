#pragma once
// The scratch of the passes that run the result views' cases in blocks
// (run all, the sensitivity analysis, ROC): per block in flight, its case
// block, the case vectors gathered into it and the block row of each case.
// Made once and kept while the network keeps its shape: taken and filled
// afresh, two blocks per thread cost a tenth of a pass on every core.
#include <cstddef>
#include <vector>

#include "engine/cases/case_block.h"
#include "engine/network/network.h"

struct CaseRunSlot {
    CaseBlock block;
    std::vector<double> vectors;  // per block row: a case vector of `length` values
    std::vector<int> rowOf;       // per accepted case: its block row, -1 when not gathered
};

// Shapes `count` slots for the network and case vectors of `length`
// values: 1, or 0 when memory ran out.
int CaseRunSlotsFit(const Network& net, int count, std::size_t length);
CaseRunSlot& CaseRunSlotAt(int slot);
