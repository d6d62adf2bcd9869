#pragma once
// The state the training driver sets up before its epochs, without its start
// path: on-line back propagation (eta 0.1, momentum 0.3) over the installed
// pattern cache of the set, in index order, no verification.
#include "engine/backprop.h"
#include "engine/net_pattern_match.h"
#include "engine/network.h"
#include "engine/pattern_cache.h"
#include "engine/report.h"
#include "engine/training_driver.h"
#include "engine/training_params.h"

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

} // namespace bench
