#pragma once
// The network records: a chain of layers, each unit computing a PSP from the
// previous layer's outputs, its weight row and its threshold and passing it
// through the layer's activation; plus the conversion record, and the table
// of the case errors a network is scored by (they read its outputs). As in
// the units' tables (engine/network/function_tables.h), the position of an
// error entry is what binary network files store and its name the keyword
// of the text files.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io_record.h"
#include "engine/core/table_lookup.h"
#include "engine/network/function_tables.h"

enum NetworkType {
    kNetMlp = 0,
    kNetRbf = 1,
    kNetKohonen = 2,
    kNetLinear = 3,
    kNetProbabilistic = 4,
    kNetRegression = 5,
    kNetRecurrent = 6
};

// The weights from one source layer into one layer: destinationUnits rows of
// sourceUnits weights, stored row after row in one block (row j starts at
// j * sourceUnits). sourceUnits 0 means the source layer is not connected.
struct LayerConnection {
    int sourceUnits = 0;
    int destinationUnits = 0;
    int fixed = 0;  // 1 = marked fixed ("fixed_weights")
    std::vector<double> weights;

    bool Connected() const { return sourceUnits != 0; }
    int RowStride() const { return sourceUnits; }
    double* Row(int j) { return weights.data() + static_cast<std::size_t>(j) * sourceUnits; }
    const double* Row(int j) const { return weights.data() + static_cast<std::size_t>(j) * sourceUnits; }
};

struct Layer {
    int units = 0;
    int width = 1;                             // units per row when shown as a grid (Kohonen map)
    std::vector<double> classLabels;           // per unit: 0 or missing = none, k = k-th nominal value
    std::vector<std::string> unitNames;        // per unit: empty = no name
    std::vector<double> outputs;               // per unit: outputs of the last forward pass
    std::vector<double> thresholds;            // per unit: PSP threshold; spread factor of radial layers
    std::vector<LayerConnection> connections;  // one per layer of the network, by SOURCE layer
    const PspEntry* psp = &gPspTable[kPspLinear];
    // The activation entry carries the derivative and the layer-level
    // function that always go with it.
    const ActivationEntry* activation = &gActivationTable[kActLinear];

    DerivativeFn ActivationDerivative() const { return activation->derivative; }
    LayerFn LayerFunction() const { return activation->layerFunction; }
};

// The case errors: a network is scored by one entry of their table, and a
// pair of output activation and error may have a combined output delta.
struct Network;

using ErrorFn = double (*)(const Network& net, const double* targets);
using ErrorDerivFn = double (*)(double y, double t);
using DeltaFn = double (*)(double y, double t);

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

enum ErrorIndex { kErrSumSquared, kErrCityBlock, kErrEntropySingle, kErrEntropyMultiple, kErrKohonen, kErrorCount };

extern const ErrorEntry gErrorTable[kErrorCount];
inline constexpr int kOutputDeltaCount = 2;
extern const OutputDeltaRow gOutputDeltaTable[kOutputDeltaCount];

inline const ErrorEntry* ErrorAt(int index) { return TableEntryAt(gErrorTable, index); }
inline int ErrorIndexOf(const ErrorEntry* e) { return TableIndexOf(gErrorTable, e); }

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

struct Network {
    int type = kNetMlp;
    std::vector<Layer> layers;  // layer 0 is the input layer, the last the output layer
    IoRecord io;
    const ErrorEntry* errorFunction = &gErrorTable[kErrSumSquared];
    // Normally errorFunction->derivative; the Levenberg-Marquardt step swaps it for a moment.
    ErrorDerivFn errorDerivative = &ErrDerivSumSquared;
    DeltaFn outputDelta = nullptr;  // combined output delta, set by NetSelectOutputDelta

    int LayerCount() const { return static_cast<int>(layers.size()); }
    Layer& OutputLayer() { return layers.back(); }
    const Layer& OutputLayer() const { return layers.back(); }
};

// The input units of a row: input units per step times steps.
inline int RowInputCount(const Network& net) { return net.io.inputUnits * net.io.steps; }

// The current network; null when none is loaded.
extern std::unique_ptr<Network> gCurrentNetwork;

// Sizes a layer for `units` units: per-unit arrays all 0 (names empty) and
// `layerCount` unconnected connection records. Throws std::bad_alloc.
void LayerSetUnits(Layer& layer, int units, int width, int layerCount);
// Connects a block: sourceUnits x destinationUnits weights, all 0, not fixed.
// Throws std::bad_alloc.
void ConnSetBlock(LayerConnection& conn, int sourceUnits, int destinationUnits);
// Makes the record unconnected and releases its weights.
void ConnClear(LayerConnection& conn);

// Sets the error function with its own derivative, and chooses the output delta again.
void NetSetErrorFunction(Network& net, const ErrorEntry* error);
// Stores the combined output delta of the pair (output activation, error
// function), or null when the table has no such row.
void NetSelectOutputDelta(Network& net);
// Releases a network and everything it owns; a null network is ignored.
void NetFree(std::unique_ptr<Network>& net);
