// The heap probe the tests share, for the out-of-memory paths of the files a start opens.
#include "tests/support/alloc_probe.cpp"
