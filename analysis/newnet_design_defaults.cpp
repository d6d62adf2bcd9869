// The new-network design's state from start-up to shutdown.
#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/newnet_dialog.h"
#include "documents/document_views.h"
#include "engine/network/net_design.h"
#include "files/document_texts.h"

// One numeric input and one numeric output converted Minimax, and a layer
// table of three one-unit layers.
void NewnetSpecInit()
{
    gNewnetType = kDesignMlp;
    gNewnetTypeChoice.value = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetSteps = 1;
    gNewnetLookahead = 0;
    NetDesignResetVars(1, 1);
    gNewnetPrepostMatrix.rows = gNewnetVarCount;
    gNoLayersMatrix.colour = NetDesignLayerCellState;
    gNoLayersMatrix.rows = 3;
    NetDesignAllocLayerTables();
    if (gNewnetLayerUnits.empty()) return;
    for (int r = 0; r < 3; ++r) {
        gNewnetLayerUnits[r] = 1.0;
        gNewnetLayerWidths[r] = 1.0;
    }
}

void NewnetSpecFree()
{
    NetDesignResetVars(0, 0);
    std::vector<double>().swap(gNewnetLayerUnits);
    std::vector<double>().swap(gNewnetLayerWidths);
}
