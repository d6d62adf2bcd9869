#pragma once
// One Run All pass over every case, as the benchmarks time it: the forward
// pass in blocks, the first output of each case summed so that no work is
// left out.
#include <benchmark/benchmark.h>

#include "engine/cases/case_run_blocks.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/network.h"

namespace bench {

inline void RunAllOnce(Network& net, const PatternSet& set)
{
    double sum = 0.0;
    RunCaseBlocks(
        net, set, 0, false, [](int) { return true; }, [](int) {},
        [&](const CaseBlock& block, int b, int, const double*) {
            sum += block.Row(net.LayerCount() - 1, b)[0];
            return true;
        });
    benchmark::DoNotOptimize(sum);
}

}  // namespace bench
