/*
 * Creates, sizes, checks and copies pattern sets, and owns the current one. PatNewSet returns a
 * set ready for use, while PatAllocArrays builds only the arrays around counts its caller has
 * filled in. PatDuplicate relies on that: it copies the counts first, lets PatAllocArrays size the
 * copy, then fills in the contents. Impossible sizes are reported in the same way as a failed
 * allocation.
 */
#include "engine/cases/pattern_set.h"

#include <cmath>
#include <new>

#include "engine/core/report.h"

std::unique_ptr<PatternSet> gCurrentPatternSet;

namespace {

// Sizes the per-variable arrays: names empty, numeric, no roles, new infos.
void SizeVariables(PatternSet& set, int variables)
{
    set.names.assign(variables, std::string());
    set.inputFlags.assign(variables, 0);
    set.outputFlags.assign(variables, 0);
    set.nominalLists.assign(variables, std::vector<std::string>());
    set.variableInfo.assign(variables, VariableInfo{});
}

}  // namespace

std::unique_ptr<PatternSet> PatNewSet(int inputs, int outputs)
{
    const int n = inputs + outputs;
    if (inputs < 0 || outputs < 0 || n <= 0) {
        ReportOutOfMemory();
        return nullptr;
    }
    try {
        auto set = std::make_unique<PatternSet>();
        set->rows.assign(kNewSetCapacity, std::vector<double>());
        set->subsetCodes.assign(kNewSetCapacity, kSubsetTraining);
        set->caseNames.assign(kNewSetCapacity, std::string());
        set->capacity = kNewSetCapacity;
        // Only the first slot gets a row of values; the other 255 stay empty until cases are
        // inserted.
        set->rows[0].assign(n, kMissingValue);
        SizeVariables(*set, n);
        for (int i = 0; i < n; ++i) {
            set->names[i] = "VAR" + std::to_string(i + 1);
            // Inputs come first: with 2 inputs and 1 output, VAR1 and VAR2 are inputs and VAR3 is
            // the output.
            set->inputFlags[i] = i < inputs ? 1 : 0;
            set->outputFlags[i] = i < inputs ? 0 : 1;
        }
        set->variables = n;
        set->inputs = inputs;
        set->outputs = outputs;
        set->cases = 1;
        set->training = 1;
        set->verification = 0;
        set->test = 0;
        return set;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return nullptr;
    }
}

int PatAllocArrays(PatternSet& set)
{
    set.rows.clear();
    set.subsetCodes.clear();
    set.caseNames.clear();
    set.names.clear();
    set.inputFlags.clear();
    set.outputFlags.clear();
    set.nominalLists.clear();
    set.header.clear();
    set.variableInfo.clear();
    // The capacity stays 0 until every array has its size, so after a failure no slot counts as
    // usable.
    set.capacity = 0;
    if (set.cases <= 0 || set.variables <= 0) {
        ReportOutOfMemory();
        return 0;
    }
    try {
        set.rows.assign(set.cases, std::vector<double>());
        set.subsetCodes.assign(set.cases, kSubsetTraining);
        // The values start as 0, not as missing, so any the caller leaves unfilled pass for real
        // data.
        for (auto& row : set.rows) row.assign(set.variables, 0.0);
        set.caseNames.assign(set.cases, std::string());
        SizeVariables(set, set.variables);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    set.capacity = set.cases;
    return 1;
}

void PatFree(std::unique_ptr<PatternSet>& set) { set.reset(); }

int PatNominalCodesFit(const PatternSet& set)
{
    for (int v = 0; v < set.variables; ++v) {
        const double n = set.NominalCount(v);
        if (n == 0) continue;
        for (int c = 0; c < set.cases; ++c) {
            const double x = set.rows[c][v];
            // With 3 nominal values, 1, 2 and 3 pass while 0, 2.5 and 4 fail. Negating the whole
            // range test also rejects a NaN, for which every comparison is false. Ignored cases
            // are checked too.
            if (x != kMissingValue && !(x >= 1 && x <= n && x == std::floor(x))) return 0;
        }
    }
    return 1;
}

std::unique_ptr<PatternSet> PatDuplicate(const PatternSet& set)
{
    try {
        auto copy = std::make_unique<PatternSet>();
        copy->variables = set.variables;
        copy->inputs = set.inputs;
        copy->outputs = set.outputs;
        copy->cases = set.cases;
        copy->training = set.training;
        copy->verification = set.verification;
        copy->test = set.test;
        // The failure has already been reported inside, so no second message follows; the partly
        // built copy is released on return.
        if (!PatAllocArrays(*copy)) return nullptr;
        copy->header = set.header.substr(0, kHeaderMaxLength);
        // Only slots in use are copied: a set with 10 cases in 256 slots gives a copy with 10
        // slots.
        for (int c = 0; c < set.cases; ++c) {
            copy->rows[c] = set.rows[c];
            copy->caseNames[c] = set.caseNames[c];
            copy->subsetCodes[c] = set.subsetCodes[c];
        }
        copy->names = set.names;
        copy->inputFlags = set.inputFlags;
        copy->outputFlags = set.outputFlags;
        copy->nominalLists = set.nominalLists;
        copy->variableInfo = set.variableInfo;
        return copy;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return nullptr;
    }
}
