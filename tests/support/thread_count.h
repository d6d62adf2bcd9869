#pragma once
// The number of threads the blocked passes use, set while it lives; the
// machine's default again after.
#include "engine/cases/block_threads.h"

class ThreadCount {
public:
    explicit ThreadCount(int threads) { SetBlockThreadCount(threads); }
    ~ThreadCount() { SetBlockThreadCount(0); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;
};
