// The heap probe the tests share, for the readers' memory bounds.
#include "tests/support/alloc_probe.cpp"
