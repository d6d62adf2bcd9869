/*
 * Turns the layer table of the new-network dialog into the current network. The matrix edits two
 * parallel global arrays, units and widths, through LayerTableCell; on commit
 * LayerTableCountLayers compacts and checks them, and NewNetworkBuild then replaces the old
 * network, sets starting weights and binds the patterns. The checks come before the old network is
 * freed, so a refused table leaves it in place.
 */
#include "documents/new_network_commit.h"

#include <string>

#include "documents/document_views.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/cases/bind_patterns.h"
#include "engine/cases/pattern_ops.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_types.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "files/document_texts.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"

namespace {

constexpr int kTableColumns = 2;

// Both arrays must hold the full kDesignMaxLayers rows, because RemoveRow writes to the last one
// however few are in use.
bool TablesExist()
{
    return gNewnetLayerUnits.size() >= static_cast<std::size_t>(kDesignMaxLayers) &&
           gNewnetLayerWidths.size() >= static_cast<std::size_t>(kDesignMaxLayers);
}

int RowsInUse()
{
    return gNewnetNoLayers < 1 ? 1 : (gNewnetNoLayers > kDesignMaxLayers ? kDesignMaxLayers : gNewnetNoLayers);
}

// Row r leaves the table: the rows below move up, the last becomes empty.
void RemoveRow(int r)
{
    for (int i = r; i + 1 < kDesignMaxLayers; ++i) {
        gNewnetLayerUnits[i] = gNewnetLayerUnits[i + 1];
        gNewnetLayerWidths[i] = gNewnetLayerWidths[i + 1];
    }
    gNewnetLayerUnits[kDesignMaxLayers - 1] = 0.0;
    gNewnetLayerWidths[kDesignMaxLayers - 1] = 1.0;
}

// The result is the caller's own failure code: LayerTableCountLayers passes -1, since 0 there
// means a table without layers.
int Refuse(int message, int result = 0)
{
    ShowErrorMsg(message);
    return result;
}

// The starting weights the new network's type calls for.
void InitialiseWeights(Network& net)
{
    // The old network may have had more layers than this one, so the layer shown goes back to the
    // first.
    gNetLayer = 1;
    NetRandomiseDefaults(&net);
    if (net.type == kNetProbabilistic) NetResetProbabilistic(&net);
    else if (net.type == kNetRegression) NetResetRegression(&net);
    else gRandomiseSelector(net, 1);
}

}  // namespace

double* LayerTableCell(MatrixModel*, int index)
{
    // Cells are numbered row by row: index 5 is row 2, column 1, the width of the third layer.
    // Index -1 would also divide to row 0, hence the separate test for negatives.
    const int row = index / kTableColumns;
    if (index < 0 || row >= kDesignMaxLayers || !TablesExist()) return nullptr;
    return index % kTableColumns == 0 ? &gNewnetLayerUnits[row] : &gNewnetLayerWidths[row];
}

const char* LayerTableRowName(MatrixModel*, int row)
{
    static std::string name;
    name = gLayerWord + " " + std::to_string(row + 1);
    return name.c_str();
}

int LayerTableCountLayers()
{
    if (!TablesExist()) {
        ReportOutOfMemory();
        return -1;
    }
    int layers = 0;
    // From the last row up, so that a removed row moves only rows already
    // checked.
    for (int r = RowsInUse() - 1; r >= 0; --r) {
        const double units = gNewnetLayerUnits[r];
        const double width = gNewnetLayerWidths[r];
        // With units 4, 0, 6 in three rows, row 2 passes, row 1 is removed and 6 moves up into it,
        // row 0 passes, and the result is 2. Rows removed before a refusal stay removed.
        if (units == 0.0) {
            RemoveRow(r);
            continue;
        }
        if (units < 0.0) return Refuse(133, -1);
        if (width < 1.0) return Refuse(134, -1);
        if (units < width) return Refuse(135, -1);
        ++layers;
    }
    return layers;
}

int NewNetworkBuild()
{
    NetDesignUnitCounts();
    const int layers = LayerTableCountLayers();
    if (layers < 0) return 0;
    if (layers == 0) return Refuse(136);
    if (gNewnetInputs < 1) return Refuse(167);
    if (gNewnetOutputs < 1) return Refuse(168);

    NotifyChanged(EngineChange::ResultsStale);
    gEpochCount = 0;
    gCreateLayerCount = layers;
    // Training is ended while the network it is given still exists; NetFree follows.
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
    NetFree(gCurrentNetwork);
    TrnBestDiscard();

    // A design type outside the creator table falls back to kDesignMlp, which keeps the index
    // below in range.
    const int type = gNewnetType >= 0 && gNewnetType < kNetCreatorCount ? gNewnetType : kDesignMlp;
    if (!gNetCreatorsByDesignType[type]() || !gCurrentNetwork) {
        // The old network is already gone here, so the views must be told even though nothing
        // replaced it.
        NotifyChanged(EngineChange::NetworkReplaced);
        return 0;
    }
    Network& net = *gCurrentNetwork;
    gCurrentNetworkType = net.type;
    InitialiseWeights(net);
    OpenWindowOf("net_display");
    ShowInfoMsg(43);

    // The network is new and not in the set. The set's own changed mark
    // stays: a network just put into it is still to be saved.
    gNetworkFromNetbank = 0;
    gNetworkModified = 0;
    NotifyChanged(EngineChange::NetworkReplaced);

    const Layer& first = net.layers.front();
    const Layer& last = net.layers.back();
    gPatternNewInputs = first.units;
    gPatternNewOutputs = last.units;

    BindPatternsToNet();
    PatIgnoreTimeSeriesLead();
    NotifyChanged(EngineChange::NetworkReplaced);
    TrnHistoryClear();
    KagCloseCommand();
    ShowInfoMsg(43);
    FormatMainTitle();
    return 1;
}

int OnNewnetCommit(KaParameter*)
{
    const std::string caption = MsgText(419);
    if (ConfirmSaveNetwork(caption.c_str())) NewNetworkBuild();
    return 0;
}

// The column count must equal kTableColumns, by which LayerTableCell splits the index.
MatrixModel gNoLayersMatrix{.columns = 2,
                            .rows = 3,
                            .cell = LayerTableCell,
                            .columnName = MatrixColumnLabel,
                            .rowName = LayerTableRowName,
                            .editable = 1};
