// The heap probe the memory-bound tests share.
#include "tests/support/alloc_probe.cpp"
