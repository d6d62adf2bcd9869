#pragma once
// The pattern set: cases (rows) by variables (columns), with the roles of the
// variables, their nominal values, the subset of each case and the exchange
// attributes the statistics package's data files carry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/text_lines.h"  // kMissingValue

enum SubsetCode { kSubsetTraining = 0, kSubsetVerification = 1, kSubsetTest = 2, kSubsetIgnored = 3 };

struct VariableInfo {
    std::int16_t format[4] = {8, 3, 0, 0};  // passed on to the package unchanged
    double missingCode = kMissingValue;     // marks a missing value in the package's files
    std::string longName;                   // empty when there is none
};

inline constexpr int kNewSetCapacity = 256;
inline constexpr std::size_t kHeaderMaxLength = 80;

struct PatternSet {
    int variables = 0;
    int inputs = 0;   // variables whose input flag is set
    int outputs = 0;  // variables whose output flag is set
    int cases = 0;
    int training = 0;      // cases with subset code 0
    int verification = 0;  // code 1
    int test = 0;          // code 2
    // One row per case slot (capacity of them); row i < cases holds
    // `variables` values, later slots are empty and never read.
    std::vector<std::vector<double>> rows;
    std::vector<std::string> names;                      // per variable; empty = unnamed
    std::vector<std::vector<std::string>> nominalLists;  // per variable; empty = numeric
    std::vector<std::string> caseNames;                  // per slot; empty = unnamed
    std::vector<int> inputFlags;                         // per variable, 1 = input
    std::vector<int> outputFlags;                        // per variable, 1 = output
    std::vector<int> subsetCodes;                        // per slot: SubsetCode
    int capacity = 0;                                    // case slots of rows, caseNames, subsetCodes
    std::string header;                                  // statistics-package file header, at most 80 characters
    std::vector<VariableInfo> variableInfo;              // per variable
    // Per case, 1 where the time-series lead (not the user) ignored the case,
    // so that a later lead returns only those; empty when none. Kept with the
    // set it describes; files do not store it.
    std::vector<char> leadMarks;

    double Value(int c, int v) const { return rows[c][v]; }
    bool IsNominal(int v) const { return !nominalLists[v].empty(); }
    int NominalCount(int v) const { return static_cast<int>(nominalLists[v].size()); }
};

// Calls f(value) for every training case (subset 0) whose value in the
// column is present, in case order: what the conversion set-ups and the
// missing-value substitutes learn from.
template <class F>
void PatForEachTrainingValue(const PatternSet& set, int column, F&& f)
{
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] != kSubsetTraining) continue;
        const double x = set.rows[c][column];
        if (x != kMissingValue) f(x);
    }
}

// Adds n to the count of the subset the code names (nothing for the ignored
// cases, which are not counted).
inline void AddToSubset(PatternSet& set, int code, int n)
{
    switch (code) {
    case kSubsetTraining: set.training += n; break;
    case kSubsetVerification: set.verification += n; break;
    case kSubsetTest: set.test += n; break;
    default: break;
    }
}

// The current pattern set; null when none is open.
extern std::unique_ptr<PatternSet> gCurrentPatternSet;

// A new set of `inputs` input and `outputs` output variables named VAR1..,
// one training case of missing values, capacity 256. Null after message 20
// (also when inputs + outputs is 0).
std::unique_ptr<PatternSet> PatNewSet(int inputs, int outputs);
// Sizes every array for the counts the caller has set (variables, inputs,
// outputs and the four case counts): capacity = cases, rows of `variables`
// values, names, flags and nominal lists empty, new-variable infos. The
// values, flags and subset codes are the caller's to fill. Returns 1, or 0
// after message 20 (also for 0 cases or 0 variables); the caller then
// releases the record.
int PatAllocArrays(PatternSet& set);
// Releases a set; null is ignored.
void PatFree(std::unique_ptr<PatternSet>& set);
// 1 when every value of every nominal variable is missing or the code of one
// of its values (a whole number from 1 to their count); a file that gives a
// nominal variable any other value is damaged.
int PatNominalCodesFit(const PatternSet& set);
// A deep copy whose capacity is its number of cases; null after message 20.
std::unique_ptr<PatternSet> PatDuplicate(const PatternSet& set);
