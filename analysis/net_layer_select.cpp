// Bringing the controls that show the current network into line with it,
// the layer selection of the network window and the selected layer's unit
// count and display width.
#include <algorithm>
#include <new>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/analysis_views.h"
#include "analysis/class_tables.h"
#include "analysis/memory_guard.h"
#include "analysis/net_display.h"
#include "analysis/net_edit_commands.h"
#include "analysis/change_marks.h"
#include "analysis/prepost_editor.h"
#include "analysis/run_results.h"
#include "analysis/topo_map.h"
#include "analysis/view_refresh.h"
#include "documents/network_commands.h"
#include "documents/network_follow.h"
#include "engine/core/report.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/numerics/principal_components.h"
#include "gui/kag_parameter.h"
#include "views/canvas_view.h"

int gNetLayerUnits = 0;
int gNetLayerWidth = 0;

namespace {

constexpr int kMsgNoNetwork = 1;

void RefreshBar()
{
    gNetActivationsBar.value = NetActivationsBarValue;
    RefreshBarChartNamed("net_activations_bar");
}

// The network views as they stand without a network.
void EmptyNetworkViews()
{
    gNetLayer = 1;
    gNetLayerUnits = 0;
    gNetLayerWidth = 0;
    SetMatrixSize(gNetWeightsMatrix, "net_weights_matrix", 0, 0, true);
    SetMatrixSize(gNetActivationsMatrix, "net_activations_matrix", 1, 0, true);
    gNetActivationsBar.count = 0;
    RefreshBar();
}

template <class Entry>
void ShowTablePosition(ChoiceStorage& choice, int position)
{
    // A negative position leaves the field at its former choice.
    if (position >= 0) choice.value = position;
}

void ForgetPrincipalComponents()
{
    // The matrix loses its columns before the values are freed, so no cell is left that refers to
    // the emptied vector.
    SetMatrixSize(gPcaMatrix, "pca_matrix", 0, gPcaMatrix.rows, true);
    std::vector<double>().swap(gPcaValues);
}

// The class priors of a probabilistic network, one zeroed value per class,
// and its loss coefficients when it has a loss layer.
void ResetClassPriors(const Network* net)
{
    std::vector<double>().swap(gClassPriors);
    int columns = 0;
    if (net && net->type == kNetProbabilistic) {
        try {
            gClassPriors.assign(static_cast<std::size_t>(std::max(net->OutputLayer().units, 0)), 0.0);
            columns = static_cast<int>(gClassPriors.size());
        } catch (const std::bad_alloc&) {
            // Caught here instead of by the caller's guard, so the matrices below still get a
            // size, with 0 prior columns, and the rest of the refresh goes on.
            ReportOutOfMemory();
        }
    }
    SetMatrixSize(gProbabilisticPriorsMatrix, "probabilistic_priors_matrix", columns, 1, true);
    const int losses = ProbabilisticLossSize();
    SetMatrixSize(gProbabilisticLossMatrix, "probabilistic_loss_matrix", losses, losses, true);
}

}  // namespace

int SelectNetworkLayer(KaParameter*)
{
    RunReportingMemory([&] {
        if (!gCurrentNetwork) {
            ShowErrorMsg(kMsgNoNetwork);
            EmptyNetworkViews();
            return;
        }
        const Network& net = *gCurrentNetwork;
        const int L = net.LayerCount();
        // std::clamp needs an upper bound of at least 1, so a current network must have a layer.
        gNetLayer = std::clamp(gNetLayer, 1, L);
        const int l = gNetLayer - 1;
        const Layer& layer = net.layers[l];

        int columns = 0, rows = 0;
        if (gNetWeightsShown.value == 1) {
            // Each unit outside the input layer has a column and each unit outside the output
            // layer a row, plus one extra row: a 4-3-2 network gives 9 - 4 = 5 columns and 9 + 1 -
            // 2 = 8 rows.
            const int all = NetUnitCount(&net);
            columns = all - net.layers.front().units;
            rows = all + 1 - net.OutputLayer().units;
        } else {
            columns = layer.units;
            // Adds up all blocks feeding the layer, then one more row: a layer of 3 units fed by
            // one block of 4 gives 3 columns and 4 + 1 = 5 rows. The input layer gets no extra
            // row.
            for (const LayerConnection& c : layer.connections) rows += c.sourceUnits;
            if (l > 0) ++rows;
        }
        SetMatrixSize(gNetWeightsMatrix, "net_weights_matrix", columns, rows, true);
        SetMatrixSize(gNetActivationsMatrix, "net_activations_matrix", 1, layer.units, true);
        gNetActivationsBar.count = layer.units;
        RefreshBar();

        ShowTablePosition<ActivationEntry>(gNetLayerActFn, ActivationIndexOf(layer.activation));
        ShowTablePosition<PspEntry>(gNetLayerPspFn, PspIndexOf(layer.psp));
        gNetLayerUnits = layer.units;
        gNetLayerWidth = layer.width;
        // The views that name units of the chosen layer follow it.
        RespUpdateOutputChoice(nullptr);
        SelectClusterGroupVariable(nullptr);
        SelectClusterAxes(nullptr);
        RespUpdateAxisInputs();
    });
    return 0;
}

void RefreshNetworkControls()
{
    RunReportingMemory([&] {
        if (gCurrentNetwork) {
            // Zeroed before the selection below, which redraws the activation matrix and bar, so
            // these do not show outputs from before the change.
            NetZeroOutputs(*gCurrentNetwork);
            // Has its own memory guard: a failed allocation inside is reported there and the steps
            // below still run.
            SelectNetworkLayer(nullptr);
        } else {
            // Called directly because SelectNetworkLayer would also show message 1 without a
            // network.
            EmptyNetworkViews();
        }

        Network* net = gCurrentNetwork.get();
        if (net) {
            const IoRecord& io = net->io;
            // Falls back to position 0 on a negative index, where ShowTablePosition would keep the
            // former choice.
            gNormInput.value = std::max(VecNormIndexOf(io.inputNormalisation), 0);
            gNormOutput.value = std::max(VecNormIndexOf(io.outputNormalisation), 0);
            // Rows are variables, inputs first: 3 inputs and 2 outputs give 5 rows with the
            // separator at 3. It is set before the call that redraws.
            gNormFactorsMatrix.separatorRow = io.inputs;
            SetMatrixSize(gNormFactorsMatrix, "norm_factors_matrix", gNormFactorsMatrix.columns, io.Variables(), true);
            ShowTablePosition<ErrorEntry>(gNetErrorFn, ErrorIndexOf(net->errorFunction));
            // The field counts the other way round from the record; OnClassifyBy applies the
            // reverse mapping, and both must change together.
            gClassifyBy.value = io.classifyBy != 0 ? 0 : 1;
            gClassAccept = io.accept;
            gClassReject = io.reject;
        } else {
            SetMatrixSize(gNormFactorsMatrix, "norm_factors_matrix", gNormFactorsMatrix.columns, 0, true);
            gClassAccept = 0.0;
            gClassReject = 0.0;
        }
        // Zeroes the priors of a probabilistic network on each refresh, so values held earlier do
        // not survive an edit that ends here.
        ResetClassPriors(net);
        WinFreqClearMatrix();
        ForgetPrincipalComponents();
        if (net) ClampClassOutput();
        CanvasRedraw(KagFindParameter("topo_map"));
        // Columns follow the second layer (index 1), so a network with one layer gets none.
        const int classColumns = net && net->LayerCount() > 1 ? net->layers[1].units : 0;
        SetMatrixSize(gClassMatrix, "class_matrix", classColumns, 1, true);
        UpdateWindowTitles();
        // The main title names the network's shape, which an edit in place
        // changes as much as a build does.
        FormatMainTitle();
        RedrawNetDisplay();
        // SelectNetworkLayer also makes these four calls when there is a network; without one they
        // happen only here.
        SelectClusterGroupVariable(nullptr);
        SelectClusterAxes(nullptr);
        RespUpdateAxisInputs();
        RespUpdateOutputChoice(nullptr);
        // The map's case and unit follow the network too.
        if (!net) gTopoPatternNo = 1;
        OnTopoUnitNo(nullptr);
        // The pre/post-processing editor's counts and its matrix.
        NormEditorFollowNetwork();
    });
}

namespace {

// Keeps "net_layer" within the current network; without one the fields are
// reset after message 1 and false is answered.
bool ClampSelectedLayer()
{
    if (!gCurrentNetwork) {
        ShowErrorMsg(kMsgNoNetwork);
        gNetLayer = 1;
        gNetLayerUnits = 0;
        gNetLayerWidth = 0;
        return false;
    }
    gNetLayer = std::clamp(gNetLayer, 1, gCurrentNetwork->LayerCount());
    return true;
}

}  // namespace

int OnNetLayerUnits(KaParameter*)
{
    RunReportingMemory([&] {
        if (!ClampSelectedLayer()) return;
        const int l = gNetLayer - 1;
        gNetLayerUnits = std::max(gNetLayerUnits, 1);
        const int units = gCurrentNetwork->layers[l].units;
        const int delta = gNetLayerUnits - units;
        if (delta == 0) return;
        KagParameter* control = KagFindParameter("net_weights_matrix");
        // Units are added and removed at the end of the layer: 5 units cut to 3 call with column 3
        // and count -2, and 3 raised to 5 with column 3 and count 2.
        if (delta < 0) NetWeightsMatrixInsertColumns(control, units + delta, delta);
        else NetWeightsMatrixInsertColumns(control, units, delta);
        // Reads the count back from the network, so the field shows what the layer holds rather
        // than what was typed.
        gNetLayerUnits = gCurrentNetwork->layers[l].units;
        RefreshNetworkControls();
        RedrawNetDisplay();
    });
    return 0;
}

int OnNetLayerWidth(KaParameter*)
{
    RunReportingMemory([&] {
        if (!ClampSelectedLayer()) return;
        Layer& layer = gCurrentNetwork->layers[gNetLayer - 1];
        gNetLayerUnits = layer.units;
        // The inner max keeps the bounds in order for a layer without units. A width of 12 on a
        // layer of 5 units becomes 5.
        gNetLayerWidth = std::clamp(gNetLayerWidth, 1, std::max(layer.units, 1));
        // Only a real change marks the network; the diagram is redrawn either way.
        if (layer.width != gNetLayerWidth) {
            layer.width = gNetLayerWidth;
            // The width is saved with the network.
            MarkNetworkChanged();
        }
        RedrawNetDisplay();
    });
    return 0;
}

double gNetActivationsBarmax = 1.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gNetActivationsBarmax, gNetLayerUnits, gNetLayerWidth);

int OnNetActivationsBarmax(KaParameter*)
{
    if (gNetActivationsBarmax <= 0.0) gNetActivationsBarmax = 1.0;
    // The chart model holds its own maximum, so the field's value has to be copied over before the
    // redraw.
    gNetActivationsBar.maxValue = gNetActivationsBarmax;
    RefreshBarChartNamed("net_activations_bar");
    return 0;
}
