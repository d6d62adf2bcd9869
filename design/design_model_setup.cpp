/*
 * Fills the new-network design tables for a candidate and runs the one-pass trainings on the
 * current network. The design is passed on through globals, so the tables must be set before a
 * network is built from them.
 */
#include "design/design_model_setup.h"

#include "engine/network/kernel_networks.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/radial_centres.h"
#include "engine/training/training_params.h"

void DesignSetLayers(int layers, int type, std::initializer_list<int> middle)
{
    NetDesignAllocLayerTables();
    gNewnetNoLayers = gCreateLayerCount = layers;
    gNewnetType = type;
    // With tables too short, only the counts and type are set.
    if (static_cast<int>(gNewnetLayerUnits.size()) < layers) return;
    for (int l = 0; l < layers; ++l) gNewnetLayerWidths[l] = 1.0;
    int l = 1;
    for (int units : middle) gNewnetLayerUnits[l++] = units;
}

void DesignSetSummationUnits()
{
    // Needs the output count in entry 3: one output gives two summation units.
    if (gNewnetLayerUnits.size() > 3) gNewnetLayerUnits[2] = gNewnetLayerUnits[3] + 1;
}

void TrainProbabilisticNetwork(double smoothing)
{
    gProbabilisticSmoothing = smoothing;
    NetResetProbabilistic(gCurrentNetwork.get());
    OnProbabilisticTrain(nullptr);
}

void TrainRegressionNetwork(double smoothing)
{
    NetResetRegression(gCurrentNetwork.get());
    gProbabilisticSmoothing = smoothing;
    OnSampleCenter(nullptr);
    OnRegressionTrain(nullptr);
}
