/*
 * Answers 1 or 0 about the current network and pattern set. Each call reads the globals afresh, so
 * an answer holds only until they change. With no current network, every network test gives 0.
 */
#include "gui/enable_predicates.h"

#include "engine/cases/pattern_set.h"
#include "engine/network/network.h"

namespace {

// Counts the output variables with (nominal) or without value lists.
int OutputsWithValues(bool nominal)
{
    if (!gCurrentNetwork) return 0;
    const IoRecord& io = gCurrentNetwork->io;
    int count = 0;
    // With inputs 3 and Variables() 5, v takes 3 and 4. If nominalValues has only 4 entries,
    // variable 4 is counted neither as nominal nor as numeric.
    for (int v = io.inputs; v < io.Variables() && v < int(io.nominalValues.size()); ++v)
        if (io.nominalValues[std::size_t(v)].empty() != nominal) ++count;
    return count;
}

bool LayerOnePsp(int psp)
{
    // The layer count must be tested before layers[1] is read. The match is by address: psp has to
    // point at this very table entry.
    return gCurrentNetwork && gCurrentNetwork->LayerCount() >= 2 && gCurrentNetwork->layers[1].psp == &gPspTable[psp];
}

}  // namespace

int NetworkLoaded() { return gCurrentNetwork ? 1 : 0; }
int PatternSetLoaded() { return gCurrentPatternSet ? 1 : 0; }
int IsPcaNetwork() { return LayerOnePsp(kPspLinear) ? 1 : 0; }
int IsProbabilisticNetwork() { return gCurrentNetwork && gCurrentNetwork->type == kNetProbabilistic ? 1 : 0; }
int IsRegressionNetwork() { return gCurrentNetwork && gCurrentNetwork->type == kNetRegression ? 1 : 0; }
int HasNominalOutput() { return OutputsWithValues(true) > 0 ? 1 : 0; }
int HasNumericOutput() { return OutputsWithValues(false) > 0 ? 1 : 0; }

int IsTimeSeriesNetwork()
{
    return gCurrentNetwork && gCurrentNetwork->io.steps >= 2 && gCurrentNetwork->io.lookahead == 1 ? 1 : 0;
}

int IsTwoClassNetwork()
{
    if (!gCurrentNetwork) return 0;
    const IoRecord& io = gCurrentNetwork->io;
    // The size test stands before the lookup, so a conversion list shorter than the variables
    // gives 0.
    return io.outputs == 1 && io.Variables() <= int(io.conversion.size()) && io.ConversionOf(io.inputs) == kConvTwoState
               ? 1
               : 0;
}

int IsLinearNetwork()
{
    if (!gCurrentNetwork || gCurrentNetwork->LayerCount() == 0) return 0;
    const Layer& out = gCurrentNetwork->OutputLayer();
    return out.psp == &gPspTable[kPspLinear] && out.activation == &gActivationTable[kActLinear] ? 1 : 0;
}
