#pragma once
// The scratch each worker of the blocked passes owns, made once and kept
// while the network keeps its shape: its case block and a view of the
// network's outputs that the error functions read, so that a worker writes
// nothing another thread reads.
#include <vector>

#include "engine/cases/case_block.h"
#include "engine/network/network.h"
#include "engine/numerics/aligned_doubles.h"

struct BlockWorker {
    CaseBlock block;
    Network view;             // the layers' units and outputs only
    AlignedDoubles jacobian;  // the Jacobian rows of a block (Levenberg-Marquardt)
};

// Shapes the scratch of BlockThreadCount() workers for the network (with
// the delta matrices when withDeltas): 1, or 0 when memory ran out.
int BlockWorkersFit(const Network& net, bool withDeltas);
BlockWorker& BlockWorkerAt(int worker);

// Case b's error in the worker's block against its targets, through the
// worker's view of the network.
double BlockCaseError(const Network& net, BlockWorker& worker, int b, const double* targets);
