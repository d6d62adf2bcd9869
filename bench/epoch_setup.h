#pragma once
// The state the training driver sets up before its epochs, without its start
// path: on-line back propagation (eta 0.1, momentum 0.3) over the installed
// pattern cache of the set, in index order, no verification; or batch
// epochs of quick propagation over the same cache. And the network the
// epoch benchmarks train.
#include <memory>

#include "engine/cases/pattern_cache.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"

namespace bench {

inline void PrepareEpochs(Network& net, PatternSet& set)
{
    gInteractive = 0;
    gShuffle = 0;
    gCrossVerification = 0;
    gStartEta = gEndEta = 0.1;
    gStartMomentum = gEndMomentum = 0.3;
    gEpochs = 1000000;
    gCaseTrainHook = &TrnBackpropCaseStep;
    gCaseVerifyHook = &TrnVerifyCase;
    gEpochEndHook = nullptr;
    gPreEpochHook = nullptr;
    TrnSetupBackprop(&net);
    PatCacheBuild(&net.io, &set);
    ResetCaseErrors();
}

// Releases what PrepareEpochs made.
inline void EndEpochs(Network& net)
{
    PatCacheFree();
    TrnFreeBackprop(&net);
}

// The same state for batch epochs of quick propagation.
inline void PrepareQuickpropEpochs(Network& net, PatternSet& set)
{
    PrepareEpochs(net, set);
    TrnFreeBackprop(&net);
    TrnSetupQuickprop(&net);
    gCaseTrainHook = &TrnGradientCaseStep;
    gEpochEndHook = &TrnQuickpropEpochEnd;
}

// Releases what PrepareQuickpropEpochs made.
inline void EndQuickpropEpochs(Network& net)
{
    PatCacheFree();
    TrnFreeQuickprop(&net);
    gEpochEndHook = nullptr;
}

// A fully connected inputs-hidden-outputs network of logistic units whose
// conversions are the identity (the raw rows serve); the weights and
// thresholds of each layer uniform in +-halfWidth(units of the layer below),
// drawn from seed 777.
template <class HalfWidth>
std::unique_ptr<Network> LogisticNetwork(int inputs, int hidden, int outputs, HalfWidth halfWidth)
{
    auto net = std::make_unique<Network>();
    const int units[3] = {inputs, hidden, outputs};
    net->layers.resize(3);
    for (int l = 0; l < 3; ++l) {
        LayerSetUnits(net->layers[l], units[l], 1, 3);
        if (l == 0) continue;
        net->layers[l].activation = &gActivationTable[kActLogistic];
        ConnSetBlock(net->layers[l].connections[l - 1], units[l - 1], units[l]);
    }
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = inputs;
    io.outputs = io.outputUnits = outputs;
    NetIoAllocArrays(io);
    for (int v = 0; v < inputs + outputs; ++v) io.scale[v] = 1.0;
    SeedRandomFrom(777);
    for (int l = 1; l < 3; ++l) {
        const double r = halfWidth(units[l - 1]);
        for (double& w : net->layers[l].connections[l - 1].weights) w = RandomUniformBetween(-r, r);
        for (double& t : net->layers[l].thresholds) t = RandomUniformBetween(-r, r);
    }
    return net;
}

}  // namespace bench
