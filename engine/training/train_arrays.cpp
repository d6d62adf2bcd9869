/*
 * Allocates, checks and releases the per-layer work arrays of the trainers. An allocation is built
 * in a local and moved into its destination only when complete, so a failure cannot leave a
 * half-shaped array behind. The functions for the single arrays bind one global each to the
 * generic allocators and freers, and the fit test tells the driver whether arrays kept from an
 * earlier run suit the network at hand.
 */
#include "engine/training/train_arrays.h"

#include <algorithm>
#include <new>

#include "engine/core/report.h"
#include "engine/training/training_params.h"

UnitArrays gDeltas;
WeightArrays gPrevChange;
WeightArrays gGradient;
WeightArrays gPrevGradient;
WeightArrays gWorkC;
WeightArrays gWorkD;
WeightArrays gRates;
WeightArrays gSmoothedGradient;
WeightArrays gSavedWeights;
UnitArrays gGains;
UnitArrays gGainedOutputs;
UnitArrays gGainChanges;

void WeightArrays::Fill(double value)
{
    for (auto& block : layers) std::fill(block.begin(), block.end(), value);
}

int TrnAllocUnitArrays(const Network& net, UnitArrays& destination)
{
    try {
        UnitArrays a;
        a.layers.resize(net.layers.size());
        for (std::size_t l = 0; l < net.layers.size(); ++l) a.layers[l].assign(net.layers[l].units, 0.0);
        destination = std::move(a);
        return 1;
    } catch (const std::bad_alloc&) {
        // A failed allocation also drops what the destination held before, so no array of an older
        // shape stays in use.
        TrnFreeUnitArrays(destination);
        ShowFatalMsg(20);
        return 0;
    }
}

int TrnAllocWeightArrays(const Network& net, WeightArrays& destination)
{
    try {
        WeightArrays a;
        const std::size_t n = net.layers.size();
        a.layers.resize(n);
        a.strides.assign(n, 0);
        // Layer 0 has no incoming weights: its block stays empty and its stride 0. Layers of 3, 4
        // and 2 units give strides 0, 4 and 5 and blocks of 0, 16 and 10 doubles.
        for (std::size_t l = 1; l < n; ++l) {
            a.strides[l] = net.layers[l - 1].units + 1;
            a.layers[l].assign(static_cast<std::size_t>(net.layers[l].units) * a.strides[l], 0.0);
        }
        destination = std::move(a);
        return 1;
    } catch (const std::bad_alloc&) {
        TrnFreeWeightArrays(destination);
        ShowFatalMsg(20);
        return 0;
    }
}

namespace {

bool UnitArraysFit(const UnitArrays& a, const Network& net)
{
    // An array that is not allocated passes, for it has no shape that could disagree.
    if (a.Empty()) return true;
    if (a.layers.size() != net.layers.size()) return false;
    for (std::size_t l = 0; l < net.layers.size(); ++l)
        if (a.layers[l].size() != static_cast<std::size_t>(net.layers[l].units)) return false;
    return true;
}

bool WeightArraysFit(const WeightArrays& a, const Network& net)
{
    if (a.Empty()) return true;
    if (a.layers.size() != net.layers.size() || a.strides.size() != net.layers.size()) return false;
    for (std::size_t l = 1; l < net.layers.size(); ++l) {
        const int stride = net.layers[l - 1].units + 1;
        // The size alone would not do: 2 units with stride 6 and 3 units with stride 4 both need
        // 12 doubles, yet their rows start at different places.
        if (a.strides[l] != stride ||
            a.layers[l].size() != static_cast<std::size_t>(net.layers[l].units) * static_cast<std::size_t>(stride))
            return false;
    }
    return true;
}

}  // namespace

bool TrnWorkArraysFit(const Network& net)
{
    for (const UnitArrays* a : {&gDeltas, &gGains, &gGainedOutputs, &gGainChanges})
        if (!UnitArraysFit(*a, net)) return false;
    for (const WeightArrays* a :
         {&gPrevChange, &gGradient, &gPrevGradient, &gWorkC, &gWorkD, &gRates, &gSmoothedGradient, &gSavedWeights})
        if (!WeightArraysFit(*a, net)) return false;
    return true;
}

void TrnFreeUnitArrays(UnitArrays& arrays) { UnitArrays().layers.swap(arrays.layers); }

void TrnFreeWeightArrays(WeightArrays& arrays)
{
    WeightArrays empty;
    // The old blocks and strides end up in the local and are released with it.
    std::swap(arrays, empty);
}

int TrnAllocDeltas(const Network& net) { return TrnAllocUnitArrays(net, gDeltas); }
int TrnAllocPrevChange(const Network& net) { return TrnAllocWeightArrays(net, gPrevChange); }
int TrnAllocGradient(const Network& net) { return TrnAllocWeightArrays(net, gGradient); }
int TrnAllocPrevGradient(const Network& net) { return TrnAllocWeightArrays(net, gPrevGradient); }
int TrnAllocWorkC(const Network& net) { return TrnAllocWeightArrays(net, gWorkC); }
int TrnAllocWorkD(const Network& net) { return TrnAllocWeightArrays(net, gWorkD); }
int TrnAllocSmoothedGradient(const Network& net) { return TrnAllocWeightArrays(net, gSmoothedGradient); }
int TrnAllocSavedWeights(const Network& net) { return TrnAllocWeightArrays(net, gSavedWeights); }
int TrnAllocRates(const Network& net)
{
    if (!TrnAllocWeightArrays(net, gRates)) return 0;
    // Replaces the allocator's zeros by the value gStartEta has now; later steps of the schedule
    // do not reach this array.
    gRates.Fill(gStartEta);
    return 1;
}

void TrnFreeDeltas() { TrnFreeUnitArrays(gDeltas); }
void TrnFreePrevChange() { TrnFreeWeightArrays(gPrevChange); }
void TrnFreeGradient() { TrnFreeWeightArrays(gGradient); }
void TrnFreePrevGradient() { TrnFreeWeightArrays(gPrevGradient); }
void TrnFreeWorkC() { TrnFreeWeightArrays(gWorkC); }
void TrnFreeWorkD() { TrnFreeWeightArrays(gWorkD); }
void TrnFreeRates() { TrnFreeWeightArrays(gRates); }
void TrnFreeSmoothedGradient() { TrnFreeWeightArrays(gSmoothedGradient); }
void TrnFreeSavedWeights() { TrnFreeWeightArrays(gSavedWeights); }
