// The function choices, the weight commands, deleting a layer and the
// weight histogram of the network window.
#include "analysis/net_edit_commands.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/view_refresh.h"
#include "engine/cases/pattern_ops.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/net_editing.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "views/chart_models.h"

namespace {

constexpr int kMsgTooFewLayers = 150;
constexpr int kMsgRandomised = 155;

// The selected layer's 0-based index, kept inside the current network.
int SelectedLayer(const Network& net) { return std::clamp(gNetLayer, 1, net.LayerCount()) - 1; }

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

}  // namespace

namespace {

// A function choice: nothing without a network or for a position outside
// its table; otherwise the entry goes where `apply` puts it.
template <class Entry, class Apply>
int ApplyChoice(const Entry* entry, Apply apply)
{
    if (!gCurrentNetwork || !entry) return 0;
    apply(*gCurrentNetwork, entry);
    MarkNetworkChanged();
    return 0;
}

}  // namespace

int OnNetLayerActFn(KaParameter*)
{
    return ApplyChoice(ActivationAt(gNetLayerActFn.value), [](Network& net, const ActivationEntry* entry) {
        const int layer = SelectedLayer(net);
        net.layers[layer].activation = entry;
        if (layer == net.LayerCount() - 1) NetSelectOutputDelta(net);
    });
}

int OnNetLayerPspFn(KaParameter*)
{
    return ApplyChoice(PspAt(gNetLayerPspFn.value),
                       [](Network& net, const PspEntry* entry) { net.layers[SelectedLayer(net)].psp = entry; });
}

int OnNetErrorFn(KaParameter*)
{
    return ApplyChoice(ErrorAt(gNetErrorFn.value),
                       [](Network& net, const ErrorEntry* entry) { NetSetErrorFunction(net, entry); });
}

int OnNormInput(KaParameter*)
{
    return ApplyChoice(InputVecNormAt(gNormInput.value),
                       [](Network& net, const VecNormEntry* entry) { net.io.inputNormalisation = entry; });
}

int OnNormOutput(KaParameter*)
{
    return ApplyChoice(OutputVecNormAt(gNormOutput.value),
                       [](Network& net, const VecNormEntry* entry) { net.io.outputNormalisation = entry; });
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
    // Jogged weights are new starting weights: the next run starts at epoch 0.
    gEpochCount = 0;
    MarkNetworkChanged();
    RefreshMatrixNamed("net_weights_matrix");
    ShowInfoMsg(43);
    return 0;
}

namespace {

// New starting weights for the layers `select` picks, and training starts
// afresh; the dot-product command also clears the history and says so.
int Reinitialise(LayerSelectFn select, bool dotProduct)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    RestartTraining(*gCurrentNetwork);
    if (dotProduct) TrnHistoryClear();
    select(*gCurrentNetwork, 0);
    MarkNetworkChanged();
    RefreshMatrixNamed("net_weights_matrix");
    if (dotProduct) ShowInfoMsg(43);
    return 0;
}

}  // namespace

int OnReinitWeights(KaParameter*) { return Reinitialise(NetRandomiseDot, true); }

int OnKohonenReinit(KaParameter*) { return Reinitialise(NetRandomiseRadial, false); }

int OnNetRandomise(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    // The old run's work arrays and its remembered best network belong to
    // the weights being replaced.
    TrnEndAlgorithm(gCurrentNetwork.get());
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
    // A deleted input layer takes the time window with it: the cases its
    // lead ignored are used again.
    PatIgnoreTimeSeriesLead();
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
