#pragma once
// Whether the current network and the current pattern set agree, the
// drivers that derive a network's conversion factors and missing-value
// substitutes from a pattern set, and the per-case error array.
//
// Network input variable i is the set's (i+1)-th variable, in column order,
// whose input flag is set; output variable j the (j+1)-th with the output
// flag. A variable that is both takes part in both sequences.
#include "engine/io_record.h"
#include "engine/pattern_set.h"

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
