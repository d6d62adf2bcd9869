#pragma once
// Whether a network read from a file keeps the invariants that every other
// part of the system relies on, so that a damaged file is refused before
// the network can be used.
#include "engine/network/network.h"

enum class NetFault {
    kNone,
    kWeightBlocks,     // a block missing, in a place no network has, or of the wrong size
    kInputLayerSize,   // layer 0 does not hold the input units of every step (and the context units)
    kOutputLayerSize,  // the last layer does not hold the output units
    kConversionUnits,  // the unit counts do not match the variables' conversions
};

struct NetCheck {
    NetFault fault = NetFault::kNone;
    int layer = 0;  // the layer concerned, counting from 0
};

// The layers and their connections: layer l >= 1 is connected from layer
// l - 1 and from nowhere else, except the input layer of a simple recurrent
// network (its context block from layer 1 and its block from itself); every
// connected block is as large as its two layers.
NetCheck NetCheckConnections(const Network& net);
// The conversion record against the layers: input and output units are the
// sums of the variables' units; layer 0 has the input units of every step
// plus the context units; the output layer has the output units (a Kohonen
// network's output layer is its map, of any size).
NetCheck NetCheckConversion(const Network& net);
