// The function choices, the weight commands, deleting a layer and the
// weight histogram of the network window.
#include "analysis/net_edit_commands.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/view_refresh.h"
#include "engine/net_editing.h"
#include "engine/network.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/training_driver.h"
#include "engine/training_params.h"
#include "engine/training_stop.h"
#include "engine/weight_init.h"
#include "views/chart_models.h"

namespace {

constexpr int kMsgTooFewLayers = 150;
constexpr int kMsgRandomised = 155;

// The selected layer's 0-based index, kept inside the current network.
int SelectedLayer(const Network& net)
{
    return std::clamp(gNetLayer, 1, net.LayerCount()) - 1;
}

bool LinearLayer(const Layer& layer) { return layer.psp == &gPspTable[kPspLinear]; }

// Starts training afresh: the algorithm's work arrays go, and the epoch
// count and the last errors return to zero.
void RestartTraining(Network& net)
{
    TrnEndAlgorithm(&net);
    gEpochCount = 0;
    gTrainRmsError = 0.0;
    gVerifyRmsError = 0.0;
}

} // namespace

void MarkNetworkChanged()
{
    ResetRunResults();
    gNetworkModified = 1;
}

int OnNetLayerActFn(KaParameter*)
{
    if (!gCurrentNetwork) return 0;
    const ActivationEntry* entry = ActivationAt(gNetLayerActFn.value);
    if (!entry) return 0;
    Network& net = *gCurrentNetwork;
    const int layer = SelectedLayer(net);
    net.layers[layer].activation = entry;
    if (layer == net.LayerCount() - 1) NetSelectOutputDelta(net);
    MarkNetworkChanged();
    return 0;
}

int OnNetLayerPspFn(KaParameter*)
{
    if (!gCurrentNetwork) return 0;
    const PspEntry* entry = PspAt(gNetLayerPspFn.value);
    if (!entry) return 0;
    gCurrentNetwork->layers[SelectedLayer(*gCurrentNetwork)].psp = entry;
    MarkNetworkChanged();
    return 0;
}

int OnNetErrorFn(KaParameter*)
{
    if (!gCurrentNetwork) return 0;
    const ErrorEntry* entry = ErrorAt(gNetErrorFn.value);
    if (!entry) return 0;
    NetSetErrorFunction(*gCurrentNetwork, entry);
    MarkNetworkChanged();
    return 0;
}

int OnNormInput(KaParameter*)
{
    if (!gCurrentNetwork) return 0;
    const VecNormEntry* entry = InputVecNormAt(gNormInput.value);
    if (!entry) return 0;
    gCurrentNetwork->io.inputNormalisation = entry;
    MarkNetworkChanged();
    return 0;
}

int OnNormOutput(KaParameter*)
{
    if (!gCurrentNetwork) return 0;
    const VecNormEntry* entry = OutputVecNormAt(gNormOutput.value);
    if (!entry) return 0;
    gCurrentNetwork->io.outputNormalisation = entry;
    MarkNetworkChanged();
    return 0;
}

int OnJogWeights(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    for (Layer& layer : gCurrentNetwork->layers) {
        if (!LinearLayer(layer)) continue;
        // Blocks marked fixed are wiring (a recurrent network's context
        // copy), which no weight command may disturb.
        for (LayerConnection& conn : layer.connections)
            if (!conn.fixed)
                for (double& w : conn.weights) w += (2.0 * RandomUniform() - 1.0) * kJogAmount;
    }
    MarkNetworkChanged();
    RefreshMatrixNamed("net_weights_matrix");
    ShowInfoMsg(43);
    return 0;
}

int OnReinitWeights(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    RestartTraining(*gCurrentNetwork);
    TrnHistoryClear();
    NetRandomiseDot(*gCurrentNetwork, 0);
    MarkNetworkChanged();
    RefreshMatrixNamed("net_weights_matrix");
    ShowInfoMsg(43);
    return 0;
}

int OnKohonenReinit(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    RestartTraining(*gCurrentNetwork);
    NetRandomiseRadial(*gCurrentNetwork, 0);
    MarkNetworkChanged();
    RefreshMatrixNamed("net_weights_matrix");
    return 0;
}

int OnNetRandomise(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    gRandomiseSelector(*gCurrentNetwork, SelectedLayer(*gCurrentNetwork));
    RefreshMatrixNamed("net_weights_matrix");
    gEpochCount = 0;
    MarkNetworkChanged();
    ShowInfoMsg(kMsgRandomised);
    return 0;
}

int OnNetLayerDelete(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (gCurrentNetwork->LayerCount() < 3) return ShowErrorMsg(kMsgTooFewLayers), 0;
    ResetRunResults();
    if (!NetDeleteLayer(gCurrentNetwork.get(), SelectedLayer(*gCurrentNetwork))) return 0;
    const Network& net = *gCurrentNetwork;
    if (gNetLayer > net.LayerCount()) gNetLayer = net.LayerCount();
    RedrawNetDisplay();
    RefreshNetworkControls();
    gPatternNewInputs = net.io.inputs;
    gPatternNewOutputs = net.io.outputs;
    RefreshRunMatrices();
    gNetworkModified = 1;
    ShowInfoMsg(43);
    return 0;
}

int UpdateWeightHistogram(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    std::vector<double>& bins = gWeightBar.values;
    std::fill(bins.begin(), bins.end(), 0.0);
    const int count = static_cast<int>(bins.size());
    if (count == 0) return 0;
    // Bin i holds [-5 + 0.25 i, -4.75 + 0.25 i); the end bins also hold
    // everything beyond them. Thresholds are not weights.
    for (const Layer& layer : gCurrentNetwork->layers)
        for (const LayerConnection& conn : layer.connections)
            for (double w : conn.weights) {
                if (std::isnan(w)) continue;
                const double at = (w + 5.0) * 4.0;
                const int bin = at <= 0.0 ? 0 : at >= count ? count - 1 : static_cast<int>(at);
                bins[bin] += 1.0;
            }
    const double fullest = *std::max_element(bins.begin(), bins.end());
    if (fullest > 0.0)
        for (double& b : bins) b /= fullest;
    RefreshBarChartNamed("weight_bar");
    return 0;
}
