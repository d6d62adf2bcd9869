#pragma once
// The number of threads the blocked passes use, set while it lives, with
// every task of a pass worth a thread of its own (so that the small passes
// of the tests run on that many threads); the machine's default and the
// measured wake-up work again after.
#include "engine/cases/block_threads.h"

class ThreadCount {
public:
    explicit ThreadCount(int threads)
    {
        SetBlockThreadCount(threads);
        SetBlockWakeWork(0.0);
    }
    ~ThreadCount()
    {
        SetBlockThreadCount(0);
        SetBlockWakeWork(-1.0);
    }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;
};
