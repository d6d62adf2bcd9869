// The heap probe of the engine tests, for the readers' memory bounds.
#include "tests/engine/alloc_probe.cpp"
