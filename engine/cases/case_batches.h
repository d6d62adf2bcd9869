#pragma once
// The cases of one subset of the installed pattern cache, in index order, in
// blocks of at most gCaseBlockSize: the driver's epochs and verification
// passes, the gradient pass and the line searches walk them this way.
#include <algorithm>
#include <new>
#include <vector>

#include "engine/cases/case_block.h"
#include "engine/cases/pattern_cache.h"
#include "engine/cases/pattern_set.h"

// Rows made on demand share one buffer, so each is used before the next is
// made: a block of one case.
inline int CaseBatchSize()
{
    const bool onDemand = gCaseRowAccessor == &PatCacheRowOnDemand || gCaseRowAccessor == &PatInputRowOnDemand;
    return onDemand || !CaseBlocksOn() ? 1 : gCaseBlockSize;
}

// Calls pass(cases, rows, count, errors) for each block of the cases of
// `subset` whose rows can be had (a case inside the lead of a time series
// has none), with room in errors for one value per case; stops when pass
// returns false. The scratch is sized once per call.
template <class F>
void ForEachCaseBlock(const IoRecord* io, PatternSet* set, int subset, F&& pass)
{
    const int size = CaseBatchSize();
    std::vector<int> cases(size);
    std::vector<double*> rows(size);
    std::vector<double> errors(size);
    int count = 0;
    for (int c = 0; c < set->cases; ++c) {
        if (set->subsetCodes[c] != subset) continue;
        double* row = gCaseRowAccessor(io, set, c);
        if (!row) continue;
        cases[count] = c;
        rows[count] = row;
        if (++count == size) {
            if (!pass(cases.data(), rows.data(), count, errors.data())) return;
            count = 0;
        }
    }
    if (count > 0) pass(cases.data(), rows.data(), count, errors.data());
}

// The rows of one subset side by side, for the passes that hand their
// blocks to several threads; kept by each pass so that its storage is made
// once.
struct CaseRows {
    std::vector<int> cases;
    std::vector<double*> rows;
    std::vector<double> errors;  // one per case, for the pass
    int count = 0;
};

// Every row of `subset` that can be had, in index order, into `out`: true;
// false when the rows are made on demand (one buffer serves them all), the
// passes run case by case, or memory ran out (the caller then goes block by
// block as ForEachCaseBlock hands them).
inline bool GatherCaseRows(const IoRecord* io, PatternSet* set, int subset, CaseRows& out)
{
    if (CaseBatchSize() <= 1) return false;
    const std::size_t cases = static_cast<std::size_t>(set->cases);
    try {
        if (out.rows.size() < cases) {
            out.cases.resize(cases);
            out.rows.resize(cases);
            out.errors.resize(cases);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    int count = 0;
    for (int c = 0; c < set->cases; ++c) {
        if (set->subsetCodes[c] != subset) continue;
        double* row = gCaseRowAccessor(io, set, c);
        if (!row) continue;
        out.cases[count] = c;
        out.rows[count++] = row;
    }
    out.count = count;
    return true;
}
