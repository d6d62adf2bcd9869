#include "engine/network/net_pattern_match.h"

#include <new>

#include "engine/cases/run_results.h"
#include "engine/core/engine_settings.h"
#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/network.h"
#include "engine/training/training_state.h"

namespace {

// Walks the network's variables of one role beside their columns: f(variable, column).
template <class F>
void ForEachPair(const std::vector<int>& flags, int count, int firstVariable, F&& f)
{
    int k = 0;
    for (int c = 0; c < static_cast<int>(flags.size()) && k < count; ++c)
        if (flags[c]) f(firstVariable + k++, c);
}

int RoleMatches(const IoRecord& io, const PatternSet& set, const std::vector<int>& flags, int count, int firstVariable)
{
    int same = 1;
    ForEachPair(flags, count, firstVariable, [&](int v, int c) {
        if (io.NominalCount(v) != set.NominalCount(c)) same = 0;
    });
    return same;
}

void SetUpConversions(IoRecord& io, const PatternSet& set, const std::vector<int>& flags, int count, int firstVariable)
{
    ForEachPair(flags, count, firstVariable, [&](int v, int c) {
        const ConversionEntry* entry = TableEntryAt(gConversionTable, io.ConversionOf(v));
        if (entry && entry->setup) entry->setup(io, v, set, c);
    });
}

// Writes the substitutes of the variables of one role from unit u on; returns the next unit.
int FillSubstitutes(IoRecord& io, const PatternSet& set, const std::vector<int>& flags, int count, int firstVariable,
                    int u)
{
    // Numeric means are gathered and taken together, one pass over the rows
    // for many columns.
    int meanColumns[kMeansAtOnce];
    double* meanTargets[kMeansAtOnce];
    int means = 0;
    const auto takeMeans = [&] {
        MissNumericMeans(set, meanColumns, meanTargets, means);
        means = 0;
    };
    ForEachPair(flags, count, firstVariable, [&](int v, int c) {
        const MissingPolicyEntry* policy = TableEntryAt(gMissingPolicyTable, static_cast<int>(io.missingPolicy[v]));
        const int conversion = io.ConversionOf(v);
        MissingFn fill = nullptr;
        int k = 1;        // the variable's substitutes in the network
        int written = 1;  // what the fill writes: the pattern column's values
        if (conversion == kConvOneOfN) {
            k = io.NominalCount(v);
            written = set.NominalCount(c);
            if (policy) fill = policy->nominal;
        } else if (conversion == kConvTwoState) {
            if (policy) fill = policy->twoState;
        } else if (policy) {
            fill = policy->numeric;
        }
        // A column with more values than the network's variable (a mismatch
        // the callers refuse first) would spill into the next variable's
        // substitutes or past the array.
        if (fill && written <= k && u + k <= static_cast<int>(io.substitutes.size())) {
            if (fill == &MissNumericMean) {
                meanColumns[means] = c;
                meanTargets[means] = io.substitutes.data() + u;
                if (++means == kMeansAtOnce) takeMeans();
            } else {
                fill(io.substitutes.data() + u, set, c);
            }
        }
        u += k;
    });
    if (means > 0) takeMeans();
    return u;
}

// The factors shown are the current network's: a record of another network
// (a design candidate, input selection's own) changes nothing on the screen,
// and its notice would ask the network views to show a network there may not be.
void RefreshFactorsMatrix(const IoRecord* io)
{
    if (gCurrentNetwork && io == &gCurrentNetwork->io) NotifyChanged(EngineChange::Weights);
}

}  // namespace

int PatFlaggedColumn(const std::vector<int>& flags, int k)
{
    for (int c = 0; c < static_cast<int>(flags.size()); ++c)
        if (flags[c] && k-- == 0) return c;
    return -1;
}

int gAttUnitMatch = 1;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gAttUnitMatch);

int NetNamesCanBeCopied()
{
    return NetMatchesPatterns() || (NetInputsMatchPatterns() && gCurrentPatternSet->outputs == 0);
}

void NetNamesToPatterns(const IoRecord& io, PatternSet& set)
{
    NetForEachPairedVariable(io, set, [&](int v, int column) { set.names[column] = io.names[v]; });
}

int NetInputsMatchPatterns()
{
    if (!gCurrentNetwork || !gCurrentPatternSet) return 0;
    const IoRecord& io = gCurrentNetwork->io;
    const PatternSet& set = *gCurrentPatternSet;
    if (io.inputs != set.inputs) return 0;
    return RoleMatches(io, set, set.inputFlags, io.inputs, 0);
}

int NetMatchesPatterns()
{
    if (!NetInputsMatchPatterns()) return 0;
    const IoRecord& io = gCurrentNetwork->io;
    const PatternSet& set = *gCurrentPatternSet;
    if (io.outputs != set.outputs) return 0;
    return RoleMatches(io, set, set.outputFlags, io.outputs, io.inputs);
}

void ShowScalingFactors(IoRecord* io, PatternSet* set)
{
    SetUpConversions(*io, *set, set->inputFlags, io->inputs, 0);
    SetUpConversions(*io, *set, set->outputFlags, io->outputs, io->inputs);
    RefreshFactorsMatrix(io);
    FillMissingSubstitutes(io, set);
}

void ShowScalingFactorsInputs(IoRecord* io, PatternSet* set)
{
    SetUpConversions(*io, *set, set->inputFlags, io->inputs, 0);
    RefreshFactorsMatrix(io);
    FillInputMissingSubstitutes(io, set);
}

void FillMissingSubstitutes(IoRecord* io, PatternSet* set)
{
    const int u = FillSubstitutes(*io, *set, set->inputFlags, io->inputs, 0, 0);
    FillSubstitutes(*io, *set, set->outputFlags, io->outputs, io->inputs, u);
}

void FillInputMissingSubstitutes(IoRecord* io, PatternSet* set)
{
    FillSubstitutes(*io, *set, set->inputFlags, io->inputs, 0, 0);
}

int ResetCaseErrors()
{
    const int cases = gCurrentPatternSet ? gCurrentPatternSet->cases : 0;
    try {
        std::vector<double>().swap(gRunAllCaseErrors);
        gRunAllCaseErrors.assign(static_cast<std::size_t>(cases), 0.0);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        NotifyChanged(EngineChange::CaseErrors);
        return 0;
    }
    NotifyChanged(EngineChange::CaseErrors);
    gTrainRmsError = 0.0;
    gVerifyRmsError = 0.0;
    gTrainingError = 0.0;
    gVerificationError = 0.0;
    return 1;
}
