#pragma once
// Operations that change the shape or the order of a pattern set: inserting
// and deleting cases and variables, reordering and sorting cases, dealing the
// subsets anew, the case-index variable, dropping what holds missing values
// and ignoring the lead cases of a time-series network. Each keeps the
// counts, the capacity and the per-case arrays consistent; refreshing views
// is the caller's, except where noted.
#include "engine/cases/pattern_set.h"

// Case slots a set can ever hold.
inline constexpr int kMaxPatternCases = 536870912;

// The column the case comparators compare while a sort runs.
extern int gSortVariable;

// On the current set. n > 0 inserts n cases before position; n < 0 deletes
// -n cases from position. 1, or 0 after message 47, 48 or 20 with the set
// unchanged.
int PatInsertCases(int position, int n);
// The same for variables; 0 after message 49 or 20.
int PatInsertVariables(int position, int n);
// Training cases first, then verification, test and ignored, each group in
// its order. 1, or 0 after message 20.
int PatReorderBySubset(PatternSet* set);
// Makes set current and gives it a first variable "NNINDEX" numbering the
// cases from 1, neither input nor output. Returns 0.
int PatAddIndexVariable(PatternSet* set);
// The subset commands: 0 deal training/verification anew, 1 the same with
// test, 2 every case after the lead, 3 reorder by subset, 4 index variable.
int PatSetOperation(PatternSet* set, int code);
// Mode 0: active cases with a missing value in a used variable become
// ignored. Mode 1: used variables with a missing value in an active case lose
// their roles.
void PatDropMissingCases(PatternSet* set, int mode);
// Sorts the cases of the current set by one column. Returns 0.
int PatSortCases(int ascending, int column);
int PatCompareAscending(const PatternSet& set, int a, int b);
int PatCompareDescending(const PatternSet& set, int a, int b);
// Permutes the cases at random; the subset codes stay with the positions.
int PatShuffleCases(PatternSet* set);

// The cases at the start of the set that a time-series network cannot use:
// steps + lookahead - 1 of the current network, 0 without one.
int PatCurrentLead();
// Returns the cases that an earlier lead ignored to training (cases the user
// ignored stay ignored), ignores the first min(n, cases) and copies the
// counts into the pattern window's count fields.
void PatIgnoreLeadCases(int n);
// Applies the current network's lead to the current set, when both exist and
// the lead is not 0, and keeps the run-one case inside the usable cases.
void PatIgnoreTimeSeriesLead();
// Forgets which cases of the current set the lead ignored.
void PatForgetLeadMarks();

// The nominal value a number stands for in a variable's list (codes from 1),
// or null when it stands for none.
const std::string* PatNominalText(const PatternSet& set, int v, double x);
