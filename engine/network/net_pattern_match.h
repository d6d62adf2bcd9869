#pragma once
// Whether the current network and the current pattern set agree, the
// drivers that derive a network's conversion factors and missing-value
// substitutes from a pattern set, and the per-case error array.
//
// Network input variable i is the set's (i+1)-th variable, in column order,
// whose input flag is set; output variable j the (j+1)-th with the output
// flag. A variable that is both takes part in both sequences.
#include "engine/cases/pattern_set.h"
#include "engine/core/io_record.h"

// 1 when both documents exist, the variable counts agree and every pair of
// corresponding variables has the same number of nominal values.
int NetMatchesPatterns();
// The same for the input variables only.
int NetInputsMatchPatterns();

// The conversion factors of every variable of io from the training cases of
// set, then the substitutes; refreshes the factors matrix.
void ShowScalingFactors(IoRecord* io, PatternSet* set);
void ShowScalingFactorsInputs(IoRecord* io, PatternSet* set);
void FillMissingSubstitutes(IoRecord* io, PatternSet* set);
void FillInputMissingSubstitutes(IoRecord* io, PatternSet* set);

// A zeroed per-case error array for the current pattern set, shown by the
// pattern bar chart. 1, or 0 after message 20 (the chart then shows no bars
// and the error globals keep their values).
int ResetCaseErrors();

// The column of the k-th (0-based) variable whose flag is set, or -1.
int PatFlaggedColumn(const std::vector<int>& flags, int k);

// Storage of the switch "att_unit_match", on as the program starts: the
// names of the network's variables are compared with the set's, and a new
// set takes those of a network that fits it.
extern int gAttUnitMatch;
// Variable names can pass between the current network and pattern set when
// both exist and match, or when their inputs match and the set has no
// outputs to pair with the network's.
int NetNamesCanBeCopied();
// Calls copy(network variable, set column) for every input and output
// variable of the network paired with one of the set's flagged variables.
template <class Copy>
void NetForEachPairedVariable(const IoRecord& io, const PatternSet& set, Copy copy)
{
    for (int k = 0; k < io.inputs; ++k) {
        const int column = PatFlaggedColumn(set.inputFlags, k);
        if (column >= 0) copy(k, column);
    }
    for (int k = 0; k < io.outputs; ++k) {
        const int column = PatFlaggedColumn(set.outputFlags, k);
        if (column >= 0) copy(io.inputs + k, column);
    }
}
// The network's variable names replace those of the set's paired variables.
void NetNamesToPatterns(const IoRecord& io, PatternSet& set);
