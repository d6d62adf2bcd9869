/*
 * Copies one case's raw values out of the pattern set, the input window first and then the
 * targets. Variables are matched to columns by order: the first variable takes the first flagged
 * column, and so on. A return of 0 may leave the destination partly written.
 */
#include "engine/cases/case_pipeline.h"

namespace {

// The next column at or after `col` whose flag is set, or -1.
int NextFlagged(const std::vector<int>& flags, int col)
{
    while (col < static_cast<int>(flags.size()) && !flags[col]) ++col;
    return col < static_cast<int>(flags.size()) ? col : -1;
}

int Gather(const PatternSet& set, int c, double* destination, const IoRecord& io, bool withTargets)
{
    const int lead = io.Lead();
    if (io.steps < 1 || io.lookahead < 0 || c < lead || c >= set.cases) return 0;
    // With 3 steps and a lookahead of 1 the lead is 3: case 5 reads its inputs from rows 2, 3 and
    // 4.
    const int first = c - lead;
    const int steps = io.steps;
    int col = 0;
    for (int i = 0; i < io.inputs; ++i, ++col) {
        col = NextFlagged(set.inputFlags, col);
        if (col < 0) return 0;
        for (int t = 0; t < steps; ++t) destination[i * steps + t] = set.rows[first + t][col];
    }
    if (!withTargets) return 1;
    double* targets = destination + io.inputs * steps;
    col = 0;
    for (int j = 0; j < io.outputs; ++j, ++col) {
        col = NextFlagged(set.outputFlags, col);
        if (col < 0) return 0;
        targets[j] = set.rows[c][col];
    }
    return 1;
}

}  // namespace

int CaseGatherLagged(const PatternSet& set, int c, double* destination, const IoRecord& io)
{
    return Gather(set, c, destination, io, true);
}

int CaseGatherLaggedInputs(const PatternSet& set, int c, double* destination, const IoRecord& io)
{
    return Gather(set, c, destination, io, false);
}
