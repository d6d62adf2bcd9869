// The heap probe of the engine tests, for the analysis commands' out-of-memory paths.
#include "tests/engine/alloc_probe.cpp"
