// The heap probe the tests share, for the analysis commands' out-of-memory paths.
#include "tests/support/alloc_probe.cpp"
