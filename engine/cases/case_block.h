#pragma once
// The passes that take many cases with fixed weights run them in blocks:
// the layer-0 values of up to gCaseBlockSize cases are the rows of one
// matrix, and each layer is computed for the whole block at once, the
// Linear PSPs by one matrix product, the other PSPs, the activations and the
// layer functions as the per-case forward pass computes them. The block's
// storage is sized once per pass, never per case.
#include <cstddef>
#include <vector>

#include "engine/network/network.h"
#include "engine/numerics/aligned_doubles.h"

// Cases per block; below 1 every pass runs its cases one by one through
// the per-case formulas (the reference the blocks are measured against).
extern int gCaseBlockSize;

inline bool CaseBlocksOn() { return gCaseBlockSize >= 1; }

struct CaseBlock {
    int capacity = 0;                     // rows each matrix holds
    int count = 0;                        // rows in use
    std::vector<int> units;               // per layer
    std::vector<AlignedDoubles> outputs;  // per layer: row b holds case b's unit outputs
    std::vector<AlignedDoubles> deltas;   // per layer from 1, for the backward passes (empty otherwise)
    std::vector<unsigned char> finite;    // per case: every unit output finite

    double* Row(int l, int b) { return outputs[l].data() + static_cast<std::size_t>(b) * units[l]; }
    const double* Row(int l, int b) const { return outputs[l].data() + static_cast<std::size_t>(b) * units[l]; }
    double* Deltas(int l) { return deltas[l].data(); }
};

// True when the cases of the network are independent of each other and the
// case row fills layer 0 alone: no context units (a simple recurrent
// network's case depends on the one before).
bool BlockForwardApplies(const Network& net);

// Shapes the block for the network and gCaseBlockSize cases, with the delta
// matrices when withDeltas; storage already of that shape is kept. 1, or 0
// when memory runs out (the block is then released and the caller runs its
// cases one by one).
int CaseBlockFit(CaseBlock& block, const Network& net, bool withDeltas);

// Runs the block.count cases whose layer-0 rows are filled through the
// network; block.finite tells each case's verdict as NetForward's. A network
// whose cases are not independent runs them one by one in row order through
// NetForward (the network then holds the last case's outputs).
void NetForwardBlock(Network& net, CaseBlock& block);

// The layers from 1 of the block.count cases, without the verdicts, for a
// network whose cases run in blocks (BlockForwardApplies, CaseBlocksOn).
void NetForwardBlockLayers(const Network& net, CaseBlock& block);
// The same with block.finite set: the network is only read, so several
// blocks may run at once.
void NetForwardBlockJudged(const Network& net, CaseBlock& block);

// Case b's outputs into the network's output layer (and the map layer,
// which the Kohonen error and decoders read), for the error functions.
void CaseBlockToNetwork(const CaseBlock& block, int b, Network& net);
// Case b's outputs of every layer from 1 into the network, for the result
// views (the winning unit, the activations).
void CaseBlockUnitsToNetwork(const CaseBlock& block, int b, Network& net);
