#pragma once
// The function tables of the units: their activations and PSPs. The
// position of an entry is what binary network files store; its name is the
// keyword of the text files. Layers point at entries, so a function is known
// by its entry, never by a tag. (The case errors a network is scored by are
// with the network record, engine/network/network.h: they read its outputs.)
#include "engine/core/table_lookup.h"

using ActivationFn = double (*)(double x);
using DerivativeFn = double (*)(double y);             // of the unit output y
using LayerFn = void (*)(int units, double* outputs);  // in place, after the activations
using PspFn = double (*)(const double* weights, const double* inputs, int n, double threshold);

struct ActivationEntry {
    const char* name;
    ActivationFn function;
    DerivativeFn derivative;
    LayerFn layerFunction;  // null for all but Softmax and Unitsum
};

struct PspEntry {
    const char* name;
    PspFn function;
};

enum ActivationIndex {
    kActLinear,
    kActLogistic,
    kActHyperbolic,
    kActNegExponential,
    kActSoftmax,
    kActUnitsum,
    kActSquareRoot,
    kActSine,
    kActRamp,
    kActStep,
    kActivationCount
};
enum PspIndex { kPspLinear, kPspRadial, kPspDivision, kPspCount };

extern const ActivationEntry gActivationTable[kActivationCount];
extern const PspEntry gPspTable[kPspCount];

inline const ActivationEntry* ActivationAt(int index) { return TableEntryAt(gActivationTable, index); }
inline const PspEntry* PspAt(int index) { return TableEntryAt(gPspTable, index); }
inline int ActivationIndexOf(const ActivationEntry* e) { return TableIndexOf(gActivationTable, e); }
inline int PspIndexOf(const PspEntry* e) { return TableIndexOf(gPspTable, e); }

// The layer-level normalisations of the Softmax and Unitsum entries.
void LayerUnitsum(int units, double* outputs);
void LayerSoftmax(int units, double* outputs);
