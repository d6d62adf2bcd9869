#pragma once
// The work arrays of the gradient trainers, kept between runs of the
// algorithm that allocated them.
//
// A unit-shaped array has one block per layer, one double per unit. A
// weight-shaped array has one block per layer (block 0 empty); block l holds,
// for each unit of layer l, (units of layer l-1) + 1 doubles: the weights
// from the layer before in source order, then the threshold. Each block is
// contiguous, row after row.
#include <cstddef>
#include <vector>

#include "engine/network/network.h"

struct UnitArrays {
    std::vector<std::vector<double>> layers;

    bool Empty() const { return layers.empty(); }
    double* Layer(int l) { return layers[l].data(); }
};

struct WeightArrays {
    std::vector<std::vector<double>> layers;
    std::vector<int> strides;  // per layer: doubles per unit row

    bool Empty() const { return layers.empty(); }
    double* Row(int l, int j) { return layers[l].data() + static_cast<std::size_t>(j) * strides[l]; }
    const double* Row(int l, int j) const { return layers[l].data() + static_cast<std::size_t>(j) * strides[l]; }
    void Fill(double value);
};

extern UnitArrays gDeltas;
extern WeightArrays gPrevChange;
extern WeightArrays gGradient;
extern WeightArrays gPrevGradient;
extern WeightArrays gWorkC;
extern WeightArrays gWorkD;
extern WeightArrays gRates;
extern WeightArrays gSmoothedGradient;
extern WeightArrays gSavedWeights;
// The trainable-gain variant of back propagation: each unit's gain, its
// output times its gain as the next layer takes it, and the gain's previous
// change (its momentum memory).
extern UnitArrays gGains;
extern UnitArrays gGainedOutputs;
extern UnitArrays gGainChanges;

// Shaped like the network; 1, or 0 after message 20 (fatal box) with the
// destination left empty.
int TrnAllocUnitArrays(const Network& net, UnitArrays& destination);
int TrnAllocWeightArrays(const Network& net, WeightArrays& destination);
void TrnFreeUnitArrays(UnitArrays& arrays);
// Every work array that is allocated is shaped like this network.
bool TrnWorkArraysFit(const Network& net);
void TrnFreeWeightArrays(WeightArrays& arrays);

// The named arrays: each allocator fills its global (the previous changes
// and the smoothed gradient with 0, the rates with start_eta); each freer
// empties it.
int TrnAllocDeltas(const Network& net);
int TrnAllocPrevChange(const Network& net);
int TrnAllocGradient(const Network& net);
int TrnAllocPrevGradient(const Network& net);
int TrnAllocWorkC(const Network& net);
int TrnAllocWorkD(const Network& net);
int TrnAllocRates(const Network& net);
int TrnAllocSmoothedGradient(const Network& net);
int TrnAllocSavedWeights(const Network& net);
void TrnFreeDeltas();
void TrnFreePrevChange();
void TrnFreeGradient();
void TrnFreePrevGradient();
void TrnFreeWorkC();
void TrnFreeWorkD();
void TrnFreeRates();
void TrnFreeSmoothedGradient();
void TrnFreeSavedWeights();
