#pragma once
// The conversion record of a network: how the variables of a case become
// input units and how output units become variables again. Variables are
// numbered input variables first (0 .. inputs-1), then output variables.
#include <string>
#include <vector>

#include "engine/network/conversion_tables.h"

// Units of one step of a variable with this conversion and this many nominal
// values: one per value for One-of-N (none without values), else 1. The one
// rule for the record, the design and the layer sizes built from it.
inline int VariableUnitsFor(int conversion, int nominalCount) { return conversion == kConvOneOfN ? nominalCount : 1; }

// The accept threshold of a Kohonen output is the largest distance of a
// winner whose class is taken; at or below this none is set and every
// winner gives its class.
constexpr double kNoRejectionDistance = 0.0;

struct IoRecord {
    std::vector<double> scale;  // per variable: unit = value * scale + shift
    std::vector<double> shift;
    int inputs = 0;       // input variables
    int outputs = 0;      // output variables
    int inputUnits = 0;   // input units of ONE time step
    int outputUnits = 0;  // output units
    const VecNormEntry* inputNormalisation = &gVecNormTable[kVecNormNone];
    const VecNormEntry* outputNormalisation = &gVecNormTable[kVecNormNone];
    std::vector<double> conversion;     // per variable: conversion table index, a whole number
    std::vector<double> missingPolicy;  // per variable: missing-value policy index
    std::vector<double> parameter1;     // per variable, meaning by conversion (lower end, mean, off value)
    std::vector<double> parameter2;     // (upper end, factor per variance, on value)
    std::vector<double> substitutes;    // per unit: input units of one step, then output units
    std::vector<std::string> names;     // per variable; empty = unnamed
    std::vector<std::vector<std::string>> nominalValues;  // per variable; empty = numeric
    int steps = 1;                                        // time steps of the input window, at least 1
    int lookahead = 0;                                    // cases between the last input step and the target
    int classifyBy = 1;                                   // 1 by confidence, 0 by error
    double accept = 0.0;
    double reject = 0.0;

    // The output variables' parts of the per-variable arrays (index = inputs).
    double* OutputScale() { return scale.data() + inputs; }
    const double* OutputScale() const { return scale.data() + inputs; }
    double* OutputShift() { return shift.data() + inputs; }
    const double* OutputShift() const { return shift.data() + inputs; }
    double* OutputConversions() { return conversion.data() + inputs; }
    const double* OutputConversions() const { return conversion.data() + inputs; }
    double* OutputParameter1() { return parameter1.data() + inputs; }
    const double* OutputParameter1() const { return parameter1.data() + inputs; }
    double* OutputParameter2() { return parameter2.data() + inputs; }
    const double* OutputParameter2() const { return parameter2.data() + inputs; }

    int Variables() const { return inputs + outputs; }
    // The conversion table index of variable v.
    int ConversionOf(int v) const { return static_cast<int>(conversion[v]); }
    int NominalCount(int v) const { return static_cast<int>(nominalValues[v].size()); }
    // Units of one step of variable v: its nominal values for One-of-N, else 1.
    int VariableUnits(int v) const { return VariableUnitsFor(ConversionOf(v), NominalCount(v)); }
    // Where the substitutes of variable v start.
    int SubstituteOffset(int v) const
    {
        int offset = 0;
        for (int i = 0; i < v; ++i) offset += VariableUnits(i);
        return offset;
    }
    // Cases at the start of a pattern set that have no complete time window.
    int Lead() const { return steps + lookahead - 1; }
};

// Sizes every per-variable array (inputs + outputs) and the substitutes
// (inputUnits + outputUnits) from the counts already set, all values 0,
// names and nominal lists empty. Returns 1; 0 after message 20 (also for
// counts of 0), with the arrays released.
int NetIoAllocArrays(IoRecord& io);
// Releases every array of the record; the counts stay.
void NetIoFree(IoRecord& io);
