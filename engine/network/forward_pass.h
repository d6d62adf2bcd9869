#pragma once
// The forward pass: from the encoded inputs in layer 0 through every layer.
#include "engine/network/network.h"

// Propagates the current layer-0 outputs through the network: first the
// context units of a simple recurrent network take over their hidden units'
// last positive outputs, then each layer computes its units and applies its
// layer function. Returns 1 when every unit output is finite, 0 when any is
// not (infinite or not a number); it shows nothing, the operation that asked
// for the pass reports message 128 (ReportNonFiniteValue).
int NetForward(Network& net);

// The steps of the pass, for passes that feed a layer other values than the
// outputs of the layer before: the context units of a simple recurrent
// network take over their hidden units' last positive outputs; layer l
// (from 1) computes its units from the n source values `in` (n = units of
// layer l-1) and applies its layer function, 1 when all its outputs are
// finite.
void NetUpdateContextUnits(Network& net);
int NetForwardLayer(Network& net, int l, const double* in);

// Shows message 128 (an arithmetic fault) as an error and returns 0.
int ReportNonFiniteValue();
