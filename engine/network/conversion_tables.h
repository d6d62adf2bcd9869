#pragma once
// The tables of the conversion record: variable conversions with their
// set-ups, vector normalisations and missing-value policies. Each output
// table is the input table with entries added at the end, so one array
// serves both and the input side uses its first entries only.
#include "engine/core/table_lookup.h"

struct IoRecord;
struct PatternSet;

// Sets scale[v] and shift[v] of the record from the training cases of the column.
using ConversionSetupFn = void (*)(IoRecord& io, int v, const PatternSet& set, int column);
using VecNormFn = void (*)(double* vector, int count);
// Writes the substitutes of one variable (n for One-of-N, else one).
using MissingFn = void (*)(double* destination, const PatternSet& set, int column);

struct ConversionEntry {
    const char* name;
    ConversionSetupFn setup;
};

struct VecNormEntry {
    const char* name;
    VecNormFn function;
};

struct MissingPolicyEntry {
    const char* name;
    MissingFn numeric;
    MissingFn nominal;   // One-of-N variables
    MissingFn twoState;  // Two-state variables
};

enum ConversionIndex { kConvMinimax, kConvOneOfN, kConvTwoState, kConvMeanSd, kConvExplicit, kConvNone, kConvKohonen };
inline constexpr int kInputConversionCount = 6;
inline constexpr int kOutputConversionCount = 7;

enum VecNormIndex { kVecNormNone, kVecNormUnitLength, kVecNormUnitSum, kVecNormMaximum, kVecNormMinimum, kVecNormStep };
inline constexpr int kInputVecNormCount = 3;
inline constexpr int kOutputVecNormCount = 6;

enum MissingPolicyIndex { kMissMean, kMissMedian, kMissZero, kMissMin, kMissMax, kMissingPolicyCount };

extern const ConversionEntry gConversionTable[kOutputConversionCount];
extern const VecNormEntry gVecNormTable[kOutputVecNormCount];
extern const MissingPolicyEntry gMissingPolicyTable[kMissingPolicyCount];

inline const ConversionEntry* InputConversionByName(const char* name)
{
    return TableFindByName(gConversionTable, name, kInputConversionCount);
}
inline const ConversionEntry* OutputConversionByName(const char* name)
{
    return TableFindByName(gConversionTable, name, kOutputConversionCount);
}
inline const VecNormEntry* InputVecNormByName(const char* name)
{
    return TableFindByName(gVecNormTable, name, kInputVecNormCount);
}
inline const VecNormEntry* OutputVecNormByName(const char* name)
{
    return TableFindByName(gVecNormTable, name, kOutputVecNormCount);
}
inline const VecNormEntry* InputVecNormAt(int i) { return TableEntryAt(gVecNormTable, i, kInputVecNormCount); }
inline const VecNormEntry* OutputVecNormAt(int i) { return TableEntryAt(gVecNormTable, i, kOutputVecNormCount); }
inline int VecNormIndexOf(const VecNormEntry* e) { return TableIndexOf(gVecNormTable, e); }
inline const MissingPolicyEntry* MissingPolicyByName(const char* name)
{
    return TableFindByName(gMissingPolicyTable, name);
}

// The substitute function of a policy for a variable of the given
// conversion: One-of-N variables take the many-state one, Two-state
// variables the two-state one, all others the numeric one. Null for a
// policy index outside the table.
inline MissingFn MissingFunctionFor(int conversion, int policy)
{
    const MissingPolicyEntry* e = TableEntryAt(gMissingPolicyTable, policy);
    if (!e) return nullptr;
    if (conversion == kConvOneOfN) return e->nominal;
    if (conversion == kConvTwoState) return e->twoState;
    return e->numeric;
}

// Set-up functions.
void ConvMinimaxSetup(IoRecord& io, int v, const PatternSet& set, int column);
void ConvOneOfNSetup(IoRecord& io, int v, const PatternSet& set, int column);
void ConvTwoStateSetup(IoRecord& io, int v, const PatternSet& set, int column);
void ConvMeanSdSetup(IoRecord& io, int v, const PatternSet& set, int column);
void ConvExplicitSetup(IoRecord& io, int v, const PatternSet& set, int column);
void ConvNoneSetup(IoRecord& io, int v, const PatternSet& set, int column);
void ConvKohonenSetup(IoRecord& io, int v, const PatternSet& set, int column);

// Vector normalisations, in place.
void VecNormNone(double* v, int n);
void VecNormUnitLength(double* v, int n);
void VecNormUnitSum(double* v, int n);
void VecNormMaximum(double* v, int n);
void VecNormMinimum(double* v, int n);
void VecNormStep(double* v, int n);

// Missing-value substitutes. They count only training cases whose value is
// present, and allocate nothing.
void MissNumericMean(double* d, const PatternSet& set, int column);
// The means of up to kMeansAtOnce numeric columns in one pass over the rows,
// each the same as MissNumericMean gives it (a pass per column would read
// every row once for each column): the mean of columns[k] into *targets[k].
inline constexpr int kMeansAtOnce = 64;
void MissNumericMeans(const PatternSet& set, const int* columns, double* const* targets, int count);
void MissNumericMedian(double* d, const PatternSet& set, int column);
void MissNumericZero(double* d, const PatternSet& set, int column);
void MissNumericMin(double* d, const PatternSet& set, int column);
void MissNumericMax(double* d, const PatternSet& set, int column);
void MissNominalMean(double* d, const PatternSet& set, int column);
void MissNominalMedian(double* d, const PatternSet& set, int column);
void MissNominalZero(double* d, const PatternSet& set, int column);
void MissNominalMin(double* d, const PatternSet& set, int column);
void MissNominalMax(double* d, const PatternSet& set, int column);
void MissTwoStateMean(double* d, const PatternSet& set, int column);
void MissTwoStateMedian(double* d, const PatternSet& set, int column);
void MissTwoStateZero(double* d, const PatternSet& set, int column);
void MissTwoStateMin(double* d, const PatternSet& set, int column);
void MissTwoStateMax(double* d, const PatternSet& set, int column);
