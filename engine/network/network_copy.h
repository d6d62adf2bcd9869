#pragma once
// An independent deep copy of a network: the best network the training
// keeps, the designers' best candidates.
#include <memory>

#include "engine/network/network.h"

// A copy sharing nothing with net, so either may be changed or released
// alone. Null for a null net (silently) and after message 20.
std::unique_ptr<Network> NetDuplicate(const Network* net);
