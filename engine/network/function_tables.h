#pragma once
// The function tables of the units and of the case errors. The position of an
// entry is what binary network files store; its name is the keyword of the
// text files. Layers and networks point at entries, so a function is known by
// its entry, never by a tag.
#include "engine/core/table_lookup.h"

struct Network;

using ActivationFn = double (*)(double x);
using DerivativeFn = double (*)(double y);             // of the unit output y
using LayerFn = void (*)(int units, double* outputs);  // in place, after the activations
using PspFn = double (*)(const double* weights, const double* inputs, int n, double threshold);
using ErrorFn = double (*)(const Network& net, const double* targets);
using ErrorDerivFn = double (*)(double y, double t);
using DeltaFn = double (*)(double y, double t);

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

struct ErrorEntry {
    const char* name;
    ErrorFn function;
    ErrorDerivFn derivative;
};

struct OutputDeltaRow {
    const ActivationEntry* activation;
    const ErrorEntry* error;
    DeltaFn delta;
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
enum ErrorIndex { kErrSumSquared, kErrCityBlock, kErrEntropySingle, kErrEntropyMultiple, kErrKohonen, kErrorCount };

extern const ActivationEntry gActivationTable[kActivationCount];
extern const PspEntry gPspTable[kPspCount];
extern const ErrorEntry gErrorTable[kErrorCount];
inline constexpr int kOutputDeltaCount = 2;
extern const OutputDeltaRow gOutputDeltaTable[kOutputDeltaCount];

inline const ActivationEntry* ActivationAt(int index) { return TableEntryAt(gActivationTable, index); }
inline const PspEntry* PspAt(int index) { return TableEntryAt(gPspTable, index); }
inline const ErrorEntry* ErrorAt(int index) { return TableEntryAt(gErrorTable, index); }
inline int ActivationIndexOf(const ActivationEntry* e) { return TableIndexOf(gActivationTable, e); }
inline int PspIndexOf(const PspEntry* e) { return TableIndexOf(gPspTable, e); }
inline int ErrorIndexOf(const ErrorEntry* e) { return TableIndexOf(gErrorTable, e); }

// The layer-level normalisations of the Softmax and Unitsum entries.
void LayerUnitsum(int units, double* outputs);
void LayerSoftmax(int units, double* outputs);

// The error functions return a squared quantity; the caller takes the root.
double ErrSumSquared(const Network& net, const double* t);
double ErrCityBlock(const Network& net, const double* t);
double ErrEntropySingle(const Network& net, const double* t);
double ErrEntropyMultiple(const Network& net, const double* t);
double ErrKohonen(const Network& net, const double* t);
double ErrDerivSumSquared(double y, double t);
double ErrDerivCityBlock(double y, double t);
double ErrDerivEntropySingle(double y, double t);
double ErrDerivEntropyMultiple(double y, double t);
double ErrDerivKohonen(double y, double t);
// -1 for any arguments: the Levenberg-Marquardt step installs it for a moment.
double ErrConstMinusOne(double y, double t);

double DeltaLogisticEntropy(double y, double t);
double DeltaSoftmaxEntropy(double y, double t);

// Outputs of Entropy (single) are kept this far from 0 and 1 before the
// logarithms, so a saturated wrong output scores a large error.
inline constexpr double kEntropyClamp = 1e-15;
