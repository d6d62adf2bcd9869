#pragma once
// Plain facts about a network read from what the last forward pass left in
// its layers: unit names, unit counts and the winners of a map.
#include <string>

#include "engine/network/network.h"

// The unit's stored name when it has a non-empty one, else a name made from
// its place and the conversion record (h1#01, o(2,1), Spe=set, Price-2, C1 ...),
// whole however long. Empty for a null network or a unit no variable owns.
std::string NetUnitName(const Network* net, int layer, int unit);
// The units of all layers; 0 for a null network.
int NetUnitCount(const Network* net);
// The 1-based number of the first unit of layer 1 (the map) with the
// smallest output; 1.0 when layer 1 has at most one unit.
void NetWinnerNumber(const Network& net, double* result);
// Copies the weight row (from the layer before) of the output layer's winner:
// the first largest output by confidence, the first smallest by error.
void NetWinnerWeights(const Network& net, double* destination);
// Sets every output of every layer to 0 (context units included).
void NetZeroOutputs(Network& net);
