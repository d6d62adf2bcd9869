#pragma once
// The forward pass: from the encoded inputs in layer 0 through every layer.
#include "engine/network.h"

// Propagates the current layer-0 outputs through the network: first the
// context units of a simple recurrent network take over their hidden units'
// last positive outputs, then each layer computes its units and applies its
// layer function. Returns 1 when every unit output is finite, 0 when any is
// not (infinite or not a number); it shows nothing, the operation that asked
// for the pass reports message 128 (ReportNonFiniteValue).
int NetForward(Network& net);

// Shows message 128 (an arithmetic fault) as an error and returns 0.
int ReportNonFiniteValue();
