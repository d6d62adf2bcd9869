#pragma once
// The network's shape as the title and the files show it: "s3 " for more
// than one step, then inputs, the units of each layer and outputs, as in
// "4:4-6-3:1".
#include <string>

#include "engine/network/network.h"

std::string NetworkShapeText(const Network& net);
